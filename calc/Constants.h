// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Every extended constant of the arithmetic as its exact pattern, the same on
// both working types. Each is the 80-bit value nearest to its decimal or
// exact power; the tests check each against its derivation.
#pragma once

#include "Extended.h"
#include "Real48.h"

namespace calc::constants {

// The hop addition's extended constants.
inline constexpr ExtendedBits LitersPerQuart{0x3FFE, 0xF333333333333333};      // 0.95
inline constexpr ExtendedBits GravityScale{0x3FFF, 0xD333333333333333};        // 1.65
inline constexpr ExtendedBits BoilRate{0xBFFA, 0xA3D70A3D70A3D70A};            // -0.04
inline constexpr ExtendedBits UtilizationDivisor{0x4001, 0x84CCCCCCCCCCCCCD};  // 4.15

// The gravity base is stored, not typed: the Real48 nearest to 0.000125,
// 1.2499999999993072e-4.
inline constexpr Real48 GravityBase{{0x74, 0x8D, 0x97, 0x6E, 0x12, 0x03}};

// exp's domain test.
inline constexpr ExtendedBits Log2E{0x3FFF, 0xB8AA3B295C17F0BC};  // log2 e

// 10^(8 * 2^j), j = 0..9, for the powers of ten of the parse and the
// formatter; 10^8 and 10^16 are exact, the rest rounded to nearest.
inline constexpr ExtendedBits LargePowersOfTen[10] = {
    {0x4019, 0xBEBC200000000000},  // 10^8
    {0x4034, 0x8E1BC9BF04000000},  // 10^16
    {0x4069, 0x9DC5ADA82B70B59E},  // 10^32
    {0x40D3, 0xC2781F49FFCFA6D5},  // 10^64
    {0x41A8, 0x93BA47C980E98CE0},  // 10^128
    {0x4351, 0xAA7EEBFB9DF9DE8E},  // 10^256
    {0x46A3, 0xE319A0AEA60E91C7},  // 10^512
    {0x4D48, 0xC976758681750C17},  // 10^1024
    {0x5A92, 0x9E8B3B5DC53D5DE5},  // 10^2048
    {0x7525, 0xC46052028A20979B},  // 10^4096
};

}  // namespace calc::constants
