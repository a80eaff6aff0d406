// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "Real48.h"

#include "CalcImpl.h"

namespace calc {

Extended ToExtended(Real48 value) { return impl::ToExtended<Extended>(value); }
Real48 ToReal48(Extended value) { return impl::ToReal48(value); }
Extended ParseField(std::string_view text) { return impl::ParseField<Extended>(text); }
std::string FormatIBU(Extended value) { return impl::FormatIBU(value); }

}  // namespace calc
