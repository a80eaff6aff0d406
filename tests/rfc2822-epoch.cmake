# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# cmake -P tests/rfc2822-epoch.cmake: the changelog's date as seconds since
# 1970, the package's SOURCE_DATE_EPOCH. The expected values are GNU date's
# (date -u -d DATE +%s): leap days, a century that is no leap year and one
# that is, the epoch itself, offsets on either side of UTC, a day of one digit.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/rfc2822-epoch.cmake)
set(failures 0)
foreach(row IN ITEMS
        "1797940800|Tue, 22 Dec 2026 12:00:00 +0000"
        "1709251199|Thu, 29 Feb 2024 23:59:59 +0000"
        "1709251200|Fri, 01 Mar 2024 00:00:00 +0000"
        "0|Thu, 01 Jan 1970 00:00:00 +0000"
        "4107526323|Mon, 01 Mar 2100 01:02:03 +0530"
        "4107456000|Sun, 28 Feb 2100 00:00:00 +0000"
        "951753600|Tue, 29 Feb 2000 06:00:00 +1400"
        "1801441800|Sun, 31 Jan 2027 22:00:00 -0230"
        "1740830400|Sat,  1 Mar 2025 12:00:00 +0000")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 expected)
    list(GET row 1 date)
    hopsumw_rfc2822_epoch(got "${date}")
    if(NOT got STREQUAL expected)
        message(SEND_ERROR "\"${date}\": ${got}, expected ${expected}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures EQUAL 0)
    message(STATUS "rfc2822-epoch: all dates as GNU date gives them")
endif()
