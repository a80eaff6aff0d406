#include "Real48.h"

#include <cfenv>
#include <cmath>
#include <cstring>

namespace calc {

namespace {

// --- The x87 80-bit layout ------------------------------------------------
// Bytes 0..7: the 64-bit significand with an explicit leading bit 63;
// bytes 8..9: bit 15 sign, bits 0..14 exponent biased by 16383.

constexpr int ExtendedBias = 16383;
constexpr int Real48Bias = 129;

struct ExtendedBits {
    std::uint64_t Significand;
    int BiasedExponent;
    bool Negative;
};

ExtendedBits Unpack(Extended x)
{
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &x, sizeof raw);
    ExtendedBits bits{};
    std::memcpy(&bits.Significand, raw, 8);
    const unsigned signExponent = static_cast<unsigned>(raw[8]) | static_cast<unsigned>(raw[9]) << 8;
    bits.BiasedExponent = static_cast<int>(signExponent & 0x7FFFu);
    bits.Negative = (signExponent & 0x8000u) != 0;
    return bits;
}

Extended Pack(std::uint64_t significand, int biasedExponent, bool negative)
{
    unsigned char raw[sizeof(Extended)]{};
    std::memcpy(raw, &significand, 8);
    const unsigned signExponent = static_cast<unsigned>(biasedExponent) | (negative ? 0x8000u : 0u);
    raw[8] = static_cast<unsigned char>(signExponent & 0xFFu);
    raw[9] = static_cast<unsigned char>(signExponent >> 8);
    Extended x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

// --- The x87 environment -------------------------------------------------
// Saving and restoring the whole floating-point environment costs more than a
// parse; reading the x87 control word costs almost nothing.

constexpr std::uint16_t X87ControlMask = 0x0F3F;  // exception masks, precision, rounding
constexpr std::uint16_t X87DefaultControl = 0x033F;  // all masked, 64-bit, to nearest

bool X87ControlIsDefault()
{
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return (control & X87ControlMask) == X87DefaultControl;
}

// Clears the x87 exception flags once the value is computed: the value passes
// through the instruction so that no part of its arithmetic moves past it.
void ClearX87Flags(Extended& value)
{
    asm volatile("fnclex" : "+m"(value));
}

// --- Real48 fields -------------------------------------------------------

constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;  // 39 fraction bits
constexpr std::uint64_t Significand40Carry = std::uint64_t{1} << 40;

std::uint64_t Fraction(const Real48& r)
{
    std::uint64_t f = 0;
    for (int i = 4; i >= 1; --i)
        f = f << 8 | r.Bytes[static_cast<std::size_t>(i)];
    return f | static_cast<std::uint64_t>(r.Bytes[5] & 0x7Fu) << 32;
}

// --- Powers of ten -------------------------------------------------------

// 10^0 .. 10^7, all exact.
constexpr Extended SmallPowers[8] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

// 10^(8 * 2^j), each the extended value nearest to it; 10^8 and 10^16 are exact.
// Together with SmallPowers they cover every |k| below 2^13 = 8192.
constexpr Extended LargePowers[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                      1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

// 10^k for k >= 0: the exact small power for the low three bits of k, multiplied
// by one large factor for each higher bit that is set, lowest first. Infinity
// from 10^8192 on, where the extended range ends.
Extended PowerOfTen(std::int64_t k)
{
    if (k >= 8192)
        return std::numeric_limits<Extended>::infinity();
    Extended p = SmallPowers[k & 7];
    k >>= 3;
    for (int j = 0; k != 0; ++j, k >>= 1)
        if (k & 1)
            p *= LargePowers[j];
    return p;
}

// x * 10^k, dividing by 10^|k| when k is negative.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k)
{
    return k >= 0 ? x * PowerOfTen(k) : x / PowerOfTen(-k);
}

// Round half to even, for 0 <= y < 2^64, independent of the rounding mode in force.
std::uint64_t RoundToEven(Extended y)
{
    const auto whole = static_cast<std::uint64_t>(y);  // truncates
    const Extended rest = y - static_cast<Extended>(whole);  // exact
    if (rest > 0.5L || (rest == 0.5L && (whole & 1) != 0))
        return whole + 1;
    return whole;
}

// --- The field grammar ---------------------------------------------------

int DigitValue(char c, int base)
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
constexpr std::int64_t ExponentLimit = 4999;

// The number the text stands for, or nothing; runs in whatever environment the
// caller set up (ParseField sets the default one).
bool ParseNumber(std::string_view text, Extended& result)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    bool seen = false;  // a digit or the point
    Extended value = 0.0L;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        value = value * 10.0L + static_cast<Extended>(text[i++] - '0');
        seen = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        seen = true;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * 10.0L + static_cast<Extended>(text[i++] - '0');
            ++fractionDigits;
        }
    }
    if (!seen)
        return false;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        int base = 10;
        if (i < n && text[i] == '$') {
            base = 16;
            ++i;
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
    if (!std::isfinite(value))
        return false;
    result = value;
    return true;
}

// --- Rendering -----------------------------------------------------------

constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000ULL;
constexpr int SignificantDigits = 18;

}  // namespace

Extended ToExtended(Real48 value)
{
    const int exponent = value.Bytes[0];
    if (exponent == 0)
        return 0.0L;
    const std::uint64_t significand = (std::uint64_t{1} << 63) | Fraction(value) << 24;
    const bool negative = (value.Bytes[5] & 0x80u) != 0;
    return Pack(significand, exponent - Real48Bias + ExtendedBias, negative);
}

Real48 ToReal48(Extended value)
{
    const ExtendedBits bits = Unpack(value);
    int exponent = bits.BiasedExponent - (ExtendedBias - Real48Bias);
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
    r.Bytes[5] = static_cast<std::uint8_t>((fraction >> 32) | (bits.Negative ? 0x80u : 0u));
    return r;
}

Extended ParseField(std::string_view text)
{
    // The parse runs with all exceptions masked, 64-bit precision and rounding
    // to nearest; the caller's settings come back and no flag is left raised.
    Extended result = 0.0L;
    if (X87ControlIsDefault()) {
        // The usual case, and cheap: nothing to set up or restore.
        if (!ParseNumber(text, result))
            result = 0.0L;
        ClearX87Flags(result);
        return result;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fenv_t caller;
    std::fegetenv(&caller);
    std::fesetenv(FE_DFL_ENV);
    if (!ParseNumber(text, result))
        result = 0.0L;
    std::fesetenv(&caller);
    return result;
}

std::string FormatIBU(Extended value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const bool negative = value < 0;
    const Extended magnitude = std::fabs(value);

    // 18 decimal digits d1..d18; d1 has weight 10^n. An empty string is zero.
    char digits[SignificantDigits + 1] = {};
    int length = 0;
    int n = 0;
    if (magnitude != 0) {
        // floor(b * log10 2), with 19728/65536 standing in for log10 2; it is
        // at most one too low.
        const int b = std::ilogb(magnitude);
        n = (b * 19728) >> 16;
        // From an estimate of -4 down, even corrected, every digit falls away at
        // one decimal (and the power of ten could leave the extended range), so
        // the string stays empty.
        if (n >= -3) {
            std::uint64_t scaled = RoundToEven(ScaleByPowerOfTen(magnitude, SignificantDigits - 1 - n));
            if (scaled >= TenTo18) {
                scaled = RoundToEven(static_cast<Extended>(scaled) / 10.0L);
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

}  // namespace calc
