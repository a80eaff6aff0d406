// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The formatter: a result as the text of a result box.
#include "FormatIBU.h"

#include "PowerOfTen.h"
#include "X87Environment.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <string>

namespace calc {

using namespace extended;

namespace {

// An integer below 2^64, exactly.
template <class X>
X FromUnsigned(std::uint64_t v)
{
    if (v == 0)
        return X(0);
    const int shift = std::countl_zero(v);
    return FromBits<X>(Pack(false, Bias + 63 - shift, v << shift));
}

// Round half to even, for 0 <= y < 2^64, on the bits alone. A pattern the
// arithmetic refuses (an unnormal) reaches here as the NaN it scales to, and
// gives that NaN's significand.
template <class X>
std::uint64_t RoundToEven(X y)
{
    const ExtendedBits b = BitsOf(y);
    const int e = BiasedExponent(b) - Bias;  // y = significand * 2^(e - 63)
    assert(IsNaN(b) || (!IsNegative(b) && IsFinite(b) && (b.Significand == 0 || e < 64)));
    if (b.Significand == 0 || e < -1)
        return 0;  // below one half
    if (e == -1)
        return RoundsUp(0, b.Significand) ? 1 : 0;  // exactly one half goes to the even 0
    if (e >= 63)
        return b.Significand;
    const std::uint64_t whole = b.Significand >> (63 - e);
    const std::uint64_t rest = b.Significand << (e + 1);  // the fraction, from its top bit
    return RoundsUp(whole, rest) ? whole + 1 : whole;
}

constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000ULL;
constexpr int SignificantDigits = 18;

}  // namespace

template <class X>
std::string FormatIBU(X value)
{
    [[maybe_unused]] const DefaultEnvironment<X> environment;
    const ExtendedBits bits = BitsOf(value);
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
        const int b = EffectiveExponent(bits) - Bias
            - (BiasedExponent(bits) == 0 ? std::countl_zero(bits.Significand) : 0);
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

// The only instantiations: one for each working type (Extended.h).
#define HOPSUMW_INSTANTIATE(X) template std::string FormatIBU<X>(X value);
HOPSUMW_FOR_EACH_WORKING_TYPE(HOPSUMW_INSTANTIATE)

}  // namespace calc
