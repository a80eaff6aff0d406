// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The choice of the working type: IEEE 754 double-extended, as the x87
// computes it with 64-bit precision control and rounding to nearest even.
//
// Two implementations stand behind calc::Extended, chosen at compile time:
//   - the x87 `long double` where the host has it (x86-64 or i386, GCC or Clang)
//     and HOPSUMW_SOFT_EXTENDED is not set to 1;
//   - calc::SoftExtended (SoftExtended.h) everywhere else.
// SoftExtended is compiled on every host, and every calc function is built
// for both types, so the two can be compared.
#pragma once

#include "ExtendedFormat.h"
#include "SoftExtended.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define HOPSUMW_HAVE_X87 1
#else
#define HOPSUMW_HAVE_X87 0
#endif

#if HOPSUMW_HAVE_X87
// The x87's long double is the 80-bit format: a 64-bit significand, its
// leading bit explicit. A compiler that maps it to anything else (a 64-bit
// double, a 128-bit quad) is not building the arithmetic this code assumes.
static_assert(std::numeric_limits<long double>::digits == 64);
#endif

#ifndef HOPSUMW_SOFT_EXTENDED
#define HOPSUMW_SOFT_EXTENDED 0
#endif

#if HOPSUMW_HAVE_X87 && !HOPSUMW_SOFT_EXTENDED
#define HOPSUMW_HARDWARE_EXTENDED 1
#else
#define HOPSUMW_HARDWARE_EXTENDED 0
#endif

namespace calc {

#if HOPSUMW_HARDWARE_EXTENDED
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// The working types, for which every calc function is built: SoftExtended on
// every host, and the x87 long double where there is one, so that the two can
// be compared. Where there is no x87, Extended is SoftExtended and there is
// only the one. A calc function called on any other type does not link, and
// BitsOf and FromBits, defined in this header, take no other.
template <class X>
concept IsWorkingType =
    std::is_same_v<X, SoftExtended> || (HOPSUMW_HAVE_X87 != 0 && std::is_same_v<X, long double>);

// Expands M(X) once for each working type, for the explicit instantiations.
#if HOPSUMW_HAVE_X87
#define HOPSUMW_FOR_EACH_WORKING_TYPE(M) M(SoftExtended) M(long double)
#else
#define HOPSUMW_FOR_EACH_WORKING_TYPE(M) M(SoftExtended)
#endif

// The pattern of a value and the value of a pattern: any pattern the x87
// holds, denormals included, passes through both unchanged. The x87 type is
// little-endian by definition: bytes 0..7 the significand, bytes 8..9 sign
// and exponent; the rest is padding.
template <IsWorkingType X>
constexpr ExtendedBits BitsOf(X x)
{
    if constexpr (std::is_same_v<X, SoftExtended>) {
        return x.Pattern();
    } else {
        unsigned char raw[sizeof x];
        __builtin_memcpy(raw, &x, sizeof raw);
        std::uint64_t significand = 0;
        for (int i = 7; i >= 0; --i)
            significand = significand << 8 | raw[i];
        return {static_cast<std::uint16_t>(raw[8] | raw[9] << 8), significand};
    }
}

template <IsWorkingType X = Extended>
constexpr X FromBits(ExtendedBits bits)
{
    if constexpr (std::is_same_v<X, SoftExtended>) {
        return SoftExtended::WithPattern(bits);
    } else {
        unsigned char raw[sizeof(X)]{};
        for (int i = 0; i < 8; ++i)
            raw[i] = static_cast<unsigned char>(bits.Significand >> (8 * i));
        raw[8] = static_cast<unsigned char>(bits.SignExponent);
        raw[9] = static_cast<unsigned char>(bits.SignExponent >> 8);
        X x;
        __builtin_memcpy(&x, raw, sizeof x);
        return x;
    }
}

namespace extended {
// |x|, by clearing the sign bit: no arithmetic, NaNs included.
template <class X>
constexpr X Magnitude(X x)
{
    ExtendedBits b = BitsOf(x);
    b.SignExponent &= ExponentMask;
    return FromBits<X>(b);
}
}  // namespace extended

}  // namespace calc
