// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The whole arithmetic of calc/ on the software type, on every host: the same
// functions as Real48.h, HopAddition.h and Transcendental.h, for comparing the
// software type with the x87 where the program runs on the x87.
#pragma once

#include "Extended.h"
#include "HopAddition.h"
#include "Real48.h"

#include <optional>
#include <string>
#include <string_view>

namespace calc::soft {

SoftExtended ToExtended(Real48 value);
Real48 ToReal48(SoftExtended value);
SoftExtended ParseField(std::string_view text);
std::string FormatIBU(SoftExtended value);
std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits);
Real48 AccumulateTotal(Real48 TotalIBU, Real48 result);
Real48 Power(Real48 base, Real48 exponent);
SoftExtended Exp(SoftExtended x);
SoftExtended Ln(SoftExtended x);

}  // namespace calc::soft
