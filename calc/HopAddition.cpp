// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The hop addition: the bitterness formula, its rounding points and the
// running total.
#include "HopAddition.h"

#include "Constants.h"
#include "FloatError.h"
#include "Real48.h"
#include "Transcendental.h"
#include "X87Environment.h"

#include <optional>

namespace calc {

namespace {

// x as it comes back from being stored.
template <class X>
X Stored(X x)
{
    return ToExtended<X>(ToReal48(x));
}

}  // namespace

template <class X>
Real48 Power(Real48 base, Real48 exponent)
{
    [[maybe_unused]] const extended::DefaultEnvironment<X> environment;
    return ToReal48(Exp(ToExtended<X>(exponent) * Ln(ToExtended<X>(base))));
}

template <class X>
std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits)
{
    [[maybe_unused]] const extended::DefaultEnvironment<X> environment;
    // The single-precision constants are small integers, exact in any width;
    // the extended ones are the 80-bit values nearest to their decimals.
    const X GramsPerOunce = X(28);
    const X QuartsPerGallon = X(4);
    const X LitersPerQuart = FromBits<X>(constants::LitersPerQuart);
    const X Zero = X(0);
    const X Percent = X(100);
    const X One = X(1);
    const X GravityScale = FromBits<X>(constants::GravityScale);
    const X BoilRate = FromBits<X>(constants::BoilRate);
    const X MilligramsPerGram = X(1000);
    const X UtilizationDivisor = FromBits<X>(constants::UtilizationDivisor);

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
    const X x = ToExtended<X>(Power<X>(constants::GravityBase, ToReal48(g - One)));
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
    [[maybe_unused]] const extended::DefaultEnvironment<X> environment;
    return ToReal48(ToExtended<X>(result) + ToExtended<X>(TotalIBU));
}

// The only instantiations: one for each working type (Extended.h).
#define HOPSUMW_INSTANTIATE(X)                                                                       \
    template std::optional<Real48> ComputeAdditionIBU<X>(const HopAddition& addition, bool MetricUnits); \
    template Real48 AccumulateTotal<X>(Real48 TotalIBU, Real48 result);                               \
    template Real48 Power<X>(Real48 base, Real48 exponent);
HOPSUMW_FOR_EACH_WORKING_TYPE(HOPSUMW_INSTANTIATE)

}  // namespace calc
