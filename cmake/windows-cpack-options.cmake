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

# The time every package carries: the caller's SOURCE_DATE_EPOCH, or the date
# of packaging/changelog's newest entry (cmake/windows-release.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_HOPSUMW_SOURCE_DATE_EPOCH}")
endif()
