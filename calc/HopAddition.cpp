// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "HopAddition.h"

#include "CalcImpl.h"

namespace calc {

// Each entry point computes in the arithmetic's own floating-point
// environment, whatever the calling thread has set.
Real48 Power(Real48 base, Real48 exponent)
{
    [[maybe_unused]] const impl::DefaultEnvironment<Extended> environment;
    return impl::Power<Extended>(base, exponent);
}

std::optional<Real48> ComputeAdditionIBU(const HopAddition& addition, bool MetricUnits)
{
    [[maybe_unused]] const impl::DefaultEnvironment<Extended> environment;
    return impl::ComputeAdditionIBU<Extended>(addition, MetricUnits);
}

Real48 AccumulateTotal(Real48 TotalIBU, Real48 result)
{
    [[maybe_unused]] const impl::DefaultEnvironment<Extended> environment;
    return impl::AccumulateTotal<Extended>(TotalIBU, result);
}

}  // namespace calc
