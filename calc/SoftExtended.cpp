// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Double-extended arithmetic in integers, in the manner of SoftFloat: unpack,
// special cases, the exact result (or the exact result with a sticky bit) in a
// 128-bit integer, one rounding, pack.
#include "SoftExtended.h"

#include "UInt128.h"
#include "X87.h"

#include <bit>
#include <cassert>
#include <utility>

namespace calc {

using namespace extended;

namespace {

using u128 = detail::UInt128;

// Shifts a non-zero significand up to its leading bit, the exponent down to
// match.
void Normalize(Unpacked& u)
{
    assert(u.Significand != 0);
    const int shift = std::countl_zero(u.Significand);
    u.Significand <<= shift;
    u.Exponent -= shift;
}

// Shifts right, folding every bit shifted out into bit 0, so that the rounding
// still sees that something was below.
u128 ShiftRightJam(u128 x, int count)
{
    if (count <= 0)
        return x;
    if (count >= 128)
        return x != 0 ? 1 : 0;
    const u128 lost = x & ((u128{1} << count) - 1);
    return (x >> count) | (lost != 0 ? 1 : 0);
}

// Rounds (-1)^negative * significand * 2^(exponent - Bias - 127) to 64 bits,
// to nearest even, with gradual underflow; bit 0 of significand may be sticky.
ExtendedBits RoundPack(bool negative, std::int32_t exponent, u128 significand)
{
    if (significand == 0)
        return Zero(negative);
    const int shift = detail::CountLeadingZeros(significand);
    significand <<= shift;
    exponent -= shift;
    if (exponent <= 0) {
        // Below the normal range: keep the bits a denormal holds, at exponent 1.
        significand = ShiftRightJam(significand, 1 - exponent);
        exponent = 0;
    }
    auto top = static_cast<std::uint64_t>(significand >> 64);
    if (RoundsUp(top, static_cast<std::uint64_t>(significand))) {
        if (++top == 0) {  // carried out of the significand
            top = LeadingBit;
            ++exponent;
        }
    }
    // A denormal that rounded up to the leading bit is the smallest normal.
    if (exponent == 0 && (top & LeadingBit) != 0)
        exponent = 1;
    if (exponent >= MaxExponent)
        return Infinity(negative);
    return Pack(negative, exponent, top);
}

// a + (-1)^flip b, the one routine behind addition and subtraction.
ExtendedBits AddSigned(ExtendedBits a, ExtendedBits b, bool flip)
{
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (const auto nan = NaNOperandResult(a, ka, b, kb))
        return *nan;
    Unpacked x = Unpack(a), y = Unpack(b);
    y.Negative ^= flip;
    if (ka == Kind::Infinity || kb == Kind::Infinity) {
        if (ka == Kind::Infinity && kb == Kind::Infinity && x.Negative != y.Negative)
            return DefaultNaN;  // inf - inf
        return Infinity(ka == Kind::Infinity ? x.Negative : y.Negative);
    }
    if (ka == Kind::Zero && kb == Kind::Zero)
        return Zero(x.Negative && y.Negative);  // -0 only from -0 + -0

    if (x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand))
        std::swap(x, y);  // |x| >= |y|
    // Bit 126 holds the leading bit, so a carry has room at bit 127.
    const u128 big = u128{x.Significand} << 63;
    const u128 small = ShiftRightJam(u128{y.Significand} << 63, x.Exponent - y.Exponent);
    if (x.Negative == y.Negative)
        return RoundPack(x.Negative, x.Exponent + 1, big + small);
    const u128 difference = big - small;
    if (difference == 0)
        return Zero(false);  // x - x is +0 when rounding to nearest
    return RoundPack(x.Negative, x.Exponent + 1, difference);
}

}  // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    return SoftExtended::WithPattern(AddSigned(a.Pattern(), b.Pattern(), false));
}

SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return SoftExtended::WithPattern(AddSigned(a.Pattern(), b.Pattern(), true));
}

SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    const ExtendedBits ab = a.Pattern(), bb = b.Pattern();
    const Kind ka = KindOf(ab), kb = KindOf(bb);
    if (const auto nan = NaNOperandResult(ab, ka, bb, kb))
        return SoftExtended::WithPattern(*nan);
    const Unpacked x = Unpack(ab), y = Unpack(bb);
    const bool negative = x.Negative != y.Negative;
    if (ka == Kind::Infinity || kb == Kind::Infinity) {
        if (ka == Kind::Zero || kb == Kind::Zero)
            return SoftExtended::WithPattern(DefaultNaN);  // 0 * inf
        return SoftExtended::WithPattern(Infinity(negative));
    }
    if (ka == Kind::Zero || kb == Kind::Zero)
        return SoftExtended::WithPattern(Zero(negative));
    // The exact product, 2^(ex + ey - 2 Bias - 126) * x * y.
    const u128 product = u128{x.Significand} * y.Significand;
    return SoftExtended::WithPattern(RoundPack(negative, x.Exponent + y.Exponent - Bias + 1, product));
}

SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    const ExtendedBits ab = a.Pattern(), bb = b.Pattern();
    const Kind ka = KindOf(ab), kb = KindOf(bb);
    if (const auto nan = NaNOperandResult(ab, ka, bb, kb))
        return SoftExtended::WithPattern(*nan);
    Unpacked x = Unpack(ab), y = Unpack(bb);
    const bool negative = x.Negative != y.Negative;
    if (ka == Kind::Infinity)
        return SoftExtended::WithPattern(kb == Kind::Infinity ? DefaultNaN : Infinity(negative));
    if (kb == Kind::Infinity)
        return SoftExtended::WithPattern(Zero(negative));
    if (kb == Kind::Zero)
        return SoftExtended::WithPattern(ka == Kind::Zero ? DefaultNaN : Infinity(negative));  // 0/0; x/0
    if (ka == Kind::Zero)
        return SoftExtended::WithPattern(Zero(negative));
    Normalize(x);
    Normalize(y);
    // 2^66 x / y lies in (2^65, 2^67): 64 bits, a guard bit and more, with the
    // remainder as the sticky bit.
    const u128 numerator = u128{x.Significand} << 64;
    u128 quotient = numerator / y.Significand;
    u128 remainder = numerator % y.Significand;
    remainder <<= 2;
    quotient = quotient << 2 | remainder / y.Significand;
    remainder %= y.Significand;
    if (remainder != 0)
        quotient |= 1;
    // Value = quotient * 2^(ex - ey - 66).
    return SoftExtended::WithPattern(RoundPack(negative, x.Exponent - y.Exponent + Bias + 61, quotient));
}

namespace {

// A key that orders every non-NaN value as the integers order it; +0 and -0
// share the key 0.
struct OrderKey {
    bool Unordered;
    bool Negative;
    std::uint16_t Exponent;
    std::uint64_t Significand;
};

OrderKey KeyOf(ExtendedBits b)
{
    const Kind k = KindOf(b);
    if (k == Kind::NaN || k == Kind::Invalid)
        return {true, false, 0, 0};
    if (k == Kind::Zero)
        return {false, false, 0, 0};
    // Denormals and pseudo-denormals at the exponent whose value they have.
    return {false, IsNegative(b), static_cast<std::uint16_t>(EffectiveExponent(b)), b.Significand};
}

// -1, 0, 1 on magnitudes.
int CompareMagnitude(const OrderKey& x, const OrderKey& y)
{
    if (x.Exponent != y.Exponent)
        return x.Exponent < y.Exponent ? -1 : 1;
    if (x.Significand != y.Significand)
        return x.Significand < y.Significand ? -1 : 1;
    return 0;
}

}  // namespace

int SoftExtended::Compare(SoftExtended a, SoftExtended b)
{
    const OrderKey x = KeyOf(a.Pattern()), y = KeyOf(b.Pattern());
    if (x.Unordered || y.Unordered)
        return 2;
    const bool xZero = x.Exponent == 0 && x.Significand == 0;
    const bool yZero = y.Exponent == 0 && y.Significand == 0;
    const bool xNegative = x.Negative && !xZero;
    const bool yNegative = y.Negative && !yZero;
    if (xNegative != yNegative)
        return xNegative ? -1 : 1;
    const int c = CompareMagnitude(x, y);
    return xNegative ? -c : c;
}

}  // namespace calc
