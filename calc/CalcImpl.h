// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The arithmetic of calc/, written once for any working type X with
// double-extended semantics: long double on the x87, or SoftExtended. Every
// look at the representation goes through ExtendedBits. The calc sources
// instantiate it for Extended and for SoftExtended; the tests read its
// constants.
#pragma once

#include "Extended.h"
#include "HopAddition.h"
#include "Real48.h"
#include "Transcendental.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace calc::impl {

using extended::Bias;
using extended::ExponentMask;
using extended::LeadingBit;
using extended::MaxExponent;
using extended::SignMask;

// --- The pattern of either working type ----------------------------------

inline ExtendedBits Bits(SoftExtended x) { return x.Bits(); }
#if IBU_HAVE_X87
inline ExtendedBits Bits(long double x) { return x87::BitsOf(x); }
#endif

template <class X>
X Make(ExtendedBits bits)
{
    if constexpr (std::is_same_v<X, SoftExtended>)
        return SoftExtended::FromBits(bits);
#if IBU_HAVE_X87
    else
        return x87::FromBits(bits);
#endif
}

// An integer below 2^64, exactly.
template <class X>
X FromUnsigned(std::uint64_t v)
{
    if (v == 0)
        return X(0);
    const int shift = std::countl_zero(v);
    return Make<X>({static_cast<std::uint16_t>(Bias + 63 - shift), v << shift});
}

inline int BiasedExponent(ExtendedBits b) { return b.SignExponent & ExponentMask; }
inline bool IsNegative(ExtendedBits b) { return (b.SignExponent & SignMask) != 0; }
inline bool IsFinite(ExtendedBits b) { return BiasedExponent(b) != MaxExponent; }
inline bool IsNaN(ExtendedBits b) { return !IsFinite(b) && (b.Significand & ~LeadingBit) != 0; }

template <class X>
X Magnitude(X x)
{
    ExtendedBits b = Bits(x);
    b.SignExponent &= ExponentMask;
    return Make<X>(b);
}

// --- Constants -----------------------------------------------------------
// Each is the 80-bit value nearest to its decimal or exact power.

inline constexpr ExtendedBits LitersPerQuartBits{0x3FFE, 0xF333333333333333};      // 0.95
inline constexpr ExtendedBits GravityScaleBits{0x3FFF, 0xD333333333333333};        // 1.65
inline constexpr ExtendedBits BoilRateBits{0xBFFA, 0xA3D70A3D70A3D70A};            // -0.04
inline constexpr ExtendedBits UtilizationDivisorBits{0x4001, 0x84CCCCCCCCCCCCCD};  // 4.15
inline constexpr ExtendedBits Log2EBits{0x3FFF, 0xB8AA3B295C17F0BC};               // log2 e

// 10^(8 * 2^j), j = 0..9; 10^8 and 10^16 are exact, the rest rounded to nearest.
inline constexpr ExtendedBits LargePowerBits[10] = {
    {0x4019, 0xBEBC200000000000},  // 10^8
    {0x4034, 0x8E1BC9BF04000000},  // 10^16
    {0x4069, 0x9DC5ADA82B70B59E},  // 10^32
    {0x40D3, 0xC2781F49FFCFA6D5},  // 10^64
    {0x41A8, 0x93BA47C980E98CE0},  // 10^128
    {0x4351, 0xAA7EEBFB9DF9DE8E},  // 10^256
    {0x46A3, 0xE319A0AEA60E91C7},  // 10^512
    {0x4D48, 0xC976758681750C17},  // 10^1024
    {0x5A92, 0x9E8B3B5DC53D5DE5},  // 10^2048
    {0x7525, 0xC46052028A20979B},  // 10^4096
};

inline constexpr ExtendedBits InfinityBits{MaxExponent, LeadingBit};

// --- Real48 fields -------------------------------------------------------

inline constexpr int Real48Bias = 129;
inline constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;  // 39 fraction bits
inline constexpr std::uint64_t Significand40Carry = std::uint64_t{1} << 40;

inline std::uint64_t Fraction(const Real48& r)
{
    std::uint64_t f = 0;
    for (int i = 4; i >= 1; --i)
        f = f << 8 | r.Bytes[static_cast<std::size_t>(i)];
    return f | static_cast<std::uint64_t>(r.Bytes[5] & 0x7Fu) << 32;
}

