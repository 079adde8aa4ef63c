#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Separators.h"

namespace calc {

// Reads a number typed in the user's conventions; the result is the nearest double.
//
// Accepted: blanks (space, tab) around it, an optional leading "+" or "-", digits in which the
// thousands separator may stand between two integer digits, an optional decimal separator (at
// least one digit in all), and an optional exponent ("e" or "E", optional sign, digits). Where the
// thousands separator is a no-break space (U+00A0 or U+202F) an ordinary space is taken for it.
// A number too small for a double reads as zero of its sign.
// Rejected (nullopt): anything else, including an empty or blank text, a lone sign or separator,
// infinity and NaN words, hexadecimal, and numbers beyond the range of a double.
// Example: ParseNumber("1,234.5", NumberSeparators::Defaults()) == 1234.5.
// Linear in the length of the text.
inline std::optional<double> ParseNumber(std::string_view text,
                                         const NumberSeparators& separators);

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
