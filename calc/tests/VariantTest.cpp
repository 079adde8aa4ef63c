// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "CalculationFailure.h"
#include "SeparatorsScope.h"

namespace calc {
namespace {

// Checks the arithmetic, functions and storage of Variant by result kind and exact value, without
// tolerances, so a change in the last bit of rounding shows. Failures are checked through
// FailureOf, which runs an operation and returns the reason of the CalculationFailure it throws.
// If nothing is thrown it records a test failure itself, so the NotANumber it then returns cannot
// pass for a real result. Tests that depend on separators set them with a SeparatorsScope, since
// text is converted under the process-wide ones.
FailureReason FailureOf(auto&& operation) {
  try {
    operation();
  } catch (const CalculationFailure& failure) {
    return failure.reason();
  }
  ADD_FAILURE() << "no failure";
  return FailureReason::NotANumber;
}

TEST(VariantArithmetic, TextTimesTextIsTheRealProduct) {
  Variant a = Variant::Text("12");
  a.Multiply(Variant::Text("3"));
  // ASSERT rather than EXPECT: it ends the test on a wrong kind, before AsReal is asked of a value
  // that is not a Real.
  ASSERT_EQ(a.kind(), Variant::Kind::Real);
  EXPECT_EQ(a.AsReal(), 36.0);
}

TEST(VariantArithmetic, TextDividedByIntegerIsReal) {
  Variant a = Variant::Text("12");
  a.Divide(Variant::Integer(1200));
  ASSERT_EQ(a.kind(), Variant::Kind::Real);
  EXPECT_EQ(a.AsReal(), 0.01);
}

TEST(VariantArithmetic, IntegerDivisionIsRealDivision) {
  Variant a = Variant::Integer(1);
  a.Divide(Variant::Integer(3));
  ASSERT_EQ(a.kind(), Variant::Kind::Real);
  EXPECT_EQ(a.AsReal(), 1.0 / 3.0);
}

TEST(VariantArithmetic, IntegerPlusRealIsReal) {
  Variant a = Variant::Integer(1);
  a.Add(Variant::Real(0.01));
  ASSERT_EQ(a.kind(), Variant::Kind::Real);
  EXPECT_EQ(a.AsReal(), 1.01);
}

TEST(VariantArithmetic, TwoTextsAddedJoin) {
  Variant a = Variant::Text("12");
  // Add joins two texts, giving "123" and not 15, while Multiply turns both into numbers.
  a.Add(Variant::Text("3"));
  ASSERT_EQ(a.kind(), Variant::Kind::Text);
  EXPECT_EQ(a.AsText(), "123");
}

TEST(VariantArithmetic, IntegersStayIntegersUntilTheyLeave32Bits) {
  Variant a = Variant::Integer(1200);
  a.Multiply(Variant::Integer(3));
  ASSERT_EQ(a.kind(), Variant::Kind::Integer);
  EXPECT_EQ(a.AsInteger(), 3600);
  // 3,600 x 1,000,000 is 3,600,000,000, above the 32-bit limit of 2,147,483,647, so the result
  // changes kind instead of wrapping.
  a.Multiply(Variant::Integer(1'000'000));
  ASSERT_EQ(a.kind(), Variant::Kind::Real);
  EXPECT_EQ(a.AsReal(), 3.6e9);
}

// Both ends of the 32-bit range, reached by each integer operation: the last value inside stays an
// integer, the first outside becomes the exact real.
TEST(VariantArithmetic, IntegerResultsKeepTheirKindExactlyUpToBothEndsOf32Bits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t left;
    char operation;
    std::int32_t right;
    std::int64_t expected;
  };
  const Case cases[] = {
      {kMax - 1, '+', 1, kMax},
      {kMax, '+', 1, std::int64_t{kMax} + 1},
      {kMin + 1, '-', 1, kMin},
      {kMin, '-', 1, std::int64_t{kMin} - 1},
      {kMin + 1, '+', -1, kMin},
      {kMin, '+', -1, std::int64_t{kMin} - 1},
      {-65536, '*', 32768, kMin},
      {-65536, '*', 32769, std::int64_t{-65536} * 32769},
      {kMax, '*', 1, kMax},
      {65536, '*', 32768, std::int64_t{kMax} + 1},
      {kMin, '*', -1, std::int64_t{kMax} + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " " + c.operation + " " + std::to_string(c.right));
    Variant a = Variant::Integer(c.left);
    const Variant b = Variant::Integer(c.right);
    if (c.operation == '+') a.Add(b);
    if (c.operation == '-') a.Subtract(b);
    if (c.operation == '*') a.Multiply(b);
    if (c.expected >= kMin && c.expected <= kMax) {
      ASSERT_EQ(a.kind(), Variant::Kind::Integer);
      EXPECT_EQ(a.AsInteger(), c.expected);
    } else {
      ASSERT_EQ(a.kind(), Variant::Kind::Real);
      EXPECT_EQ(a.AsReal(), static_cast<double>(c.expected));
    }
  }
}

// The product is rounded to 64 bits first and then to 53, so an exact value just above a tie
// lands on the tie and goes to even: 0x1.0000006001001p0 with one rounding, ...000p0 with two.
TEST(VariantArithmetic, RoundsTwiceThroughTheExtendedFormat) {
  // The exact product is 1 + 2^-26 + 2^-27 + 2^-40 + 2^-53 + 2^-67. Rounding to 64 bits drops
  // 2^-67, and what is left ends in 2^-53, half the spacing of doubles here, so the second
  // rounding meets a tie and goes down to the even neighbour.
  Variant a = Variant::Real(0x1.0000002p0);
  a.Multiply(Variant::Real(0x1.0000004001p0));
  EXPECT_EQ(a.AsReal(), 0x1.0000006001000p0);
}

TEST(VariantArithmetic, GroupedTextIsReadUnderTheUsersSeparators) {
  {
    testing::SeparatorsScope scope(".", ",");
    EXPECT_EQ(Variant::Text("1,234.5").RealValue(), 1234.5L);
  }
  {
    testing::SeparatorsScope scope(",", ".");
    EXPECT_EQ(Variant::Text("1.234,5").RealValue(), 1234.5L);
  }
}

// One row of the failure table. `name` becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct FailingOperation {
  const char* name;
  Variant left;
  Variant right;
  enum { kAdd, kSubtract, kMultiply, kDivide } operation;
  FailureReason reason;
};

