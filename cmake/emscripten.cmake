# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Build for the browser (wasm32-emscripten) with Debian's emscripten; the
# tests run under node (cmake/node-run).
#   .ci/wasm-sysroot build-web/sysroot
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
#         -DHOPSUMW_WASM_SYSROOT=build-web/sysroot
#
# Qt, GMP and MPFR for wasm come from the folder .ci/wasm-sysroot makes;
# HOPSUMW_WASM_SYSROOT names it (as a -D or an environment variable). Qt's
# code generators (moc, rcc, uic) are the host's own, of the same Qt version.
# .ci/wasm-sysroot builds Qt with this file too, before the folder is
# complete; it sets HOPSUMW_WASM_SYSROOT_BUILD to say so.

# emcc runs its JavaScript parts with the host's node, whose modules (acorn
# among them) Debian keeps in /usr/share/nodejs, where a node from another
# source does not look by itself.
# That holds for configuring, here, and for every link, where emcc runs them.
if(NOT DEFINED ENV{NODE_PATH})
    set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=$ENV{NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=$ENV{NODE_PATH}")

if(NOT HOPSUMW_WASM_SYSROOT AND DEFINED ENV{HOPSUMW_WASM_SYSROOT})
    set(HOPSUMW_WASM_SYSROOT "$ENV{HOPSUMW_WASM_SYSROOT}")
endif()
if(NOT HOPSUMW_WASM_SYSROOT)
    message(FATAL_ERROR "Name the wasm libraries' folder with -DHOPSUMW_WASM_SYSROOT=DIR: "
        "make it with .ci/wasm-sysroot DIR")
endif()
get_filename_component(HOPSUMW_WASM_SYSROOT "${HOPSUMW_WASM_SYSROOT}" ABSOLUTE)
if(NOT HOPSUMW_WASM_SYSROOT_BUILD AND NOT DEFINED ENV{HOPSUMW_WASM_SYSROOT_BUILD}
   AND NOT EXISTS "${HOPSUMW_WASM_SYSROOT}/.hopsumw-sysroot")
    message(FATAL_ERROR "No wasm sysroot at ${HOPSUMW_WASM_SYSROOT}: "
        "make it with .ci/wasm-sysroot ${HOPSUMW_WASM_SYSROOT}")
endif()
# try_compile projects read the toolchain file again; hand them the folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HOPSUMW_WASM_SYSROOT HOPSUMW_WASM_SYSROOT_BUILD)

# Qt's CMake files find emscripten through an SDK folder (EMSDK); the
# sysroot carries one that points at Debian's emscripten.
set(ENV{EMSDK} "${HOPSUMW_WASM_SYSROOT}/emsdk")

# Programs run under node, with the browser's fetch() left out: node 20's
# own fetch stands in the way of emscripten's loader, which reads the .wasm
# from the file system under node.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/node-run")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH "${HOPSUMW_WASM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${HOPSUMW_WASM_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's own toolchain file would bring in the helpers its wasm build rules
# call; this one names them itself.
if(EXISTS "${HOPSUMW_WASM_SYSROOT}/lib/cmake/Qt6/QtPublicWasmToolchainHelpers.cmake")
    include("${HOPSUMW_WASM_SYSROOT}/lib/cmake/Qt6/QtPublicWasmToolchainHelpers.cmake")
endif()

# The host's Qt tools, same Qt version as the wasm libraries.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
