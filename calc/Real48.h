// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The 48-bit stored real, its conversions to and from the 80-bit working type,
// the parse of an input field and the rendering of a result.
#pragma once

#include "Extended.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The calculator's two arithmetic faults. what() is exactly
// "Floating point overflow" or "Invalid floating point operation".
class FloatError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* OverflowMessage = "Floating point overflow";
inline constexpr const char* InvalidOperationMessage = "Invalid floating point operation";

// Each function is a template over the working type, built for both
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

// The number an input field's text stands for, or 0 when it is not a number.
// Never throws. On the x87 it runs in the default floating-point environment and
// restores the caller's before it returns; the software type has none to touch.
template <class X = Extended>
X ParseField(std::string_view text);

// Fixed notation with one decimal, rounded half away from zero on the 18-digit
// decimal form, at least three characters wide (scientific form from 10^36 up).
template <class X>
std::string FormatIBU(X value);

}  // namespace calc
