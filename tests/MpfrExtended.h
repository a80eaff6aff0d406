// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The tests' bridge between MPFR and the 80-bit pattern, written apart from
// the library's own: an extended value into MPFR exactly, and an MPFR result
// rounded to the extended format (64 bits, the extended exponent range,
// gradual underflow) and read back as its pattern.
#pragma once

#include "Extended.h"

#include <cassert>
#include <cstdint>
#include <cstdio>  // before mpfr.h, for its uintmax_t functions
#include <mpfr.h>

namespace mpfrextended {

// The format, as the tests write it.
inline constexpr int Bias = 16383;
inline constexpr int SignificandBits = 64;
inline constexpr int MaxBiased = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint16_t Sign = 0x8000;
inline constexpr std::uint64_t Leading = std::uint64_t{1} << 63;

// The extended range in MPFR's terms, value = m * 2^e with 1/2 <= m < 1: the
// largest finite value is below 2^(MaxBiased - Bias), and the smallest
// denormal, 2^(1 - Bias - 63), is 1/2 * 2^(1 - Bias - 62).
inline constexpr mpfr_exp_t Emax = MaxBiased - Bias;
inline constexpr mpfr_exp_t Emin = 1 - Bias - (SignificandBits - 1) + 1;

// Sets MPFR's exponent range to the extended one for its lifetime, and gives
// the caller's back at the end.
class ExtendedRange {
public:
    ExtendedRange() : CallerEmin(mpfr_get_emin()), CallerEmax(mpfr_get_emax())
    {
        mpfr_set_emin(Emin);
        mpfr_set_emax(Emax);
    }
    ~ExtendedRange()
    {
        mpfr_set_emin(CallerEmin);
        mpfr_set_emax(CallerEmax);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t CallerEmin, CallerEmax;
};

// A finite pattern into an MPFR number of 64 bits or more, exactly.
inline void Load(mpfr_ptr target, calc::ExtendedBits b)
{
    const int field = b.SignExponent & MaxBiased;
    assert(field != MaxBiased && mpfr_get_prec(target) >= SignificandBits);
    const int exponent = (field == 0 ? 1 : field) - Bias - (SignificandBits - 1);
    mpfr_set_uj_2exp(target, b.Significand, static_cast<std::intmax_t>(exponent), MPFR_RNDN);
    if (b.SignExponent & Sign)
        mpfr_neg(target, target, MPFR_RNDN);
}

// The pattern of an MPFR number of 64 bits that is already rounded to the
// extended format, as Rounded leaves it: a zero, an infinity, a normal or a
// denormal (a NaN is not a pattern the tests ask for). Read in any range.
inline calc::ExtendedBits PatternOf(mpfr_srcptr value)
{
    assert(!mpfr_nan_p(value) && mpfr_get_prec(value) == SignificandBits);
    const auto sign = static_cast<std::uint16_t>(mpfr_signbit(value) ? Sign : 0);
    if (mpfr_inf_p(value))
        return {static_cast<std::uint16_t>(sign | MaxBiased), Leading};
    if (mpfr_zero_p(value))
        return {sign, 0};
    mpfr_t m;
    mpfr_init2(m, SignificandBits);
    const mpfr_exp_t e = mpfr_get_exp(value);  // |value| = m * 2^e, 1/2 <= m < 1
    mpfr_abs(m, value, MPFR_RNDN);
    mpfr_mul_2si(m, m, static_cast<long>(SignificandBits - e), MPFR_RNDN);  // an integer in [2^63, 2^64)
    std::uint64_t significand = static_cast<std::uint64_t>(mpfr_get_uj(m, MPFR_RNDN));
    mpfr_clear(m);
    mpfr_exp_t biased = e - 1 + Bias;
    if (biased <= 0) {
        // A denormal keeps the bits from 2^(1 - Bias - 63) up, at biased 0;
        // rounded to the extended format, the value has no others.
        significand >>= 1 - biased;
        biased = 0;
    }
    return {static_cast<std::uint16_t>(sign | biased), significand};
}

// Runs f on a 64-bit MPFR number in the extended range, rounds what it leaves
// there to the extended format (overflow to infinity, gradual underflow) and
// gives its pattern. f returns MPFR's ternary value.
template <class F>
calc::ExtendedBits Rounded(F f)
{
    mpfr_t r;
    mpfr_init2(r, SignificandBits);
    {
        const ExtendedRange range;
        const int ternary = f(static_cast<mpfr_ptr>(r));
        mpfr_subnormalize(r, mpfr_check_range(r, ternary, MPFR_RNDN), MPFR_RNDN);
    }
    const calc::ExtendedBits b = PatternOf(r);
    mpfr_clear(r);
    return b;
}

}  // namespace mpfrextended
