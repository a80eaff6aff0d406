# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once the release's files are staged and signed, last before
# the zip or the setup program is made of them: every staged file and folder
# is given SOURCE_DATE_EPOCH as its time and a mode of its kind (folders and
# programs rwxr-xr-x, other files rw-r--r--), whatever the clone's file times
# and the builder's umask were. The zip stores both; makensis stores the times
# and the installed files get them.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set (cmake/windows-cpack-options.cmake sets it)")
endif()
execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type d -exec chmod 0755 {} +
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type f -perm /111 -exec chmod 0755 {} +
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type f ! -perm /111 -exec chmod 0644 {} +
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)

# The setup program's own pictures are files of the clone, which makensis
# stores with their times as well: it takes copies given the same time.
if(CPACK_GENERATOR MATCHES "^NSIS" AND CPACK_HOPSUMW_SETUP_PICTURES)
    set(pictures "${CPACK_TOPLEVEL_DIRECTORY}/setup-pictures")
    file(REMOVE_RECURSE "${pictures}")
    file(GLOB bitmaps "${CPACK_HOPSUMW_SETUP_PICTURES}/*.bmp")
    file(COPY ${bitmaps} DESTINATION "${pictures}")
    execute_process(
        COMMAND find "${pictures}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
        COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_HOPSUMW_SETUP_PICTURES "${pictures}")
endif()
