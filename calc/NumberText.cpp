// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace calc {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";
constexpr std::string_view kRightSingleQuotationMark = "\u2019";
constexpr std::string_view kArabicDecimalSeparator = "\u066B";
constexpr std::string_view kArabicThousandsSeparator = "\u066C";
// Decimal exponents beyond this are far outside any double; larger ones saturate here, which
// keeps the arithmetic on the exponent from overflowing whatever the length of its digits.
constexpr long kExponentLimit = 100'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits a number may be written in. One number keeps to one of them.
enum class DigitScript : unsigned char { kAny, kAscii, kArabicIndic, kEasternArabicIndic };

// Reads the text left to right and copies what from_chars needs into a buffer, digits as ASCII.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool AtEnd() const { return p_ == end_; }

  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool Take(std::string_view token) {
    if (token.empty() || static_cast<std::size_t>(end_ - p_) < token.size() ||
        std::string_view(p_, token.size()) != token) {
      return false;
    }
    p_ += token.size();
    return true;
  }
  // Consumes `token` only if a digit follows it.
  bool TakeBeforeDigit(std::string_view token) {
    if (token.empty() || static_cast<std::size_t>(end_ - p_) <= token.size() ||
        std::string_view(p_, token.size()) != token) {
      return false;
    }
    char ignored;
    if (DigitLength(p_ + token.size(), ignored) == 0) return false;
    p_ += token.size();
    return true;
  }
  // Blanks around a number: what a typed, pasted or copied line carries with it.
  void SkipBlanks() {
    while (p_ != end_) {
      const char c = *p_;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++p_;
      } else if (!Take(kNoBreakSpace) && !Take(kNarrowNoBreakSpace)) {
        return;
      }
    }
  }
  // Consumes a run of digits and appends them to `out` as ASCII; returns how many there were.
  std::size_t TakeDigits(char*& out) {
    if (script_ == DigitScript::kAny || script_ == DigitScript::kAscii) {
      const char* start = p_;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
      const auto count = static_cast<std::size_t>(p_ - start);
      if (count > 0) {
        std::memcpy(out, start, count);
        out += count;
        script_ = DigitScript::kAscii;
        return count;
      }
      if (script_ == DigitScript::kAscii) return 0;
    }
    std::size_t count = 0;
    char digit;
    while (const std::size_t length = DigitLength(p_, digit)) {
      script_ = static_cast<unsigned char>(*p_) == 0xD9 ? DigitScript::kArabicIndic
                                                        : DigitScript::kEasternArabicIndic;
      *out++ = digit;
      p_ += length;
      ++count;
    }
    return count;
  }

 private:
  // The length of the digit at `p` in the number's script, or 0 when there is none there; the
  // digit's value goes to `ascii`. U+0660-U+0669 are D9 A0-A9 in UTF-8, U+06F0-U+06F9 DB B0-B9.
  std::size_t DigitLength(const char* p, char& ascii) const {
    if (p == end_) return 0;
    const auto lead = static_cast<unsigned char>(*p);
    if (IsDigit(*p)) {
      ascii = *p;
      return script_ == DigitScript::kAny || script_ == DigitScript::kAscii ? 1 : 0;
    }
    if ((lead != 0xD9 && lead != 0xDB) || end_ - p < 2) return 0;
    const DigitScript script =
        lead == 0xD9 ? DigitScript::kArabicIndic : DigitScript::kEasternArabicIndic;
    if (script_ != DigitScript::kAny && script_ != script) return 0;
    const unsigned zero = lead == 0xD9 ? 0xA0 : 0xB0;
    const unsigned value = static_cast<unsigned char>(p[1]) - zero;
    if (value > 9) return 0;
    ascii = static_cast<char>('0' + value);
    return 2;
  }

  const char* p_;
  const char* end_;
  DigitScript script_ = DigitScript::kAny;
};

// Clinger's fast path: a decimal of at most 15 or so digits times a power of ten up to 10^22 is
// two exact doubles and one correctly rounded operation. It needs double arithmetic without excess
// precision, which x86-64 and other targets without the x87 evaluation method have.
constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr long kLargestExactPower = 22;
constexpr std::size_t kFastPathDigits = 19;  // any 19 digits fit in 64 bits

