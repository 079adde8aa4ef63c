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

// Holds calculator results against independently computed ones and ends the process at the first
// mismatch. The checks work out the expected answer from reference functions or long double
// arithmetic, compare it with the actual one, and on a difference go to Fail, which does not
// return. The describing functions supply the text of those messages. Amounts and real variants
// are compared by bit pattern, while logarithms and exponentials get a tolerance. Two further
// helpers raise the floating-point failure flags on purpose and demand that the unit is left
// without them.
std::string DescribeSeparators(const calc::NumberSeparators& separators) {
  return "under " + Quote(separators.decimal.utf8()) + "/" + Quote(separators.thousands.utf8());
}

}  // namespace

calc::NumberSeparators MakeSeparators(const SeparatorPair& pair) {
  const auto decimal = calc::SeparatorChar::FromUtf8(pair.decimal);
  const auto thousands = calc::SeparatorChar::FromUtf8(pair.thousands);
  // Fail does not return, so both results are known to hold a character when they are dereferenced
  // below.
  if (!decimal || !thousands) Fail("separator pair is not two characters");
  return {*decimal, *thousands};
}

void Fail(const std::string& message) {
  std::fprintf(stderr, "\n*** fuzz check failed: %s\n\n", message.c_str());
  // abort() need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

std::string Describe(double value) {
  // The longest text has 51 characters: 24 for each form of the negative largest double, plus a
  // space and the parentheses.
  char text[64];
  // The hexadecimal form is exact, and 17 significant digits are enough to tell any two doubles
  // apart: 0.1 gives 0x1.999999999999ap-4 (0.10000000000000001).
  std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
  return text;
}

const char* ReasonName(calc::FailureReason reason) {
  switch (reason) {
    case calc::FailureReason::NotANumber: return "NotANumber";
    case calc::FailureReason::InvalidOperation: return "InvalidOperation";
    case calc::FailureReason::DivisionByZero: return "DivisionByZero";
    case calc::FailureReason::Overflow: return "Overflow";
    case calc::FailureReason::Cancellation: return "Cancellation";
  }
  return "an unknown reason";
}

// Compares representations, not values: 0.0 and -0.0 differ although == calls them equal, and a
// NaN matches a NaN with the same bits.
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
  // The accessors below are picked by the kind of a alone, so b must share it before they are
  // called. Integer 1 and real 1.0 are therefore different.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Empty: return true;
    case Kind::Integer: return a.AsInteger() == b.AsInteger();
    case Kind::Real: return SameBits(a.AsReal(), b.AsReal());
    case Kind::Text: return a.AsText() == b.AsText();
  }
  return false;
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

  // The switch of layout is at exactly 1e18, which itself must already be scientific; the sign
  // plays no part.
  const bool scientific = std::fabs(amount) >= 1e18;
  FUZZ_REQUIRE(
      scientific ? HasScientificShape(text, separators) : HasPictureShape(text, separators),
      context() + ": not the " + (scientific ? "scientific" : "picture") + " shape");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // with "." as the decimal separator it rejects text beginning with -0.00.
  FUZZ_REQUIRE(text.rfind("-0" + std::string(separators.decimal.utf8()) + "00", 0) != 0,
               context() + ": a negative zero");

  const std::optional<double> read = calc::ParseNumber(text, separators);
  FUZZ_REQUIRE(read.has_value(), context() + ", which does not read back");
  // The largest double is shown as 1.79769313486232E308, which lies above it and reads as it.
  const double shown = ShownValue(text, separators);
  // The text is held to the value it shows, not to the amount, because formatting has already
  // rounded: 1.234 shown as 1.23 has to read back as 1.23. How far that lies from the amount is
  // judged separately below.
  FUZZ_REQUIRE(SameBits(*read, shown),
               context() + ", which reads back as " + Describe(*read) + ", not " + Describe(shown));
  const double error = std::fabs(*read - amount);
  if (scientific) {
    // Half a unit of the 15th digit, after half a unit of the 18th, then the reading's rounding.
    FUZZ_REQUIRE(error <= std::fabs(amount) * (5e-15 + 5e-18) + 2 * std::fabs(*read) * 0x1p-53,
                 context() + ": too far off");
  } else {
    // Rounding to two decimals moves an amount by at most 0.005. The other terms grow with the
    // magnitude: at 1e17 they add 1 and about 22.2, since neighbouring doubles are 16 apart there.
    FUZZ_REQUIRE(error <= 0.005 + std::fabs(amount) * 1e-17 + 2 * std::fabs(*read) * 0x1p-53,
                 context() + ": too far off");
  }
}

