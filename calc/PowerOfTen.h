// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Powers of ten in extended precision, as the field parser and the formatter
// both build them. Only calc's own sources include this header, so that the
// arithmetic is compiled with calc's floating-point options alone.
#pragma once

#include "Constants.h"
#include "Extended.h"

#include <cassert>
#include <cstdint>

namespace calc {

// 10^k for k >= 0: the exact small power for the low three bits of k, multiplied
// by one large factor for each higher bit that is set, lowest first. Infinity
// from 10^8192 on, where the extended range ends.
//
// The order is part of the result, not a choice of the moment: each product
// is rounded, so another order gives other last bits (10^41 = 10 * 10^8 *
// 10^32 is 4087 92EFD1B8D0CF37BE lowest first, ...37BF highest first), and the
// value a text parses to, and a result's digits, are defined by this one.
template <class X>
X PowerOfTen(std::int64_t k)
{
    assert(k >= 0);
    static constexpr int SmallPowers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    if (k >= 8192)
        return FromBits<X>(extended::Infinity(false));
    X p = X(SmallPowers[k & 7]);
    k >>= 3;
    for (int j = 0; k != 0; ++j, k >>= 1)
        if (k & 1)
            p = p * FromBits<X>(constants::LargePowersOfTen[j]);
    return p;
}

// x * 10^k, dividing by 10^|k| when k is negative.
template <class X>
X ScaleByPowerOfTen(X x, std::int64_t k)
{
    return k >= 0 ? x * PowerOfTen<X>(k) : x / PowerOfTen<X>(-k);
}

}  // namespace calc