std::optional<double> FastPath(std::string_view mantissa, bool negative, long decimal_exponent) {
#if FLT_EVAL_METHOD == 0
  if (decimal_exponent < -kLargestExactPower || decimal_exponent > kLargestExactPower) {
    return std::nullopt;
  }
  std::uint64_t significand = 0;
  std::size_t digits = 0;
  for (const char c : mantissa) {
    if (c == '.' || c == '-') continue;
    if (++digits > kFastPathDigits) return std::nullopt;
    significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (significand > kLargestExactInteger) return std::nullopt;
  const double value = static_cast<double>(significand);
  const double result = decimal_exponent < 0 ? value / kExactPowersOfTen[-decimal_exponent]
                                             : value * kExactPowersOfTen[decimal_exponent];
  return negative ? -result : result;
#else
  (void)mantissa, (void)negative, (void)decimal_exponent;
  return std::nullopt;
#endif
}

std::size_t LeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.size() : first;
}

// The largest double, 1.7976931348623157e308, is shown as "1.79769313486232E308", which lies above
// it. Numbers from there up to half a unit of that 15th digit read as the largest double, so that
// every amount shown reads back.
constexpr std::string_view kLargestShownDigits = "1797693134862325";
constexpr long kLargestShownMagnitude = 309;

// True when the digits of `mantissa` (digits and at most one '.') from the first nonzero one on,
// with the decimal magnitude `magnitude`, lie below the limit above.
bool ShowsTheLargestDouble(std::string_view mantissa, long magnitude) {
  if (magnitude != kLargestShownMagnitude) return false;
  std::size_t matched = 0;
  for (char c : mantissa) {
    if (c == '.' || (c == '0' && matched == 0)) continue;
    if (c != kLargestShownDigits[matched]) return c < kLargestShownDigits[matched];
    if (++matched == kLargestShownDigits.size()) return false;
  }
  return true;  // fewer digits than the limit, and equal to it as far as they go
}

// The characters people type for separators their keyboards lack, or an empty text.
std::string_view ThousandsLookAlike(std::string_view thousands) {
  if (thousands == kNoBreakSpace || thousands == kNarrowNoBreakSpace) return " ";
  if (thousands == kRightSingleQuotationMark) return "'";
  if (thousands == kArabicThousandsSeparator) return ",";
  return {};
}
std::string_view DecimalLookAlike(std::string_view decimal) {
  return decimal == kArabicDecimalSeparator ? "." : std::string_view();
}

// Western grouping: 1 to 3 digits, then groups of exactly 3. Indian grouping: 1 or 2 digits,
// groups of exactly 2, and a last group of 3. Anything else with a separator in it is more likely
// a slip of the decimal separator ("1,5", "12.5" under a decimal comma) than a number.
class GroupingCheck {
 public:
  explicit GroupingCheck(std::size_t first_group)
      : western_(first_group <= 3), indian_(first_group <= 2) {}

  // False as soon as no grouping can be well formed any more.
  bool Next(std::size_t group) {
    if (later_groups_ > 0 && last_ != 2) indian_ = false;  // the previous one was a middle group
    if (group != 3) western_ = false;
    last_ = group;
    ++later_groups_;
    return western_ || indian_;
  }
  bool WellFormed() const { return later_groups_ == 0 || western_ || (indian_ && last_ == 3); }

 private:
  bool western_;
  bool indian_;
  std::size_t later_groups_ = 0;
  std::size_t last_ = 0;
};

}  // namespace

