#include "HopAddition.h"

#include <cmath>

namespace calc {

namespace {

// Constants in the width each is defined in: the single-precision ones are
// small integers, exact in any width; the extended ones are the 80-bit values
// nearest to their decimals.
constexpr float GramsPerOunce = 28.0f;
constexpr float QuartsPerGallon = 4.0f;
constexpr Extended LitersPerQuart = 0.95L;
constexpr float Zero = 0.0f;
constexpr float Percent = 100.0f;
constexpr float One = 1.0f;
constexpr Extended GravityScale = 1.65L;
constexpr Extended BoilRate = -0.04L;
constexpr float MilligramsPerGram = 1000.0f;
constexpr Extended UtilizationDivisor = 4.15L;

// The gravity base is stored, not typed: the Real48 nearest to 0.000125,
// 1.2499999999993072e-4.
constexpr Real48 GravityBase{{0x74, 0x8D, 0x97, 0x6E, 0x12, 0x03}};

constexpr Extended Log2E = 1.442695040888963407359924681001892137L;

// e^x. The argument is accepted while |x * log2 e| stays below 16384, the
// extended exponent range; beyond it the operation is invalid.
Extended Exp(Extended x)
{
    const Extended scaled = x * Log2E;
    if (!(std::fabs(scaled) < 16384.0L))
        throw FloatError(InvalidOperationMessage);
    return std::exp(x);
}

Extended Ln(Extended x)
{
    return std::log(x);
}

Extended Stored(Extended x)
{
    return ToExtended(ToReal48(x));
}

}  // namespace

Real48 Power(Real48 base, Real48 exponent)
{
    return ToReal48(Exp(ToExtended(exponent) * Ln(ToExtended(base))));
}

std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits)
{
    Extended q = ToExtended(addition.Quantity);
    const Extended a = ToExtended(addition.Alpha);
    const Extended t = ToExtended(addition.Time);
    const Extended g = ToExtended(addition.Gravity);
    Extended v = ToExtended(addition.Volume);

    if (!MetricUnits) {
        q = Stored(q * GramsPerOunce);  // grams
        v = Stored(v * QuartsPerGallon);  // quarts, exact
        v = Stored(v * LitersPerQuart);  // liters
    }

    // Zero, negative or not comparable: no result.
    for (const Extended x : {q, a, t, g, v})
        if (!(x > Zero))
            return std::nullopt;

    const Extended alpha = Stored(a / Percent);  // fraction
    const Extended x = ToExtended(Power(GravityBase, ToReal48(g - One)));
    const Extended e1 = x * GravityScale;
    const Extended e2 = (One - Exp(t * BoilRate)) * e1;
    const Extended e3 = alpha * e2;
    const Extended e4 = (q * e3) * MilligramsPerGram;
    const Extended d = v * UtilizationDivisor;
    return ToReal48(e4 / d);
}

Real48 AccumulateTotal(Real48 TotalIBU, Real48 result)
{
    return ToReal48(ToExtended(result) + ToExtended(TotalIBU));
}

}  // namespace calc
