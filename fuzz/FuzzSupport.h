// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CalculationFailure.h"
#include "ReferenceNumbers.h"
#include "Separators.h"
#include "Variant.h"

// Oracles shared by the fuzz targets. Each failed check prints what it saw and aborts, which
// libFuzzer reports as a crash and saves the input for.
namespace fuzz {

struct SeparatorPair {
  const char* decimal;
  const char* thousands;
};

// Separator pairs users have, among them both no-break spaces and a two-byte pair sharing its
// lead byte, a thin space, and a full-width comma that is then no look-alike of the decimal comma.
// The decimal and thousands separators differ in each.
inline constexpr SeparatorPair kSeparatorPairs[] = {
    {".", ","},      {",", "."}, {",", "\u00A0"},      {",", "\u202F"}, {".", "'"},
    {".", "\u2019"}, {".", " "}, {"\u066B", "\u066C"}, {".", "\u2009"}, {",", "\uFF0C"},
};
inline constexpr std::size_t kSeparatorPairCount =
    sizeof kSeparatorPairs / sizeof kSeparatorPairs[0];

calc::NumberSeparators MakeSeparators(const SeparatorPair& pair);

[[noreturn]] void Fail(const std::string& message);

// The message is only built when the check fails: the checks run millions of times.
#define FUZZ_REQUIRE(condition, message)     \
  do {                                       \
    if (!(condition)) ::fuzz::Fail(message); \
  } while (0)

using calc::testing::Quote;
// A double as hexadecimal and as 17 significant digits.
std::string Describe(double value);
const char* ReasonName(calc::FailureReason reason);

bool SameBits(double a, double b);
std::string DescribeVariant(const calc::Variant& value);
// Same kind and same content, reals to the bit.
bool SameVariant(const calc::Variant& a, const calc::Variant& b);

using calc::testing::IsOneUtf8Character;
using calc::testing::ReferenceAmountText;
using calc::testing::ReferenceParse;

// FormatAmount(amount, separators) is the reference text, has the picture's or the scientific
// shape, never shows a negative zero, and reads back as the value it shows.
void CheckAmountText(double amount, const calc::NumberSeparators& separators);

// The outcome of one calculator step: a double, or the reason it failed.
struct Outcome {
  bool failed = false;
  calc::FailureReason reason = calc::FailureReason::NotANumber;
  double value = 0;

  static Outcome Failure(calc::FailureReason reason) { return {true, reason, 0}; }
  static Outcome Value(double value) { return {false, calc::FailureReason::NotANumber, value}; }
  bool operator==(const Outcome& other) const;
};
std::string Describe(const Outcome& outcome);

enum class Operation { Add, Subtract, Multiply, Divide };
const char* OperationName(Operation operation);

// left op right in the 80-bit format, stored as a double, with the unit's failure rules. Built from
// compiled long double arithmetic, which runs on the same unit under the same control word.
Outcome ReferenceOperation(Operation operation, double left, double right);

// Checks a result of fpu::NaturalLog or fpu::Exponential against the C library's long double
// function: within two units in the last place, failing only where the true result fails.
void CheckNaturalLog(double x, const Outcome& outcome);
void CheckExponential(double x, const Outcome& outcome);

// The unit as the calculator leaves it: its control word, no failure or stack-fault flag, and an
// empty register stack. Inexact, underflow and denormal flags are silent and may stay set.
void RequireCleanUnit(const char* after);

// Leaves invalid, zero-divide and overflow pending, as code outside the calculator might.
void LeaveStaleFailureFlags();

}  // namespace fuzz
