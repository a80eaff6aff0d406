# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The 80-bit format's rounding on exact fractions, for the reference scripts
# beside this file: no range limits, which their values never come near; and
# the powers of ten built in that format as the parser and the formatter
# build them.
from fractions import Fraction as F


def significand_and_exponent(a):
    """a > 0 as m * 2^(e - 63) with 2^63 <= m < 2^64, m a Fraction."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while a * F(2) ** (63 - e) >= 2**64:
        e += 1
    while a * F(2) ** (63 - e) < 2**63:
        e -= 1
    return a * F(2) ** (63 - e), e


def extended(x):
    """x rounded to a 64-bit significand, to nearest even."""
    x = F(x)
    if x == 0:
        return x
    scaled, e = significand_and_exponent(abs(x))
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > F(1, 2) or (rest == F(1, 2) and m % 2 == 1):
        m += 1
    r = F(m) * F(2) ** (e - 63)
    return -r if x < 0 else r


# The factors for the higher bits of a power of ten, each nearest to
# 10^(8 * 2^j).
LARGE_POWERS_OF_TEN = [extended(F(10) ** (8 * 2**j)) for j in range(10)]


def power_of_ten(k, lowest_first=True):
    """10^k for k >= 0: the exact 10^(k mod 8), times one factor for each
    higher bit of k, each product rounded; the lowest bit first, or with
    lowest_first=False the highest first."""
    p = F(10 ** (k & 7))
    factors = [LARGE_POWERS_OF_TEN[j] for j in range(10) if (k >> 3) >> j & 1]
    for factor in factors if lowest_first else reversed(factors):
        p = extended(p * factor)
    return p
