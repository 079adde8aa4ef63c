// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoanFormulas.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "CalculationFailure.h"
#include "FormatAmount.h"
#include "ReferenceAnnuity.h"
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
    // The factor underflows to 0; the payment is 0 / (1200 * (0 - 1)), a zero of negative sign.
    {"Payment10000At12ForMinus100000", Computation::Payment, "10000", "12", "-100000", 0.0, -0.0,
     "-0", "0.00"},
    // At very small rates 1 + i / 1200 keeps few digits of the rate, and the growth factor less
    // one fewer still: the formula gave 781.87, 823.03, 2,606.25 and 437.85, whose instalments
    // repay less than the amount lent. The result is then the annuity rounded to the cent.
    {"Payment10000AtTenToMinus12For12", Computation::Payment, "10000", "1e-12", "12",
     1.0000000000000107, 833.33, "833.33", "833.33"},
    {"Payment10000AtTenToMinus11For12", Computation::Payment, "10000", "1e-11", "12",
     1.0000000000001013, 833.33, "833.33", "833.33"},
    {"Payment1000000AtTenToMinus12For360", Computation::Payment, "1000000", "1e-12", "360",
     1.0000000000003197, 2777.78, "2777.78", "2,777.78"},
    {"Payment10000AtMinusTenToMinus12For12", Computation::Payment, "10000", "-1e-12", "12",
     0.9999999999999893, 833.33, "833.33", "833.33"},
    {"Payment10000At1_4TimesTenToMinus13For12", Computation::Payment, "10000", "1.4e-13", "12",
     1.0000000000000027, 833.33, "833.33", "833.33"},
    // 1 + 2^-45 holds the rate whole; the growth factor's rounding to a double loses 1 % of it
    // less one over 0.3 months: 33,684.21 before.
    {"Payment10000AtARateOfTwoToMinus45For0_3", Computation::Payment, "10000",
     "3.410605131648480892181396484375e-11", "0.3", 1.0000000000000084, 33333.33, "33333.33",
     "33,333.33"},
    // A huge rate over a moment: the factor is near 1 for the term's sake, 5e-11 of the payment
    // lost (2.30038566476014E305 before).
    {"PaymentAtTenTo302ForTenToMinus9Months", Computation::Payment, "1.9", "1e302", "1e-9",
     1.000000688290858, 0x1.4f72a664abc2ep+1014, "2.3003856646459557", "2.30038566464596E305"},
    // The loan divides by the same cancelled difference: 10,658.10 and 1,065,814.96 before.
    {"Loan833_33AtTenToMinus12For12", Computation::Loan, "833.33", "1e-12", "12",
     1.0000000000000107, 9999.96, "9999.9599999999991", "9,999.96"},
    {"Loan2777_78AtTenToMinus12For360", Computation::Loan, "2777.78", "1e-12", "360",
     1.0000000000003197, 1000000.8, "1000000.8", "1,000,000.80"},
    // Within half a cent of the annuity, or within 1e-12 of a very large one, the formula's
    // result stands to the bit.
    {"Payment10000AtTenToMinus6For12", Computation::Payment, "10000", "1e-6", "12",
     1.0000000100000008, 0x1.a0aaa8ae2cb6fp+9, "833.33327271636", "833.33"},
    {"Payment1e20At12For12", Computation::Payment, "1e20", "12", "12", 1.1268250301319698,
     0x1.ed35b90656858p+62, "8.884878867834167", "8.88487886783417E18"},
    // 1e-13 of it off, 8.3e5: a double's own roundings at such an amount; but 7.3e-12 of it at
    // 0.01 %.
    {"Payment1e20At1For12", Computation::Payment, "1e20", "1", "12", 1.010045960887181,
     0x1.d11a3b2889791p+62, "8.3785411555805276", "8.37854115558053E18"},
    {"Payment1e20AtAHundredthPercentFor12", Computation::Payment, "1e20", "0.01", "12",
     1.0001000045834614, 0x1.ce9e343a36b64p+62, "8.3337847291184128", "8.33378472911841E18"},
    // Off by 6.51 there; by 0.0048842 and 0.0052105 either side of half a cent.
    {"Payment1e9AtTenToMinus6For12", Computation::Payment, "1e9", "1e-6", "12", 1.0000000100000008,
     83333333.78, "83333333.78", "83,333,333.78"},
    {"Payment750000AtTenToMinus6For12", Computation::Payment, "750000", "1e-6", "12",
     1.0000000100000008, 0x1.e847fdac1c666p+15, "62499.995453727", "62,500.00"},
    {"Payment800000AtTenToMinus6For12", Computation::Payment, "800000", "1e-6", "12",
     1.0000000100000008, 66666.67, "66666.669999999998", "66,666.67"},
};

