// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AmountShape.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace calc::testing {
namespace {

// Checks the form of amount texts and works out the number they show. The two shape checks strip
// their own copy of the view piece by piece from the left and accept only if nothing remains;
// ShownValue rewrites the separators and leaves the conversion to strtod. Only ASCII digits count.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves the view only on a match, so an optional piece such as the minus sign can be tried and the
// result ignored.
bool Consume(std::string_view& s, std::string_view token) {
  if (s.substr(0, token.size()) != token) return false;
  s.remove_prefix(token.size());
  return true;
}

std::size_t ConsumeDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  s.remove_prefix(n);
  return n;
}

}  // namespace

bool HasPictureShape(std::string_view s, const NumberSeparators& separators) {
  Consume(s, "-");
  if (s.empty() || !IsDigit(s[0])) return false;
  const bool leading_zero = s[0] == '0';
  const std::size_t head = ConsumeDigits(s);
  // Refuses "1234.50", which lacks a separator, and "012.00"; a leading zero must stand alone.
  if (head > 3 || (leading_zero && head != 1)) return false;
  while (!leading_zero && Consume(s, separators.thousands.utf8())) {
    if (ConsumeDigits(s) != 3) return false;
  }
  return Consume(s, separators.decimal.utf8()) && ConsumeDigits(s) == 2 && s.empty();
}

bool HasScientificShape(std::string_view s, const NumberSeparators& separators) {
  Consume(s, "-");
  if (s.empty() || s[0] < '1' || s[0] > '9') return false;
  s.remove_prefix(1);
  if (Consume(s, separators.decimal.utf8())) {
    const std::string_view digits = s;
    const std::size_t n = ConsumeDigits(s);
    // `digits` still starts where the fraction did. With the leading digit, 14 more make 15
    // significant digits, and trailing zeros must have been dropped.
    if (n == 0 || n > 14 || digits[n - 1] == '0') return false;
  }
  if (!Consume(s, "E") || s.empty() || s[0] == '0') return false;
  const std::string_view exponent = s;
  // The length limit also keeps atoi within range.
  if (ConsumeDigits(s) == 0 || !s.empty() || exponent.size() > 3) return false;
  const int x = std::atoi(std::string(exponent).c_str());
  return x >= 18 && x <= 308;
}

double ShownValue(std::string_view text, const NumberSeparators& separators) {
  const std::string_view decimal = separators.decimal.utf8();
  const std::string_view thousands = separators.thousands.utf8();
  std::string plain;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, thousands.size()) == thousands) {
      i += thousands.size();
    } else if (text.substr(i, decimal.size()) == decimal) {
      plain += '.';
      i += decimal.size();
    } else {
      plain += text[i++];
    }
  }
  const double value = std::strtod(plain.c_str(), nullptr);
  // 1.79769313486232E308 is above the largest double, about 1.7976931348623157E308, and strtod
  // returns infinity for it; the sign is kept.
  return std::isinf(value) ? std::copysign(std::numeric_limits<double>::max(), value) : value;
}

}  // namespace calc::testing
