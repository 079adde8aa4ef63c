// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Separators.h"

// A second reading and a second display of numbers, written apart from the core's and as plainly
// as possible: the unit tests, the randomised test and the fuzz targets compare the core with it.
namespace calc::testing {

// The Unicode version of the decimal digits the reader knows; ICU's data may be newer.
inline constexpr int kDigitsUnicodeMajor = 15;
inline constexpr int kDigitsUnicodeMinor = 0;

// The value of `c` as a decimal digit (Unicode general category Nd, as ICU knows it, up to the
// version above), or -1.
int DecimalDigitValue(char32_t c);

// True when `utf8` is exactly one Unicode scalar value other than U+0000, shortest form.
bool IsOneUtf8Character(std::string_view utf8);

// The number a text stands for under the documented grammar, converted by the C library.
std::optional<double> ReferenceParse(std::string_view text, const NumberSeparators& separators);

// The display text of an amount, worked out with printf digits and integer rounding.
std::string ReferenceAmountText(double amount, const NumberSeparators& separators);

// `text` in double quotes, each byte outside printable ASCII (and " and \) as \xHH, for
// failure messages about texts of any bytes.
std::string Quote(std::string_view text);

}  // namespace calc::testing
