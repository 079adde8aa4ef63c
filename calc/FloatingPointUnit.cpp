// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FloatingPointUnit.h"

#include "CalculationFailure.h"

#if !defined(LOAN_X87_ARITHMETIC)
#include <cfenv>
#include <cmath>
#endif

namespace calc::fpu {
namespace {

struct Outcome {
  double stored;
  std::uint16_t status;  // the status word after the store
};

[[noreturn]] void Fail(std::uint16_t status) {
  Reset();
  if (status & kInvalidFlag) throw CalculationFailure(FailureReason::InvalidOperation);
  if (status & kZeroDivideFlag) throw CalculationFailure(FailureReason::DivisionByZero);
  throw CalculationFailure(FailureReason::Overflow);
}

// Runs one operation and its store. The failure flags are sticky and clearing them before every
// operation would double its cost, so they are expected clear on entry: every failure resets the
// unit. Should a flag left by code outside the calculator be found, the operation is run once more
// on a clean unit, and only a flag raised by the operation itself is a failure.
template <typename Operation>
double Checked(Operation operation) {
  Outcome outcome = operation();
  if (outcome.status & kFailureFlags) {
    Reset();
    outcome = operation();
    if (outcome.status & kFailureFlags) Fail(outcome.status);
  }
  return outcome.stored;
}

}  // namespace

#if defined(LOAN_X87_ARITHMETIC)

// Each sequence keeps its intermediates on the register stack, stores the result as a double and
// then reads the status word; the register stack is left as it was found. Operand forms with st(0)
// as destination are used throughout: GNU as swaps the meaning of fsub/fdiv when the destination is
// st(i).

// clang-format off
#define LOAN_X87_BINARY(instruction)                                \
  return Checked([&] {                                              \
    Outcome o;                                                      \
    asm volatile(                                                   \
        "fldl %[right]\n\t"                                         \
        "fldl %[left]\n\t" instruction " %%st(1), %%st\n\t"         \
        "fstpl %[stored]\n\t"                                       \
        "fstp %%st(0)\n\t"                                          \
        "fnstsw %[status]"                                          \
        : [stored] "=m"(o.stored), [status] "=a"(o.status)          \
        : [left] "m"(left), [right] "m"(right)                      \
        : "st", "st(1)");                                           \
    return o;                                                       \
  })
// clang-format on

double Add(double left, double right) { LOAN_X87_BINARY("fadd"); }
double Subtract(double left, double right) { LOAN_X87_BINARY("fsub"); }
double Multiply(double left, double right) { LOAN_X87_BINARY("fmul"); }
double Divide(double left, double right) { LOAN_X87_BINARY("fdiv"); }

#undef LOAN_X87_BINARY

double NaturalLog(double x) {
  return Checked([&] {
    Outcome o;
    asm volatile(
        "fldln2\n\t"
        "fldl %[x]\n\t"
        "fyl2x\n\t"  // st(0) = ln 2 * log2 x
        "fstpl %[stored]\n\t"
        "fnstsw %[status]"
        : [stored] "=m"(o.stored), [status] "=a"(o.status)
        : [x] "m"(x)
        : "st", "st(1)");
    return o;
  });
}

double Exponential(double x) {
  return Checked([&] {
    Outcome o;
    // clang-format off
    asm volatile(
        "fldl %[x]\n\t"
        "fldl2e\n\t"
        "fmulp\n\t"               // y = x * log2 e
        "fld %%st(0)\n\t"
        "frndint\n\t"             // r = y rounded to nearest; st(1) = y
        "fxch %%st(1)\n\t"
        "fsub %%st(1), %%st\n\t"  // f = y - r; st(1) = r
        "f2xm1\n\t"               // 2^f - 1
        "fld1\n\t"
        "faddp\n\t"               // (2^f - 1) + 1
        "fscale\n\t"              // * 2^r
        "fstp %%st(1)\n\t"
        "fstpl %[stored]\n\t"
        "fnstsw %[status]"
        : [stored] "=m"(o.stored), [status] "=a"(o.status)
        : [x] "m"(x)
        : "st", "st(1)", "st(2)");
    // clang-format on
    return o;
  });
}

double RoundToDouble(Extended x) {
  return Checked([&] {
    Outcome o;
    asm volatile(
        "fldt %[x]\n\t"
        "fstpl %[stored]\n\t"
        "fnstsw %[status]"
        : [stored] "=m"(o.stored), [status] "=a"(o.status)
        : [x] "m"(x)
        : "st");
    return o;
  });
}

// At a call boundary the register stack holds nothing of the caller's, so discarding whatever is
// on it is safe; freeing the eight registers does it without reinitialising the unit. fnclex
// comes before fldcw, which would trap on a flag pending under an exception left unmasked.
#define LOAN_X87_FREE_REGISTERS                                                           \
  "ffree %%st(0)\n\tffree %%st(1)\n\tffree %%st(2)\n\tffree %%st(3)\n\tffree %%st(4)\n\t" \
  "ffree %%st(5)\n\tffree %%st(6)\n\tffree %%st(7)"
#define LOAN_X87_REGISTERS "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

void Reset() {
  const std::uint16_t control_word = kControlWord;
  asm volatile("fnclex\n\tfldcw %[cw]\n\t" LOAN_X87_FREE_REGISTERS
               :
               : [cw] "m"(control_word)
               : LOAN_X87_REGISTERS);
}

void BeginComputation() {
#if defined(__SSE__)
  // Reading a text into a double runs on the SSE unit, whose rounding, flush-to-zero and
  // exception masks other code may have changed as well.
  constexpr std::uint32_t kSseDefault = 0x1F80;      // all masked, to nearest, no flush to zero
  constexpr std::uint32_t kSseControlBits = 0xFFC0;  // everything but the sticky flags
  std::uint32_t sse_control;
  asm volatile("stmxcsr %[csr]" : [csr] "=m"(sse_control));
  if ((sse_control & kSseControlBits) != kSseDefault) {
    const std::uint32_t sse_default = kSseDefault;
    asm volatile("ldmxcsr %[csr]" : : [csr] "m"(sse_default));
  }
#endif
  // Nearly every computation leaves the inexact flag set, and fnclex costs about as much as the
  // computation's own serial work, so the flags are cleared here only when one would trap. A
  // failure flag left by other code is met by Checked, which reruns the operation on a clean unit.
  std::uint16_t status;
  std::uint16_t found_control_word;
  asm volatile("fnstsw %[sw]\n\tfnstcw %[cw]" : [sw] "=a"(status), [cw] "=m"(found_control_word));
  if (status & ~found_control_word & kExceptionFlags) {
    Reset();
    return;
  }
  const std::uint16_t control_word = kControlWord;
  asm volatile("fldcw %[cw]\n\t" LOAN_X87_FREE_REGISTERS
               :
               : [cw] "m"(control_word)
               : LOAN_X87_REGISTERS);
}

#undef LOAN_X87_FREE_REGISTERS
#undef LOAN_X87_REGISTERS

State ReadState() {
  // fnstenv stores a 28-byte environment with the control, status and tag words in its first three
  // 32-bit slots. It masks all exceptions as a side effect, so the environment is loaded back.
  std::uint32_t environment[7];
  asm volatile(
      "fnstenv %[env]\n\t"
      "fldenv %[env]"
      : [env] "+m"(environment));
  return {static_cast<std::uint16_t>(environment[0]), static_cast<std::uint16_t>(environment[1]),
          static_cast<std::uint16_t>(environment[2])};
}

#else  // portable fallback: long double arithmetic with the C floating-point environment

namespace {

// The compiler does not see the floating-point flags as state and may compute an operation before
// the flags are cleared; reading its operands from volatile copies keeps it after the clear.
template <typename T>
Extended Fresh(T x) {
  volatile T copy = x;
  return copy;
}

template <typename Operation>
double Evaluate(Operation operation) {
  return Checked([&] {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile Extended result = operation();
    volatile double stored = static_cast<double>(result);
    std::uint16_t status = 0;
    if (std::fetestexcept(FE_INVALID)) status |= kInvalidFlag;
    if (std::fetestexcept(FE_DIVBYZERO)) status |= kZeroDivideFlag;
    if (std::fetestexcept(FE_OVERFLOW) || std::isinf(stored)) status |= kOverflowFlag;
    return Outcome{stored, status};
  });
}

}  // namespace

// clang-format off
double Add(double l, double r) { return Evaluate([&] { return Fresh(l) + Fresh(r); }); }
double Subtract(double l, double r) { return Evaluate([&] { return Fresh(l) - Fresh(r); }); }
double Multiply(double l, double r) { return Evaluate([&] { return Fresh(l) * Fresh(r); }); }
double Divide(double l, double r) { return Evaluate([&] { return Fresh(l) / Fresh(r); }); }
double NaturalLog(double x) { return Evaluate([&] { return std::log(Fresh(x)); }); }
double Exponential(double x) { return Evaluate([&] { return std::exp(Fresh(x)); }); }
double RoundToDouble(Extended x) { return Evaluate([&] { return Fresh(x); }); }
// clang-format on
void Reset() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
}
void BeginComputation() { Reset(); }
State ReadState() {
  return {kControlWord, static_cast<std::uint16_t>(std::fetestexcept(FE_ALL_EXCEPT) ? 1 : 0),
          0xFFFF};
}

#endif

}  // namespace calc::fpu
