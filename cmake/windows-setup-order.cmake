# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once the setup program's files are staged: the makensis
# commands that install the files and that remove them and their folders
# again (CPACK_NSIS_FULL_INSTALL, CPACK_NSIS_DELETE_FILES and
# CPACK_NSIS_DELETE_DIRECTORIES, which the template holds), one file at a
# time in the order of their names (C locale), a folder after the folders in
# it. CPack's own (`File /r` and its lists) follow the order in which the file
# system lists a folder, so that two builds would give two setup programs.

if(NOT CPACK_GENERATOR MATCHES "^NSIS")
    return()
endif()
file(GLOB_RECURSE files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT files)

# NAME as the setup program writes it: below $INSTDIR, with backslashes.
function(hopsumw_installed name out)
    string(REPLACE "/" "\\" name "${name}")
    if(name STREQUAL "")
        set(${out} "$INSTDIR" PARENT_SCOPE)
    else()
        set(${out} "$INSTDIR\\${name}" PARENT_SCOPE)
    endif()
endfunction()

set(CPACK_NSIS_FULL_INSTALL "")
set(CPACK_NSIS_DELETE_FILES "")
set(folders "")
set(folder "-")
foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    if(NOT dir STREQUAL folder)
        hopsumw_installed("${dir}" target)
        string(APPEND CPACK_NSIS_FULL_INSTALL "    SetOutPath \"${target}\"\n")
        set(folder "${dir}")
        # The folder and each one above it.
        while(NOT dir STREQUAL "")
            list(APPEND folders "${dir}")
            get_filename_component(dir "${dir}" DIRECTORY)
        endwhile()
    endif()
    hopsumw_installed("${file}" target)
    string(APPEND CPACK_NSIS_FULL_INSTALL "    File \"\${INST_DIR}/${file}\"\n")
    string(APPEND CPACK_NSIS_DELETE_FILES "    Delete \"${target}\"\n")
endforeach()
string(APPEND CPACK_NSIS_FULL_INSTALL "    SetOutPath \"$INSTDIR\"")

# A folder goes after the folders in it; $INSTDIR itself the template removes.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
set(CPACK_NSIS_DELETE_DIRECTORIES "")
foreach(dir IN LISTS folders)
    hopsumw_installed("${dir}" target)
    string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "    RMDir \"${target}\"\n")
endforeach()
