// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The floating-point environment the arithmetic computes in: on the x87, all
// exceptions masked, 64-bit precision and rounding to nearest, whatever the
// calling thread has set (Windows starts threads at 53-bit precision, a
// library may leave another rounding mode behind). The software type has no
// floating-point state and needs nothing. Included by the calc sources only.
#pragma once

#include "Extended.h"

#include <cfenv>
#include <cstdint>

namespace calc::extended {

#if HOPSUMW_HAVE_X87
// Saving and restoring the whole floating-point environment costs more than a
// parse; reading the x87 control word costs almost nothing.
inline constexpr std::uint16_t X87ControlMask = 0x0F3F;     // exception masks, precision, rounding
inline constexpr std::uint16_t X87DefaultControl = 0x033F;  // all masked, 64-bit, to nearest

inline bool X87ControlIsDefault()
{
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return (control & X87ControlMask) == X87DefaultControl;
}

// Clears the x87 exception flags once the value is computed: the value passes
// through the instruction so that no part of its arithmetic moves past it.
inline void ClearX87Flags(long double& value)
{
    asm volatile("fnclex" : "+m"(value));
}

// The default control with no flag raised. Set by hand rather than as the C
// library's default environment, which some runtimes (Windows') define with
// 53-bit precision.
inline void SetX87DefaultControl()
{
    const std::uint16_t control = X87DefaultControl | 0x0040;  // bit 6 reads as one
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control) : "memory");
}

// For its lifetime the x87 has the default control; the caller's whole
// environment, flags included, comes back afterwards. A caller that already
// has the default control pays one read of the control word.
class X87DefaultEnvironment {
public:
    X87DefaultEnvironment() : Changed(!X87ControlIsDefault())
    {
        if (Changed) {
            std::fegetenv(&Caller);
            SetX87DefaultControl();
        }
    }
    ~X87DefaultEnvironment()
    {
        if (Changed)
            std::fesetenv(&Caller);
    }
    X87DefaultEnvironment(const X87DefaultEnvironment&) = delete;
    X87DefaultEnvironment& operator=(const X87DefaultEnvironment&) = delete;

private:
    bool Changed;
    std::fenv_t Caller{};
};
#endif

// What a calculation in X holds for its duration: the x87's default control
// for the hardware type, nothing for the software type.
template <class X>
struct DefaultEnvironment {
};
#if HOPSUMW_HAVE_X87
template <>
struct DefaultEnvironment<long double> : X87DefaultEnvironment {
};
#endif

}  // namespace calc::extended
