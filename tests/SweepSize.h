// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// How many cases a randomized sweep runs. The full count by default; with
// HOPSUMW_QUICK_SWEEPS set (the sanitizer and emulator runs, which are tens of
// times slower) a hundredth of it, and never fewer than 1000.
#pragma once

#include <cstdlib>

inline long SweepSize(long full)
{
    const char* quick = std::getenv("HOPSUMW_QUICK_SWEEPS");
    if (quick == nullptr || *quick == '\0' || *quick == '0')
        return full;
    const long reduced = full / 100;
    return reduced < 1000 ? (full < 1000 ? full : 1000) : reduced;
}
