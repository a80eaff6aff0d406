# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Run by cpack after it made a package: a zip is written again from the same
# staged files, one entry per file in the order of their names (C locale), so
# that its bytes do not depend on the order in which the file system lists a
# folder. The entries keep the staged times (SOURCE_DATE_EPOCH) and modes;
# the times a zip writes as a date and a time of day are those of UTC, not
# of the builder's time zone.
# Folders have no entries of their own; unzip and Explorer make them from the
# files' paths.

if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    get_filename_component(name "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    file(GLOB_RECURSE files RELATIVE "${top}" "${CPACK_TEMPORARY_DIRECTORY}/*")
    list(SORT files)
    string(REPLACE ";" "\n" list "${files}")
    file(WRITE "${top}/${name}.files" "${list}\n")
    file(REMOVE "${package}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0
                "${CMAKE_COMMAND}" -E tar cf "${package}" --format=zip "--files-from=${name}.files"
        WORKING_DIRECTORY "${top}"
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${top}/${name}.files")
endforeach()