template <class X>
X ToExtended(Real48 value)
{
    const int exponent = value.Bytes[0];
    if (exponent == 0)
        return X(0);
    const std::uint64_t significand = LeadingBit | Fraction(value) << 24;
    const bool negative = (value.Bytes[5] & 0x80u) != 0;
    const auto biased = static_cast<std::uint16_t>(exponent - Real48Bias + Bias);
    return Make<X>({static_cast<std::uint16_t>(biased | (negative ? SignMask : 0)), significand});
}

template <class X>
Real48 ToReal48(X value)
{
    const ExtendedBits bits = Bits(value);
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

// --- Powers of ten -------------------------------------------------------

// 10^k for k >= 0: the exact small power for the low three bits of k, multiplied
// by one large factor for each higher bit that is set, lowest first. Infinity
// from 10^8192 on, where the extended range ends.
template <class X>
X PowerOfTen(std::int64_t k)
{
    static constexpr int SmallPowers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    if (k >= 8192)
        return Make<X>(InfinityBits);
    X p = X(SmallPowers[k & 7]);
    k >>= 3;
    for (int j = 0; k != 0; ++j, k >>= 1)
        if (k & 1)
            p = p * Make<X>(LargePowerBits[j]);
    return p;
}

// x * 10^k, dividing by 10^|k| when k is negative.
template <class X>
X ScaleByPowerOfTen(X x, std::int64_t k)
{
    return k >= 0 ? x * PowerOfTen<X>(k) : x / PowerOfTen<X>(-k);
}

// Round half to even, for 0 <= y < 2^64, on the bits alone.
template <class X>
std::uint64_t RoundToEven(X y)
{
    const ExtendedBits b = Bits(y);
    const int e = BiasedExponent(b) - Bias;  // y = significand * 2^(e - 63)
    if (b.Significand == 0 || e < -1)
        return 0;  // below one half
    if (e == -1)
        return b.Significand == LeadingBit ? 0 : 1;  // exactly one half goes to the even 0
    if (e >= 63)
        return b.Significand;
    const std::uint64_t whole = b.Significand >> (63 - e);
    const std::uint64_t rest = b.Significand << (e + 1);  // the fraction, from its top bit
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    if (rest > Half || (rest == Half && (whole & 1) != 0))
        return whole + 1;
    return whole;
}

// --- The field grammar ---------------------------------------------------

inline int DigitValue(char c, int base)
{
    int v;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else
        return -1;
    return v < base ? v : -1;
}

// Exponents at or beyond this magnitude make the text not a number.
inline constexpr std::int64_t ExponentLimit = 4999;

// The number the text stands for, or nothing.
template <class X>
bool ParseNumber(std::string_view text, X& result)
{
    const X Ten = X(10);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    bool seen = false;  // a digit or the point
    X value = X(0);
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        value = value * Ten + X(text[i++] - '0');
        seen = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        seen = true;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * Ten + X(text[i++] - '0');
            ++fractionDigits;
        }
    }
    if (!seen)
        return false;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        // Decimal digits with an optional sign, or '$' and hexadecimal digits
        // with none.
        bool exponentNegative = false;
        int base = 10;
        if (i < n && text[i] == '$') {
            base = 16;
            ++i;
        } else if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i++] == '-';
        }
        bool anyDigit = false;
        for (int d; i < n && (d = DigitValue(text[i], base)) >= 0; ++i) {
            anyDigit = true;
            if (exponent < ExponentLimit)  // saturate: past the limit the value no longer matters
                exponent = exponent * base + d;
        }
        if (!anyDigit || exponent >= ExponentLimit)
            return false;
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return false;

    value = ScaleByPowerOfTen(value, exponent - fractionDigits);
    if (negative)
        value = -value;
    // Overflow leaves an infinity and an invalid operation a NaN; a power of ten
    // that overflowed in a division leaves zero, which is what "not a number" gives too.
    if (!IsFinite(Bits(value)))
        return false;
    result = value;
    return true;
}

#if IBU_HAVE_X87
// --- The x87 environment -------------------------------------------------
// Saving and restoring the whole floating-point environment costs more than a
// parse; reading the x87 control word costs almost nothing.

inline constexpr std::uint16_t X87ControlMask = 0x0F3F;     // exception masks, precision, rounding
inline constexpr std::uint16_t X87DefaultControl = 0x033F;  // all masked, 64-bit, to nearest

inline bool X87ControlIsDefault()
{
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return (control & X87ControlMask) == X87DefaultControl;
}

