# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Writes the licence files as the Windows release carries them, into OUT:
# LICENSE as LICENSE.txt, and every file of the Windows libraries' licences
# folder (LICENSES) under licenses/ with ".txt" added to a name that lacks it,
# all with CRLF line ends, so that Explorer opens each with Notepad and
# Notepad shows its lines. The Linux package keeps the names of its own.
#   cmake -DLICENSE=LICENSE -DLICENSES=SYSROOT/licenses -DOUT=DIR -P windows-licences.cmake

function(hopsumw_text_file from to)
    file(READ "${from}" text)
    string(REGEX REPLACE "\r?\n" "\r\n" text "${text}")
    if(NOT to MATCHES "\\.txt$")
        string(APPEND to ".txt")
    endif()
    file(WRITE "${to}" "${text}")
endfunction()

file(REMOVE_RECURSE "${OUT}")
hopsumw_text_file("${LICENSE}" "${OUT}/LICENSE.txt")
file(GLOB_RECURSE files RELATIVE "${LICENSES}" "${LICENSES}/*")
if(NOT files)
    message(FATAL_ERROR "No licence texts in ${LICENSES}")
endif()
foreach(file IN LISTS files)
    hopsumw_text_file("${LICENSES}/${file}" "${OUT}/licenses/${file}")
endforeach()
