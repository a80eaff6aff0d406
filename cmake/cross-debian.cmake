# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The part the Debian cross toolchain files share. The including file sets
# HOPSUMW_CROSS_TRIPLET (aarch64-linux-gnu), HOPSUMW_CROSS_PROCESSOR (aarch64),
# HOPSUMW_CROSS_DEBIAN_ARCH (arm64) and HOPSUMW_CROSS_QEMU (qemu-aarch64).
#
# The target's libraries (Qt, MPFR, ...) come from a folder of unpacked Debian
# packages made by .ci/cross-sysroot; HOPSUMW_CROSS_SYSROOT names it (as a -D or an
# environment variable), by default build-cross/sysroot-<arch> in the source
# tree. The compiler, the C library and libstdc++ are Debian's cross
# toolchain (g++-<triplet>); Qt's code generators (moc, rcc, uic) are the
# host's own. Tests run through qemu-user with the folder as its root for
# the dynamic loader and for files the target's libraries open.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${HOPSUMW_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${HOPSUMW_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HOPSUMW_CROSS_TRIPLET}-g++)

if(NOT HOPSUMW_CROSS_SYSROOT)
    if(DEFINED ENV{HOPSUMW_CROSS_SYSROOT})
        set(HOPSUMW_CROSS_SYSROOT "$ENV{HOPSUMW_CROSS_SYSROOT}")
    else()
        get_filename_component(HOPSUMW_CROSS_SYSROOT
            "${CMAKE_CURRENT_LIST_DIR}/../build-cross/sysroot-${HOPSUMW_CROSS_DEBIAN_ARCH}" ABSOLUTE)
    endif()
endif()
if(NOT EXISTS "${HOPSUMW_CROSS_SYSROOT}/.hopsumw-sysroot")
    message(FATAL_ERROR "No ${HOPSUMW_CROSS_DEBIAN_ARCH} sysroot at ${HOPSUMW_CROSS_SYSROOT}: "
        "make it with .ci/cross-sysroot ${HOPSUMW_CROSS_DEBIAN_ARCH} ${HOPSUMW_CROSS_SYSROOT}")
endif()
# try_compile projects read the toolchain file again; hand them the folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HOPSUMW_CROSS_SYSROOT)

set(CMAKE_SYSROOT "${HOPSUMW_CROSS_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${HOPSUMW_CROSS_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config, should anything ask it, reads the target's .pc files.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${HOPSUMW_CROSS_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${HOPSUMW_CROSS_SYSROOT}/usr/lib/${HOPSUMW_CROSS_TRIPLET}/pkgconfig:${HOPSUMW_CROSS_SYSROOT}/usr/share/pkgconfig")

# The host's Qt tools, same Qt version as the target's libraries.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/qemu-run" ${HOPSUMW_CROSS_QEMU} "${HOPSUMW_CROSS_SYSROOT}")