// Clears the x87 exception flags once the value is computed: the value passes
// through the instruction so that no part of its arithmetic moves past it.
inline void ClearX87Flags(long double& value)
{
    asm volatile("fnclex" : "+m"(value));
}

// All exceptions masked, 64-bit precision, rounding to nearest, with no flag
// raised. Set by hand rather than as the C library's default environment:
// some runtimes (Windows') start threads at 53-bit precision and call that
// their default.
inline void SetX87DefaultControl()
{
    const std::uint16_t control = X87DefaultControl | 0x0040;  // bit 6 reads as one
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control) : "memory");
}

// For the lifetime of the object the x87 computes as the arithmetic is
// defined, whatever precision, rounding or traps the calling thread has set;
// the caller's whole environment, flags included, comes back afterwards. A
// caller with the default control pays one read of the control word.
class X87DefaultEnvironment {
public:
    X87DefaultEnvironment() : changed_(!X87ControlIsDefault())
    {
        if (changed_) {
            std::fegetenv(&caller_);
            SetX87DefaultControl();
        }
    }
    ~X87DefaultEnvironment()
    {
        if (changed_)
            std::fesetenv(&caller_);
    }
    X87DefaultEnvironment(const X87DefaultEnvironment&) = delete;
    X87DefaultEnvironment& operator=(const X87DefaultEnvironment&) = delete;

private:
    bool changed_;
    std::fenv_t caller_{};
};
#endif

// The floating-point environment a calculation in X needs: the x87's default
// control for the hardware type; nothing for the software type, which has no
// floating-point state.
template <class X>
struct DefaultEnvironment {
};
#if IBU_HAVE_X87
template <>
struct DefaultEnvironment<long double> : X87DefaultEnvironment {
};
#endif

template <class X>
X ParseField(std::string_view text)
{
    X result = X(0);
#if IBU_HAVE_X87
    if constexpr (std::is_same_v<X, long double>) {
        // The parse runs with all exceptions masked, 64-bit precision and rounding
        // to nearest; the caller's settings come back and no flag is left raised.
        if (X87ControlIsDefault()) {
            // The usual case, and cheap: nothing to set up or restore.
            if (!ParseNumber(text, result))
                result = X(0);
            ClearX87Flags(result);
            return result;
        }
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fenv_t caller;
        std::fegetenv(&caller);
        SetX87DefaultControl();
        if (!ParseNumber(text, result))
            result = X(0);
        std::fesetenv(&caller);
        return result;
    }
#endif
    // The software type has no floating-point state to set up or restore.
    if (!ParseNumber(text, result))
        result = X(0);
    return result;
}

// --- Rendering -----------------------------------------------------------

inline constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000ULL;
inline constexpr int SignificantDigits = 18;

template <class X>
std::string FormatIBU(X value)
{
    const ExtendedBits bits = Bits(value);
    if (IsNaN(bits))
        return "NAN";
    if (!IsFinite(bits))
        return IsNegative(bits) ? "-INF" : "INF";

    const bool negative = value < X(0);
    const X magnitude = Magnitude(value);

    // 18 decimal digits d1..d18; d1 has weight 10^n. An empty string is zero.
    char digits[SignificantDigits + 1] = {};
    int length = 0;
    int n = 0;
    if (bits.Significand != 0) {
        // b, the unbiased exponent of the leading bit (a denormal's is below
        // its field's); then floor(b * log10 2), with 19728/65536 standing in
        // for log10 2, which is at most one too low.
        const int b = BiasedExponent(bits) == 0 ? 1 - Bias - std::countl_zero(bits.Significand)
                                                : BiasedExponent(bits) - Bias;
        n = (b * 19728) >> 16;
        // From an estimate of -4 down, even corrected, every digit falls away at
        // one decimal (and the power of ten could leave the extended range), so
        // the string stays empty.
        if (n >= -3) {
            std::uint64_t scaled = RoundToEven(ScaleByPowerOfTen(magnitude, SignificantDigits - 1 - n));
            if (scaled >= TenTo18) {
                scaled = RoundToEven(FromUnsigned<X>(scaled) / X(10));
                ++n;
            }
            for (int i = SignificantDigits - 1; i >= 0; --i, scaled /= 10)
                digits[i] = static_cast<char>('0' + scaled % 10);
            length = SignificantDigits;
        }
    }

    std::string text;
    if (n >= 36) {
        // Scientific form with all 18 digits, no further rounding.
        text += negative ? '-' : ' ';
        text += digits[0];
        text += '.';
        text.append(digits + 1, SignificantDigits - 1);
        text += 'E';
        text += n >= 0 ? '+' : '-';
        const std::string exponent = std::to_string(n < 0 ? -n : n);
        text.append(4 - std::min<std::size_t>(4, exponent.size()), '0');
        text += exponent;
        return text;
    }

    // Round half away from zero at one decimal, on the 18-digit form.
    const int cut = n + 2;  // the first digit that falls away
    if (cut < 0) {
        length = 0;
    } else if (cut < length) {
        const bool up = digits[cut] >= '5';
        length = cut;
        if (up) {
            int i = length - 1;
            while (i >= 0 && digits[i] == '9')
                --i;
            if (i < 0) {  // all nines, or nothing left: the carry makes "1"
                digits[0] = '1';
                length = 1;
                ++n;
            } else {
                ++digits[i];
                length = i + 1;
            }
        }
    }
    auto digitAt = [&](int i) { return i >= 0 && i < length ? digits[i] : '0'; };

    if (negative)
        text += '-';
    if (n < 0) {
        text += '0';
    } else {
        for (int i = 0; i <= n; ++i)
            text += digitAt(i);
    }
    text += '.';
    text += n < -1 ? '0' : digitAt(n + 1);

    if (text.size() < 3)
        text.insert(0, 3 - text.size(), ' ');
    return text;
}