namespace detail {

std::optional<double> ParseFullNumber(std::string_view text, const NumberSeparators& separators) {
  const std::string_view decimal = separators.decimal.utf8();
  // Where both settings are the same character it is read as the decimal separator.
  const std::string_view thousands =
      separators.thousands == separators.decimal ? std::string_view() : separators.thousands.utf8();
  std::string_view decimal_alike = DecimalLookAlike(decimal);
  if (decimal_alike == thousands) decimal_alike = {};
  std::string_view thousands_alike =
      thousands.empty() ? std::string_view() : ThousandsLookAlike(thousands);
  if (thousands_alike == decimal || thousands_alike == decimal_alike) thousands_alike = {};

  // The number is rewritten in the one form std::from_chars reads: [-]digits[.digits][e[-]digits].
  // Every character written comes from at least one byte of the text, but for the exponent's.
  // Typed amounts fit the buffer on the stack; only pasted texts take the heap.
  constexpr std::size_t kExponentRoom = 16;
  char inline_buffer[128];
  std::string heap_buffer;
  char* buffer = inline_buffer;
  std::size_t capacity = sizeof inline_buffer;
  if (text.size() + kExponentRoom > capacity) {
    heap_buffer.resize(text.size() + kExponentRoom);
    buffer = heap_buffer.data();
    capacity = heap_buffer.size();
  }
  char* out = buffer;

  Scanner in(text);
  in.SkipBlanks();
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');
  if (negative) *out++ = '-';

  const char* integer_start = out;
  std::size_t integer_digits = in.TakeDigits(out);
  if (integer_digits > 0 && !thousands.empty()) {
    GroupingCheck grouping(integer_digits);
    // A thousands separator counts only between two integer digits.
    while (in.TakeBeforeDigit(thousands) || in.TakeBeforeDigit(thousands_alike)) {
      const std::size_t group = in.TakeDigits(out);
      integer_digits += group;
      if (!grouping.Next(group)) return std::nullopt;
    }
    if (!grouping.WellFormed()) return std::nullopt;
  }
  const std::size_t significant_integer_digits =  // after the leading zeros
      integer_digits - LeadingZeros({integer_start, integer_digits});

  std::size_t fraction_digits = 0;
  std::size_t leading_fraction_zeros = 0;
  if (in.Take(decimal) || in.Take(decimal_alike)) {
    *out++ = '.';
    const char* fraction_start = out;
    fraction_digits = in.TakeDigits(out);
    leading_fraction_zeros = LeadingZeros({fraction_start, fraction_digits});
  }
  if (integer_digits + fraction_digits == 0) return std::nullopt;
  const std::size_t mantissa_length = static_cast<std::size_t>(out - buffer);

  long exponent = 0;
  if (in.Take('e') || in.Take('E')) {
    const bool exponent_negative = in.Take('-');
    if (!exponent_negative) in.Take('+');
    char* const digits = out;
    const std::size_t count = in.TakeDigits(out);
    if (count == 0) return std::nullopt;
    for (const char* d = digits; d != out; ++d) {
      exponent = exponent * 10 + (*d - '0');
      if (exponent >= kExponentLimit) break;
    }
    if (exponent_negative) exponent = -exponent;
    out = digits;
    *out++ = 'e';
    out = std::to_chars(out, buffer + capacity, exponent).ptr;
  }

  in.SkipBlanks();
  if (!in.AtEnd()) return std::nullopt;

  if (integer_digits + fraction_digits <= kFastPathDigits) {
    const long decimal_exponent = exponent - static_cast<long>(fraction_digits);
    if (auto fast = FastPath({buffer, mantissa_length}, negative, decimal_exponent)) return fast;
  }

  double value = 0;
  const auto [end, error] = std::from_chars(buffer, out, value, std::chars_format::general);
  if (end != out) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // from_chars reports both ends of the range alike. Tell them apart by the decimal magnitude:
    // a number of at least one lies beyond the largest double, anything else is below the least.
    const long magnitude =
        significant_integer_digits > 0
            ? static_cast<long>(std::min<std::size_t>(significant_integer_digits, kExponentLimit)) +
                  exponent
            : exponent -
                  static_cast<long>(std::min<std::size_t>(leading_fraction_zeros, kExponentLimit));
    if (magnitude <= 0) return negative ? -0.0 : 0.0;
    const std::string_view mantissa(buffer + negative, mantissa_length - negative);
    if (!ShowsTheLargestDouble(mantissa, magnitude)) return std::nullopt;
    const double largest = std::numeric_limits<double>::max();
    return negative ? -largest : largest;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace detail
}  // namespace calc
