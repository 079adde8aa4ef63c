#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The growth factors and results of the instalment formulas' worked figures, for the table in
LoanFormulasTest.cpp, worked out independently of the C++ code.

Each step runs in exact rational arithmetic and is rounded as the x87 unit rounds it: to a 64-bit
significand, then to a double when the result is stored. Logarithms and 2^f - 1 are taken to 60
digits with decimal before that rounding; the exponential follows the unit's sequence
((2^f - 1) + 1) * 2^r with y = x * log2 e, r = y rounded to an integer, f = y - r. The sign of a
zero is not modelled.

The result then stands where it lies within half a cent, or within 1e-12 of it, of the annuity of
the same inputs, worked out here to 60 digits as L r / (1 - (1 + r)^-n) and P (1 - (1 + r)^-n) / r
with r = i / 1200. Elsewhere a growth factor of exactly 1 fails ("fails: lost"), and any other
result becomes the annuity rounded half away from zero to the cent (the nearest double where a
double holds no cents). Run: python3
InstalmentReference.py"""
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


def annuity(kind, amount, interest, months):
    """The exact payment or loan amount of the inputs, to 60 digits."""
    r = Decimal(interest.numerator) / Decimal(interest.denominator) / 1200
    n = Decimal(months.numerator) / Decimal(months.denominator)
    paid_off = 1 - (-n * (1 + r).ln()).exp()  # 1 - (1 + r)^-n
    a = Decimal(amount.numerator) / Decimal(amount.denominator)
    return a * r / paid_off if kind == "Payment" else a * paid_off / r


HALF_CENT = Decimal("0.005")
RELATIVE_TOLERANCE = Decimal("1e-12")


def checked(kind, args, f, result):
    """The formula's result where it is close enough to the annuity, else the annuity to the cent,
    or None where the computation fails."""
    if args[0] == 0:
        return result
    exact = annuity(kind, *args)
    off = abs(Decimal(result.numerator) / Decimal(result.denominator) - exact)
    if off <= max(HALF_CENT, RELATIVE_TOLERANCE * abs(exact)):
        return result
    if f == 1:
        return None
    if abs(exact.scaleb(2)) >= 2**53:  # more cents than a double holds
        return Fraction(float(exact))
    cents = exact.scaleb(2).quantize(Decimal(1), rounding="ROUND_HALF_UP")
    return Fraction(float(cents.scaleb(-2)))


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
    # Rates so small that the growth factor less one keeps few of their digits.
    ("Payment", "10000", "1e-12", "12"),
    ("Payment", "10000", "1e-11", "12"),
    ("Payment", "1000000", "1e-12", "360"),
    ("Payment", "10000", "-1e-12", "12"),
    ("Payment", "10000", "1.4e-13", "12"),
    # A rate whose twelve-hundredth, 2^-45, 1 + it holds whole: the growth factor's own rounding
    # is what is lost.
    ("Payment", "10000", "3.410605131648480892181396484375e-11", "0.3"),
    # A huge rate over a moment: the growth factor is near 1 for the term's sake.
    ("Payment", "1.9", "1e302", "1e-9"),
    ("Loan", "833.33", "1e-12", "12"),
    ("Loan", "2777.78", "1e-12", "360"),
    # Off by less than half a cent, or by less than 1e-12 of a very large payment: unchanged.
    ("Payment", "10000", "1e-6", "12"),
    ("Payment", "1e20", "12", "12"),
    ("Payment", "1e20", "1", "12"),
    ("Payment", "1e20", "0.01", "12"),
    # Off by more than half a cent of a large payment; either side of half a cent.
    ("Payment", "1e9", "1e-6", "12"),
    ("Payment", "750000", "1e-6", "12"),
    ("Payment", "800000", "1e-6", "12"),
]

for kind, amount, interest, months in FIGURES:
    # A text is read as the double nearest to the number it shows.
    args = [double(Fraction(Decimal(t))) for t in (amount, interest, months)]
    f, result = (payment if kind == "Payment" else loan)(*args)
    final = checked(kind, args, f, result)
    shown = "fails: lost" if final is None else f"{show(final):22} {float(final)!r}"
    print(f"{kind:8} {amount:>8} {interest:>6} {months:>8}  growth factor {float(f)!r:22} "
          f"formula {show(result):22} result {shown}")
