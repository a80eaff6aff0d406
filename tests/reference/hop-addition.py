#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The stored results of tst_HopAddition's tables, worked out apart from the
# program: every operation of the calculation exactly on fractions.Fraction,
# then rounded to a 64-bit significand, to nearest even; exp and ln by mpmath
# at 120 digits, rounded the same way (the script says how far the nearest of
# them lies from a tie); each store rounded on bit 23 alone, half away from
# zero. Prints each row's bytes, the exact value rounded half away from zero
# to one decimal, and the bytes the products give in the other order,
# q * (e3 * 1000).
#
#   python3 tests/reference/hop-addition.py    (needs python3-mpmath)
from fractions import Fraction as F
from decimal import Decimal

import mpmath

from rounding import extended, significand_and_exponent

mpmath.mp.dps = 120
ties = []  # each transcendental's distance from a tie, in units in the last place


def stored(x):
    """An extended value stored: 40 significant bits, rounded on the next bit alone."""
    x = F(x)
    if x == 0:
        return x
    scaled, e = significand_and_exponent(abs(x))
    assert scaled.denominator == 1, "not an extended value"
    m = scaled.numerator
    if e + 129 <= 0:
        return F(0)
    sig = (m >> 24) + ((m >> 23) & 1)
    if sig == 2**40:
        sig >>= 1
        e += 1
    if e + 129 > 255:
        raise OverflowError("Floating point overflow")
    r = F(sig) * F(2) ** (e - 39)
    return -r if x < 0 else r


def stored_bytes(v):
    if v == 0:
        return "00 00 00 00 00 00"
    scaled, e = significand_and_exponent(abs(v))
    fraction = (scaled.numerator >> 24) - 2**39
    b = [e + 129] + [(fraction >> (8 * i)) & 0xFF for i in range(4)]
    b.append(((fraction >> 32) & 0x7F) | (0x80 if v < 0 else 0))
    return " ".join("%02X" % x for x in b)


def from_mpf(v):
    sign, man, exp, _ = mpmath.mpf(v)._mpf_
    r = F(int(man)) * F(2) ** int(exp)
    return -r if sign else r


def transcendental(f, x):
    exact = from_mpf(f(mpmath.mpf(x.numerator) / x.denominator))
    r = extended(exact)
    _, e = significand_and_exponent(abs(r))
    ulp = F(2) ** (e - 63)
    ties.append(abs(abs(exact - r) / ulp - F(1, 2)))
    return r


def nearest(decimal):
    return extended(F(Decimal(decimal)))


def field(text):
    """A typed field: all digits as one integer over ten to the digits after the point."""
    digits = text.replace(".", "")
    if text.count(".") > 1 or not digits:
        return F(0)
    after = len(text) - text.index(".") - 1 if "." in text else 0
    return extended(F(int(digits), 10**after))


LITERS_PER_QUART = nearest("0.95")
GRAVITY_SCALE = nearest("1.65")
BOIL_RATE = nearest("-0.04")
UTILIZATION_DIVISOR = nearest("4.15")
GRAVITY_BASE = stored(nearest("0.000125"))


def addition(fields, metric, reassociated=False):
    q, a, t, g, v = (stored(field(f)) for f in fields)
    if not metric:
        q = stored(extended(q * 28))
        v = stored(extended(v * 4))
        v = stored(extended(v * LITERS_PER_QUART))
    if not all(x > 0 for x in (q, a, t, g, v)):
        return None
    alpha = stored(extended(a / 100))
    exponent = stored(extended(g - 1))
    x = stored(transcendental(mpmath.exp, extended(exponent * transcendental(mpmath.log, GRAVITY_BASE))))
    e1 = extended(x * GRAVITY_SCALE)
    e2 = extended(extended(1 - transcendental(mpmath.exp, extended(t * BOIL_RATE))) * e1)
    e3 = extended(alpha * e2)
    e4 = extended(q * extended(e3 * 1000)) if reassociated else extended(extended(q * e3) * 1000)
    d = extended(v * UTILIZATION_DIVISOR)
    return stored(extended(e4 / d))


def one_decimal(v):
    tenths = abs(v) * 10
    n = tenths.numerator // tenths.denominator
    if tenths - n >= F(1, 2):
        n += 1
    return ("-" if v < 0 else "") + "%d.%d" % (n // 10, n % 10)


ROWS = [
    ("1", "5", "60", "1.050", "5", False),
    ("28", "5", "60", "1.050", "19", True),
    ("1", "5", "15", "1.050", "5", False),
    ("1", "100", "60", "1.05", "5", False),
    ("1", "5", "60", "1.000", "5", False),
    ("1", "5", "60", ".5", "5", False),
    (".5", "5", "60", "1.050", "5", False),
    (".05", "5", "60", "1.050", "5", False),
    ("4", "10", "90", "1.050", "5", False),
    (".0024", "5", "60", "1.050", "5", False),
    ("1", "5", "60", "11", "5", False),
    ("1", "5", "60", "1264", "5", False),
    ("99999", "99999", "99999", ".0001", ".0001", False),
    ("99999", "99999", "99999", ".0001", ".0001", True),
    ("1", "5", "60", "1.050", "3", False),
    ("1.17", "6", "2", ".3", ".9861", False),
    ("17819", "4", "3", "02", "24", True),
]

if __name__ == "__main__":
    for *fields, metric in ROWS:
        r = addition(fields, metric)
        other = addition(fields, metric, reassociated=True)
        print("%-6s %-34s %s  %-24s %s  other order %s" % (
            "metric" if metric else "U.S.", " | ".join(fields), stored_bytes(r), one_decimal(r),
            mpmath.nstr(mpmath.mpf(r.numerator) / r.denominator, 18), stored_bytes(other)))
    # Stored powers of the gravity base: exp(exponent * ln base), stored.
    for e in ("0.05", "0", "-0.5", "1", "10", "1263"):
        g = stored(nearest(e))
        power = stored(transcendental(mpmath.exp, extended(g * transcendental(mpmath.log, GRAVITY_BASE))))
        print("power of the base, exponent %-5s %s" % (e, stored_bytes(power)))
    # Sums near the top of the stored range.
    half, big = stored(nearest("0.5e38")), stored(nearest("1e38"))
    print("0.5e38 %s  1e38 %s  sum %s" % (stored_bytes(half), stored_bytes(big), stored_bytes(stored(extended(half + big)))))
    print("nearest tie of an exp or ln: %.3f units in the last place away" % float(min(ties)))
