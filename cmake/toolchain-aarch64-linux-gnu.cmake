# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Cross build for aarch64-linux-gnu (Debian arm64, little-endian 64-bit ARM), tests run under qemu-aarch64.
# The preset cross-arm64 names this file; from the source tree:
#   .ci/cross-sysroot arm64 build-cross/sysroot-arm64
#   cmake --workflow --preset cross-arm64     # configure, build, test
set(HOPSUMW_CROSS_TRIPLET aarch64-linux-gnu)
set(HOPSUMW_CROSS_PROCESSOR aarch64)
set(HOPSUMW_CROSS_DEBIAN_ARCH arm64)
set(HOPSUMW_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
