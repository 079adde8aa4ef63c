// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The annuity of a loan, worked out apart from the core's way and as plainly as possible, for the
// tests and fuzz targets that check the instalment formulas against it.
namespace calc::testing {

// L r / (1 - (1 + r)^-n), the payment that repays `amount` over `months` at `interest` percent a
// year (r = interest / 1200), in long double: ln(1 + r) by its series in r / (2 + r) where r is
// small, e^x - 1 by its series where x is small, so that no digit of a small rate is lost.
// Infinite or NaN where the true value is beyond the long double range or undefined.
long double ReferencePayment(long double amount, long double interest, long double months);

// P (1 - (1 + r)^-n) / r, the loan that `payment` over `months` repays, alike.
long double ReferenceLoanAmount(long double payment, long double interest, long double months);

}  // namespace calc::testing
