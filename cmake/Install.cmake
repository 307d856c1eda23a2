# cmake --install build --prefix PREFIX (DESTDIR=... for a package's root):
#   PREFIX/BINDIR/plomver                                     the game (BINDIR: bin, or games)
#   PREFIX/share/plomver-ruzo/                                its content, as the
#       content generator's manifest lists it (plomver-content.manifest)
#   PREFIX/share/applications/APP_ID.desktop                  the desktop entry
#   PREFIX/share/metainfo/APP_ID.metainfo.xml                 the AppStream metainfo
#   PREFIX/share/icons/hicolor/NxN/apps/plomver-ruzo.png      the icon the content generator drew
#   PREFIX/share/man/man6/plomver.6                           the manual page
#   PREFIX/share/doc/plomver-ruzo/LICENSE                     the game's licence (GPL-3.0-or-later)
#   PREFIX/share/doc/plomver-ruzo/CREDITS                     what the fonts are drawn from
# The installed game finds its content from its own folder; nothing of the
# build tree goes with it. The target `installable` builds all of it.

# The game's AppStream id, which also names its desktop entry.
set(PLOMVER_APP_ID io.github.plomver_ruzo.PlomverRuzo)

if(TARGET plomver-installed)
    install(TARGETS plomver-installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    add_custom_target(installable DEPENDS plomver-installed content icons)
endif()

# The content: exactly the files of the generator's manifest, read when the
# install runs, so no save, temporary or stray file in the folder is shipped.
if(IS_ABSOLUTE "${PLOMVER_INSTALL_CONTENT_DIR}")
    set(_content_to "${PLOMVER_INSTALL_CONTENT_DIR}")
else()
    set(_content_to "\${CMAKE_INSTALL_PREFIX}/${PLOMVER_INSTALL_CONTENT_DIR}")
endif()
install(CODE "set(FROM \"${PLOMVER_GAME_DIR}\")
set(TO \"${_content_to}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/InstallContent.cmake\")")

install(FILES ${PROJECT_SOURCE_DIR}/tools/package/${PLOMVER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PLOMVER_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/tools/package/CREDITS
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/plomver-ruzo)

# The metainfo and the manual page carry the project's version; the manual
# page is written when the install runs (cmake/InstallManPage.cmake). The metainfo
# names the game's web page and a screen shot only where the packager gives
# their addresses (the game has neither of its own): AppStream takes web
# addresses only, for a picture a packager publishes, e.g. one of the shots
# `ctest -R ScreenShots` writes into build/shots/.
set(PLOMVER_SCREENSHOT_URL "" CACHE STRING
    "Web address of a screen shot of the game for the AppStream metainfo (empty: none)")
function(plomver_metainfo_url out name value)
    if(NOT value MATCHES "^https?://[!-~]+$")
        message(FATAL_ERROR "${name} must be an http:// or https:// address without blanks: \"${value}\"")
    endif()
    string(REPLACE "&" "&amp;" value "${value}")
    string(REPLACE "<" "&lt;" value "${value}")
    string(REPLACE ">" "&gt;" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
set(PLOMVER_METAINFO_URLS "")
if(PLOMVER_LINK_WEBSITE)
    plomver_metainfo_url(_url PLOMVER_LINK_WEBSITE "${PLOMVER_LINK_WEBSITE}")
    set(PLOMVER_METAINFO_URLS "  <url type=\"homepage\">${_url}</url>\n")
endif()
set(PLOMVER_METAINFO_SCREENSHOTS "")
if(PLOMVER_SCREENSHOT_URL)
    plomver_metainfo_url(_url PLOMVER_SCREENSHOT_URL "${PLOMVER_SCREENSHOT_URL}")
    string(CONCAT PLOMVER_METAINFO_SCREENSHOTS
        "  <screenshots>\n"
        "    <screenshot type=\"default\">\n"
        "      <caption>A stage under way, with the angel eggs awake</caption>\n"
        "      <image>${_url}</image>\n"
        "    </screenshot>\n"
        "  </screenshots>\n")
endif()
set(_package_dir ${PROJECT_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/tools/package/metainfo.xml.in
               ${_package_dir}/${PLOMVER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_package_dir}/${PLOMVER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(IS_ABSOLUTE "${CMAKE_INSTALL_MANDIR}")
    set(_man_to "${CMAKE_INSTALL_MANDIR}/man6")
else()
    set(_man_to "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6")
endif()
install(CODE "set(TEMPLATE \"${PROJECT_SOURCE_DIR}/tools/package/plomver.6.in\")
set(OUT \"${_package_dir}/plomver.6\")
set(CONTENT_DIR \"${_content_to}\")
set(MAN_DIR \"${_man_to}\")
set(PROJECT_VERSION \"${PROJECT_VERSION}\")
set(PLOMVER_RELEASE_DATE \"${PLOMVER_RELEASE_DATE}\")
set(PLOMVER_CONTENT_FROM_PROGRAM \"${PLOMVER_CONTENT_FROM_PROGRAM}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake\")")
