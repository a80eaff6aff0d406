// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The working type: IEEE 754 double-extended, as the x87 computes it with
// 64-bit precision control and rounding to nearest even.
//
// Two implementations stand behind calc::Extended, chosen at compile time:
//   - the x87 `long double` where the host has it (x86-64 or i386, GCC or Clang)
//     and HOPSUMW_SOFT_EXTENDED is not set to 1;
//   - calc::SoftExtended everywhere else: standard C++ and integer arithmetic
//     only, bit for bit the same results as the x87.
// SoftExtended is compiled on every host, and every calc function is built
// for both types, so the two can be compared.
#pragma once

#include "ExtendedFormat.h"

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

class SoftExtended;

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
// holds, denormals included, passes through both unchanged.
template <IsWorkingType X>
constexpr ExtendedBits BitsOf(X x);
template <IsWorkingType X = Extended>
constexpr X FromBits(ExtendedBits bits);

// The software double-extended type. Every operation rounds once, to nearest
// even, at 64 bits with gradual underflow; overflow gives infinity, and NaNs
// and refused operands give what the x87 gives (X87.h). It reads and changes
// no floating-point state of the host.
class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Exact: every 64-bit integer fits the significand.
    constexpr SoftExtended(int value) : SoftExtended(static_cast<std::int64_t>(value)) {}
    constexpr SoftExtended(std::int64_t value) : Bits(FromInteger(value < 0, Magnitude(value))) {}

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    // Flips the sign, NaNs included, as the x87's FCHS.
    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        a.Bits.SignExponent ^= extended::SignMask;
        return a;
    }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // IEEE comparisons: a NaN is unordered with everything, +0 equals -0.
    friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
    friend bool operator!=(SoftExtended a, SoftExtended b) { return Compare(a, b) != 0; }
    friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
    friend bool operator<=(SoftExtended a, SoftExtended b) { const int c = Compare(a, b); return c == -1 || c == 0; }
    friend bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { const int c = Compare(a, b); return c == 1 || c == 0; }

private:
    template <IsWorkingType X>
    friend constexpr ExtendedBits BitsOf(X x);
    template <IsWorkingType X>
    friend constexpr X FromBits(ExtendedBits bits);

    // -1, 0 or 1 as a is below, equal to or above b; 2 when they are unordered.
    static int Compare(SoftExtended a, SoftExtended b);
    static constexpr std::uint64_t Magnitude(std::int64_t v)
    {
        return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    }
    static constexpr ExtendedBits FromInteger(bool negative, std::uint64_t magnitude)
    {
        if (magnitude == 0)
            return extended::Zero(negative);
        int shift = 0;
        while ((magnitude & extended::LeadingBit) == 0) {
            magnitude <<= 1;
            ++shift;
        }
        return extended::Pack(negative, extended::Bias + 63 - shift, magnitude);
    }

    ExtendedBits Bits{0, 0};
};

// The x87 type is little-endian by definition: bytes 0..7 the significand,
// bytes 8..9 sign and exponent; the rest is padding.
template <IsWorkingType X>
constexpr ExtendedBits BitsOf(X x)
{
    if constexpr (std::is_same_v<X, SoftExtended>) {
        return x.Bits;
    } else {
        unsigned char raw[sizeof x];
        __builtin_memcpy(raw, &x, sizeof raw);
        std::uint64_t significand = 0;
        for (int i = 7; i >= 0; --i)
            significand = significand << 8 | raw[i];
        return {static_cast<std::uint16_t>(raw[8] | raw[9] << 8), significand};
    }
}

template <IsWorkingType X>
constexpr X FromBits(ExtendedBits bits)
{
    if constexpr (std::is_same_v<X, SoftExtended>) {
        SoftExtended x;
        x.Bits = bits;
        return x;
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
