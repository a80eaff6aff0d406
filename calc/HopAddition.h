// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The bitterness of one hop addition and the running total of a brew, on
// either working type (Extended.h).
#pragma once

#include "FloatError.h"
#include "Real48.h"

#include <optional>

namespace calc {

// The five inputs of one calculation, each as read from its field.
struct HopAddition {
    Real48 Quantity;  // ounces, or grams in metric units
    Real48 Alpha;     // alpha acid, percent
    Real48 Time;      // minutes in the kettle
    Real48 Gravity;   // specific gravity, e.g. 1.050
    Real48 Volume;    // final volume, gallons, or liters in metric units
};

// IBU of this addition, or no result unless all five (converted) inputs are
// positive. Throws FloatError for a gravity or time beyond the exponential's
// domain, or a value beyond the Real48 range.
template <class X = Extended>
std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits);

// The new running total: result + TotalIBU, rounded into a Real48.
template <class X = Extended>
Real48 AccumulateTotal(Real48 TotalIBU, Real48 result);

// base^exponent as exp(exponent * ln(base)), rounded into a Real48.
template <class X = Extended>
Real48 Power(Real48 base, Real48 exponent);

}  // namespace calc
