# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Cross build for aarch64-linux-gnu (Debian arm64, little-endian 64-bit ARM), tests run under qemu-aarch64.
#   .ci/cross-sysroot arm64 build-cross/sysroot-arm64
#   cmake -S . -B build-cross/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake
set(HOPSUMW_CROSS_TRIPLET aarch64-linux-gnu)
set(HOPSUMW_CROSS_PROCESSOR aarch64)
set(HOPSUMW_CROSS_DEBIAN_ARCH arm64)
set(HOPSUMW_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
