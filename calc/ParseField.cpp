// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The field parser: the text of an input field to the number it stands for.
#include "ParseField.h"

#include "PowerOfTen.h"
#include "X87Environment.h"

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace calc {

using namespace extended;

namespace {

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
    if (!IsFinite(BitsOf(value)))
        return false;
    result = value;
    return true;
}

}  // namespace

template <class X>
X ParseField(std::string_view text)
{
    X result = X(0);
#if HOPSUMW_HAVE_X87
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
        // Otherwise the caller's environment comes back afterwards, with the
        // flags it had cleared.
        std::feclearexcept(FE_ALL_EXCEPT);
        const X87DefaultEnvironment environment;
        if (!ParseNumber(text, result))
            result = X(0);
        return result;
    }
#endif
    // The software type has no floating-point state to set up or restore, and
    // raises no flag of the host's; those the caller had raised are cleared all
    // the same, as on the x87. Reading them first costs less than clearing.
    if (!ParseNumber(text, result))
        result = X(0);
    if (std::fetestexcept(FE_ALL_EXCEPT) != 0)
        std::feclearexcept(FE_ALL_EXCEPT);
    return result;
}

// The only instantiations: one for each working type (Extended.h).
#define HOPSUMW_INSTANTIATE(X) template X ParseField<X>(std::string_view text);
HOPSUMW_FOR_EACH_WORKING_TYPE(HOPSUMW_INSTANTIATE)

}  // namespace calc
