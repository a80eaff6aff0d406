# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once the release's files are staged, before the zip or the
# setup program is made of them: signs the staged hopsumw.exe through
# cmake/sign-windows when a certificate is given (HOPSUMW_SIGN_PKCS12 and
# HOPSUMW_SIGN_PASSWORD_FILE), and otherwise says once that the package is
# unsigned. The build folder's own hopsumw.exe stays unsigned.

if(NOT DEFINED ENV{HOPSUMW_SIGN_PKCS12} OR "$ENV{HOPSUMW_SIGN_PKCS12}" STREQUAL ""
   OR NOT DEFINED ENV{HOPSUMW_SIGN_PASSWORD_FILE} OR "$ENV{HOPSUMW_SIGN_PASSWORD_FILE}" STREQUAL "")
    message(STATUS "${CPACK_GENERATOR}: unsigned, as HOPSUMW_SIGN_PKCS12 and "
                   "HOPSUMW_SIGN_PASSWORD_FILE name no certificate")
    return()
endif()

file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*hopsumw.exe")
if(NOT programs)
    message(FATAL_ERROR "No hopsumw.exe staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_HOPSUMW_SIGN_SCRIPT}" "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