void PrintTo(const WorkedFigure& f, std::ostream* out) { *out << f.name; }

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

// The inputs that succeed in one computation and fail in the other (months 0, a very negative
// term) are worked figures above.
const FailureCase kFailureCases[] = {
    {"PaymentRateZero", Computation::Payment, "10000", "0", "12", FailureReason::InvalidOperation},
    {"LoanRateZero", Computation::Loan, "100", "0", "12", FailureReason::InvalidOperation},
    {"PaymentMonthsZero", Computation::Payment, "10000", "12", "0", FailureReason::DivisionByZero},
    {"PaymentRateTooSmallToMoveTheBase", Computation::Payment, "10000", "1e-13", "12",
     FailureReason::DivisionByZero},
    // 1 + 1e-13 / 1200 rounds to exactly 1, so the factor is 1 and the formula's loan 0 / (i * 1):
    // not a loan that twelve payments of 100 at a positive rate repay, and none better is known.
    {"LoanRateTooSmallToMoveTheBase", Computation::Loan, "100", "1e-13", "12",
     FailureReason::Cancellation},
    {"LoanTermTooShortToMoveTheFactor", Computation::Loan, "1e15", "12", "1e-14",
     FailureReason::Cancellation},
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

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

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

// The reference annuity that the formulas are checked against, against 60-digit decimal values
// (Python's decimal: L r / (1 - exp(-n ln(1 + r))) and P (1 - exp(-n ln(1 + r))) / r).
TEST(ReferenceAnnuity, MatchesDecimalArithmeticToTheLastDigitsOfALongDouble) {
  struct Case {
    Computation computation;
    double amount, interest, months;
    long double expected;
  };
  // clang-format off
  const Case cases[] = {
      {Computation::Payment, 10000, 1e-12, 12, 833.3333333333378472222222L},
      {Computation::Payment, 10000, -1e-12, 12, 833.3333333333288194444444L},
      {Computation::Payment, 10000, 12, 12, 888.4878867834170733998783L},
      {Computation::Payment, 10000, 12, -12, -788.4878867834170733998783L},
      {Computation::Payment, 1000000, 1e-12, 360, 2777.777777778195601851852L},
      {Computation::Payment, 5, 1e-6, 0.5, 10.00000000624999999956597L},
      {Computation::Payment, 1, 1e-300, 1e300, 1.000416724537036314746782e-300L},
      {Computation::Loan, 100, 1e-13, 12, 1199.999999999999350000000L},
      {Computation::Loan, 888.49, 12, 12, 10000.02378441635919370636L},
      {Computation::Loan, 100, -600, 30, 214748364600.0000000000000L},
      {Computation::Loan, 1e15, 12, 1e-14, 9.950330853168082341421675L},
  };
  // clang-format on
  for (const Case& c : cases) {
    const long double value = c.computation == Computation::Payment
                                  ? testing::ReferencePayment(c.amount, c.interest, c.months)
                                  : testing::ReferenceLoanAmount(c.amount, c.interest, c.months);
    EXPECT_LE(std::fabs(value - c.expected),
              std::fabs(c.expected) * 16 * std::numeric_limits<long double>::epsilon())
        << c.amount << " at " << c.interest << " over " << c.months << ": "
        << static_cast<double>(value);
  }
}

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
