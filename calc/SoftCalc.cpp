// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "SoftCalc.h"

#include "CalcImpl.h"

namespace calc::soft {

// Each function forwards to the impl template of the same name with SoftExtended as the working
// type, so the arithmetic itself is not repeated here.
SoftExtended ToExtended(Real48 value) { return impl::ToExtended<SoftExtended>(value); }
Real48 ToReal48(SoftExtended value) { return impl::ToReal48(value); }
SoftExtended ParseField(std::string_view text) { return impl::ParseField<SoftExtended>(text); }
std::string FormatIBU(SoftExtended value) { return impl::FormatIBU(value); }

std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits)
{
    // Neither parameter is a SoftExtended, so the working type cannot be deduced and has to be
    // named.
    return impl::ComputeAdditionIBU<SoftExtended>(addition, MetricUnits);
}

Real48 AccumulateTotal(Real48 TotalIBU, Real48 result)
{
    return impl::AccumulateTotal<SoftExtended>(TotalIBU, result);
}

Real48 Power(Real48 base, Real48 exponent) { return impl::Power<SoftExtended>(base, exponent); }
// The argument is itself a SoftExtended, so deduction picks the software type.
SoftExtended Exp(SoftExtended x) { return impl::Exp(x); }
SoftExtended Ln(SoftExtended x) { return impl::Ln(x); }

}  // namespace calc::soft
