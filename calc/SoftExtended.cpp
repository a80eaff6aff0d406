// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Double-extended arithmetic in integers, in the manner of SoftFloat: unpack,
// special cases, the exact result (or the exact result with a sticky bit) in a
// 128-bit integer, one rounding, pack.
#include "Extended.h"
#include "UInt128.h"

#include <bit>
#include <utility>

namespace calc {

namespace {

using u128 = detail::UInt128;

using extended::Bias;
using extended::DefaultNaN;
using extended::ExponentMask;
using extended::Kind;
using extended::KindOf;
using extended::LeadingBit;
using extended::MaxExponent;
using extended::QuietBit;
using extended::SignMask;

// An operand taken apart. Value = (-1)^Negative * Significand * 2^(Exponent - Bias - 63);
// a denormal has Exponent 1 and a significand without its leading bit.
struct Unpacked {
    bool Negative;
    std::int32_t Exponent;
    std::uint64_t Significand;
};

Unpacked Unpack(ExtendedBits b)
{
    const int exponent = b.SignExponent & ExponentMask;
    return {(b.SignExponent & SignMask) != 0, exponent == 0 ? 1 : exponent, b.Significand};
}

// Shifts the significand up to its leading bit, the exponent down to match.
void Normalize(Unpacked& u)
{
    const int shift = std::countl_zero(u.Significand);
    u.Significand <<= shift;
    u.Exponent -= shift;
}

ExtendedBits Pack(bool negative, int exponent, std::uint64_t significand)
{
    return {static_cast<std::uint16_t>((negative ? SignMask : 0) | exponent), significand};
}

ExtendedBits Infinity(bool negative) { return Pack(negative, MaxExponent, LeadingBit); }
ExtendedBits Zero(bool negative) { return Pack(negative, 0, 0); }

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
    const int shift = std::countl_zero(static_cast<std::uint64_t>(significand >> 64)) != 64
        ? std::countl_zero(static_cast<std::uint64_t>(significand >> 64))
        : 64 + std::countl_zero(static_cast<std::uint64_t>(significand));
    significand <<= shift;
    exponent -= shift;
    if (exponent <= 0) {
        // Below the normal range: keep the bits a denormal holds, at exponent 1.
        significand = ShiftRightJam(significand, 1 - exponent);
        exponent = 0;
    }
    auto top = static_cast<std::uint64_t>(significand >> 64);
    const auto rest = static_cast<std::uint64_t>(significand);
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    if (rest > Half || (rest == Half && (top & 1) != 0)) {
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

// The x87's answer when an operand is a NaN: that NaN quieted, or of two NaNs
// the one with the larger significand (quieted), the first on a tie.
ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b, Kind ka, Kind kb)
{
    ExtendedBits pick;
    if (ka == Kind::NaN && kb == Kind::NaN) {
        pick = b.Significand > a.Significand ? b : a;
        if (b.Significand == a.Significand)
            pick = (a.SignExponent & SignMask) == 0 ? a : b;
    } else {
        pick = ka == Kind::NaN ? a : b;
    }
    pick.Significand |= QuietBit;
    return pick;
}

// a + (-1)^flip b, the one routine behind addition and subtraction.
ExtendedBits AddSigned(ExtendedBits a, ExtendedBits b, bool flip)
{
    const Kind ka = KindOf(a), kb = KindOf(b);
    // An operand the x87 does not support is invalid even beside a NaN.
    if (ka == Kind::Invalid || kb == Kind::Invalid)
        return DefaultNaN;
    if (ka == Kind::NaN || kb == Kind::NaN)
        return PropagateNaN(a, b, ka, kb);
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
    return SoftExtended::FromBits(AddSigned(a.Bits(), b.Bits(), false));
}

SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return SoftExtended::FromBits(AddSigned(a.Bits(), b.Bits(), true));
}

SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    const ExtendedBits ab = a.Bits(), bb = b.Bits();
    const Kind ka = KindOf(ab), kb = KindOf(bb);
    if (ka == Kind::Invalid || kb == Kind::Invalid)
        return SoftExtended::FromBits(DefaultNaN);
    if (ka == Kind::NaN || kb == Kind::NaN)
        return SoftExtended::FromBits(PropagateNaN(ab, bb, ka, kb));
    const Unpacked x = Unpack(ab), y = Unpack(bb);
    const bool negative = x.Negative != y.Negative;
    if (ka == Kind::Infinity || kb == Kind::Infinity) {
        if (ka == Kind::Zero || kb == Kind::Zero)
            return SoftExtended::FromBits(DefaultNaN);  // 0 * inf
        return SoftExtended::FromBits(Infinity(negative));
    }
    if (ka == Kind::Zero || kb == Kind::Zero)
        return SoftExtended::FromBits(Zero(negative));
    // The exact product, 2^(ex + ey - 2 Bias - 126) * x * y.
    const u128 product = u128{x.Significand} * y.Significand;
    return SoftExtended::FromBits(RoundPack(negative, x.Exponent + y.Exponent - Bias + 1, product));
}

SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    const ExtendedBits ab = a.Bits(), bb = b.Bits();
    const Kind ka = KindOf(ab), kb = KindOf(bb);
    if (ka == Kind::Invalid || kb == Kind::Invalid)
        return SoftExtended::FromBits(DefaultNaN);
    if (ka == Kind::NaN || kb == Kind::NaN)
        return SoftExtended::FromBits(PropagateNaN(ab, bb, ka, kb));
    Unpacked x = Unpack(ab), y = Unpack(bb);
    const bool negative = x.Negative != y.Negative;
    if (ka == Kind::Infinity)
        return SoftExtended::FromBits(kb == Kind::Infinity ? DefaultNaN : Infinity(negative));
    if (kb == Kind::Infinity)
        return SoftExtended::FromBits(Zero(negative));
    if (kb == Kind::Zero)
        return SoftExtended::FromBits(ka == Kind::Zero ? DefaultNaN : Infinity(negative));  // 0/0; x/0
    if (ka == Kind::Zero)
        return SoftExtended::FromBits(Zero(negative));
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
    return SoftExtended::FromBits(RoundPack(negative, x.Exponent - y.Exponent + Bias + 61, quotient));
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
    std::uint16_t exponent = b.SignExponent & ExponentMask;
    std::uint64_t significand = b.Significand;
    // A pseudo-denormal has the value of exponent 1.
    if (exponent == 0 && (significand & LeadingBit) != 0)
        exponent = 1;
    return {false, (b.SignExponent & SignMask) != 0, exponent, significand};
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
    const OrderKey x = KeyOf(a.Bits()), y = KeyOf(b.Bits());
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

#if IBU_HAVE_X87
namespace x87 {

// The x87 type is little-endian by definition: bytes 0..7 the significand,
// bytes 8..9 sign and exponent; the rest is padding.
ExtendedBits BitsOf(long double x)
{
    unsigned char raw[sizeof x];
    __builtin_memcpy(raw, &x, sizeof raw);
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = significand << 8 | raw[i];
    return {static_cast<std::uint16_t>(raw[8] | raw[9] << 8), significand};
}

long double FromBits(ExtendedBits bits)
{
    unsigned char raw[sizeof(long double)]{};
    for (int i = 0; i < 8; ++i)
        raw[i] = static_cast<unsigned char>(bits.Significand >> (8 * i));
    raw[8] = static_cast<unsigned char>(bits.SignExponent);
    raw[9] = static_cast<unsigned char>(bits.SignExponent >> 8);
    long double x;
    __builtin_memcpy(&x, raw, sizeof x);
    return x;
}

}  // namespace x87
#endif

#if IBU_HARDWARE_EXTENDED
ExtendedBits BitsOf(Extended x) { return x87::BitsOf(x); }
Extended FromBits(ExtendedBits bits) { return x87::FromBits(bits); }
#else
ExtendedBits BitsOf(Extended x) { return x.Bits(); }
Extended FromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }
#endif

}  // namespace calc
