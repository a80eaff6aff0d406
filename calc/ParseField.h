// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The field parser: the text of an input field to the number it stands for.
#pragma once

#include "Extended.h"

#include <string_view>

namespace calc {

// The number an input field's text stands for, or 0 when it is not a number.
// Never throws. On the x87 it runs in the default floating-point environment and
// restores the caller's before it returns; the software type has none to touch.
// Built for both working types (Extended.h).
template <class X = Extended>
X ParseField(std::string_view text);

}  // namespace calc
