// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The 48-bit stored real and its conversions to and from the 80-bit working
// type.
#pragma once

#include "Extended.h"
#include "FloatError.h"

#include <array>
#include <cstdint>

namespace calc {

// Six bytes, least significant first:
//   Bytes[0]     exponent, biased by 129; 0 means the value is zero
//   Bytes[1..4]  fraction bits 0..31
//   Bytes[5]     bits 0..6: fraction bits 32..38; bit 7: sign
// Value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129).
struct Real48 {
    std::array<std::uint8_t, 6> Bytes{};
    friend bool operator==(const Real48&, const Real48&) = default;
};

// Both functions are templates over the working type, built for both
// (Extended.h); a caller names the type only to reach the one that is not
// Extended.

// Exact. Exponent byte 0 gives +0.
template <class X = Extended>
X ToExtended(Real48 value);

// Keeps significand bits 62..24 and rounds on bit 23 alone (half away from zero).
// Magnitudes below 2^-128 give zero; a rounded magnitude of 2^127 or more throws
// FloatError(OverflowMessage).
template <class X>
Real48 ToReal48(X value);

}  // namespace calc
