// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "HopAddition.h"

#include "CalcImpl.h"

namespace calc {

Real48 Power(Real48 base, Real48 exponent) { return impl::Power<Extended>(base, exponent); }

std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits)
{
    return impl::ComputeAdditionIBU<Extended>(addition, MetricUnits);
}

Real48 AccumulateTotal(Real48 TotalIBU, Real48 result)
{
    return impl::AccumulateTotal<Extended>(TotalIBU, result);
}

}  // namespace calc
