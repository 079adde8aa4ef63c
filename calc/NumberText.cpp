// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

#include "Utf8.h"

namespace calc {
namespace {

constexpr std::string_view kRightSingleQuotationMark = "\u2019";
constexpr std::string_view kArabicDecimalSeparator = "\u066B";
constexpr std::string_view kArabicThousandsSeparator = "\u066C";
constexpr std::string_view kFullwidthComma = "\uFF0C";
constexpr std::string_view kFullwidthFullStop = "\uFF0E";
constexpr std::string_view kMinusSign = "\u2212";
// An input method in full-width mode types these signs before full-width digits, and only there.
constexpr std::string_view kFullwidthMinus = "\uFF0D";
constexpr std::string_view kFullwidthPlus = "\uFF0B";
constexpr char32_t kFullwidthZero = 0xFF10;
// Qt writes the negative numbers of ps_AF, ps_PK, pa_PK, ks_IN, lrc_IQ, mzn_IR and uz_Arab_AF
// with a left-to-right mark on each side of the sign: "\u200E-\u200E\u06F1\u06F2".
constexpr std::string_view kDirectionMarks[] = {"\u200E", "\u200F", "\u061C"};
constexpr std::string_view kPercentSigns[] = {"%", "\u066A"};
// The spaces that look alike; where the thousands separator is one of them, any of them is.
constexpr std::string_view kSpaces[] = {" ", "\u00A0", "\u202F", "\u2009", "\u2007"};
// Blanks around a number beyond the ASCII ones: the spaces above and the direction marks (LRM,
// RLM, ALM, and the byte order mark) that come with text copied from right-to-left pages.
constexpr std::string_view kOtherBlanks[] = {"\u00A0", "\u202F", "\u2009", "\u2007",
                                             "\u200E", "\u200F", "\u061C", "\uFEFF"};

// The zero of every block of decimal digits (Unicode 15.0, general category Nd); each block holds
// the digits 0 to 9 in order.
constexpr char32_t kDigitZeros[] = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,
    0xC66,   0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

// The zero of the block that holds `c`, or 0 when `c` is no decimal digit.
char32_t DigitZero(char32_t c) {
  const char32_t* after = std::upper_bound(std::begin(kDigitZeros), std::end(kDigitZeros), c);
  if (after == std::begin(kDigitZeros)) return 0;
  const char32_t zero = after[-1];
  return c - zero <= 9 ? zero : 0;
}

// The forms that count for one separator: its setting and the look-alikes people type for it.
class Forms {
 public:
  void Add(std::string_view form) {
    if (!form.empty() && !Contains(form) && count_ < kRoom) forms_[count_++] = form;
  }
  bool Contains(std::string_view form) const {
    return std::find(forms_, forms_ + count_, form) != forms_ + count_;
  }
  const std::string_view* begin() const { return forms_; }
  const std::string_view* end() const { return forms_ + count_; }

