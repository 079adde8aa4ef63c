// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Any byte string as a typed number: read under each separator pair against a reference reading,
// shown again as an amount, and used as a working value in arithmetic, ln and exp. An input that
// starts with the byte 0xFE stands for a pasted text of up to about a megabyte (LongText below).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "CalculationFailure.h"
#include "FloatingPointUnit.h"
#include "FuzzSupport.h"
#include "NumberText.h"
#include "Separators.h"
#include "Variant.h"

namespace {

using calc::Variant;
using fuzz::DescribeVariant;
using fuzz::Operation;
using fuzz::Outcome;
using fuzz::SameVariant;

std::string DescribeSeparators(const calc::NumberSeparators& separators) {
  return fuzz::Quote(separators.decimal.utf8()) + "/" + fuzz::Quote(separators.thousands.utf8());
}

std::string DescribeReading(const std::optional<double>& value) {
  return value ? fuzz::Describe(*value) : std::string("not a number");
}

std::optional<double> CheckReading(std::string_view text, const calc::NumberSeparators& separators,
                                   bool check_display) {
  const std::optional<double> read = calc::ParseNumber(text, separators);
  const std::optional<double> expected = fuzz::ReferenceParse(text, separators);
  FUZZ_REQUIRE(
      read.has_value() == expected.has_value() && (!read || fuzz::SameBits(*read, *expected)),
      "ParseNumber(" + fuzz::Quote(text) + ") under " + DescribeSeparators(separators) + " gave " +
          DescribeReading(read) + ", expected " + DescribeReading(expected));
  if (!read) return read;
  FUZZ_REQUIRE(std::isfinite(*read), "ParseNumber gave a value that is not finite");
  if (check_display) fuzz::CheckAmountText(*read, separators);
  return read;
}

// Runs `body`; a CalculationFailure is an outcome, any other exception a finding.
template <typename Describe, typename Body>
std::optional<calc::FailureReason> Failure(const Describe& what, Body body) {
  try {
    body();
  } catch (const calc::CalculationFailure& failure) {
    return failure.reason();
  } catch (const std::exception& e) {
    fuzz::Fail(what() + " threw " + e.what() + " instead of CalculationFailure");
  } catch (...) {
    fuzz::Fail(what() + " threw something other than CalculationFailure");
  }
  return std::nullopt;
}

void CheckOperation(Operation operation, const Variant& left, const std::optional<double>& l,
                    const Variant& right, const std::optional<double>& r) {
  const auto what = [&] {
    return std::string(fuzz::OperationName(operation)) + "(" + DescribeVariant(left) + ", " +
           DescribeVariant(right) + ")";
  };
  const Outcome expected = l && r ? fuzz::ReferenceOperation(operation, *l, *r)
                                  : Outcome::Failure(calc::FailureReason::NotANumber);
  Variant result = left;
  const auto reason = Failure(what, [&] {
    switch (operation) {
      case Operation::Add: result.Add(right); break;
      case Operation::Subtract: result.Subtract(right); break;
      case Operation::Multiply: result.Multiply(right); break;
      case Operation::Divide: result.Divide(right); break;
    }
  });
  fuzz::RequireCleanUnit(fuzz::OperationName(operation));
  if (reason) {
    const Outcome actual = Outcome::Failure(*reason);
    FUZZ_REQUIRE(actual == expected, what() + " gave " + fuzz::Describe(actual) + ", expected " +
                                         fuzz::Describe(expected));
    FUZZ_REQUIRE(SameVariant(result, left),
                 what() + " failed but changed its left operand to " + DescribeVariant(result));
    return;
  }
  FUZZ_REQUIRE(result.kind() == Variant::Kind::Real,
               what() + " gave " + DescribeVariant(result) + ", expected a real");
  const Outcome actual = Outcome::Value(result.AsReal());
  FUZZ_REQUIRE(actual == expected, what() + " gave " + fuzz::Describe(actual) + ", expected " +
                                       fuzz::Describe(expected));
}

// Under the process-wide separators, as the window uses them.
void CheckWorkingValue(std::string_view text, const fuzz::SeparatorPair& pair,
                       const std::optional<double>& read) {
  calc::SetSeparatorSettings(pair.decimal, pair.thousands);
  const Variant value = Variant::Text(text);
  const auto what = [&] {
    return "the working value " + fuzz::Quote(text) + " under " +
           DescribeSeparators(calc::CurrentSeparators());
  };

  long double real = 0;
  const auto real_failure = Failure(what, [&] { real = value.RealValue(); });
  fuzz::RequireCleanUnit("RealValue");
  if (read) {
    FUZZ_REQUIRE(!real_failure && real == *read && std::signbit(real) == std::signbit(*read),
                 what() + " has the real value " + fuzz::Describe(static_cast<double>(real)) +
                     ", expected " + fuzz::Describe(*read));
  } else {
    FUZZ_REQUIRE(real_failure == calc::FailureReason::NotANumber,
                 what() + " is not a number, but RealValue did not fail as such");
  }

  const Variant integer = Variant::Integer(1200);
  const Variant huge = Variant::Real(1e300);
  for (const Operation operation :
       {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide}) {
    // A text that is not a number fails every operation alike, and each failure is an exception,
    // which is slow under the sanitizers: one try from each side is enough there.
    if (!read) {
      if (operation == Operation::Add || operation == Operation::Multiply) {
        CheckOperation(operation, value, read, huge, 1e300);
      } else {
        CheckOperation(operation, integer, 1200.0, value, read);
      }
      continue;
    }
    CheckOperation(operation, value, read, integer, 1200.0);
    CheckOperation(operation, value, read, huge, 1e300);
    CheckOperation(operation, integer, 1200.0, value, read);
    if (operation != Operation::Add) CheckOperation(operation, value, read, value, read);
  }
  Variant joined = value;
  joined.Add(value);  // two texts join
  FUZZ_REQUIRE(joined.kind() == Variant::Kind::Text &&
                   joined.AsText() == std::string(text) + std::string(text),
               what() + " added to itself gave " + DescribeVariant(joined));

  Variant log;
  const auto log_failure = Failure(what, [&] { log = calc::NaturalLog(value); });
  fuzz::RequireCleanUnit("NaturalLog");
  Variant exp;
  const auto exp_failure = Failure(what, [&] { exp = calc::Exponential(value); });
  fuzz::RequireCleanUnit("Exponential");
  if (!read) {
    FUZZ_REQUIRE(log_failure == calc::FailureReason::NotANumber &&
                     exp_failure == calc::FailureReason::NotANumber,
                 "ln and exp of " + what() + " did not fail as not a number");
    return;
  }
  FUZZ_REQUIRE((log_failure || log.kind() == Variant::Kind::Real) &&
                   (exp_failure || exp.kind() == Variant::Kind::Real),
               "ln or exp of " + what() + " is not a real");
  fuzz::CheckNaturalLog(
      *read, log_failure ? Outcome::Failure(*log_failure) : Outcome::Value(log.AsReal()));
  fuzz::CheckExponential(
      *read, exp_failure ? Outcome::Failure(*exp_failure) : Outcome::Value(exp.AsReal()));
  // The references use the unit too; what they leave behind is not the calculator's doing.
  calc::fpu::Reset();
}

// Length of the character the byte at the front claims to start; 1 for a byte that starts none.
std::size_t ClaimedLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size());
}

