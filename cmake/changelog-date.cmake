# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# HOPSUMW_CHANGELOG_EPOCH: the date of packaging/changelog's newest entry, in
# seconds since 1970, as Debian's own tools take SOURCE_DATE_EPOCH from a
# package's changelog. It is the one time that the build writes into what it
# makes when the environment names none, so that two builds of one commit,
# wherever and whenever their files were checked out, give the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/rfc2822-epoch.cmake)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog HOPSUMW_CHANGELOG_TRAILERS REGEX "^ -- ")
list(GET HOPSUMW_CHANGELOG_TRAILERS 0 HOPSUMW_CHANGELOG_TRAILER)
if(NOT HOPSUMW_CHANGELOG_TRAILER MATCHES "^ -- .*>  (.+)$")
    message(FATAL_ERROR "packaging/changelog: no date in \"${HOPSUMW_CHANGELOG_TRAILER}\"")
endif()
hopsumw_rfc2822_epoch(HOPSUMW_CHANGELOG_EPOCH "${CMAKE_MATCH_1}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/changelog)
