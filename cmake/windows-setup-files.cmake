# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once the setup program's files are staged: the folders and
# files it installs, as lines of packaging/windows/NSIS.template.in's macros
#   !insertmacro HOPSUMW_EACH_FOLDER "platforms"
#   !insertmacro HOPSUMW_EACH_FILE "platforms\qwindows.dll"
# in CPACK_HOPSUMW_SETUP_FOLDERS (parents first) and CPACK_HOPSUMW_SETUP_FILES,
# from which the setup program sets the installed copy aside before it
# writes, and puts it back if it cannot finish.

if(NOT CPACK_GENERATOR MATCHES "^NSIS")
    return()
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
set(CPACK_HOPSUMW_SETUP_FOLDERS "")
set(CPACK_HOPSUMW_SETUP_FILES "")
foreach(entry IN LISTS entries)
    string(REPLACE "/" "\\" name "${entry}")
    if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${entry}")
        string(APPEND CPACK_HOPSUMW_SETUP_FOLDERS "    !insertmacro HOPSUMW_EACH_FOLDER \"${name}\"\n")
    else()
        string(APPEND CPACK_HOPSUMW_SETUP_FILES "    !insertmacro HOPSUMW_EACH_FILE \"${name}\"\n")
    endif()
endforeach()
