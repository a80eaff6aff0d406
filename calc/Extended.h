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
// SoftExtended is compiled on every host, and every calc function is built
// for both types, so the two can be compared.
#pragma once

#include <cstdint>
#include <type_traits>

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

// The fields of the format. What the x87 does with a pattern that is not a
// plain number is in X87.h.
namespace extended {
inline constexpr int Bias = 16383;
inline constexpr std::uint16_t SignMask = 0x8000;
inline constexpr std::uint16_t ExponentMask = 0x7FFF;
inline constexpr std::uint16_t MaxExponent = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

constexpr int BiasedExponent(ExtendedBits b) { return b.SignExponent & ExponentMask; }
constexpr bool IsNegative(ExtendedBits b) { return (b.SignExponent & SignMask) != 0; }
// On the fields alone: a pseudo-NaN counts as a NaN, a pseudo-infinity as
// neither finite nor a NaN.
constexpr bool IsFinite(ExtendedBits b) { return BiasedExponent(b) != MaxExponent; }
constexpr bool IsNaN(ExtendedBits b) { return !IsFinite(b) && (b.Significand & ~LeadingBit) != 0; }
}  // namespace extended

class SoftExtended;

#if IBU_HARDWARE_EXTENDED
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
    std::is_same_v<X, SoftExtended> || (IBU_HAVE_X87 != 0 && std::is_same_v<X, long double>);

// Expands M(X) once for each working type, for the explicit instantiations.
#if IBU_HAVE_X87
#define IBU_FOR_EACH_WORKING_TYPE(M) M(SoftExtended) M(long double)
#else
#define IBU_FOR_EACH_WORKING_TYPE(M) M(SoftExtended)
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
    constexpr SoftExtended(std::int64_t value) : Bits_(FromInteger(value < 0, Magnitude(value))) {}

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

// The x87 type is little-endian by definition: bytes 0..7 the significand,
// bytes 8..9 sign and exponent; the rest is padding.
template <IsWorkingType X>
constexpr ExtendedBits BitsOf(X x)
{
    if constexpr (std::is_same_v<X, SoftExtended>) {
        return x.Bits_;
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
        x.Bits_ = bits;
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
