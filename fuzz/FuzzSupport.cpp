// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FuzzSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AmountShape.h"
#include "FloatingPointUnit.h"
#include "FormatAmount.h"
#include "NumberText.h"

namespace fuzz {
namespace {

using namespace std::string_view_literals;

std::string DescribeSeparators(const calc::NumberSeparators& separators) {
  return "under " + Quote(separators.decimal.utf8()) + "/" + Quote(separators.thousands.utf8());
}

}  // namespace

calc::NumberSeparators MakeSeparators(const SeparatorPair& pair) {
  const auto decimal = calc::SeparatorChar::FromUtf8(pair.decimal);
  const auto thousands = calc::SeparatorChar::FromUtf8(pair.thousands);
  if (!decimal || !thousands) Fail("separator pair is not two characters");
  return {*decimal, *thousands};
}

void Fail(const std::string& message) {
  std::fprintf(stderr, "\n*** fuzz check failed: %s\n\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Describe(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
  return text;
}

const char* ReasonName(calc::FailureReason reason) {
  switch (reason) {
    case calc::FailureReason::NotANumber: return "NotANumber";
    case calc::FailureReason::InvalidOperation: return "InvalidOperation";
    case calc::FailureReason::DivisionByZero: return "DivisionByZero";
    case calc::FailureReason::Overflow: return "Overflow";
  }
  return "an unknown reason";
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string DescribeVariant(const calc::Variant& value) {
  using Kind = calc::Variant::Kind;
  switch (value.kind()) {
    case Kind::Empty: return "empty";
    case Kind::Integer: return "integer " + std::to_string(value.AsInteger());
    case Kind::Real: return "real " + Describe(value.AsReal());
    case Kind::Text: return "text " + Quote(value.AsText());
  }
  return "?";
}

bool SameVariant(const calc::Variant& a, const calc::Variant& b) {
  using Kind = calc::Variant::Kind;
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Empty: return true;
    case Kind::Integer: return a.AsInteger() == b.AsInteger();
    case Kind::Real: return SameBits(a.AsReal(), b.AsReal());
    case Kind::Text: return a.AsText() == b.AsText();
  }
  return false;
}

bool IsOneUtf8Character(std::string_view utf8) {
  if (utf8.empty()) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  std::size_t length;
  std::uint32_t code_point;
  if (lead < 0x80) {
    length = 1;
    code_point = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return false;
  }
  if (utf8.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) != 0x80) return false;
    code_point = code_point << 6 | (byte & 0x3F);
  }
  constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < kShortest[length]) return false;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
  return code_point != 0 && code_point <= 0x10FFFF;
}

namespace {

// The code points of `utf8`, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
  std::u32string decoded;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || i + length > utf8.size()) return std::nullopt;
    const std::string_view one = utf8.substr(i, length);
    if (one != "\0"sv && !IsOneUtf8Character(one)) return std::nullopt;
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    decoded += code_point;
    i += length;
  }
  return decoded;
}

char32_t OnlyCodePoint(std::string_view utf8) { return (*DecodeUtf8(utf8))[0]; }

bool IsBlankCodePoint(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xA0 || c == 0x202F;
}

// A digit's value and the block of ten it belongs to; nothing for any other character.
struct DigitOf {
  int value;
  char32_t zero;
};
std::optional<DigitOf> Digit(char32_t c) {
  for (const char32_t zero : {U'0', char32_t{0x0660}, char32_t{0x06F0}}) {
    if (c >= zero && c <= zero + 9) return DigitOf{static_cast<int>(c - zero), zero};
  }
  return std::nullopt;
}

// Groups of a grouped integer, first to last: 1-3 digits then threes, or 1-2, twos, and three.
bool WellGrouped(const std::vector<std::size_t>& groups) {
  if (groups.size() < 2) return true;
  const bool western =
      groups[0] >= 1 && groups[0] <= 3 &&
      std::all_of(groups.begin() + 1, groups.end(), [](std::size_t g) { return g == 3; });
  const bool indian =
      groups[0] >= 1 && groups[0] <= 2 && groups.back() == 3 &&
      std::all_of(groups.begin() + 1, groups.end() - 1, [](std::size_t g) { return g == 2; });
  return western || indian;
}

}  // namespace

