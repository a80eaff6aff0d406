# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The ctest entries of one Qt Test executable whose slow functions run apart.
#
# Read by ctest each time it starts (the test directory's TEST_INCLUDE_FILES),
# so the entries follow the executable as it is now built: a test function or
# data row added later is never left out.
#
#   ibu_qtest_entries(NAME <name> EXECUTABLE <path> CMAKE_COMMAND <path>
#                     [EMULATOR <command...>] [ENVIRONMENT <VAR=value...>]
#                     SLOW <function...>)
#
# Each SLOW function becomes an entry of its own, <name>:<function>, or, when
# it has a data table, one entry per row, <name>:<function>:<row>, run through
# Qt Test's function:row selection on the command line. The entry <name> runs
# every other function the executable lists, in its order, in one process,
# so each function is in exactly one entry. Before anything is registered
# the split is checked: every SLOW name is a test function and named once,
# and every row of a slow function has a tag that selects it alone (unique,
# no semicolon), so no row runs twice and none is missed. When the
# executable cannot be listed or a check fails, <name> runs the whole
# executable as one entry, so no check is lost, and <name>:entries fails
# with the reason.
#
# Run as a script (cmake -DHOPSUMW_QTEST_FAILURE=<text> -P this file) it only
# reports that text and fails: the command of <name>:entries.

cmake_policy(VERSION 3.25)

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED HOPSUMW_QTEST_FAILURE)
    message(FATAL_ERROR "${HOPSUMW_QTEST_FAILURE}")
endif()

# This file, for the failing entry's command; inside the function the
# variable would name the caller.
set(HOPSUMW_QTEST_ENTRIES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(ibu_qtest_entries)
    cmake_parse_arguments(ARG "" "NAME;EXECUTABLE;CMAKE_COMMAND"
                          "EMULATOR;ENVIRONMENT;SLOW" ${ARGN})
    set(run ${ARG_EMULATOR} ${ARG_EXECUTABLE})

    # Not built (a build of selected targets only): the one plain entry,
    # which ctest reports as not run if it is selected at all.
    if(NOT EXISTS "${ARG_EXECUTABLE}")
        add_test(${ARG_NAME} ${run})
        set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
        return()
    endif()

    set(problems "")
    execute_process(COMMAND ${ARG_CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT} ${run} -functions
                    OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(APPEND problems "'-functions' failed (${status}): ${errors}\n")
    endif()
    execute_process(COMMAND ${ARG_CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT} ${run} -datatags
                    OUTPUT_VARIABLE tagged ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(APPEND problems "'-datatags' failed (${status}): ${errors}\n")
    endif()

    # One "name()" line per test function, in the order they run.
    set(functions "")
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" lines "${listed}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "\\(\\)$" "" function "${line}")
        list(APPEND functions ${function})
    endforeach()
    if(NOT functions)
        string(APPEND problems "no test functions listed\n")
    endif()

    # "<class> <function>[ <row>]" lines; a semicolon would split a CMake
    # list, so it is swapped out first and refused in a slow row's tag.
    string(REPLACE ";" "<semicolon>" tagged "${tagged}")
    string(REGEX MATCHALL "[^\n]+" tag_lines "${tagged}")

    set(seen_slow "")
    foreach(function IN LISTS ARG_SLOW)
        if(function IN_LIST seen_slow)
            string(APPEND problems "slow function ${function} is named twice\n")
        endif()
        list(APPEND seen_slow ${function})
        if(NOT function IN_LIST functions)
            string(APPEND problems "slow function ${function} is not a test function\n")
        endif()
        set(rows_${function} "")
        foreach(line IN LISTS tag_lines)
            if(line MATCHES "^[^ ]+ ${function} (.+)$")
                set(row "${CMAKE_MATCH_1}")
                if(row MATCHES "<semicolon>")
                    string(APPEND problems "row '${row}' of ${function} holds a semicolon\n")
                elseif(row IN_LIST rows_${function})
                    string(APPEND problems "row '${row}' of ${function} is not unique\n")
                endif()
                list(APPEND rows_${function} "${row}")
            endif()
        endforeach()
    endforeach()

    set(others "")
    foreach(function IN LISTS functions)
        if(NOT function IN_LIST ARG_SLOW)
            list(APPEND others ${function})
        endif()
    endforeach()

    if(problems)
        add_test(${ARG_NAME} ${run})
        add_test(${ARG_NAME}:entries ${ARG_CMAKE_COMMAND}
                 "-DHOPSUMW_QTEST_FAILURE=${ARG_NAME}: cannot split into entries:\n${problems}"
                 -P "${HOPSUMW_QTEST_ENTRIES_SCRIPT}")
        set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
        return()
    endif()

    set(entries "")
    if(others)
        add_test(${ARG_NAME} ${run} ${others})
        list(APPEND entries ${ARG_NAME})
    endif()
    foreach(function IN LISTS ARG_SLOW)
        if(rows_${function})
            foreach(row IN LISTS rows_${function})
                add_test("${ARG_NAME}:${function}:${row}" ${run} "${function}:${row}")
                list(APPEND entries "${ARG_NAME}:${function}:${row}")
            endforeach()
        else()
            add_test(${ARG_NAME}:${function} ${run} ${function})
            list(APPEND entries ${ARG_NAME}:${function})
        endif()
    endforeach()
    set_tests_properties(${entries} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
