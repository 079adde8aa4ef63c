// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoanFormulas.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "CalculationFailure.h"
#include "FormatAmount.h"
#include "SeparatorsScope.h"

namespace calc {
namespace {

enum class Computation { Payment, Loan };

struct WorkingValues {
  Variant LoanAmount, Interest, Months, Payment, GrowthFactor;
};

// Runs one computation from three texts as the window's commands do.
void RunComputation(Computation computation, WorkingValues& w, const char* amount,
                    const char* interest, const char* months) {
  w.Interest.SetText(interest);
  w.Months.SetText(months);
  if (computation == Computation::Payment) {
    w.LoanAmount.SetText(amount);
    ComputePayment(w.LoanAmount, w.Interest, w.Months, w.GrowthFactor, w.Payment);
  } else {
    w.Payment.SetText(amount);
    ComputeLoanAmount(w.Interest, w.Months, w.Payment, w.GrowthFactor, w.LoanAmount);
  }
}

std::string Digits(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// The reference figures. Growth factors are the doubles nearest the decimals given; results are
// pinned to the bit and must also begin with the reference digits. Every growth factor and result
// here is also what InstalmentReference.py works out in exact rational arithmetic, each step
// rounded to a 64-bit significand and then to a double (python3 InstalmentReference.py prints
// them); the sign of a zero it leaves to the table.
struct WorkedFigure {
  const char* name;
  Computation computation;
  const char* amount;
  const char* interest;
  const char* months;
  double growth_factor;
  double result;
  const char* result_digits;
  const char* shown;  // under "." and ","
};

const WorkedFigure kWorkedFigures[] = {
    {"Payment10000At12For12", Computation::Payment, "10000", "12", "12", 1.1268250301319698,
     0x1.bc3e7312f9767p+9, "888.48788678341", "888.49"},
    {"Payment100000At6For360", Computation::Payment, "100000", "6", "360", 6.022575212262987,
     0x1.2bc6779bb35bcp+9, "599.55052515275", "599.55"},
    {"Payment10000At12ForMinus12", Computation::Payment, "10000", "12", "-12", 0.8874492252651536,
     -0x1.8a3e7312f9762p+9, "-788.48788678341", "-788.49"},
    {"Loan888_49At12For12", Computation::Loan, "888.49", "12", "12", 1.1268250301319698,
     0x1.388030b5e2538p+13, "10000.0237844163", "10,000.02"},
    {"Loan100At12For0", Computation::Loan, "100", "12", "0", 1.0, 0.0, "0", "0.00"},
    // 1 + 1e-13 / 1200 rounds to exactly 1, so the factor is 1 and the loan 0 / (i * 1).
    {"LoanRateTooSmallToMoveTheBase", Computation::Loan, "100", "1e-13", "12", 1.0, 0.0, "0",
     "0.00"},
    // The factor underflows to 0; the payment is 0 / (1200 * (0 - 1)), a zero of negative sign.
    {"Payment10000At12ForMinus100000", Computation::Payment, "10000", "12", "-100000", 0.0, -0.0,
     "-0", "0.00"},
};

class WorkedFigures : public ::testing::TestWithParam<WorkedFigure> {};

// To the bit wherever a long double is the x87's extended format, whichever arithmetic runs
// (the portable one computes the same steps there); elsewhere the portable arithmetic promises
// results within the last bit of a double and the same shown amounts.
TEST_P(WorkedFigures, MatchToTheBitAndShowTheSameAmount) {
  const WorkedFigure& f = GetParam();
  WorkingValues w;
  RunComputation(f.computation, w, f.amount, f.interest, f.months);
  const Variant& result = f.computation == Computation::Payment ? w.Payment : w.LoanAmount;
  ASSERT_EQ(w.GrowthFactor.kind(), Variant::Kind::Real);
  ASSERT_EQ(result.kind(), Variant::Kind::Real);
  const double factor = w.GrowthFactor.AsReal();
  const double value = result.AsReal();
  if constexpr (LDBL_MANT_DIG == 64) {
    EXPECT_EQ(factor, f.growth_factor) << Digits(factor);
    EXPECT_EQ(value, f.result) << Digits(value);
    EXPECT_EQ(std::signbit(value), std::signbit(f.result));
    EXPECT_EQ(Digits(value).rfind(f.result_digits, 0), 0u) << Digits(value);
  } else {
    EXPECT_LE(std::fabs(factor - f.growth_factor), std::fabs(f.growth_factor) * 0x1p-52)
        << Digits(factor);
    EXPECT_LE(std::fabs(value - f.result), std::fabs(f.result) * 0x1p-52) << Digits(value);
  }
  EXPECT_EQ(FormatAmount(value, testing::Separators(".", ",")), f.shown);
}

INSTANTIATE_TEST_SUITE_P(InstalmentFormulas, WorkedFigures, ::testing::ValuesIn(kWorkedFigures),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  Computation computation;
  const char* amount;
  const char* interest;
  const char* months;
  FailureReason failure;
};

// The inputs that succeed in one computation and fail in the other (months 0, a rate too small
// to move the base, a very negative term) are worked figures above.
const FailureCase kFailureCases[] = {
    {"PaymentRateZero", Computation::Payment, "10000", "0", "12", FailureReason::InvalidOperation},
    {"LoanRateZero", Computation::Loan, "100", "0", "12", FailureReason::InvalidOperation},
    {"PaymentMonthsZero", Computation::Payment, "10000", "12", "0", FailureReason::DivisionByZero},
    {"PaymentRateTooSmallToMoveTheBase", Computation::Payment, "10000", "1e-13", "12",
     FailureReason::DivisionByZero},
    {"PaymentRateMinus1200", Computation::Payment, "10000", "-1200", "12",
     FailureReason::DivisionByZero},
    {"LoanRateMinus1200", Computation::Loan, "100", "-1200", "12", FailureReason::DivisionByZero},
    {"PaymentRateBelowMinus1200", Computation::Payment, "10000", "-1300", "12",
     FailureReason::InvalidOperation},
    {"LoanRateBelowMinus1200", Computation::Loan, "100", "-1300", "12",
     FailureReason::InvalidOperation},
    {"PaymentAmountOverflows", Computation::Payment, "1e306", "1000", "12",
     FailureReason::Overflow},
    {"LoanAmountOverflows", Computation::Loan, "1e307", "12", "12", FailureReason::Overflow},
    {"PaymentPlus100000Months", Computation::Payment, "10000", "12", "100000",
     FailureReason::Overflow},
    {"PaymentEmptyAmount", Computation::Payment, "", "12", "12", FailureReason::NotANumber},
    {"LoanLettersForMonths", Computation::Loan, "100", "12", "twelve", FailureReason::NotANumber},
};

class FailureTable : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTable, FailsWhereTheArithmeticFails) {
  const FailureCase& c = GetParam();
  WorkingValues w;
  try {
    RunComputation(c.computation, w, c.amount, c.interest, c.months);
    FAIL() << "no failure";
  } catch (const CalculationFailure& failure) {
    EXPECT_EQ(failure.reason(), c.failure) << failure.what();
  }
}

INSTANTIATE_TEST_SUITE_P(InstalmentFormulas, FailureTable, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalmentFormulas, FailureKeepsEarlierAssignmentsAndThePreviousResult) {
  WorkingValues w;
  RunComputation(Computation::Payment, w, "10000", "12", "12");
  const double previous_payment = w.Payment.AsReal();
  // Months 0: the growth factor is assigned (exactly 1), then 1200 * (F - 1) = 0 divides.
  EXPECT_THROW(RunComputation(Computation::Payment, w, "10000", "12", "0"), CalculationFailure);
  EXPECT_EQ(w.GrowthFactor.AsReal(), 1.0);
  EXPECT_EQ(w.Months.AsText(), "0");
  EXPECT_EQ(w.Payment.AsReal(), previous_payment);
}

TEST(InstalmentFormulas, ReadsTheWorkingValuesWithoutChangingThem) {
  WorkingValues w;
  RunComputation(Computation::Payment, w, "10000", "12", "12");
  EXPECT_EQ(w.LoanAmount.AsText(), "10000");
  EXPECT_EQ(w.Interest.AsText(), "12");
  EXPECT_EQ(w.Months.AsText(), "12");
}

TEST(InstalmentFormulas, ShownResultFedBackGivesTheStartingAmountToTheCent) {
  WorkingValues w;
  RunComputation(Computation::Loan, w, "888.49", "12", "12");
  RunComputation(Computation::Payment, w, "10,000.02", "12", "12");
  EXPECT_NEAR(w.Payment.AsReal(), 888.49, 0.005);
}

}  // namespace
}  // namespace calc