 private:
  static constexpr std::size_t kRoom = std::size(kSpaces) + 1;
  std::string_view forms_[kRoom];
  std::size_t count_ = 0;
};
// Decimal exponents beyond this are far outside any double; larger ones saturate here, which
// keeps the arithmetic on the exponent from overflowing whatever the length of its digits.
constexpr long kExponentLimit = 100'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    if (token.empty() || p_ == end_ || *p_ != token[0] ||
        static_cast<std::size_t>(end_ - p_) < token.size() ||
        std::string_view(p_, token.size()) != token) {
      return false;
    }
    p_ += token.size();
    return true;
  }
  bool TakeAny(const Forms& forms) {
    return std::any_of(forms.begin(), forms.end(), [&](std::string_view f) { return Take(f); });
  }
  bool TakeMinus() { return Take('-') || Take(kMinusSign); }
  // The number's sign, if it has one, and the direction marks after it; a full-width sign asks
  // for full-width digits.
  bool TakeSign() {
    bool negative = TakeMinus();
    if (negative || Take('+')) {
      SkipDirectionMarks();
    } else if ((negative = Take(kFullwidthMinus)) || Take(kFullwidthPlus)) {
      zero_ = kFullwidthZero;
      SkipDirectionMarks();
    }
    return negative;
  }
  bool TakePercent() {
    return std::any_of(std::begin(kPercentSigns), std::end(kPercentSigns),
                       [&](std::string_view sign) { return Take(sign); });
  }
  // Consumes one of `forms` only if a digit follows it.
  bool TakeBeforeDigit(const Forms& forms) {
    for (const std::string_view token : forms) {
      if (static_cast<std::size_t>(end_ - p_) <= token.size() || *p_ != token[0] ||
          std::string_view(p_, token.size()) != token) {
        continue;
      }
      char ignored;
      char32_t zero;
      if (DigitLength(p_ + token.size(), ignored, zero) == 0) return false;
      p_ += token.size();
      return true;
    }
    return false;
  }
  void SkipDirectionMarks() {
    while (std::any_of(std::begin(kDirectionMarks), std::end(kDirectionMarks),
                       [&](std::string_view mark) { return Take(mark); })) {
    }
  }
  // Blanks around a number: what a typed, pasted or copied line carries with it.
  void SkipBlanks() {
    while (p_ != end_) {
      const char c = *p_;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++p_;
      } else if (static_cast<unsigned char>(c) < 0x80 ||
                 std::none_of(std::begin(kOtherBlanks), std::end(kOtherBlanks),
                              [&](std::string_view blank) { return Take(blank); })) {
        return;
      }
    }
  }
  // Consumes a run of digits and appends them to `out` as ASCII; returns how many there were.
  std::size_t TakeDigits(char*& out) {
    if (zero_ == 0 || zero_ == U'0') {
      const char* start = p_;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
      const auto count = static_cast<std::size_t>(p_ - start);
      if (count > 0) {
        std::memcpy(out, start, count);
        out += count;
        zero_ = U'0';
        return count;
      }
      if (zero_ == U'0') return 0;
    }
    std::size_t count = 0;
    char digit;
    char32_t zero;
    while (const std::size_t length = DigitLength(p_, digit, zero)) {
      zero_ = zero;
      *out++ = digit;
      p_ += length;
      ++count;
    }
    return count;
  }

 private:
  // The length of the digit at `p` in the number's script, or 0 when there is none there; the
  // digit's value goes to `ascii` and the zero of its script to `zero`.
  std::size_t DigitLength(const char* p, char& ascii, char32_t& zero) const {
    if (p == end_) return 0;
    if (IsDigit(*p)) {
      if (zero_ != 0 && zero_ != U'0') return 0;
      ascii = *p;
      zero = U'0';
      return 1;
    }
    if (static_cast<unsigned char>(*p) < 0x80) return 0;
    char32_t c;
    const std::size_t length = DecodeUtf8(p, end_, c);
    if (length == 0) return 0;
    zero = DigitZero(c);
    if (zero == 0 || (zero_ != 0 && zero_ != zero)) return 0;
    ascii = static_cast<char>('0' + (c - zero));
    return length;
  }

  const char* p_;
  const char* end_;
  char32_t zero_ = 0;  // the zero of the number's digits, once the first is read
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

// The forms of the decimal separator: its setting, and the characters people type for it where
// their keyboards lack it, unless one of them is the thousands separator's setting.
Forms DecimalForms(std::string_view decimal, std::string_view thousands) {
  Forms forms;
  forms.Add(decimal);
  std::string_view alike;
  if (decimal == kArabicDecimalSeparator) alike = ".";
  if (decimal == ".") alike = kFullwidthFullStop;
  if (decimal == ",") alike = kFullwidthComma;
  if (alike != thousands) forms.Add(alike);
  return forms;
}

