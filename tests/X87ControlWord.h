// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The x87's control word, read and written by hand, for the suites that play a
// caller with its own floating-point control: <cfenv> reaches neither the
// precision field nor, on Windows, the x87's masks beside the SSE unit's.
// Where there is no x87 the header declares nothing.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
namespace x87control {

// The exception masks (a set bit masks), and the precision field: 0 for 24
// bits, 2 for 53, 3 for 64.
inline constexpr std::uint16_t InvalidMask = 0x1;
inline constexpr std::uint16_t ZeroDivideMask = 0x4;
inline constexpr std::uint16_t OverflowMask = 0x8;
inline constexpr std::uint16_t PrecisionField = 0x300;

inline std::uint16_t Control()
{
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}

// The flags are cleared first: unmasking an exception whose flag is raised
// would trap at the next floating-point instruction.
inline void SetControl(std::uint16_t control)
{
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
}

}  // namespace x87control
#endif
