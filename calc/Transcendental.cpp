#include "Transcendental.h"

#include "CalcImpl.h"

#include <cstdint>
#include <cstdio>  // before mpfr.h, for its uintmax_t functions
#include <mpfr.h>

namespace calc {

namespace {

using extended::Bias;
using extended::DefaultNaN;
using extended::ExponentMask;
using extended::LeadingBit;
using extended::MaxExponent;
using extended::QuietBit;
using extended::SignMask;

// The exponent range of the extended format in MPFR's terms (value = m * 2^e
// with 1/2 <= m < 1): the largest finite value is below 2^16384, the smallest
// denormal is 2^-16445 = 1/2 * 2^-16444.
constexpr mpfr_exp_t ExtendedEmax = 16384;
constexpr mpfr_exp_t ExtendedEmin = -16444;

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

// A finite extended value, exactly (the default MPFR range holds every one).
void Load(mpfr_t target, ExtendedBits x)
{
    const int field = x.SignExponent & ExponentMask;
    const long exponent = (field == 0 ? 1 : field) - Bias - 63;
    mpfr_set_uj_2exp(target, x.Significand, exponent, MPFR_RNDN);  // exact: 64 bits
    if ((x.SignExponent & SignMask) != 0)
        mpfr_neg(target, target, MPFR_RNDN);
}

// The extended pattern of a 64-bit MPFR value already rounded to the extended
// range (denormals included), read in MPFR's default range.
ExtendedBits Store(mpfr_t value)
{
    const bool negative = mpfr_signbit(value) != 0;
    const std::uint16_t sign = negative ? SignMask : 0;
    if (mpfr_nan_p(value))
        return DefaultNaN;
    if (mpfr_inf_p(value))
        return {static_cast<std::uint16_t>(sign | MaxExponent), LeadingBit};
    if (mpfr_zero_p(value))
        return {sign, 0};
    const mpfr_exp_t e = mpfr_get_exp(value);  // |value| = m * 2^e, 1/2 <= m < 1
    mpfr_abs(value, value, MPFR_RNDN);
    mpfr_mul_2si(value, value, 64 - e, MPFR_RNDN);  // now an integer in [2^63, 2^64)
    std::uint64_t significand = mpfr_get_uj(value, MPFR_RNDN);
    long biased = e - 1 + Bias;
    if (biased <= 0) {
        // A denormal: its significand holds the bits above 2^-16445 only, and
        // the subnormalized value has no others.
        significand >>= 1 - biased;
        biased = 0;
    }
    return {static_cast<std::uint16_t>(sign | biased), significand};
}

ExtendedBits QuietNaN(ExtendedBits x)
{
    x.Significand |= QuietBit;
    return x;
}

enum class Operand { Finite, Zero, PlusInfinity, MinusInfinity, NaN, Invalid };

Operand Classify(ExtendedBits x)
{
    const int field = x.SignExponent & ExponentMask;
    const bool negative = (x.SignExponent & SignMask) != 0;
    if (field == MaxExponent) {
        if ((x.Significand & LeadingBit) == 0)
            return Operand::Invalid;
        if ((x.Significand & ~LeadingBit) != 0)
            return Operand::NaN;
        return negative ? Operand::MinusInfinity : Operand::PlusInfinity;
    }
    if (x.Significand == 0)
        return Operand::Zero;
    if (field != 0 && (x.Significand & LeadingBit) == 0)
        return Operand::Invalid;  // an unnormal
    return Operand::Finite;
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

}  // namespace

ExtendedBits ExpBits(ExtendedBits x)
{
    switch (Classify(x)) {
    case Operand::NaN: return QuietNaN(x);
    case Operand::Invalid: return DefaultNaN;
    case Operand::PlusInfinity: return x;
    case Operand::MinusInfinity: return {0, 0};
    case Operand::Zero: return {static_cast<std::uint16_t>(Bias), LeadingBit};  // e^0 = 1
    case Operand::Finite: break;
    }
    return Evaluate(x, mpfr_exp);
}

ExtendedBits LnBits(ExtendedBits x)
{
    switch (Classify(x)) {
    case Operand::NaN: return QuietNaN(x);
    case Operand::Invalid:
    case Operand::MinusInfinity: return DefaultNaN;
    case Operand::PlusInfinity: return x;
    case Operand::Zero: return {static_cast<std::uint16_t>(SignMask | MaxExponent), LeadingBit};
    case Operand::Finite: break;
    }
    if ((x.SignExponent & SignMask) != 0)
        return DefaultNaN;
    return Evaluate(x, mpfr_log);
}

Extended Exp(Extended x) { return impl::Exp(x); }
Extended Ln(Extended x) { return impl::Ln(x); }

}  // namespace calc