class VariantFailures : public ::testing::TestWithParam<FailingOperation> {};

TEST_P(VariantFailures, FailAndLeaveTheLeftOperandAsItWas) {
  const FailingOperation& c = GetParam();
  // Works on a copy, so that the parameter still holds the original to compare with after the
  // failed operation.
  Variant left = c.left;
  const FailureReason reason = FailureOf([&] {
    switch (c.operation) {
      case FailingOperation::kAdd: left.Add(c.right); break;
      case FailingOperation::kSubtract: left.Subtract(c.right); break;
      case FailingOperation::kMultiply: left.Multiply(c.right); break;
      case FailingOperation::kDivide: left.Divide(c.right); break;
    }
  });
  EXPECT_EQ(reason, c.reason);
  ASSERT_EQ(left.kind(), c.left.kind());
  if (left.kind() == Variant::Kind::Real) {
    EXPECT_EQ(left.AsReal(), c.left.AsReal());
  } else if (left.kind() == Variant::Kind::Text) {
    EXPECT_EQ(left.AsText(), c.left.AsText());
  }
}

// One divided by zero and zero divided by zero have different reasons. The product 1e400 and the
// sum of about 2.8e308 would fit the extended format and overflow only as doubles. No text here
// contains a separator, so the rows do not depend on the current settings.
const FailingOperation kFailingOperations[] = {
    {"EmptyText", Variant::Text(""), Variant::Integer(1), FailingOperation::kMultiply,
     FailureReason::NotANumber},
    {"Letters", Variant::Text("abc"), Variant::Integer(1200), FailingOperation::kDivide,
     FailureReason::NotANumber},
    {"LettersOnTheRight", Variant::Integer(1), Variant::Text("abc"), FailingOperation::kAdd,
     FailureReason::NotANumber},
    {"EmptyValue", Variant(), Variant::Integer(1), FailingOperation::kSubtract,
     FailureReason::NotANumber},
    {"OneDividedByZero", Variant::Integer(1), Variant::Integer(0), FailingOperation::kDivide,
     FailureReason::DivisionByZero},
    {"ZeroDividedByZero", Variant::Real(0.0), Variant::Text("0"), FailingOperation::kDivide,
     FailureReason::InvalidOperation},
    {"ProductBeyondDouble", Variant::Real(1e200), Variant::Real(1e200), FailingOperation::kMultiply,
     FailureReason::Overflow},
    {"SumBeyondDouble", Variant::Real(1.7976931348623157e308), Variant::Text("1e308"),
     FailingOperation::kAdd, FailureReason::Overflow},
};

