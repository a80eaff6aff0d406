// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// What the x87 does with an operand that is not a plain number: the one place
// where the arithmetic (SoftExtended.cpp) and exp and ln (Transcendental.cpp)
// learn it. None of these rules is IEEE's alone; each is the x87's choice
// where the standard leaves one.
#pragma once

#include "ExtendedFormat.h"

#include <optional>

namespace calc::extended {

// What an invalid operation gives: the negative quiet NaN with no payload.
inline constexpr ExtendedBits DefaultNaN{0xFFFF, 0xC000000000000000};

// What a pattern is as an operand. Where the exponent calls for the leading
// bit and it is missing (a pseudo-infinity, a pseudo-NaN, an unnormal), the
// x87 refuses the operand; a denormal or pseudo-denormal is finite.
enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

constexpr Kind KindOf(ExtendedBits b)
{
    const int exponent = BiasedExponent(b);
    if (exponent == MaxExponent) {
        if ((b.Significand & LeadingBit) == 0)
            return Kind::Invalid;
        return (b.Significand & ~LeadingBit) == 0 ? Kind::Infinity : Kind::NaN;
    }
    if (exponent == 0)
        return b.Significand == 0 ? Kind::Zero : Kind::Finite;
    return (b.Significand & LeadingBit) != 0 ? Kind::Finite : Kind::Invalid;
}

// A NaN operand comes back with its quiet bit set, sign and payload kept.
constexpr ExtendedBits Quieted(ExtendedBits nan)
{
    nan.Significand |= QuietBit;
    return nan;
}

// The result of an operation on two operands when either is refused or a NaN;
// nothing when both are numbers (zeros, finite values or infinities). A
// refused operand makes the operation invalid even beside a NaN. Of two NaNs
// the one with the larger significand wins; when the significands are equal,
// a wins if it is positive and b otherwise, so the positive NaN wins a tie of
// opposite signs. The winner comes back quieted.
constexpr std::optional<ExtendedBits> NaNOperandResult(ExtendedBits a, Kind ka, ExtendedBits b, Kind kb)
{
    if (ka == Kind::Invalid || kb == Kind::Invalid)
        return DefaultNaN;
    if (ka != Kind::NaN && kb != Kind::NaN)
        return std::nullopt;
    if (ka != Kind::NaN)
        return Quieted(b);
    if (kb != Kind::NaN)
        return Quieted(a);
    if (a.Significand != b.Significand)
        return Quieted(b.Significand > a.Significand ? b : a);
    return Quieted(IsNegative(a) ? b : a);
}

// e^x where x is not a finite non-zero number; nothing where it is. e^0 is
// 1 for either zero, e^+inf is +inf and e^-inf is +0.
constexpr std::optional<ExtendedBits> ExpOfSpecialOperand(ExtendedBits x)
{
    switch (KindOf(x)) {
    case Kind::NaN: return Quieted(x);
    case Kind::Invalid: return DefaultNaN;
    case Kind::Infinity: return IsNegative(x) ? Zero(false) : x;
    case Kind::Zero: return Pack(false, Bias, LeadingBit);
    case Kind::Finite: break;
    }
    return std::nullopt;
}

// ln x where x is not a finite positive number; nothing where it is. Either
// zero gives -inf, +inf itself, and anything below zero, -inf included, the
// default NaN.
constexpr std::optional<ExtendedBits> LnOfSpecialOperand(ExtendedBits x)
{
    switch (KindOf(x)) {
    case Kind::NaN: return Quieted(x);
    case Kind::Invalid: return DefaultNaN;
    case Kind::Infinity: return IsNegative(x) ? DefaultNaN : x;
    case Kind::Zero: return Infinity(true);
    case Kind::Finite: break;
    }
    if (IsNegative(x))
        return DefaultNaN;
    return std::nullopt;
}

}  // namespace calc::extended
