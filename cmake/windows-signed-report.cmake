# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once a package is made: says once whether it is signed, and if
# so how many of its files were, by name, from the signing log that
# cmake/sign-windows wrote (cmake/windows-sign-staged.cmake). With a
# certificate, a setup program whose own file or uninstaller is not in the
# log fails the packaging.

set(log "${CPACK_TOPLEVEL_DIRECTORY}/signed-files.txt")
if(NOT DEFINED ENV{HOPSUMW_SIGN_PKCS12} OR "$ENV{HOPSUMW_SIGN_PKCS12}" STREQUAL ""
   OR NOT DEFINED ENV{HOPSUMW_SIGN_PASSWORD_FILE} OR "$ENV{HOPSUMW_SIGN_PASSWORD_FILE}" STREQUAL "")
    if(EXISTS "${log}")
        message(FATAL_ERROR "${CPACK_GENERATOR}: files were signed with no certificate given")
    endif()
    message(STATUS "${CPACK_GENERATOR}: unsigned, as HOPSUMW_SIGN_PKCS12 and "
                   "HOPSUMW_SIGN_PASSWORD_FILE name no certificate")
    return()
endif()

set(signed)
if(EXISTS "${log}")
    file(STRINGS "${log}" signed)
endif()
if(CPACK_GENERATOR MATCHES "^NSIS")
    get_filename_component(setup "${CPACK_OUTPUT_FILE_NAME}" NAME)
    foreach(needed IN ITEMS Uninstall.exe "${setup}")
        if(NOT needed IN_LIST signed)
            message(FATAL_ERROR "${CPACK_GENERATOR}: ${needed} was not signed")
        endif()
    endforeach()
endif()
list(LENGTH signed count)
list(JOIN signed ", " names)
message(STATUS "${CPACK_GENERATOR}: signed ${count} files: ${names}")
