// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Separators.h"

namespace calc {

// Reads a number typed in the user's conventions; the result is the nearest double.
//
// Accepted: blanks around it (space, tab, CR, LF, the no-break, narrow no-break, thin and figure
// spaces, and the direction marks U+200E, U+200F, U+061C and U+FEFF), an optional leading "+",
// "-" or minus sign U+2212 (or the full-width U+FF0B or U+FF0D, then with full-width digits),
// which direction marks other than U+FEFF may follow ("\u200E-\u200E12"), digits, an optional
// decimal separator (at least one digit in all), an optional exponent ("e" or "E", optional sign,
// digits), and an optional percent sign ("%" or U+066A) after it or after the leading sign
// ("%12", "-%12"), once, which changes nothing. The digits are those of any one Unicode decimal
// digit script (ASCII, Arabic-Indic, Devanagari, full-width, ...), one script in a number. The
// integer digits may be grouped with the thousands separator, and then only well: a first digit
// other than 0, 1-3 digits and groups of exactly 3 ("1,234,567"), or 1-2 digits, groups of exactly
// 2 and a last group of 3 ("12,34,567"). Text with a byte that is no part of a UTF-8 character,
// such as a lone surrogate's bytes, is never a number.
// Look-alikes count for separators a keyboard lacks: any of the five spaces for a space-like
// thousands separator, "'" for U+2019 and U+2019 for "'" (Swiss grouping is either, as the locale
// data has it, and texts copied from elsewhere have the other), "," for U+066C, "." for U+066B,
// and the full-width "，" and "．" for "," and "."; never for the other setting. A number too
// small for a double reads as zero of its sign.
// Rejected (nullopt): anything else, including an empty or blank text, a lone sign or separator,
// a badly grouped number ("1,5", "1,2345", "0,125"), infinity and NaN words, hexadecimal, currency
// signs, and numbers beyond the range of a double.
// Example: ParseNumber("1,234.5", NumberSeparators::Defaults()) == 1234.5.
// Linear in the length of the text.
inline std::optional<double> ParseNumber(std::string_view text, const NumberSeparators& separators);

namespace detail {

std::optional<double> ParseFullNumber(std::string_view text, const NumberSeparators& separators);

// Most typed numbers are a few plain digits ("12", "10000"); they are read here, inline, because
// every arithmetic step reads its text operands anew.
inline bool ReadShortDigits(std::string_view text, double& value) {
  constexpr std::size_t kMaxExactDigits = 9;  // 999999999 fits in 32 bits, so no overflow
  if (text.empty() || text.size() > kMaxExactDigits) return false;
  std::uint32_t digits = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = static_cast<double>(digits);
  return true;
}

inline bool IsAsciiDigit(std::string_view character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace detail

// The same, for the arithmetic's hot path: true and `value` set, or false. An optional would be
// returned through memory, which costs more than reading a short number.
inline bool ReadNumber(std::string_view text, const NumberSeparators& separators, double& value) {
  if (!detail::IsAsciiDigit(separators.decimal.utf8()) &&
      !detail::IsAsciiDigit(separators.thousands.utf8())) {
    if (detail::ReadShortDigits(text, value)) return true;
  }
  const std::optional<double> full = detail::ParseFullNumber(text, separators);
  if (!full) return false;
  value = *full;
  return true;
}

inline std::optional<double> ParseNumber(std::string_view text,
                                         const NumberSeparators& separators) {
  double value;
  if (ReadNumber(text, separators, value)) return value;
  return std::nullopt;
}

}  // namespace calc
