#include "FloatingPointUnit.h"

#include <gtest/gtest.h>

#include "CalculationFailure.h"
#include "LoanFormulas.h"

namespace calc {
namespace {

using fpu::kControlBits;
using fpu::kExceptionFlags;
constexpr std::uint16_t kEmptyStack = 0xFFFF;

#if defined(__x86_64__) || defined(__i386__)

class FloatingPointState : public ::testing::Test {
 protected:
  void SetUp() override { fpu::Reset(); }
};

TEST_F(FloatingPointState, ResetLoadsTheCalculatorsControlWord) {
  const fpu::State state = fpu::ReadState();
  EXPECT_EQ(state.control_word & kControlBits, fpu::kControlWord & kControlBits);
  EXPECT_EQ(state.status_word & kExceptionFlags, 0);
  EXPECT_EQ(state.tag_word, kEmptyStack);
}

TEST_F(FloatingPointState, EveryKindOfFailureLeavesTheUnitClean) {
  const auto failing = {
      +[] { fpu::Divide(1, 0); },
      +[] { fpu::Divide(0, 0); },
      +[] { fpu::NaturalLog(0); },
      +[] { fpu::NaturalLog(-1); },
      +[] { fpu::Multiply(1e200, 1e200); },
      +[] { fpu::Exponential(1e300); },
  };
  for (const auto& operation : failing) {
    EXPECT_THROW(operation(), CalculationFailure);
    const fpu::State state = fpu::ReadState();
    EXPECT_EQ(state.status_word & kExceptionFlags, 0);
    EXPECT_EQ(state.tag_word, kEmptyStack);
    EXPECT_EQ(state.control_word & kControlBits, fpu::kControlWord & kControlBits);
  }
}

TEST_F(FloatingPointState, SilentConditionsDoNotFail) {
  EXPECT_EQ(fpu::Multiply(1e-300, 1e-300), 0.0);      // underflow
  EXPECT_EQ(fpu::Divide(1, 3), 1.0 / 3.0);            // inexact
  EXPECT_EQ(fpu::Add(5e-324, 5e-324), 1e-323);        // denormal operands
  EXPECT_EQ(fpu::RoundToDouble(1e-400L), 0.0);        // underflow on the store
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
  EXPECT_THROW(ComputePayment(Variant::Text("1"), Variant::Text("0"), Variant::Text("1"), growth,
                              payment),
               CalculationFailure);
  EXPECT_THROW(fpu::Exponential(20000), CalculationFailure);
  EXPECT_EQ(compute(), fresh);
}

#endif

}  // namespace
}  // namespace calc