// The same for the thousands separator; none of them is a form of the decimal separator.
Forms ThousandsForms(std::string_view thousands, const Forms& decimal) {
  Forms forms;
  if (thousands.empty()) return forms;
  forms.Add(thousands);
  const auto add = [&](std::string_view alike) {
    if (!decimal.Contains(alike)) forms.Add(alike);
  };
  if (std::find(std::begin(kSpaces), std::end(kSpaces), thousands) != std::end(kSpaces)) {
    for (const std::string_view space : kSpaces) add(space);
  }
  if (thousands == kRightSingleQuotationMark) add("'");
  if (thousands == "'") add(kRightSingleQuotationMark);
  if (thousands == kArabicThousandsSeparator) add(",");
  if (thousands == ",") add(kFullwidthComma);
  if (thousands == ".") add(kFullwidthFullStop);
  return forms;
}

// The forms of both separators. Working them out costs more than reading a grouped number, and
// they change only with the user's settings, so the last ones are kept, one set per thread.
class SeparatorForms {
 public:
  explicit SeparatorForms(const NumberSeparators& separators) : separators_(separators) {
    // Where both settings are the same character it is the decimal separator.
    const std::string_view thousands = separators_.thousands == separators_.decimal
                                           ? std::string_view()
                                           : separators_.thousands.utf8();
    decimal_ = DecimalForms(separators_.decimal.utf8(), thousands);
    thousands_ = ThousandsForms(thousands, decimal_);
  }
  // The forms point into this object's own copy of the settings.
  SeparatorForms(const SeparatorForms&) = delete;
  SeparatorForms& operator=(const SeparatorForms&) = delete;

  static const SeparatorForms& Of(const NumberSeparators& separators) {
    thread_local std::optional<SeparatorForms> last;
    if (!last || !(last->separators_.decimal == separators.decimal) ||
        !(last->separators_.thousands == separators.thousands)) {
      last.emplace(separators);
    }
    return *last;
  }

  const Forms& decimal() const { return decimal_; }
  const Forms& thousands() const { return thousands_; }

 private:
  NumberSeparators separators_;
  Forms decimal_;
  Forms thousands_;
};

// Western grouping: 1 to 3 digits, then groups of exactly 3. Indian grouping: 1 or 2 digits,
// groups of exactly 2, and a last group of 3. Anything else with a separator in it is more likely
// a slip of the decimal separator ("1,5", "12.5" under a decimal comma) than a number.
// No well grouped number starts with 0 either ("0,125" is a slip for 0.125).
class GroupingCheck {
 public:
  GroupingCheck(std::size_t first_group, bool starts_with_zero)
      : western_(first_group <= 3 && !starts_with_zero),
        indian_(first_group <= 2 && !starts_with_zero) {}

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
  const SeparatorForms& forms = SeparatorForms::Of(separators);
  const Forms& decimal = forms.decimal();
  const Forms& thousands = forms.thousands();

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
  const bool negative = in.TakeSign();
  if (negative) *out++ = '-';
  // The rate's box is labelled with a percent sign, which people may type with the number: after
  // it, or before it as Turkish writes it ("%12"); once.
  const bool percent_before = in.TakePercent();
  if (percent_before) in.SkipBlanks();

  const char* integer_start = out;
  std::size_t integer_digits = in.TakeDigits(out);
  if (integer_digits > 0) {
    GroupingCheck grouping(integer_digits, *integer_start == '0');
    // A thousands separator counts only between two integer digits.
    while (in.TakeBeforeDigit(thousands)) {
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
  if (in.TakeAny(decimal)) {
    *out++ = '.';
    const char* fraction_start = out;
    fraction_digits = in.TakeDigits(out);
    leading_fraction_zeros = LeadingZeros({fraction_start, fraction_digits});
  }
  if (integer_digits + fraction_digits == 0) return std::nullopt;
  const std::size_t mantissa_length = static_cast<std::size_t>(out - buffer);

  long exponent = 0;
  if (in.Take('e') || in.Take('E')) {
    const bool exponent_negative = in.TakeMinus();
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
  if (!percent_before && in.TakePercent()) in.SkipBlanks();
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
