// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The working type: IEEE 754 double-extended, as the x87 computes it with
// 64-bit precision control and rounding to nearest even.
//
// Two implementations stand behind calc::Extended, chosen at compile time:
//   - the x87 `long double` where the host has it (x86-64 or i386, GCC or Clang)
//     and IBU_SOFT_EXTENDED is not set to 1;
//   - calc::SoftExtended everywhere else: standard C++ and integer arithmetic
//     only, bit for bit the same results as the x87.
// SoftExtended is compiled on every host, so the two can be compared.
#pragma once

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define IBU_HAVE_X87 1
#else
#define IBU_HAVE_X87 0
#endif

#ifndef IBU_SOFT_EXTENDED
#define IBU_SOFT_EXTENDED 0
#endif

#if IBU_HAVE_X87 && !IBU_SOFT_EXTENDED
#define IBU_HARDWARE_EXTENDED 1
#else
#define IBU_HARDWARE_EXTENDED 0
#endif

namespace calc {

// The 80-bit pattern. Bit 15 of SignExponent is the sign, bits 0..14 the
// exponent biased by 16383; Significand has its leading bit (63) explicit.
struct ExtendedBits {
    std::uint16_t SignExponent;
    std::uint64_t Significand;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

namespace extended {
inline constexpr int Bias = 16383;
inline constexpr std::uint16_t SignMask = 0x8000;
inline constexpr std::uint16_t ExponentMask = 0x7FFF;
inline constexpr std::uint16_t MaxExponent = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// What an invalid operation gives: the x87's default NaN.
inline constexpr ExtendedBits DefaultNaN{0xFFFF, 0xC000000000000000};

// What a pattern is as an operand. Where the exponent calls for the leading
// bit and it is missing (a pseudo-infinity, a pseudo-NaN, an unnormal), the
// x87 refuses the operand; a denormal or pseudo-denormal is finite.
enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

constexpr Kind KindOf(ExtendedBits b)
{
    const int exponent = b.SignExponent & ExponentMask;
    if (exponent == MaxExponent) {
        if ((b.Significand & LeadingBit) == 0)
            return Kind::Invalid;
        return (b.Significand & ~LeadingBit) == 0 ? Kind::Infinity : Kind::NaN;
    }
    if (exponent == 0)
        return b.Significand == 0 ? Kind::Zero : Kind::Finite;
    return (b.Significand & LeadingBit) != 0 ? Kind::Finite : Kind::Invalid;
}
}  // namespace extended

// The software double-extended type. Every operation rounds once, to nearest
// even, at 64 bits with gradual underflow; overflow gives infinity, an invalid
// operation the default NaN, and a NaN operand comes back quieted (of two NaNs,
// the one with the larger significand). It reads and changes no floating-point
// state of the host.
class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Exact: every 64-bit integer fits the significand.
    constexpr SoftExtended(int value) : SoftExtended(static_cast<std::int64_t>(value)) {}
    constexpr SoftExtended(std::int64_t value) : Bits_(FromInteger(value < 0, Magnitude(value))) {}

    static constexpr SoftExtended FromBits(ExtendedBits bits)
    {
        SoftExtended x;
        x.Bits_ = bits;
        return x;
    }
    constexpr ExtendedBits Bits() const { return Bits_; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    // Flips the sign, NaNs included, as the x87's FCHS.
    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        a.Bits_.SignExponent ^= extended::SignMask;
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
    // -1, 0 or 1 as a is below, equal to or above b; 2 when they are unordered.
    static int Compare(SoftExtended a, SoftExtended b);
    static constexpr std::uint64_t Magnitude(std::int64_t v)
    {
        return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    }
    static constexpr ExtendedBits FromInteger(bool negative, std::uint64_t magnitude)
    {
        if (magnitude == 0)
            return {static_cast<std::uint16_t>(negative ? extended::SignMask : 0), 0};
        int shift = 0;
        while ((magnitude & extended::LeadingBit) == 0) {
            magnitude <<= 1;
            ++shift;
        }
        const auto exponent = static_cast<std::uint16_t>(extended::Bias + 63 - shift);
        return {static_cast<std::uint16_t>(exponent | (negative ? extended::SignMask : 0)), magnitude};
    }

    ExtendedBits Bits_{0, 0};
};

#if IBU_HAVE_X87
// The x87 type's own pattern, for the hardware path and for comparing the two.
namespace x87 {
ExtendedBits BitsOf(long double x);
long double FromBits(ExtendedBits bits);
}  // namespace x87
#endif

#if IBU_HARDWARE_EXTENDED
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// Any pattern the x87 holds as a number, denormals included.
ExtendedBits BitsOf(Extended x);
Extended FromBits(ExtendedBits bits);

// The same on the software type, on every host.
inline ExtendedBits SoftBitsOf(SoftExtended x) { return x.Bits(); }
inline SoftExtended SoftFromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }

}  // namespace calc
