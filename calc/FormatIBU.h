// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The formatter: a result as the text of a result box.
#pragma once

#include "Extended.h"

#include <string>

namespace calc {

// Fixed notation with one decimal, rounded half away from zero on the 18-digit
// decimal form, at least three characters wide (scientific form from 10^36 up).
// Built for both working types (Extended.h).
template <class X>
std::string FormatIBU(X value);

}  // namespace calc
