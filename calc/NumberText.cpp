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
// Decimal exponents beyond this are far outside any double; larger ones saturate here, which
// keeps the arithmetic on the exponent from overflowing whatever the length of its digits.
constexpr long kExponentLimit = 100'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the text left to right and copies what from_chars needs into a buffer, digit runs whole.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool AtEnd() const { return p_ == end_; }
  bool PeekDigit() const { return p_ != end_ && IsDigit(*p_); }

  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool Take(std::string_view token) {
    if (static_cast<std::size_t>(end_ - p_) < token.size() ||
        std::string_view(p_, token.size()) != token) {
      return false;
    }
    p_ += token.size();
    return true;
  }
  // Consumes `token` only if a digit follows it.
  bool TakeBeforeDigit(std::string_view token) {
    if (static_cast<std::size_t>(end_ - p_) <= token.size() || !IsDigit(p_[token.size()]) ||
        std::string_view(p_, token.size()) != token) {
      return false;
    }
    p_ += token.size();
    return true;
  }
  void SkipBlanks() {
    while (p_ != end_ && IsBlank(*p_)) ++p_;
  }
  // Consumes a run of digits; returns it.
  std::string_view TakeDigits() {
    const char* start = p_;
    while (p_ != end_ && IsDigit(*p_)) ++p_;
    return {start, static_cast<std::size_t>(p_ - start)};
  }

 private:
  const char* p_;
  const char* end_;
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

bool IsNoBreakSpace(const SeparatorChar& c) {
  return c.utf8() == kNoBreakSpace || c.utf8() == kNarrowNoBreakSpace;
}

}  // namespace

namespace detail {

std::optional<double> ParseFullNumber(std::string_view text, const NumberSeparators& separators) {
  const std::string_view decimal = separators.decimal.utf8();
  const std::string_view thousands = separators.thousands.utf8();
  // Where both settings are the same character it is read as the decimal separator.
  const bool grouping = thousands != decimal;
  const bool space_groups = grouping && IsNoBreakSpace(separators.thousands);

  // The number is rewritten in the one form std::from_chars reads: [-]digits[.digits][e[-]digits].
  // Typed amounts fit the buffer on the stack; only pasted texts take the heap.
  constexpr std::size_t kExponentRoom = 16;
  char inline_buffer[128];
  std::string heap_buffer;
  char* buffer = inline_buffer;
  if (text.size() + kExponentRoom > sizeof inline_buffer) {
    heap_buffer.resize(text.size() + kExponentRoom);
    buffer = heap_buffer.data();
  }
  char* out = buffer;
  const auto append = [&out](std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    out += s.size();
  };

  Scanner in(text);
  in.SkipBlanks();
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');
  if (negative) *out++ = '-';

  std::size_t integer_digits = 0;
  std::size_t significant_integer_digits = 0;  // integer digits after the leading zeros
  while (true) {
    const std::string_view run = in.TakeDigits();
    if (significant_integer_digits == 0) {
      significant_integer_digits = run.size() - LeadingZeros(run);
    } else {
      significant_integer_digits += run.size();
    }
    integer_digits += run.size();
    append(run);
    // A thousands separator counts only between two integer digits.
    if (run.empty() || !grouping ||
        !(in.TakeBeforeDigit(thousands) || (space_groups && in.TakeBeforeDigit(" ")))) {
      break;
    }
  }

  std::size_t fraction_digits = 0;
  std::size_t leading_fraction_zeros = 0;
  if (in.Take(decimal)) {
    *out++ = '.';
    const std::string_view run = in.TakeDigits();
    fraction_digits = run.size();
    leading_fraction_zeros = LeadingZeros(run);
    append(run);
  }
  if (integer_digits + fraction_digits == 0) return std::nullopt;
  const std::size_t mantissa_length = static_cast<std::size_t>(out - buffer);

  long exponent = 0;
  if (in.Take('e') || in.Take('E')) {
    const bool exponent_negative = in.Take('-');
    if (!exponent_negative) in.Take('+');
    const std::string_view run = in.TakeDigits();
    if (run.empty()) return std::nullopt;
    for (const char d : run) {
      exponent = exponent * 10 + (d - '0');
      if (exponent >= kExponentLimit) break;
    }
    if (exponent_negative) exponent = -exponent;
    *out++ = 'e';
    out = std::to_chars(out, buffer + mantissa_length + kExponentRoom, exponent).ptr;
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
            : exponent - static_cast<long>(std::min<std::size_t>(leading_fraction_zeros,
                                                                 kExponentLimit));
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
