#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The formatter's texts for values beyond the stored range, where its decimal
# exponent estimate, floor(b * 19728 / 65536) from the binary exponent b,
# turns or is one too low, worked out apart from the program on exact
# fractions: |x| times or over the power of ten of the parser (each product
# rounded to a 64-bit significand, to nearest even), rounded to an integer to
# nearest even, and when that reaches 10^18 divided by 10 once more in the
# same way.
#
# Each row gives the pattern and the text, and the texts where the ratio
# 19727 or 19729 in place of 19728 would change it.
#
#   python3 tests/reference/format-exponent.py
from fractions import Fraction as F

from rounding import extended, power_of_ten, significand_and_exponent as split


def from_pattern(sign_exponent, significand):
    v = F(significand) * F(2) ** ((sign_exponent & 0x7FFF) - 16383 - 63)
    return -v if sign_exponent & 0x8000 else v


def round_to_even(y):
    whole, rest = divmod(y, 1)
    whole = int(whole)
    return whole + 1 if rest > F(1, 2) or (rest == F(1, 2) and whole % 2) else whole


def scientific(x, ratio=19728):
    """The text of a normal x whose exponent estimate is 36 or more."""
    _, b = split(abs(x))
    n = (b * ratio) >> 16
    k = 17 - n
    y = extended(abs(x) * power_of_ten(k)) if k >= 0 else extended(abs(x) / power_of_ten(-k))
    scaled = round_to_even(y)
    if scaled >= 10**18:
        scaled = round_to_even(extended(F(scaled, 10)))
        n += 1
    assert n >= 36
    digits = "%018d" % scaled
    return "%s%s.%sE%s%04d" % ("-" if x < 0 else " ", digits[0], digits[1:], "+" if n >= 0 else "-", abs(n))


def at_or_above(x):
    """The pattern of the smallest extended value at or above x > 0."""
    scaled, e = split(x)
    significand = -(-scaled.numerator // scaled.denominator)
    return (e + 16383, significand) if significand < 2**64 else (e + 16384, 2**63)


TEN_TO_87 = at_or_above(F(10) ** 87)
ROWS = [
    ("2^289, the last binade before the estimate turns", (0x4120, 0x8000000000000000)),
    ("2^290, where it turns", (0x4121, 0x8000000000000000)),
    ("just below 2^290, the estimate one too low", (0x4120, 0xFFFFFFFFFFFFFFFF)),
    ("10 units below 10^87, the estimate right", (TEN_TO_87[0], TEN_TO_87[1] - 10)),
    ("the first value from 10^87, the estimate one too low", TEN_TO_87),
    ("2^2073, where it turns with one rounding", (16383 + 2073, 0x8000000000000000)),
    ("the largest extended value, the estimate one too low", (0x7FFE, 0xFFFFFFFFFFFFFFFF)),
    ("negative, just below -2^290", (0xC120, 0xFFFFFFFFFFFFFFFF)),
]

for tag, (sign_exponent, significand) in ROWS:
    x = from_pattern(sign_exponent, significand)
    faults = ", ".join("%d: \"%s\"" % (r, scientific(x, r)) for r in (19727, 19729) if scientific(x, r) != scientific(x))
    print("%-54s %04X %016X \"%s\"%s" % (tag, sign_exponent, significand, scientific(x),
                                          "   (" + faults + ")" if faults else ""))
