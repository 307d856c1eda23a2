# cmake --install build --prefix PREFIX:
#   PREFIX/bin/plomver                                   the game
#   PREFIX/share/plomver-ruzo/                           its content, read-only to players
#   PREFIX/share/applications/plomver-ruzo.desktop      the desktop entry
#   PREFIX/share/icons/hicolor/NxN/apps/plomver-ruzo.png the icon the content generator drew
# The installed game finds its content from its own folder; nothing of the
# build tree goes with it.

if(TARGET plomver-installed)
    install(TARGETS plomver-installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# A name matched in any letter case, as the game's paths are.
function(plomver_any_case out name)
    set(_re "")
    string(LENGTH "${name}" _n)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE ${_last})
        string(SUBSTRING "${name}" ${_i} 1 _c)
        string(TOUPPER "${_c}" _u)
        string(TOLOWER "${_c}" _l)
        if(_c STREQUAL ".")
            string(APPEND _re "[.]")
        elseif(_u STREQUAL _l)
            string(APPEND _re "${_c}")
        else()
            string(APPEND _re "[${_u}${_l}]")
        endif()
    endforeach()
    set(${out} "${_re}" PARENT_SCOPE)
endfunction()

# The content folder may still hold a player's files that an older build
# saved beside the content (copies are left there where moving them was
# refused), and temporaries of saves: none of them is content. The game's own
# names are matched at the top of the folder only (the content has a
# "DATA\PROFILE" folder of pictures).
string(REGEX REPLACE "([][.^$|?*+(){}\\\\])" "\\\\\\1" _top "${PLOMVER_GAME_DIR}")
set(_not_content "")
foreach(_own profile Replay Log Sound.dat Double.kvn data/hscore.dat)
    plomver_any_case(_re ${_own})
    list(APPEND _not_content REGEX "^${_top}/${_re}$" EXCLUDE)
endforeach()
list(APPEND _not_content REGEX "/[.][^/]*[.]tmp$" EXCLUDE)

install(DIRECTORY ${PLOMVER_GAME_DIR}/ DESTINATION ${PLOMVER_INSTALL_CONTENT_DIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        ${_not_content})

install(FILES ${PROJECT_SOURCE_DIR}/tools/package/plomver-ruzo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PLOMVER_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
