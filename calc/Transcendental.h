// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The exponential and the natural logarithm of the working type, correctly
// rounded to nearest at 64 bits over the whole extended range, denormals
// included: the same bits on every processor and in both implementations.
#pragma once

#include "Extended.h"

namespace calc {

// e^x and ln x on the bare patterns. A NaN comes back quieted; ExpBits has no
// domain limit of its own (+inf gives +inf, -inf gives +0). LnBits gives -inf
// for a zero and the default NaN for a negative number.
ExtendedBits ExpBits(ExtendedBits x);
ExtendedBits LnBits(ExtendedBits x);

// e^x, accepted while |x * log2 e| (formed in extended precision) stays below
// 16384; beyond it throws FloatError(InvalidOperationMessage).
Extended Exp(Extended x);
Extended Ln(Extended x);

}  // namespace calc
