#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Extended patterns of the parser's and exp's tests, worked out apart from the
# program on exact fractions, each operation rounded to a 64-bit significand,
# to nearest even:
#   - texts with an exponent beyond the exact table of powers of ten: 10^k as
#     the exact 10^(k mod 8) times one factor, nearest to 10^(8 * 2^j), for each
#     higher bit j of k, the lowest first (and for 10^41 the highest first
#     too, to show that the order counts); a negative exponent divides by it;
#   - the products with log2 e (nearest to it) of the arguments at the end of
#     exp's domain.
#
#   python3 tests/reference/extended-patterns.py
from fractions import Fraction as F
from decimal import Decimal, getcontext

from rounding import extended, power_of_ten, significand_and_exponent as split


def pattern(x):
    scaled, e = split(abs(x))
    assert scaled.denominator == 1
    return "%04X %016X" % ((0x8000 if x < 0 else 0) | (e + 16383), scaled.numerator)


def from_pattern(sign_exponent, significand):
    v = F(significand) * F(2) ** ((sign_exponent & 0x7FFF) - 16383 - 63)
    return -v if sign_exponent & 0x8000 else v


for digits, k in ((2, 38), (1, 33), (1, 4932)):
    value = extended(digits * power_of_ten(k))
    print("%de%d: %s, nearest to the decimal %s" % (digits, k, pattern(value), pattern(extended(digits * F(10) ** k))))
print("1e-33: %s, nearest to the decimal %s" % (pattern(extended(1 / power_of_ten(33))), pattern(extended(F(1, 10**33)))))
# 10^41 = 10 * 10^8 * 10^32: the order of the factors shows in the last bit.
print("1e41: %s lowest factor first, %s highest first" % (pattern(power_of_ten(41)), pattern(power_of_ten(41, lowest_first=False))))

getcontext().prec = 60
log2e = extended(F(1 / Decimal(2).ln()))
print("log2 e:", pattern(log2e))
for significand in (0xB17217F7D1CF79AB, 0xB17217F7D1CF79AC):
    x = from_pattern(0x400C, significand)
    product = extended(x * log2e)
    print("400C %016X * log2 e = %s (16384 %s)" % (significand, pattern(product), "reached" if product >= 16384 else "not reached"))
