// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The stored real: its two conversions, on the bits of the working type.
#include "Real48.h"

#include "FloatError.h"
#include "X87Environment.h"

#include <cstddef>
#include <cstdint>

namespace calc {

using namespace extended;

namespace {

constexpr int Real48Bias = 129;
constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;  // 39 fraction bits
constexpr std::uint64_t Significand40Carry = std::uint64_t{1} << 40;

std::uint64_t Fraction(const Real48& r)
{
    std::uint64_t f = 0;
    for (int i = 4; i >= 1; --i)
        f = f << 8 | r.Bytes[static_cast<std::size_t>(i)];
    return f | static_cast<std::uint64_t>(r.Bytes[5] & 0x7Fu) << 32;
}

}  // namespace

template <class X>
X ToExtended(Real48 value)
{
    [[maybe_unused]] const DefaultEnvironment<X> environment;
    const int exponent = value.Bytes[0];
    if (exponent == 0)
        return X(0);
    const std::uint64_t significand = LeadingBit | Fraction(value) << 24;
    const bool negative = (value.Bytes[5] & 0x80u) != 0;
    return FromBits<X>(Pack(negative, exponent - Real48Bias + Bias, significand));
}

template <class X>
Real48 ToReal48(X value)
{
    [[maybe_unused]] const DefaultEnvironment<X> environment;
    const ExtendedBits bits = BitsOf(value);
    int exponent = BiasedExponent(bits) - (Bias - Real48Bias);
    // Zero, and anything below 2^-128, before any rounding is considered.
    if (exponent <= 0)
        return Real48{};
    if (exponent > 255)
        throw FloatError(OverflowMessage);

    // 40-bit significand with its leading 1, rounded on bit 23 alone.
    std::uint64_t significand = bits.Significand >> 24;
    if ((bits.Significand >> 23) & 1) {
        ++significand;
        if (significand == Significand40Carry) {
            significand >>= 1;
            if (++exponent > 255)
                throw FloatError(OverflowMessage);
        }
    }
    const std::uint64_t fraction = significand & FractionMask;

    Real48 r;
    r.Bytes[0] = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 1; i <= 4; ++i)
        r.Bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
    r.Bytes[5] = static_cast<std::uint8_t>((fraction >> 32) | (IsNegative(bits) ? 0x80u : 0u));
    return r;
}

// The only instantiations: one for each working type (Extended.h).
#define HOPSUMW_INSTANTIATE(X)                  \
    template X ToExtended<X>(Real48 value); \
    template Real48 ToReal48<X>(X value);
HOPSUMW_FOR_EACH_WORKING_TYPE(HOPSUMW_INSTANTIATE)

}  // namespace calc