std::optional<double> ReferenceParse(std::string_view text,
                                     const calc::NumberSeparators& separators) {
  const char32_t decimal = OnlyCodePoint(separators.decimal.utf8());
  const char32_t thousands = OnlyCodePoint(separators.thousands.utf8());
  const bool grouping = decimal != thousands;
  // The look-alikes of separators a keyboard may lack; never one of the other separator.
  char32_t decimal_alike = decimal == 0x066B ? U'.' : 0;
  if (grouping && decimal_alike == thousands) decimal_alike = 0;
  char32_t thousands_alike = 0;
  if (thousands == 0xA0 || thousands == 0x202F) thousands_alike = U' ';
  if (thousands == 0x2019) thousands_alike = U'\'';
  if (thousands == 0x066C) thousands_alike = U',';
  if (thousands_alike == decimal || thousands_alike == decimal_alike) thousands_alike = 0;
  const auto is_thousands = [&](char32_t c) {
    return grouping && (c == thousands || (thousands_alike != 0 && c == thousands_alike));
  };
  const auto is_decimal = [&](char32_t c) {
    return c == decimal || (decimal_alike != 0 && c == decimal_alike);
  };

  const std::optional<std::u32string> decoded = DecodeUtf8(text);
  if (!decoded) return std::nullopt;
  std::size_t begin = 0;
  std::size_t end = decoded->size();
  while (begin < end && IsBlankCodePoint((*decoded)[begin])) ++begin;
  while (end > begin && IsBlankCodePoint((*decoded)[end - 1])) --end;
  const std::u32string s = decoded->substr(begin, end - begin);

  std::size_t i = 0;
  char32_t zero = 0;  // the digits' block, fixed by the first digit
  const auto digit_at = [&](std::size_t k) {
    if (k >= s.size()) return false;
    const std::optional<DigitOf> digit = Digit(s[k]);
    return digit && (zero == 0 || digit->zero == zero);
  };
  // Appends the digits from i on to `into`, in ASCII.
  const auto take_digits = [&](std::string& into) {
    std::size_t count = 0;
    while (digit_at(i)) {
      const DigitOf digit = *Digit(s[i++]);
      zero = digit.zero;
      into += static_cast<char>('0' + digit.value);
      ++count;
    }
    return count;
  };

  bool negative = false;
  if (i < s.size() && (s[i] == U'-' || s[i] == U'+')) negative = s[i++] == U'-';
  std::string integer;
  std::vector<std::size_t> groups;
  if (const std::size_t first = take_digits(integer); first > 0) {
    groups.push_back(first);
    while (i + 1 < s.size() && is_thousands(s[i]) && digit_at(i + 1)) {
      ++i;
      groups.push_back(take_digits(integer));
    }
  }
  if (!WellGrouped(groups)) return std::nullopt;
  std::string fraction;
  if (i < s.size() && is_decimal(s[i])) {
    ++i;
    take_digits(fraction);
  }
  if (integer.empty() && fraction.empty()) return std::nullopt;
  bool exponent_negative = false;
  std::string exponent_digits;
  if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
    ++i;
    if (i < s.size() && (s[i] == U'-' || s[i] == U'+')) exponent_negative = s[i++] == U'-';
    take_digits(exponent_digits);
    if (exponent_digits.empty()) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  const std::string canonical =
      std::string(negative ? "-" : "") + (integer.empty() ? "0" : integer) + "." +
      (fraction.empty() ? "0" : fraction) + "e" + (exponent_negative ? "-" : "") +
      (exponent_digits.empty() ? "0" : exponent_digits);
  const double value = std::strtod(canonical.c_str(), nullptr);
  if (!std::isinf(value)) return value;

  // Beyond the largest double. The largest double is shown rounded up to 15 digits, as
  // 1.79769313486232E308, so everything below 1.797693134862325E308 still reads as it.
  // With the significant digits sd and the value 0.sd x 10^magnitude:
  long long exponent = 0;
  for (const char d : exponent_digits) {
    exponent = std::min(exponent * 10 + (d - '0'), 1'000'000'000'000LL);
  }
  if (exponent_negative) exponent = -exponent;
  const std::string digits = integer + fraction;
  const std::size_t lead = digits.find_first_not_of('0');
  const long long magnitude =
      static_cast<long long>(integer.size()) - static_cast<long long>(lead) + exponent;
  std::string significant = digits.substr(lead);
  significant.erase(significant.find_last_not_of('0') + 1);
  if (magnitude != 309 || !(significant < std::string("1797693134862325"))) return std::nullopt;
  const double largest = std::numeric_limits<double>::max();
  return negative ? -largest : largest;
}

