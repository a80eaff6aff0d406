# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once the release's files are staged, before the zip or the
# setup program is made of them: signs every staged program and library
# (hopsumw.exe, every DLL and plugin) through cmake/sign-windows when a
# certificate is given (HOPSUMW_SIGN_PKCS12 and HOPSUMW_SIGN_PASSWORD_FILE).
# Each signed file is named in the package's signing log,
# CPACK_HOPSUMW_SIGN_LOG, to which makensis adds the uninstaller and the
# setup program as it signs them; cmake/windows-signed-report.cmake reads it
# when the package is made. The build folder's own files stay unsigned.

set(CPACK_HOPSUMW_SIGN_LOG "${CPACK_TOPLEVEL_DIRECTORY}/signed-files.txt")
file(REMOVE "${CPACK_HOPSUMW_SIGN_LOG}")
if(NOT DEFINED ENV{HOPSUMW_SIGN_PKCS12} OR "$ENV{HOPSUMW_SIGN_PKCS12}" STREQUAL ""
   OR NOT DEFINED ENV{HOPSUMW_SIGN_PASSWORD_FILE} OR "$ENV{HOPSUMW_SIGN_PASSWORD_FILE}" STREQUAL "")
    return()
endif()

file(GLOB_RECURSE programs RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
list(SORT programs)
if(NOT programs MATCHES "(^|;)([^;]*/)?hopsumw\\.exe(;|$)")
    message(FATAL_ERROR "No hopsumw.exe staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    # Named as the package holds it, without the zip's top folder.
    string(REGEX REPLACE "^hopsumw-[^/]*-windows-x86_64/" "" name "${program}")
    execute_process(COMMAND "${CPACK_HOPSUMW_SIGN_SCRIPT}" "${CPACK_TEMPORARY_DIRECTORY}/${program}"
                            "${CPACK_HOPSUMW_SIGN_LOG}" "${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
