// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "Separators.h"

namespace calc {

// The display text of an amount, in the picture "#,##0.00" under the given separators.
//
// |v| is first rounded to 18 significant digits (exactly, ties to even); the two decimals are then
// rounded half away from zero on those digits: 0.125 -> "0.13", 999.995 -> "1,000.00", 2.675 ->
// "2.67" (the double is 2.67499999999999982...). Amounts that round to zero show "0.00" with no
// sign. From 10^18 on the text is scientific with at most 15 significant digits, rounded half away
// from zero on the 18 digits and without grouping: 1.5e18 -> "1.5E18".
//
// Precondition: the amount is a finite double, as every working value is. An infinity or a NaN
// has no display text.
std::string FormatAmount(double amount, const NumberSeparators& separators);

// The same under the process-wide separators.
std::string FormatAmount(double amount);

// A long double beyond the range of a double would become an infinity on the way in; pass the
// double the amount is kept in.
std::string FormatAmount(long double amount, const NumberSeparators& separators) = delete;
std::string FormatAmount(long double amount) = delete;

}  // namespace calc