std::string ReferenceAmountText(double amount, const calc::NumberSeparators& separators) {
  const std::string decimal(separators.decimal.utf8());
  const std::string thousands(separators.thousands.utf8());
  const std::string zero = "0" + decimal + "00";
  if (amount == 0) return zero;
  const std::string sign = std::signbit(amount) ? "-" : "";

  // glibc's printf gives the exactly rounded 18 significant digits, ties to even.
  char printed[40];
  std::snprintf(printed, sizeof printed, "%.17e", std::fabs(amount));
  if (printed[1] != '.' || printed[19] != 'e')
    Fail(std::string("unexpected printf form ") + printed);
  std::string digits(1, printed[0]);
  digits.append(printed + 2, 17);
  int exponent = std::atoi(printed + 20);

  if (exponent >= 18) {
    std::string shown = digits.substr(0, 15);
    if (digits[15] >= '5') {
      std::size_t k = shown.size();
      while (k > 0 && shown[k - 1] == '9') shown[--k] = '0';
      if (k == 0) {
        shown[0] = '1';  // the rest are zeros now
        ++exponent;
      } else {
        ++shown[k - 1];
      }
    }
    shown.erase(std::max<std::size_t>(1, shown.find_last_not_of('0') + 1));
    std::string text = sign + shown[0];
    if (shown.size() > 1) text += decimal + shown.substr(1);
    return text + "E" + std::to_string(exponent);
  }

  // The 18 digits as an integer N stand for N x 10^(exponent - 17); in cents that is
  // N x 10^(exponent - 15), rounded half away from zero on its first dropped digit.
  const std::uint64_t n = std::strtoull(digits.c_str(), nullptr, 10);
  const int shift = exponent - 15;
  unsigned __int128 cents = n;
  if (shift >= 0) {
    for (int k = 0; k < shift; ++k) cents *= 10;
  } else if (-shift >= 19) {
    cents = 0;  // the first dropped digit is a leading zero of N
  } else {
    unsigned __int128 scale = 1;
    for (int k = 1; k < -shift; ++k) scale *= 10;
    const unsigned first_dropped = static_cast<unsigned>((n / scale) % 10);
    cents = n / (scale * 10) + (first_dropped >= 5 ? 1 : 0);
  }
  if (cents == 0) return zero;

  const std::string whole = std::to_string(static_cast<std::uint64_t>(cents / 100));
  const unsigned hundredths = static_cast<unsigned>(cents % 100);
  std::string text = sign;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    text += whole[k];
    const std::size_t remaining = whole.size() - k - 1;
    if (remaining > 0 && remaining % 3 == 0) text += thousands;
  }
  text += decimal;
  text += static_cast<char>('0' + hundredths / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text;
}

using calc::testing::HasPictureShape;
using calc::testing::HasScientificShape;
using calc::testing::ShownValue;

void CheckAmountText(double amount, const calc::NumberSeparators& separators) {
  const std::string text = calc::FormatAmount(amount, separators);
  const auto context = [&] {
    return "FormatAmount(" + Describe(amount) + ") " + DescribeSeparators(separators) + " gave " +
           Quote(text);
  };
  const std::string expected = ReferenceAmountText(amount, separators);
  FUZZ_REQUIRE(text == expected, context() + ", expected " + Quote(expected));

  const bool scientific = std::fabs(amount) >= 1e18;
  FUZZ_REQUIRE(
      scientific ? HasScientificShape(text, separators) : HasPictureShape(text, separators),
      context() + ": not the " + (scientific ? "scientific" : "picture") + " shape");
  FUZZ_REQUIRE(text.rfind("-0" + std::string(separators.decimal.utf8()) + "00", 0) != 0,
               context() + ": a negative zero");

  const std::optional<double> read = calc::ParseNumber(text, separators);
  FUZZ_REQUIRE(read.has_value(), context() + ", which does not read back");
  // The largest double is shown as 1.79769313486232E308, which lies above it and reads as it.
  const double shown = ShownValue(text, separators);
  FUZZ_REQUIRE(SameBits(*read, shown),
               context() + ", which reads back as " + Describe(*read) + ", not " + Describe(shown));
  const double error = std::fabs(*read - amount);
  if (scientific) {
    // Half a unit of the 15th digit, after half a unit of the 18th, then the reading's rounding.
    FUZZ_REQUIRE(error <= std::fabs(amount) * (5e-15 + 5e-18) + 2 * std::fabs(*read) * 0x1p-53,
                 context() + ": too far off");
  } else {
    FUZZ_REQUIRE(error <= 0.005 + std::fabs(amount) * 1e-17 + 2 * std::fabs(*read) * 0x1p-53,
                 context() + ": too far off");
  }
}

bool Outcome::operator==(const Outcome& other) const {
  if (failed != other.failed) return false;
  return failed ? reason == other.reason : SameBits(value, other.value);
}