INSTANTIATE_TEST_SUITE_P(VariantArithmetic, VariantFailures,
                         ::testing::ValuesIn(kFailingOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VariantArithmetic, TinyProductUnderflowsSilentlyToZero) {
  Variant a = Variant::Real(1e-200);
  // 1e-400 lies far below the smallest denormal, about 4.9e-324; unlike overflow, this is no
  // failure.
  a.Multiply(Variant::Real(1e-200));
  ASSERT_EQ(a.kind(), Variant::Kind::Real);
  EXPECT_EQ(a.AsReal(), 0.0);
}

TEST(VariantArithmetic, ProductInTheDenormalRangeIsKept) {
  Variant a = Variant::Real(1e-300);
  a.Multiply(Variant::Real(1e-10));
  EXPECT_EQ(a.AsReal(), 1e-310);
}

TEST(VariantFunctions, ExpOfZeroIsExactlyOneAndLnOfOneIsExactlyZero) {
  EXPECT_EQ(Exponential(Variant::Integer(0)).AsReal(), 1.0);
  EXPECT_EQ(NaturalLog(Variant::Integer(1)).AsReal(), 0.0);
  EXPECT_EQ(Exponential(Variant::Text("1")).AsReal(), 2.718281828459045);
  // The double nearest e is slightly too small, and its logarithm falls about 5.3e-17 short of 1.
  // That is just under half the spacing of doubles below 1, so it rounds to exactly 1.
  EXPECT_EQ(NaturalLog(Variant::Real(2.718281828459045)).AsReal(), 1.0);
}

TEST(VariantFunctions, LogarithmOfZeroAndOfANegativeNumberFail) {
  EXPECT_EQ(FailureOf([] { NaturalLog(Variant::Integer(0)); }), FailureReason::DivisionByZero);
  EXPECT_EQ(FailureOf([] { NaturalLog(Variant::Integer(-1)); }), FailureReason::InvalidOperation);
  EXPECT_EQ(FailureOf([] { NaturalLog(Variant::Text("")); }), FailureReason::NotANumber);
}

TEST(VariantFunctions, ExponentialOverflowsOnTheStoreOrAlreadyInExtended) {
  // The logarithm of the largest double is about 709.783, so 709.78 still fits and 709.79
  // overflows only when stored as a double. The extended format itself ends near 11356.52, below
  // the 11357 tried further down.
  EXPECT_EQ(Exponential(Variant::Real(709.78)).AsReal(), 0x1.fe9ce5c4c52b4p+1023);
  EXPECT_EQ(FailureOf([] { Exponential(Variant::Real(709.79)); }), FailureReason::Overflow);
  EXPECT_EQ(FailureOf([] { Exponential(Variant::Real(11357.0)); }), FailureReason::Overflow);
  EXPECT_EQ(FailureOf([] { Exponential(Variant::Real(1e300)); }), FailureReason::Overflow);
}

TEST(VariantFunctions, ExponentialOfVeryNegativeValuesGoesToDenormalOrZero) {
  // e^-745 is about 2.8e-324, more than half the smallest denormal, so it rounds up to that and
  // not to zero.
  EXPECT_EQ(Exponential(Variant::Real(-745.0)).AsReal(), 0x0.0000000000001p-1022);
  EXPECT_EQ(Exponential(Variant::Real(-1e300)).AsReal(), 0.0);
}

TEST(VariantStorage, SetRealRoundsToADoubleAndRefusesOverflow) {
  Variant a;
  // The extended format can hold the 2^-60, a double cannot, so storing rounds it away.
  a.SetReal(1.0L + 0x1p-60L);
  EXPECT_EQ(a.AsReal(), 1.0);
  a.SetText("kept");
  // The refusal must come before the old content is given up: the text is still there afterwards.
  EXPECT_EQ(FailureOf([&] { a.SetReal(1e400L); }), FailureReason::Overflow);
  EXPECT_EQ(a.AsText(), "kept");
}

TEST(VariantStorage, AssignmentReplacesKindAndContent) {
  Variant a = Variant::Text("12");
  Variant b = a;
  a.SetInteger(7);
  EXPECT_EQ(b.AsText(), "12");
  EXPECT_EQ(a.AsInteger(), 7);
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(VariantStorage, TextIsConvertedAtEachUse) {
  // The same stored text is 1.5 where "." is the decimal separator and 1500 where it groups
  // thousands, so a converted value must not be kept across a change of settings.
  Variant a = Variant::Text("1.500");
  {
    testing::SeparatorsScope scope(".", ",");
    EXPECT_EQ(a.RealValue(), 1.5L);
  }
  {
    testing::SeparatorsScope scope(",", ".");
    EXPECT_EQ(a.RealValue(), 1500.0L);
  }
}

}  // namespace
}  // namespace calc
