// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The software double-extended type: standard C++ and integer arithmetic only,
// bit for bit the results the x87 gives with 64-bit precision control and
// rounding to nearest even. It is compiled on every host, whichever type
// Extended.h chooses as the working one.
#pragma once

#include "ExtendedFormat.h"

#include <cstdint>

namespace calc {

// Every operation rounds once, to nearest even, at 64 bits with gradual
// underflow; overflow gives infinity, and NaNs and refused operands give what
// the x87 gives (X87.h). It reads and changes no floating-point state of the
// host.
class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Exact: every 64-bit integer fits the significand.
    constexpr SoftExtended(int value) : SoftExtended(static_cast<std::int64_t>(value)) {}
    constexpr SoftExtended(std::int64_t value) : Bits(FromInteger(value < 0, Magnitude(value))) {}

    // The value's pattern and the value of a pattern, any pattern unchanged;
    // calc::BitsOf and calc::FromBits (Extended.h) are the names to use.
    constexpr ExtendedBits Pattern() const { return Bits; }
    static constexpr SoftExtended WithPattern(ExtendedBits bits)
    {
        SoftExtended x;
        x.Bits = bits;
        return x;
    }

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

}  // namespace calc
