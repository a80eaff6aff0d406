// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Extended values for the tests, written the same way whichever type stands
// behind calc::Extended: exact patterns, and decimals and products rounded to
// the extended format by MPFR (64 bits, the extended exponent range, gradual
// underflow), independently of the arithmetic under test.
#pragma once

#include "Extended.h"
#include "MpfrExtended.h"

#include <QString>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <mpfr.h>

namespace testvalues {

inline calc::Extended Pattern(std::uint16_t signExponent, std::uint64_t significand)
{
    return calc::FromBits({signExponent, significand});
}

// 2^e for a normal e.
inline calc::Extended Pow2(int e)
{
    return Pattern(static_cast<std::uint16_t>(16383 + e), std::uint64_t{1} << 63);
}

inline QString Hex(calc::Extended x)
{
    const calc::ExtendedBits b = calc::BitsOf(x);
    return QString::asprintf("%04X %016llX", b.SignExponent, static_cast<unsigned long long>(b.Significand));
}

// An exact extended value into an MPFR number of 64 bits or more.
inline void Load(mpfr_ptr target, calc::Extended x)
{
    mpfrextended::Load(target, calc::BitsOf(x));
}

// Rounds what f leaves in a 64-bit MPFR number to the extended format.
template <class F>
calc::Extended Rounded(F f)
{
    return calc::FromBits(mpfrextended::Rounded(f));
}

// The extended value nearest to a decimal.
inline calc::Extended Nearest(const char* decimal)
{
    return Rounded([&](mpfr_ptr r) { return mpfr_set_str(r, decimal, 10, MPFR_RNDN); });
}

// One correctly rounded operation.
template <class Op>
calc::Extended Operation(calc::Extended a, calc::Extended b, Op op)
{
    mpfr_t x, y;
    mpfr_inits2(64, x, y, static_cast<mpfr_ptr>(nullptr));
    Load(x, a);
    Load(y, b);
    const calc::Extended r = Rounded([&](mpfr_ptr out) { return op(out, x, y, MPFR_RNDN); });
    mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
    return r;
}

inline calc::Extended Times(calc::Extended a, calc::Extended b) { return Operation(a, b, mpfr_mul); }
inline calc::Extended Over(calc::Extended a, calc::Extended b) { return Operation(a, b, mpfr_div); }
inline calc::Extended Plus(calc::Extended a, calc::Extended b) { return Operation(a, b, mpfr_add); }

// f(x) for an MPFR function of one argument, correctly rounded.
inline calc::Extended Apply(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), calc::Extended a)
{
    mpfr_t x;
    mpfr_init2(x, 64);
    Load(x, a);
    const calc::Extended r = Rounded([&](mpfr_ptr out) { return f(out, x, MPFR_RNDN); });
    mpfr_clear(x);
    return r;
}

}  // namespace testvalues

Q_DECLARE_METATYPE(calc::Extended)

namespace QTest {
// Failure messages show the pattern and the value.
template <>
inline char* toString(const calc::Extended& x)
{
    mpfr_t v;
    mpfr_init2(v, 64);
    const calc::ExtendedBits b = calc::BitsOf(x);
    QString text = testvalues::Hex(x);
    if ((b.SignExponent & 0x7FFF) != 0x7FFF) {
        testvalues::Load(v, x);
        char buffer[64];
        mpfr_snprintf(buffer, sizeof buffer, "%.21Rg", v);
        text += QStringLiteral(" (%1)").arg(QString::fromLatin1(buffer));
    }
    mpfr_clear(v);
    return qstrdup(qPrintable(text));
}
}  // namespace QTest
