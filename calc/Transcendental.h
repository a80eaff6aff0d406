// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The exponential and the natural logarithm of the working type, correctly
// rounded to nearest at 64 bits over the whole extended range, denormals
// included: the same bits on every processor and in both implementations.
#pragma once

#include "Extended.h"

namespace calc {

// e^x and ln x on the bare patterns. An operand that is not a finite number,
// and for ln one below zero, gets the x87's answer (X87.h); ExpBits has no
// domain limit of its own.
ExtendedBits ExpBits(ExtendedBits x);
ExtendedBits LnBits(ExtendedBits x);

// e^x, accepted while |x * log2 e| (formed in extended precision) stays below
// 16384; beyond it throws FloatError(InvalidOperationMessage).
template <class X>
X Exp(X x);
template <class X>
X Ln(X x);

}  // namespace calc
