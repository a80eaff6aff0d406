# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack once the release's files are staged, before they are signed:
# every staged program and DLL is put in the form that signing and taking the
# signature off again gives back (cmake/windows-pe-normalise), so that a
# signed package, its signatures removed, holds the unsigned one's bytes.

file(GLOB_RECURSE files "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
if(NOT files)
    message(FATAL_ERROR "No program or DLL staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
execute_process(COMMAND "${CPACK_HOPSUMW_PYTHON}" "${CPACK_HOPSUMW_PE_NORMALISE}" ${files}
                COMMAND_ERROR_IS_FATAL ANY)