// The code point of one well-formed UTF-8 character.
char32_t CodePoint(std::string_view c) {
  if (c.size() == 1) return static_cast<unsigned char>(c[0]);
  char32_t code_point = static_cast<unsigned char>(c[0]) & (0x7F >> c.size());
  for (std::size_t k = 1; k < c.size(); ++k) {
    code_point = code_point << 6 | (static_cast<unsigned char>(c[k]) & 0x3F);
  }
  return code_point;
}

// Any chosen separators would be no harder to read than the usual ones, as long as they are not
// characters the number itself is written with: digits of any script, signs, exponent, blanks
// and percent signs.
bool IsPlainSeparator(std::string_view c) {
  const char32_t code_point = CodePoint(c);
  if (calc::testing::DecimalDigitValue(code_point) >= 0) return false;
  constexpr std::u32string_view kNumberCharacters =
      U"+-eE% \t\r\n\u00A0\u202F\u2009\u2007\u200E\u200F\u061C\uFEFF\u2212\u066A\uFF0D\uFF0B";
  return kNumberCharacters.find(code_point) == std::u32string_view::npos;
}

// The front of the input read as two separator settings, possibly malformed, and the rest as the
// text typed under them.
void CheckChosenSeparators(std::string_view input) {
  for (std::size_t k = 0; k <= 5 && k <= input.size(); ++k) {
    const std::string_view prefix = input.substr(0, k);
    FUZZ_REQUIRE(
        calc::SeparatorChar::FromUtf8(prefix).has_value() == fuzz::IsOneUtf8Character(prefix),
        "SeparatorChar::FromUtf8(" + fuzz::Quote(prefix) + ") disagrees with the decoder");
  }
  if (input.size() < 2) return;
  const std::string_view decimal = input.substr(0, ClaimedLength(input));
  input.remove_prefix(decimal.size());
  if (input.empty()) return;
  const std::string_view thousands = input.substr(0, ClaimedLength(input));
  input.remove_prefix(thousands.size());

  calc::SetSeparatorSettings(decimal, thousands);
  const calc::NumberSeparators separators = calc::CurrentSeparators();
  const std::string_view expected_decimal = fuzz::IsOneUtf8Character(decimal) ? decimal : ".";
  const std::string_view expected_thousands = fuzz::IsOneUtf8Character(thousands) ? thousands : ",";
  FUZZ_REQUIRE(separators.decimal.utf8() == expected_decimal &&
                   separators.thousands.utf8() == expected_thousands,
               "SetSeparatorSettings(" + fuzz::Quote(decimal) + ", " + fuzz::Quote(thousands) +
                   ") gave " + DescribeSeparators(separators));

  const bool plain =
      IsPlainSeparator(separators.decimal.utf8()) && IsPlainSeparator(separators.thousands.utf8());
  if (plain) {
    const bool distinct = !(separators.decimal == separators.thousands);
    CheckReading(input, separators, distinct);
  } else {
    const std::optional<double> read = calc::ParseNumber(input, separators);
    FUZZ_REQUIRE(!read || std::isfinite(*read), "ParseNumber gave a value that is not finite");
  }
}

