# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Cross build for s390x-linux-gnu (Debian s390x, big-endian IBM Z), tests run under qemu-s390x.
# The preset cross-s390x names this file; from the source tree:
#   .ci/cross-sysroot s390x build-cross/sysroot-s390x
#   cmake --workflow --preset cross-s390x     # configure, build, test
set(HOPSUMW_CROSS_TRIPLET s390x-linux-gnu)
set(HOPSUMW_CROSS_PROCESSOR s390x)
set(HOPSUMW_CROSS_DEBIAN_ARCH s390x)
set(HOPSUMW_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