// --- exp and ln ----------------------------------------------------------

// e^x. The argument is accepted while |x * log2 e| stays below 16384, the
// extended exponent range; beyond it the operation is invalid.
template <class X>
X Exp(X x)
{
    const X scaled = Magnitude(x * Make<X>(Log2EBits));
    if (!(scaled < X(16384)))
        throw FloatError(InvalidOperationMessage);
    return Make<X>(ExpBits(Bits(x)));
}

template <class X>
X Ln(X x)
{
    return Make<X>(LnBits(Bits(x)));
}

// --- The hop addition ----------------------------------------------------

// The gravity base is stored, not typed: the Real48 nearest to 0.000125,
// 1.2499999999993072e-4.
inline constexpr Real48 GravityBase{{0x74, 0x8D, 0x97, 0x6E, 0x12, 0x03}};

template <class X>
X Stored(X x)
{
    return ToExtended<X>(ToReal48(x));
}

template <class X>
Real48 Power(Real48 base, Real48 exponent)
{
    return ToReal48(Exp(ToExtended<X>(exponent) * Ln(ToExtended<X>(base))));
}

template <class X>
std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits)
{
    // The single-precision constants are small integers, exact in any width;
    // the extended ones are the 80-bit values nearest to their decimals.
    const X GramsPerOunce = X(28);
    const X QuartsPerGallon = X(4);
    const X LitersPerQuart = Make<X>(LitersPerQuartBits);
    const X Zero = X(0);
    const X Percent = X(100);
    const X One = X(1);
    const X GravityScale = Make<X>(GravityScaleBits);
    const X BoilRate = Make<X>(BoilRateBits);
    const X MilligramsPerGram = X(1000);
    const X UtilizationDivisor = Make<X>(UtilizationDivisorBits);

    X q = ToExtended<X>(addition.Quantity);
    const X a = ToExtended<X>(addition.Alpha);
    const X t = ToExtended<X>(addition.Time);
    const X g = ToExtended<X>(addition.Gravity);
    X v = ToExtended<X>(addition.Volume);

    if (!MetricUnits) {
        q = Stored(q * GramsPerOunce);    // grams
        v = Stored(v * QuartsPerGallon);  // quarts, exact
        v = Stored(v * LitersPerQuart);   // liters
    }

    // Zero, negative or not comparable: no result.
    for (const X x : {q, a, t, g, v})
        if (!(x > Zero))
            return std::nullopt;

    const X alpha = Stored(a / Percent);  // fraction
    const X x = ToExtended<X>(Power<X>(GravityBase, ToReal48(g - One)));
    const X e1 = x * GravityScale;
    const X e2 = (One - Exp(t * BoilRate)) * e1;
    const X e3 = alpha * e2;
    const X e4 = (q * e3) * MilligramsPerGram;
    const X d = v * UtilizationDivisor;
    return ToReal48(e4 / d);
}

template <class X>
Real48 AccumulateTotal(Real48 TotalIBU, Real48 result)
{
    return ToReal48(ToExtended<X>(result) + ToExtended<X>(TotalIBU));
}

}  // namespace calc::impl
