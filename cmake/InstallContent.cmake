# Installs the content folder FROM into TO exactly as its manifest lists it:
# the files the content generator wrote (files 0644, folders 0755), and
# nothing else that may lie in the folder (a player's saves an older build
# left there, temporaries, strays of any name). Run at install time by
# `cmake --install` (cmake/Install.cmake), or on its own:
#   cmake -DFROM=build/game -DTO=/some/prefix/share/plomver-ruzo -P cmake/InstallContent.cmake
# TO is absolute; DESTDIR is put before it, as for every installed file.
# Every line of the manifest is checked before anything is installed: a path
# that is absolute, empty, has a "." or ".." part, a backslash or a ';', or
# that is not a regular file (a folder, a link, a special file, or below a
# link) stops the install.
cmake_minimum_required(VERSION 3.20)

set(_manifest_name plomver-content.manifest)
set(_manifest_header "plomver-ruzo content manifest 1")

function(plomver_content_refused why)
    message(FATAL_ERROR "Not installing the content of ${FROM}: ${why}")
endfunction()

if(NOT FROM OR NOT TO)
    message(FATAL_ERROR "usage: cmake -DFROM=CONTENT_FOLDER -DTO=ABSOLUTE_FOLDER -P InstallContent.cmake")
endif()
if(NOT IS_ABSOLUTE "${TO}")
    plomver_content_refused("the destination ${TO} is not an absolute path")
endif()
set(_manifest "${FROM}/${_manifest_name}")
if(IS_SYMLINK "${_manifest}" OR NOT EXISTS "${_manifest}" OR IS_DIRECTORY "${_manifest}")
    plomver_content_refused("it has no manifest ${_manifest_name} (build the content first: cmake --build BUILD --target installable)")
endif()

file(READ "${_manifest}" _text)
# The manifest's lines become a CMake list below: a ';', a backslash or a bracket
# would be read as list syntax, and no content path has one.
if(_text MATCHES "[][;\\]")
    plomver_content_refused("its manifest holds a ';', a '\\' or a bracket")
endif()
string(REGEX REPLACE "\n$" "" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")
list(POP_FRONT _lines _first)
if(NOT _first STREQUAL _manifest_header)
    plomver_content_refused("its manifest does not begin with \"${_manifest_header}\"")
endif()
list(FIND _lines "${_manifest_name}" _lists_itself)
if(_lists_itself EQUAL -1)
    plomver_content_refused("its manifest does not list itself")
endif()

# The folder's regular files, found without following links: a link, a file
# below a linked folder, a named pipe, a socket or a device is not among them.
execute_process(COMMAND find "${FROM}/" -type f -printf "%P\n"
                OUTPUT_VARIABLE _found RESULT_VARIABLE _find)
if(NOT _find EQUAL 0)
    plomver_content_refused("its files cannot be listed")
endif()
string(REPLACE ";" "" _found "${_found}")  # a stray name with a ';' is no listed file
string(REPLACE "\n" ";" _found "${_found}")
foreach(_file IN LISTS _found)
    set("_regular_${_file}" 1)
endforeach()

# Check every line, and group the files by their folder.
set(_folders "")
foreach(_path IN LISTS _lines)
    if(_path STREQUAL "" OR IS_ABSOLUTE "${_path}")
        plomver_content_refused("the manifest lists \"${_path}\", which is empty or absolute")
    endif()
    string(REPLACE "/" ";" _parts "${_path}")
    foreach(_part IN LISTS _parts)
        if(_part STREQUAL "" OR _part STREQUAL "." OR _part STREQUAL "..")
            plomver_content_refused("the manifest lists \"${_path}\", which has an empty, \".\" or \"..\" part")
        endif()
    endforeach()
    if(NOT DEFINED "_regular_${_path}")
        plomver_content_refused("the manifest lists \"${_path}\", which is not a regular file there")
    endif()
    get_filename_component(_folder "${_path}" DIRECTORY)
    if(_folder STREQUAL "")
        set(_folder ".")  # the top: no listed path has a "." part
    endif()
    if(NOT DEFINED "_files_in_${_folder}")
        list(APPEND _folders "${_folder}")
    endif()
    list(APPEND "_files_in_${_folder}" "${FROM}/${_path}")
endforeach()

foreach(_folder IN LISTS _folders)
    if(_folder STREQUAL ".")
        set(_to "${TO}")
    else()
        set(_to "${TO}/${_folder}")
    endif()
    file(INSTALL ${_files_in_${_folder}} DESTINATION "${_to}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# The folders file(INSTALL) made carry the umask's rights: every folder of the
# content, up to the top, gets 0755.
set(_made "$ENV{DESTDIR}${TO}")
foreach(_folder IN LISTS _folders)
    if(NOT _folder STREQUAL ".")
        string(REPLACE "/" ";" _parts "${_folder}")
        set(_on_the_way "$ENV{DESTDIR}${TO}")
        foreach(_part IN LISTS _parts)
            set(_on_the_way "${_on_the_way}/${_part}")
            list(APPEND _made "${_on_the_way}")
        endforeach()
    endif()
endforeach()
list(REMOVE_DUPLICATES _made)
file(CHMOD ${_made} DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
