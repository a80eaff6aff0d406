// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The calculator's two arithmetic faults, as the conversions, exp and the hop
// addition throw them.
#pragma once

#include <stdexcept>

namespace calc {

// what() is exactly "Floating point overflow" or "Invalid floating point
// operation".
class FloatError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* OverflowMessage = "Floating point overflow";
inline constexpr const char* InvalidOperationMessage = "Invalid floating point operation";

}  // namespace calc
