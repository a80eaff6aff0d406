# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The list of what surprises people is written once, in README.md under the
# heading "What surprises people": a Markdown list, each point opening with
# its gist in bold. The users' README and the manual page are made from it,
# so editing README.md remakes them at the next build.
#
# Sets HOPSUMW_SURPRISES (the list as README.md has it),
# HOPSUMW_SURPRISES_ROFF (the same in the man macros: a bulleted .IP each,
# the bold gist on a .B line, one sentence a line, fixed spaces between a
# number and its unit, typographic quotes, code in bold) and
# HOPSUMW_USER_README, the users' README made from
# packaging/README.user.md.in in the build folder's doc/.

set(HOPSUMW_README_SOURCE ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HOPSUMW_README_SOURCE})
file(READ ${HOPSUMW_README_SOURCE} readme)
# The section runs from its heading to the next heading.
string(REGEX MATCH "\n#+ What surprises people\n+([^#]*)" section "${readme}")
string(STRIP "${CMAKE_MATCH_1}" HOPSUMW_SURPRISES)
if(NOT HOPSUMW_SURPRISES MATCHES "^- \\*\\*")
    message(FATAL_ERROR "README.md has no list under \"What surprises people\"")
endif()

# One point a list element: a line that opens with "- " starts a point, the
# lines indented under it continue it. Semicolons would split the list, so
# they travel as a stand-in.
string(REPLACE ";" "<semicolon>" points "${HOPSUMW_SURPRISES}")
string(REGEX REPLACE "\n +" " " points "${points}")
string(REGEX REPLACE "\n- " ";" points "${points}")
string(REGEX REPLACE "^- " "" points "${points}")
set(HOPSUMW_SURPRISES_ROFF "")
foreach(point IN LISTS points)
    if(NOT point MATCHES "^\\*\\*([^*]+)\\*\\* (.+)$")
        message(FATAL_ERROR "README.md: a point of what surprises people opens without bold words: ${point}")
    endif()
    set(gist "${CMAKE_MATCH_1}")
    set(body "${CMAKE_MATCH_2}")
    set(roff "")
    foreach(part IN ITEMS gist body)
        set(text "${${part}}")
        string(REPLACE "<semicolon>" ";" text "${text}")
        string(REPLACE "\\" "\\e" text "${text}")
        string(REGEX REPLACE "`([^`]+)`" "\\\\fB\\1\\\\fR" text "${text}")
        string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "\\\\fB\\1\\\\fR" text "${text}")
        string(REGEX REPLACE "\"([^\"]+)\"" "\\\\(lq\\1\\\\(rq" text "${text}")
        string(REGEX REPLACE "([0-9]) (g|L|oz|gal|%)([ ,.:)]|$)" "\\1\\\\ \\2\\3" text "${text}")
        # One sentence a line, so that roff spaces sentences as it should
        # and "U.S. units" stays one sentence.
        string(REGEX REPLACE "([.!?]) ([A-Z])" "\\1\n\\2" text "${text}")
        # A line must not open with a control character.
        string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "\n${text}")
        string(SUBSTRING "${text}" 1 -1 text)
        set(${part} "${text}")
    endforeach()
    string(APPEND HOPSUMW_SURPRISES_ROFF ".IP \\(bu 2\n.B ${gist}\n${body}\n")
endforeach()
string(STRIP "${HOPSUMW_SURPRISES_ROFF}" HOPSUMW_SURPRISES_ROFF)

set(HOPSUMW_USER_README ${PROJECT_BINARY_DIR}/doc/README.user.md)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README.user.md.in ${HOPSUMW_USER_README} @ONLY)
