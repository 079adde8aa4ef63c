#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The growth factors and results of the instalment formulas' worked figures, for the table in
LoanFormulasTest.cpp, worked out independently of the C++ code.

Each step runs in exact rational arithmetic and is rounded as the x87 unit rounds it: to a 64-bit
significand, then to a double when the result is stored. Logarithms and 2^f - 1 are taken to 60
digits with decimal before that rounding; the exponential follows the unit's sequence
((2^f - 1) + 1) * 2^r with y = x * log2 e, r = y rounded to an integer, f = y - r. The sign of a
zero is not modelled. Run: python3 InstalmentReference.py"""
from decimal import Decimal, getcontext
from fractions import Fraction
import math

getcontext().prec = 60


def round_to_bits(x: Fraction, bits: int, min_exp: int) -> Fraction:
    """x rounded to nearest, ties to even, with a `bits`-bit significand and gradual underflow
    below 2**min_exp."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = math.floor(math.log2(x.numerator) - math.log2(x.denominator))
    while Fraction(2) ** e > x:
        e -= 1
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    e = max(e, min_exp)
    quantum = Fraction(2) ** (e - bits + 1)
    q, r = divmod(x, quantum)
    if r * 2 > quantum or (r * 2 == quantum and q % 2 == 1):
        q += 1
    return sign * q * quantum


def extended(x):
    return round_to_bits(Fraction(x), 64, -16382)


def double(x):
    value = round_to_bits(Fraction(x), 53, -1022)
    if abs(value) >= Fraction(2) ** 1024:
        raise OverflowError
    return value


def ln(x: Fraction) -> Fraction:
    if x <= 0:
        raise ValueError("ln of %s" % x)
    return Fraction(Decimal(x.numerator).ln() - Decimal(x.denominator).ln())


LOG2E = extended(Fraction(1 / Decimal(2).ln()))


def exponential(x: Fraction) -> Fraction:
    y = extended(x * LOG2E)
    r = round(y)  # Python rounds ties to even, as frndint does under round to nearest
    f = y - r
    two_f_minus_1 = extended(Fraction((Decimal(2) ** (Decimal(f.numerator) / f.denominator)) - 1))
    return double(extended(two_f_minus_1 + 1) * Fraction(2) ** r)


def op(a, b, operator):
    return double(extended(operator(Fraction(a), Fraction(b))))


def growth(interest, months):
    c = op(interest, 1200, lambda p, q: p / q)
    b = op(1, c, lambda p, q: p + q)
    e = double(extended(ln(b)))
    a = op(months, e, lambda p, q: p * q)
    return exponential(a)


def payment(amount, interest, months):
    f = growth(interest, months)
    a = op(amount, interest, lambda p, q: p * q)
    a = op(a, f, lambda p, q: p * q)
    c = op(f, 1, lambda p, q: p - q)
    b = op(1200, c, lambda p, q: p * q)
    return f, op(a, b, lambda p, q: p / q)


def loan(pay, interest, months):
    f = growth(interest, months)
    c = op(f, 1, lambda p, q: p - q)
    b = op(1200, c, lambda p, q: p * q)
    a = op(pay, b, lambda p, q: p * q)
    g = op(interest, f, lambda p, q: p * q)
    return f, op(a, g, lambda p, q: p / q)


def show(x: Fraction) -> str:
    return float(x).hex()


FIGURES = [
    ("Payment", "10000", "12", "12"),
    ("Payment", "100000", "6", "360"),
    ("Payment", "10000", "12", "-12"),
    ("Loan", "888.49", "12", "12"),
    ("Loan", "100", "12", "0"),
    ("Loan", "100", "1e-13", "12"),
    ("Payment", "10000", "12", "-100000"),
]

for kind, amount, interest, months in FIGURES:
    # A text is read as the double nearest to the number it shows.
    args = [double(Fraction(Decimal(t))) for t in (amount, interest, months)]
    f, result = (payment if kind == "Payment" else loan)(*args)
    print(f"{kind:8} {amount:>8} {interest:>6} {months:>8}  growth factor {float(f)!r:22} "
          f"result {show(result):22} {float(result)!r}")
