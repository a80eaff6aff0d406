// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The 80-bit double-extended format on its own: the pattern, its fields, and
// the few helpers that build and read patterns, shared by the software type,
// exp and ln, the stored real's conversions and the formatter. No arithmetic
// and no working type here; what the x87 makes of a pattern that is not a
// plain number is in X87.h.
#pragma once

#include <cstdint>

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

constexpr int BiasedExponent(ExtendedBits b) { return b.SignExponent & ExponentMask; }
constexpr bool IsNegative(ExtendedBits b) { return (b.SignExponent & SignMask) != 0; }
// On the fields alone: a pseudo-NaN counts as a NaN, a pseudo-infinity as
// neither finite nor a NaN.
constexpr bool IsFinite(ExtendedBits b) { return BiasedExponent(b) != MaxExponent; }
constexpr bool IsNaN(ExtendedBits b) { return !IsFinite(b) && (b.Significand & ~LeadingBit) != 0; }

// The exponent a finite pattern's significand is scaled by: its field, except
// that a denormal's field 0 counts as 1, so that for every finite pattern
// |value| = Significand * 2^(EffectiveExponent - Bias - 63).
constexpr int EffectiveExponent(ExtendedBits b)
{
    const int field = BiasedExponent(b);
    return field == 0 ? 1 : field;
}

// The pattern of sign, biased exponent field (0 .. MaxExponent) and significand.
constexpr ExtendedBits Pack(bool negative, int exponent, std::uint64_t significand)
{
    return {static_cast<std::uint16_t>((negative ? SignMask : 0) | exponent), significand};
}

constexpr ExtendedBits Infinity(bool negative) { return Pack(negative, MaxExponent, LeadingBit); }
constexpr ExtendedBits Zero(bool negative) { return Pack(negative, 0, 0); }

// A finite pattern taken apart. Value = (-1)^Negative * Significand *
// 2^(Exponent - Bias - 63); a denormal has Exponent 1 and a significand
// without its leading bit.
struct Unpacked {
    bool Negative;
    std::int32_t Exponent;
    std::uint64_t Significand;
};

constexpr Unpacked Unpack(ExtendedBits b)
{
    return {IsNegative(b), EffectiveExponent(b), b.Significand};
}

// Rounding to nearest, ties to even: whether a value whose kept part ends in
// `kept` goes up, given the part cut off below it (`rest`) and the weight of
// one half of kept's last place in the same units (`half`).
template <class U>
constexpr bool RoundsUp(std::uint64_t kept, U rest, U half)
{
    return rest > half || (rest == half && (kept & 1) != 0);
}

// The same with the part cut off aligned at the top of 64 bits, bit 63
// weighing one half.
constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t rest)
{
    return RoundsUp(kept, rest, LeadingBit);
}
}  // namespace extended

}  // namespace calc