bool Outcome::operator==(const Outcome& other) const {
  if (failed != other.failed) return false;
  // Only the field that belongs to the state counts: the reason after a failure, the bits of the
  // value after a success. A leftover in the other field cannot make two outcomes differ.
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
  // Widening a double is exact, so rounding happens only in the operation itself and once more in
  // the cast to double at the end.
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
        // 0/0 is an invalid operation, 5/0 a division by zero. A divisor of -0.0 also compares
        // equal to 0 and is handled here.
        return Outcome::Failure(left == 0 ? calc::FailureReason::InvalidOperation
                                          : calc::FailureReason::DivisionByZero);
      }
      result = l / r;
      break;
  }
  // From half a unit above the largest double on, the store rounds to infinity.
  constexpr long double kStoreOverflows = 0x1.fffffffffffff8p+1023L;
  // The limit lies midway between the largest double and 2^1024, and a tie goes to the even
  // neighbour, here upwards, hence >= and not >. Testing before the cast keeps an overflowing
  // value from being narrowed.
  if (std::fabs(result) >= kStoreOverflows) return Outcome::Failure(calc::FailureReason::Overflow);
  return Outcome::Value(static_cast<double>(result));
}

namespace {

std::string DescribeCall(const char* function, double x, const Outcome& outcome) {
  return std::string(function) + "(" + Describe(x) + ") gave " + Describe(outcome);
}

void RequireClose(const char* function, double x, const Outcome& outcome, long double expected) {
  // A failed outcome carries a placeholder value of 0, which must not be compared as if it were a
  // result.
  FUZZ_REQUIRE(!outcome.failed, DescribeCall(function, x, outcome));
  // The allowance is relative, 2^-51 for an expected 1, or two steps between doubles there. The
  // floor is the smallest positive double; without it, an expected 0, as for the logarithm of 1,
  // would allow no deviation at all.
  const long double tolerance = std::max(std::fabs(expected) * 0x1p-51L, 0x1p-1074L);
  FUZZ_REQUIRE(std::fabs(outcome.value - expected) <= tolerance,
               DescribeCall(function, x, outcome) + ", expected about " +
                   Describe(static_cast<double>(expected)));
}

}  // namespace

void CheckNaturalLog(double x, const Outcome& outcome) {
  // Also true for -0.0, which therefore counts as zero and not as a negative argument.
  if (x == 0) {
    FUZZ_REQUIRE(outcome.failed && outcome.reason == calc::FailureReason::DivisionByZero,
                 DescribeCall("NaturalLog", x, outcome));
  } else if (x < 0) {
    FUZZ_REQUIRE(outcome.failed && outcome.reason == calc::FailureReason::InvalidOperation,
                 DescribeCall("NaturalLog", x, outcome));
  } else {
    // The cast selects the long double overload, so the expected value is not rounded to double
    // before the comparison.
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
    // This close to the limit, the rounding of the expected value itself could put it on the wrong
    // side, so either an overflow or a close enough value passes. Any other failure reason is
    // still rejected by overflows().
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
  // Control bits outside kControlBits are masked off on both sides and may differ. The tag word
  // keeps two bits for each of the eight registers, both set when one is empty, so 0xFFFF means
  // that nothing was left on the stack.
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
  // volatile makes the program really perform the operations below; folded at compile time or
  // dropped as unused, they would raise no flags.
  volatile long double zero = 0;
  volatile long double one = 1;
  volatile long double largest = LDBL_MAX;
  volatile long double result;
  result = zero / zero;
  result = one / zero;
  // The square of the largest long double exceeds its range, which raises overflow; the two
  // divisions before it raise invalid and zero-divide.
  result = largest * largest;
  (void)result;
}

}  // namespace fuzz