std::string Describe(const Outcome& outcome) {
  return outcome.failed ? std::string("failure ") + ReasonName(outcome.reason)
                        : Describe(outcome.value);
}

const char* OperationName(Operation operation) {
  switch (operation) {
    case Operation::Add: return "Add";
    case Operation::Subtract: return "Subtract";
    case Operation::Multiply: return "Multiply";
    case Operation::Divide: return "Divide";
  }
  return "?";
}

Outcome ReferenceOperation(Operation operation, double left, double right) {
  const long double l = left;
  const long double r = right;
  long double result = 0;
  switch (operation) {
    case Operation::Add: result = l + r; break;
    case Operation::Subtract: result = l - r; break;
    case Operation::Multiply: result = l * r; break;
    case Operation::Divide:
      // Decided here rather than by dividing, which would leave the flags raised.
      if (right == 0) {
        return Outcome::Failure(left == 0 ? calc::FailureReason::InvalidOperation
                                          : calc::FailureReason::DivisionByZero);
      }
      result = l / r;
      break;
  }
  // From half a unit above the largest double on, the store rounds to infinity.
  constexpr long double kStoreOverflows = 0x1.fffffffffffff8p+1023L;
  if (std::fabs(result) >= kStoreOverflows) return Outcome::Failure(calc::FailureReason::Overflow);
  return Outcome::Value(static_cast<double>(result));
}

namespace {

std::string DescribeCall(const char* function, double x, const Outcome& outcome) {
  return std::string(function) + "(" + Describe(x) + ") gave " + Describe(outcome);
}

void RequireClose(const char* function, double x, const Outcome& outcome, long double expected) {
  FUZZ_REQUIRE(!outcome.failed, DescribeCall(function, x, outcome));
  const long double tolerance = std::max(std::fabs(expected) * 0x1p-51L, 0x1p-1074L);
  FUZZ_REQUIRE(std::fabs(outcome.value - expected) <= tolerance,
               DescribeCall(function, x, outcome) + ", expected about " +
                   Describe(static_cast<double>(expected)));
}

}  // namespace

void CheckNaturalLog(double x, const Outcome& outcome) {
  if (x == 0) {
    FUZZ_REQUIRE(outcome.failed && outcome.reason == calc::FailureReason::DivisionByZero,
                 DescribeCall("NaturalLog", x, outcome));
  } else if (x < 0) {
    FUZZ_REQUIRE(outcome.failed && outcome.reason == calc::FailureReason::InvalidOperation,
                 DescribeCall("NaturalLog", x, outcome));
  } else {
    RequireClose("NaturalLog", x, outcome, std::log(static_cast<long double>(x)));
  }
}

void CheckExponential(double x, const Outcome& outcome) {
  const auto overflows = [&] {
    FUZZ_REQUIRE(outcome.failed && outcome.reason == calc::FailureReason::Overflow,
                 DescribeCall("Exponential", x, outcome));
  };
  // expl itself overflows from about 11356.5 on, which would leave the flags raised.
  if (x > 11356) return overflows();
  const long double expected = std::exp(static_cast<long double>(x));
  constexpr long double kStoreOverflows = 0x1.fffffffffffff8p+1023L;
  // Within a few units of the limit either side of it is a fair answer.
  if (std::fabs(expected / kStoreOverflows - 1) < 0x1p-50L) {
    if (outcome.failed) return overflows();
    return RequireClose("Exponential", x, outcome, expected);
  }
  if (expected >= kStoreOverflows) return overflows();
  RequireClose("Exponential", x, outcome, expected);
}

void RequireCleanUnit(const char* after) {
#if defined(LOAN_X87_ARITHMETIC)
  using namespace calc::fpu;
  const calc::fpu::State state = calc::fpu::ReadState();
  const bool clean = (state.control_word & kControlBits) == (kControlWord & kControlBits) &&
                     (state.status_word &
                      (kFailureFlags | kStackFaultFlag | kErrorSummaryFlag | kStackTopBits)) == 0 &&
                     state.tag_word == 0xFFFF;
  if (!clean) {
    char words[96];
    std::snprintf(words, sizeof words, "control %04X, status %04X, tag %04X", state.control_word,
                  state.status_word, state.tag_word);
    Fail(std::string("unit not clean after ") + after + ": " + words);
  }
#else
  (void)after;  // the fallback has no status word to look at
#endif
}

void LeaveStaleFailureFlags() {
  volatile long double zero = 0;
  volatile long double one = 1;
  volatile long double largest = LDBL_MAX;
  volatile long double result;
  result = zero / zero;
  result = one / zero;
  result = largest * largest;
  (void)result;
}

}  // namespace fuzz
