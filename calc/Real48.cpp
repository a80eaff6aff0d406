// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "Real48.h"

#include "CalcImpl.h"

namespace calc {

// Each entry point computes in the arithmetic's own floating-point
// environment, whatever the calling thread has set (ParseField sets up its own).
Extended ToExtended(Real48 value)
{
    [[maybe_unused]] const impl::DefaultEnvironment<Extended> environment;
    return impl::ToExtended<Extended>(value);
}

Real48 ToReal48(Extended value)
{
    [[maybe_unused]] const impl::DefaultEnvironment<Extended> environment;
    return impl::ToReal48(value);
}

Extended ParseField(std::string_view text) { return impl::ParseField<Extended>(text); }

std::string FormatIBU(Extended value)
{
    [[maybe_unused]] const impl::DefaultEnvironment<Extended> environment;
    return impl::FormatIBU(value);
}

}  // namespace calc
