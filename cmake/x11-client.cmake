# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The X client library, libxcb: found where its headers and library are at
# hand, and then the interface target ibu_x11, which defines
# HOPSUMW_HAVE_XCB. ui/WindowSystem.cpp is the program's one user; the X11
# tests read the X server through it too.
if(NOT TARGET ibu_x11)
    find_path(XCB_INCLUDE_DIR xcb/xcb.h)
    find_library(XCB_LIBRARY xcb)
    if(XCB_INCLUDE_DIR AND XCB_LIBRARY)
        add_library(ibu_x11 INTERFACE)
        target_include_directories(ibu_x11 SYSTEM INTERFACE ${XCB_INCLUDE_DIR})
        target_link_libraries(ibu_x11 INTERFACE ${XCB_LIBRARY})
        target_compile_definitions(ibu_x11 INTERFACE HOPSUMW_HAVE_XCB)
    endif()
endif()
