# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Cross build for 64-bit Windows (x86_64-w64-mingw32) with Debian's MinGW-w64
# g++ in its POSIX threads flavour; tests run under wine.
# The presets windows and windows-release name this file; from the source
# tree:
#   .ci/windows-sysroot build-windows/sysroot
#   HOPSUMW_WINDOWS_SYSROOT=$PWD/build-windows/sysroot cmake --preset windows
#   cmake --build --preset windows && ctest --preset windows
#
# Qt, GMP and MPFR for Windows come from the folder .ci/windows-sysroot makes;
# HOPSUMW_WINDOWS_SYSROOT names it (as a -D or an environment variable). Qt's code
# generators (moc, rcc, uic) are the host's own, of the same Qt version.
# .ci/windows-sysroot builds Qt with this file too, before the folder is
# complete; it sets HOPSUMW_WINDOWS_SYSROOT_BUILD to say so.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(HOPSUMW_WINDOWS_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${HOPSUMW_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOPSUMW_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HOPSUMW_WINDOWS_TRIPLET}-windres)

if(NOT HOPSUMW_WINDOWS_SYSROOT AND DEFINED ENV{HOPSUMW_WINDOWS_SYSROOT})
    set(HOPSUMW_WINDOWS_SYSROOT "$ENV{HOPSUMW_WINDOWS_SYSROOT}")
endif()
if(NOT HOPSUMW_WINDOWS_SYSROOT)
    message(FATAL_ERROR "Name the Windows libraries' folder with -DHOPSUMW_WINDOWS_SYSROOT=DIR: "
        "make it with .ci/windows-sysroot DIR")
endif()
get_filename_component(HOPSUMW_WINDOWS_SYSROOT "${HOPSUMW_WINDOWS_SYSROOT}" ABSOLUTE)
if(NOT HOPSUMW_WINDOWS_SYSROOT_BUILD AND NOT DEFINED ENV{HOPSUMW_WINDOWS_SYSROOT_BUILD}
   AND NOT EXISTS "${HOPSUMW_WINDOWS_SYSROOT}/.hopsumw-sysroot")
    message(FATAL_ERROR "No Windows sysroot at ${HOPSUMW_WINDOWS_SYSROOT}: "
        "make it with .ci/windows-sysroot ${HOPSUMW_WINDOWS_SYSROOT}")
endif()
# try_compile projects read the toolchain file again; hand them the folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HOPSUMW_WINDOWS_SYSROOT HOPSUMW_WINDOWS_SYSROOT_BUILD)

set(CMAKE_FIND_ROOT_PATH "${HOPSUMW_WINDOWS_SYSROOT}" /usr/${HOPSUMW_WINDOWS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No pkg-config of the host's should answer for Windows.
set(ENV{PKG_CONFIG_LIBDIR} "${HOPSUMW_WINDOWS_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The host's Qt tools, same Qt version as the Windows libraries.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run" "${HOPSUMW_WINDOWS_SYSROOT}")
