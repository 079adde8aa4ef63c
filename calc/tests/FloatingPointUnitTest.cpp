// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FloatingPointUnit.h"

#include <gtest/gtest.h>

#include "CalculationFailure.h"
#include "LoanFormulas.h"

namespace calc {
namespace {

using fpu::kControlBits;
using fpu::kExceptionFlags;

#if defined(LOAN_X87_ARITHMETIC)

// The tag word of an x87 register stack with no values on it.
constexpr std::uint16_t kEmptyStack = 0xFFFF;

class FloatingPointState : public ::testing::Test {
 protected:
  void SetUp() override { fpu::Reset(); }
  void TearDown() override { fpu::Reset(); }
};

// What other code in the process (a plugin, a driver) may do to the unit between two commands.
void LoadControlWord(std::uint16_t control_word) { asm volatile("fldcw %0" : : "m"(control_word)); }

// Leaves `count` values on the register stack, as code that breaks the calling convention would.
void LeaveOnStack(int count) {
  for (int i = 0; i < count; ++i) asm volatile("fld1" : : : "st");
}

struct Figures {
  double payment;
  double loan;
};

// The loan first: its payment text is the one that is not a whole number, whose reading depends
// on the rounding.
Figures ComputeFigures() {
  Variant growth, payment, loan;
  ComputeLoanAmount(Variant::Text("12"), Variant::Text("12"), Variant::Text("888.49"), growth,
                    loan);
  ComputePayment(Variant::Text("10000"), Variant::Text("12"), Variant::Text("12"), growth, payment);
  return {payment.AsReal(), loan.AsReal()};
}

#if defined(__SSE__)
// Texts are read into doubles on the SSE unit, so its settings matter as much.
TEST_F(FloatingPointState, SseSettingsChangedBetweenComputationsChangeNoResult) {
  const Figures clean = ComputeFigures();
  struct Case {
    const char* name;
    std::uint32_t control;
    bool x87_unmasked = false;  // and the x87 exceptions unmasked over a pending inexact flag
  };
  // clang-format off
  const Case cases[] = {
      {"rounding down", 0x3F80},
      {"rounding up", 0x5F80},
      {"rounding toward zero", 0x7F80},
      {"flush to zero, denormals are zero", 0x9FC0},
      {"rounding down, x87 exceptions unmasked", 0x3F80, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(fpu::ReadState().status_word & 0x0020, 0);  // inexact, from the last computation
    if (c.x87_unmasked) LoadControlWord(0x0340);
    asm volatile("ldmxcsr %0" : : "m"(c.control));
    const Figures figures = ComputeFigures();
    EXPECT_EQ(figures.payment, clean.payment);
    EXPECT_EQ(figures.loan, clean.loan);
    std::uint32_t after;
    asm volatile("stmxcsr %0" : "=m"(after));
    EXPECT_EQ(after & 0xFFC0, 0x1F80u);
  }
  const std::uint32_t sse_default = 0x1F80;
  asm volatile("ldmxcsr %0" : : "m"(sse_default));
}
#endif

TEST_F(FloatingPointState, ResetEmptiesTheRegisterStack) {
  LeaveOnStack(3);
  ASSERT_NE(fpu::ReadState().tag_word, kEmptyStack);
  fpu::Reset();
  EXPECT_EQ(fpu::ReadState().tag_word, kEmptyStack);
}

// Every computation starts from the calculator's control word, whatever was loaded since the
// last one: the results are those of a clean unit to the bit.
TEST_F(FloatingPointState, AControlWordChangedBetweenComputationsChangesNoResult) {
  const Figures clean = ComputeFigures();
  struct Case {
    const char* name;
    std::uint16_t control_word;
  };
  // clang-format off
  const Case cases[] = {
      {"single precision", 0x007F},
      {"double precision", 0x027F},
      {"rounding down", 0x077F},
      {"rounding up", 0x0B7F},
      {"rounding toward zero", 0x0F7F},
      {"every exception unmasked", 0x0340},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadControlWord(c.control_word);
    const Figures figures = ComputeFigures();
    EXPECT_EQ(figures.payment, clean.payment);
    EXPECT_EQ(figures.loan, clean.loan);
    // A failing computation still fails as a failure, not as a trap.
    LoadControlWord(c.control_word);
    Variant growth, payment;
    EXPECT_THROW(ComputePayment(Variant::Text("10000"), Variant::Text("0"), Variant::Text("12"),
                                growth, payment),
                 CalculationFailure);
    EXPECT_EQ(fpu::ReadState().control_word & 0x1F3F, fpu::kControlWord & 0x1F3F);
  }
}

// Values left on the register stack, up to a full stack, neither change nor fail a computation,
// and the computation leaves the stack empty.
TEST_F(FloatingPointState, ValuesLeftOnTheStackByOtherCodeChangeNoResult) {
  const Figures clean = ComputeFigures();
  for (const int left : {1, 3, 6, 8}) {
    SCOPED_TRACE(left);
    LeaveOnStack(left);
    const Figures figures = ComputeFigures();
    EXPECT_EQ(figures.payment, clean.payment);
    EXPECT_EQ(figures.loan, clean.loan);
    EXPECT_EQ(fpu::ReadState().tag_word, kEmptyStack);
    fpu::Reset();
  }
}

TEST_F(FloatingPointState, ResetLoadsTheCalculatorsControlWord) {
  const fpu::State state = fpu::ReadState();
  EXPECT_EQ(state.control_word & kControlBits, fpu::kControlWord & kControlBits);
  EXPECT_EQ(state.status_word & kExceptionFlags, 0);
  EXPECT_EQ(state.tag_word, kEmptyStack);
}

TEST_F(FloatingPointState, EveryKindOfFailureLeavesTheUnitClean) {
  // clang-format off
  const auto failing = {
      +[] { fpu::Divide(1, 0); },
      +[] { fpu::Divide(0, 0); },
      +[] { fpu::NaturalLog(0); },
      +[] { fpu::NaturalLog(-1); },
      +[] { fpu::Multiply(1e200, 1e200); },
      +[] { fpu::Exponential(1e300); },
  };
  // clang-format on
  for (const auto& operation : failing) {
    EXPECT_THROW(operation(), CalculationFailure);
    const fpu::State state = fpu::ReadState();
    EXPECT_EQ(state.status_word & kExceptionFlags, 0);
    EXPECT_EQ(state.tag_word, kEmptyStack);
    EXPECT_EQ(state.control_word & kControlBits, fpu::kControlWord & kControlBits);
  }
}

TEST_F(FloatingPointState, SilentConditionsDoNotFail) {
  EXPECT_EQ(fpu::Multiply(1e-300, 1e-300), 0.0);  // underflow
  EXPECT_EQ(fpu::Divide(1, 3), 1.0 / 3.0);        // inexact
  EXPECT_EQ(fpu::Add(5e-324, 5e-324), 1e-323);    // denormal operands
  EXPECT_EQ(fpu::RoundToDouble(1e-400L), 0.0);    // underflow on the store
}

TEST_F(FloatingPointState, StaleFlagsFromOutsideDoNotFailTheNextOperation) {
  volatile long double zero = 0;
  volatile long double quotient = 1 / zero;  // sets the zero-divide flag behind our back
  (void)quotient;
  EXPECT_EQ(fpu::Add(1, 2), 3.0);
}

TEST_F(FloatingPointState, AFailedComputationDoesNotChangeTheNextOne) {
  Variant growth, payment;
  const auto compute = [&] {
    ComputePayment(Variant::Text("10000"), Variant::Text("12"), Variant::Text("12"), growth,
                   payment);
    return payment.AsReal();
  };
  const double fresh = compute();
  EXPECT_THROW(
      ComputePayment(Variant::Text("1"), Variant::Text("0"), Variant::Text("1"), growth, payment),
      CalculationFailure);
  EXPECT_THROW(fpu::Exponential(20000), CalculationFailure);
  EXPECT_EQ(compute(), fresh);
}

#endif

}  // namespace
}  // namespace calc