// Texts pasted into a box run to megabytes, far beyond the inputs libFuzzer grows in a run. An
// input that starts with kLongTextMark stands for a long one: the byte after it sets how often a
// piece repeats, 2^0 to 2^20 times, and the rest is the head, the piece and the tail, split at
// its first two NUL bytes. The text is head + piece x count + tail, the repeated part cut to about
// a megabyte.
constexpr unsigned char kLongTextMark = 0xFE;  // no UTF-8 text starts with it
constexpr std::size_t kLongestRepeat = std::size_t{1} << 20;
constexpr unsigned kRepeatExponents = 21;

std::optional<std::string> LongText(std::string_view input) {
  if (input.size() < 2 || static_cast<unsigned char>(input[0]) != kLongTextMark) {
    return std::nullopt;
  }
  std::size_t count = std::size_t{1} << (static_cast<unsigned char>(input[1]) % kRepeatExponents);
  std::string_view rest = input.substr(2);
  const auto cut = [&] {
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return part;
  };
  const std::string_view head = cut();
  const std::string_view piece = cut();
  const std::string_view tail = rest;
  if (!piece.empty()) count = std::min(count, kLongestRepeat / piece.size());
  std::string text(head);
  text.reserve(head.size() + piece.size() * count + tail.size());
  for (std::size_t k = 0; k < count; ++k) text += piece;
  text += tail;
  return text;
}

// A long text under one separator pair, chosen by its bytes: the reference reads a megabyte in
// tens of milliseconds, too slow for every pair.
void CheckLongText(std::string_view text, unsigned byte_sum) {
  const fuzz::SeparatorPair& pair = fuzz::kSeparatorPairs[byte_sum % fuzz::kSeparatorPairCount];
  const std::optional<double> reading = CheckReading(text, fuzz::MakeSeparators(pair), true);
  CheckWorkingValue(text, pair, reading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  calc::fpu::Reset();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<std::string> long_text = LongText(text)) {
    unsigned sum = 0;
    for (const char c : text) sum += static_cast<unsigned char>(c);
    CheckLongText(*long_text, sum);
    return 0;
  }

  std::optional<double> readings[fuzz::kSeparatorPairCount];
  unsigned byte_sum = 0;
  for (const char c : text) byte_sum += static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < fuzz::kSeparatorPairCount; ++i) {
    readings[i] = CheckReading(text, fuzz::MakeSeparators(fuzz::kSeparatorPairs[i]), true);
  }
  // Where both settings are one character it is the decimal separator.
  for (const fuzz::SeparatorPair same :
       {fuzz::SeparatorPair{",", ","}, fuzz::SeparatorPair{".", "."},
        fuzz::SeparatorPair{"\u00A0", "\u00A0"}}) {
    CheckReading(text, fuzz::MakeSeparators(same), false);
  }

  // The Variant checks are the slow part; one pair per input, chosen by its bytes.
  const std::size_t chosen = byte_sum % fuzz::kSeparatorPairCount;
  CheckWorkingValue(text, fuzz::kSeparatorPairs[chosen], readings[chosen]);

  CheckChosenSeparators(text);
  return 0;
}
