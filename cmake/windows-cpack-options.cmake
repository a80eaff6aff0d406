# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Read by cpack for each package it makes: the setup program's file name says
# what it is, beside the zip's hopsumw-<version>-windows-x86_64.zip, and it
# installs the files themselves, not the zip's top folder.
if(CPACK_GENERATOR MATCHES "^NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
