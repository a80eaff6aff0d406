// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "Transcendental.h"

#include "Constants.h"
#include "FloatError.h"
#include "UInt128.h"
#include "X87.h"
#include "X87Environment.h"

#include <cassert>
#include <cstdint>
#include <cstdio>  // before mpfr.h, for its uintmax_t functions
#include <gmp.h>
#include <mpfr.h>

// MPFR's exponents and shift counts are long, which is 32 bits on some hosts:
// every exponent here is an mpfr_exp_t, every integer that crosses into a long
// or an intmax_t does so by an explicit cast.

namespace calc {

using namespace extended;

namespace {

// The exponent range of the extended format in MPFR's terms (value = m * 2^e
// with 1/2 <= m < 1): the largest finite value is below 2^16384, the smallest
// denormal is 2^-16445 = 1/2 * 2^-16444.
constexpr mpfr_exp_t ExtendedEmax = MaxExponent - Bias;
constexpr mpfr_exp_t ExtendedEmin = 1 - Bias - 63 + 1;
static_assert(ExtendedEmax == 16384 && ExtendedEmin == -16444);

// An MPFR number of 64 bits holding one extended value.
class Scratch {
public:
    Scratch() { mpfr_init2(Value, 64); }
    ~Scratch() { mpfr_clear(Value); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    mpfr_t Value;
};

// Sets the MPFR exponent range to the extended one for its lifetime.
class ExtendedRange {
public:
    ExtendedRange() : Emin(mpfr_get_emin()), Emax(mpfr_get_emax())
    {
        mpfr_set_emin(ExtendedEmin);
        mpfr_set_emax(ExtendedEmax);
    }
    ~ExtendedRange()
    {
        mpfr_set_emin(Emin);
        mpfr_set_emax(Emax);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t Emin, Emax;
};

// A finite extended value, exactly, into a number of 64 bits or more (the
// default MPFR range holds every one).
void Load(mpfr_t target, ExtendedBits x)
{
    assert(IsFinite(x) && mpfr_get_prec(target) >= 64);
    const int exponent = EffectiveExponent(x) - Bias - 63;
    mpfr_set_uj_2exp(target, x.Significand, static_cast<std::intmax_t>(exponent), MPFR_RNDN);  // exact: 64 bits
    if (IsNegative(x))
        mpfr_neg(target, target, MPFR_RNDN);
}

// The extended pattern of a 64-bit MPFR value already rounded to the extended
// range (denormals included), read in MPFR's default range.
ExtendedBits Store(mpfr_t value)
{
    assert(mpfr_get_prec(value) == 64);
    const bool negative = mpfr_signbit(value) != 0;
    if (mpfr_nan_p(value))
        return DefaultNaN;
    if (mpfr_inf_p(value))
        return Infinity(negative);
    if (mpfr_zero_p(value))
        return Zero(negative);
    const mpfr_exp_t e = mpfr_get_exp(value);  // |value| = m * 2^e, 1/2 <= m < 1
    assert(e >= ExtendedEmin && e <= ExtendedEmax);
    mpfr_abs(value, value, MPFR_RNDN);
    mpfr_mul_2si(value, value, static_cast<long>(64 - e), MPFR_RNDN);  // now an integer in [2^63, 2^64)
    std::uint64_t significand = static_cast<std::uint64_t>(mpfr_get_uj(value, MPFR_RNDN));
    mpfr_exp_t biased = e - 1 + Bias;
    if (biased <= 0) {
        // A denormal: its significand holds the bits above 2^-16445 only, and
        // the subnormalized value has no others.
        assert((significand & ((std::uint64_t{1} << (1 - biased)) - 1)) == 0);
        significand >>= 1 - biased;
        biased = 0;
    }
    return Pack(negative, static_cast<int>(biased), significand);
}

// f(x) correctly rounded to 64 bits in the extended range.
template <class F>
ExtendedBits Evaluate(ExtendedBits x, F f)
{
    Scratch argument, result;
    Load(argument.Value, x);
    {
        const ExtendedRange range;
        const int ternary = f(result.Value, argument.Value, MPFR_RNDN);
        mpfr_subnormalize(result.Value, mpfr_check_range(result.Value, ternary, MPFR_RNDN), MPFR_RNDN);
    }
    return Store(result.Value);
}

// --- A fast exponential, within 2^-95, with MPFR behind it ---------------
//
// e^x = 2^k * e^(j/64) * e^t, with x = k ln 2 + j/64 + t, |j| <= 23 and
// |t| <= 1/128, in fixed point: x and r = x - k ln 2 in units of 2^-96, e^t
// and the table of e^(j/64) in units of 2^-124. The relative error of the
// approximation p of e^r * 2^124 is below 2^ErrorBoundLog2 = 2^-95; the
// result is rounded from it only when the exact value cannot lie on the
// other side of a rounding boundary, that is unless p is within Margin
// (2^-80 relative) of a point half way between two 64-bit values.
// Otherwise, and for tiny, huge, denormal or overflowing results, MPFR
// decides.
//
// The budget, in units of 2^-124 of relative error:
//   - r: x is exact from 2^-33 up and within 2^-96 below, where k is 0. For
//     |x| < 2^14, |k| < 2^15; k ln 2 takes ln 2 rounded to 2^-129, which is
//     off by |k| 2^-129 < 2^-114 in all, and is truncated once to 2^-96. So
//     r is off by less than 2^-96 + 2^-114, and e^r relatively by as much
//     and its square: 2^28 + 2^10 units, and one.
//   - The Taylor series cut after t^TaylorTerms / TaylorTerms!: the terms
//     left out sum to under 1.01 times the first of them, which is kept
//     below 2^-125: one unit.
//   - 1/n! rounded to half a unit, times |t|^n <= 2^-14 from n = 2 on
//     (1/0! and 1/1! are exact): one unit.
//   - Horner's rule truncates each of its products, by under one unit on
//     a sum of at least e^(-1/128) > 0.99, the earlier ones shrunk by t: two.
//   - e^(j/64) rounded to half a unit, on at least e^(-23/64) > 0.69: one.
//   - The last product truncated, by under one unit on p > 0.69 * 2^124: two.
//   - The errors compound rather than add: one unit more, with room.
// In all under 2^28 + 2^10 + 9 units, below 2^29: the 2^-95 of the figure.

// Every quantity is held as a magnitude in detail::UInt128 and, where it can
// be negative, a sign beside it: the same code on every compiler, the native
// unsigned __int128 where there is one, two 64-bit limbs elsewhere.
using u128 = detail::UInt128;

constexpr int ErrorBoundLog2 = -95;
constexpr std::uint64_t ReductionUnits = (std::uint64_t{1} << 28) + (std::uint64_t{1} << 10) + 1;
constexpr std::uint64_t TaylorUnits = 1;
constexpr std::uint64_t RoundingUnits = 1 + 2 + 1 + 2 + 1;
constexpr std::uint64_t BudgetUnits = ReductionUnits + TaylorUnits + RoundingUnits;
// The figure is the budget's sum rounded up to a power of two: neither can
// change alone.
static_assert(BudgetUnits <= std::uint64_t{1} << (ErrorBoundLog2 + 124));
static_assert(BudgetUnits > std::uint64_t{1} << (ErrorBoundLog2 + 123));

constexpr int TableSpan = 23;  // |j| <= 23: |r| <= ln 2 / 2 + a little is below 24/64
constexpr int TaylorTerms = 13;  // the first term left out, t^14 / 14!, is below 2^-134

// Whether the first Taylor term left out after `terms`, (1/128)^(terms + 1) /
// (terms + 1)!, is at most 2^-125, that is 128^(terms + 1) (terms + 1)! >=
// 2^125: exact in a double for the counts that come near.
constexpr bool TaylorRemainderFits(int terms)
{
    double scale = 1;
    for (int n = 1; n <= terms + 1; ++n)
        scale *= 128.0 * n;
    double limit = 1;
    for (int i = 0; i < 125; ++i)
        limit *= 2;
    return scale >= limit;
}
// TaylorTerms is the fewest terms the budget's one unit allows: fewer break
// the bound, more are wasted work.
static_assert(TaylorRemainderFits(TaylorTerms) && !TaylorRemainderFits(TaylorTerms - 1));

// p < 2^125, so the exact value is less than 2^(125 + ErrorBoundLog2) units
// of p away from it. Margin keeps 2^14 times that, for an error the budget
// might have missed; the price is that about 2^-15 of the arguments (twice
// Margin in 2^60 or more) go to MPFR.
constexpr int MarginHeadroomLog2 = 14;
constexpr u128 Margin = u128{1} << 44;  // 2^-80 of a value near 2^124
static_assert(Margin == u128{1} << (125 + ErrorBoundLog2 + MarginHeadroomLog2));

struct ExpTables {
    u128 Ln2;  // ln 2 in units of 2^-128
    u128 Exponentials[2 * TableSpan + 1];  // e^(j/64), units of 2^-124
    u128 Coefficients[TaylorTerms + 1];  // 1/n!, units of 2^-124
};

// v * 2^scale rounded to an integer below 2^128.
u128 FixedPoint(mpfr_t v, int scale)
{
    mpfr_t t;
    mpfr_init2(t, 256);
    mpfr_mul_2si(t, v, static_cast<long>(scale), MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, t, MPFR_RNDN);
    std::uint64_t words[2] = {0, 0};  // least significant first
    mpz_export(words, nullptr, -1, sizeof words[0], 0, 0, z);
    mpz_clear(z);
    mpfr_clear(t);
    return (u128{words[1]} << 64) | words[0];
}

const ExpTables& Tables()
{
    static const ExpTables tables = [] {
        ExpTables t{};
        mpfr_t v;
        mpfr_init2(v, 256);
        mpfr_const_log2(v, MPFR_RNDN);
        t.Ln2 = FixedPoint(v, 128);
        for (int j = -TableSpan; j <= TableSpan; ++j) {
            mpfr_set_si(v, static_cast<long>(j), MPFR_RNDN);
            mpfr_div_ui(v, v, 64, MPFR_RNDN);
            mpfr_exp(v, v, MPFR_RNDN);
            t.Exponentials[j + TableSpan] = FixedPoint(v, 124);
        }
        for (int n = 0; n <= TaylorTerms; ++n) {
            mpfr_fac_ui(v, static_cast<unsigned long>(n), MPFR_RNDN);
            mpfr_ui_div(v, 1, v, MPFR_RNDN);
            t.Coefficients[n] = FixedPoint(v, 124);
        }
        mpfr_clear(v);
        return t;
    }();
    return tables;
}

// (a * b) / 2^124 for magnitudes whose product stays below 2^252, truncated.
// Horner's rule multiplies |t| <= 2^117 by a sum below 2^125, the last product
// a sum and a table entry each below 2^125.
u128 MultiplyMagnitudes(u128 a, u128 b)
{
    const std::uint64_t a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
    const std::uint64_t b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
    const u128 low = u128{a0} * b0;
    const u128 cross1 = u128{a1} * b0, cross0 = u128{a0} * b1;
    const u128 middle = (low >> 64) + static_cast<std::uint64_t>(cross1) + static_cast<std::uint64_t>(cross0);
    const u128 high = u128{a1} * b1 + (cross1 >> 64) + (cross0 >> 64) + (middle >> 64);
    assert(high >> 124 == 0);  // the product is high * 2^128 + the rest below 2^128
    return high << 4 | static_cast<std::uint64_t>(middle) >> 60;
}

// The integer nearest to (-1)^negative magnitude / 2^shift, halves upwards,
// as a magnitude with the same sign: floor(v / 2^shift + 1/2) for the signed
// v. A negative half rounds towards zero, so it takes one less.
u128 RoundHalfUp(bool negative, u128 magnitude, int shift)
{
    const u128 half = u128{1} << (shift - 1);
    return (magnitude + (negative ? half - 1 : half)) >> shift;
}

// The correctly rounded e^x of a finite x, or false when the approximation
// cannot tell, or the result is not a normal number.
bool FastExp(ExtendedBits x, ExtendedBits& result)
{
    assert(IsFinite(x));
    const int field = BiasedExponent(x);
    const int e = field - Bias;  // |x| = m * 2^(e - 63)
    if (field == 0 || e < -40 || e > 13)
        return false;
    const ExpTables& tables = Tables();
    const bool negative = IsNegative(x);

    // |x| in units of 2^-96, below 2^110; exact from 2^-33 up, within 2^-96
    // below.
    const u128 m = x.Significand;
    const u128 magnitude = e + 33 >= 0 ? m << (e + 33) : m >> -(e + 33);

    // k, the nearest integer to x / ln 2 or one off, with the sign of x (or
    // zero): 1/ln 2 in units of 2^-32 against |x| in units of 2^-32, below 2^46,
    // a product below 2^79 that holds k in units of 2^-64.
    constexpr std::uint64_t InverseLn2 = 6196328019;  // 2^32 / ln 2, rounded
    const auto x32 = static_cast<std::uint64_t>(magnitude >> 64);
    const auto absK = static_cast<std::uint64_t>(RoundHalfUp(negative, u128{x32} * InverseLn2, 64));

    // r = x - k ln 2, units of 2^-96: ln 2 to 2^-128, multiplied in two halves.
    // k may overshoot x / ln 2, so r can have either sign.
    const u128 kLn2 = ((u128{absK} * static_cast<std::uint64_t>(tables.Ln2 >> 64)) << 32)
        + ((u128{absK} * static_cast<std::uint64_t>(tables.Ln2)) >> 32);
    const bool rNegative = magnitude >= kLn2 ? negative : !negative;
    const u128 r = magnitude >= kLn2 ? magnitude - kLn2 : kLn2 - magnitude;

    // j = r * 64 rounded, with the sign of r; t = r - j / 64, now in units of
    // 2^-124, at most 2^117.
    const u128 absJ = RoundHalfUp(rNegative, r, 90);
    if (absJ > TableSpan)
        return false;
    const int j = rNegative ? -static_cast<int>(static_cast<std::uint64_t>(absJ))
                            : static_cast<int>(static_cast<std::uint64_t>(absJ));
    const u128 jUnits = absJ << 90;
    const bool tNegative = r >= jUnits ? rNegative : !rNegative;
    const u128 t = (r >= jUnits ? r - jUnits : jUnits - r) << 28;

    // e^t = sum of t^n / n!, by Horner's rule; every partial sum is positive,
    // and each product is truncated towards zero.
    u128 sum = tables.Coefficients[TaylorTerms];
    for (int n = TaylorTerms - 1; n >= 0; --n) {
        const u128 product = MultiplyMagnitudes(t, sum);
        sum = tNegative ? tables.Coefficients[n] - product : tables.Coefficients[n] + product;
    }
    const u128 p = MultiplyMagnitudes(sum, tables.Exponentials[j + TableSpan]);

    // The 64 bits from the leading one down, and the decision on the rest.
    const int lead = 127 - detail::CountLeadingZeros(p);
    const int shift = lead - 63;
    if (shift < 2)
        return false;
    std::uint64_t significand = static_cast<std::uint64_t>(p >> shift);
    const u128 rest = p & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    if ((rest > half ? rest - half : half - rest) <= Margin)
        return false;  // too close to call
    const std::int64_t k = negative ? -static_cast<std::int64_t>(absK) : static_cast<std::int64_t>(absK);
    std::int64_t biased = k + (lead - 124) + Bias;
    // Margin rules out a tie.
    if (RoundsUp(significand, rest, half) && ++significand == 0) {
        significand = LeadingBit;
        ++biased;
    }
    if (biased <= 0 || biased >= MaxExponent)
        return false;
    result = Pack(false, static_cast<int>(biased), significand);
    return true;
}

}  // namespace

ExtendedBits ExpBits(ExtendedBits x)
{
    if (const auto special = ExpOfSpecialOperand(x))
        return *special;
    ExtendedBits result;
    if (FastExp(x, result))
        return result;
    return Evaluate(x, mpfr_exp);
}

ExtendedBits LnBits(ExtendedBits x)
{
    if (const auto special = LnOfSpecialOperand(x))
        return *special;
    // The calculator takes ln of one stored constant on every press: the
    // last argument and its logarithm are kept. MPFR's logarithm would more
    // than double the cost of a press (bench/run-calc).
    thread_local ExtendedBits lastArgument{0, 0}, lastResult{0, 0};
    if (!(x == lastArgument)) {
        lastResult = Evaluate(x, mpfr_log);
        lastArgument = x;
    }
    return lastResult;
}

// The argument is refused as an invalid operation unless |x * log2 e|, formed
// in extended precision, is below 16384, where e^x leaves the extended range.
template <class X>
X Exp(X x)
{
    [[maybe_unused]] const DefaultEnvironment<X> environment;
    const X scaled = Magnitude(x * FromBits<X>(constants::Log2E));
    if (!(scaled < X(16384)))
        throw FloatError(InvalidOperationMessage);
    return FromBits<X>(ExpBits(BitsOf(x)));
}

template <class X>
X Ln(X x)
{
    [[maybe_unused]] const DefaultEnvironment<X> environment;
    return FromBits<X>(LnBits(BitsOf(x)));
}

// The only instantiations: one for each working type (Extended.h).
#define HOPSUMW_INSTANTIATE(X)   \
    template X Exp<X>(X x); \
    template X Ln<X>(X x);
HOPSUMW_FOR_EACH_WORKING_TYPE(HOPSUMW_INSTANTIATE)

}  // namespace calc
