// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// Extended-precision arithmetic with the failure rules of the calculator.
//
// Each operation works on the x87 80-bit format (64-bit significand, round to nearest) and rounds
// its result to a double when storing it, exactly as the hand-written instruction sequences in
// FloatingPointUnit.cpp do. Invalid operation, division by zero and overflow (in the operation or
// in the store) throw CalculationFailure; underflow, denormal operands and inexact results are
// silent. The unit's exceptions stay masked: failures are found by reading the status word after
// each store, never by trapping. Example: Multiply(1e200, 1e200) throws Overflow, Multiply(1e-200,
// 1e-200) returns 0.
//
// On targets other than x86, and where LOAN_PORTABLE_ARITHMETIC is defined, a portable long double
// fallback with the C floating-point environment is used instead. Its results may differ from the
// x87 sequences in the last bit of a double; the amounts shown from them are the same.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(LOAN_PORTABLE_ARITHMETIC)
#define LOAN_X87_ARITHMETIC 1
#endif

namespace calc::fpu {

using Extended = long double;

// The control word the calculator runs under, 0x133F: all six exceptions masked, so that failures
// are found in the status word instead of trapping; a 64-bit significand; round to nearest. Bit 12,
// the 8087's infinity control, is set and has no effect on later units.
inline constexpr std::uint16_t kControlWord = 0x133F;
// The bits of the control word that mean something: the masks, precision, rounding and infinity
// control. Bit 6 is reserved and reads as one.
inline constexpr std::uint16_t kControlBits = 0x1F3F;

// Bits of the status word. The failures are invalid operation, division by zero and overflow; the
// other three exceptions (denormal operand, underflow, inexact result) are silent.
inline constexpr std::uint16_t kInvalidFlag = 0x0001;
inline constexpr std::uint16_t kZeroDivideFlag = 0x0004;
inline constexpr std::uint16_t kOverflowFlag = 0x0008;
inline constexpr std::uint16_t kFailureFlags = kInvalidFlag | kZeroDivideFlag | kOverflowFlag;
inline constexpr std::uint16_t kExceptionFlags = 0x003F;
inline constexpr std::uint16_t kStackFaultFlag = 0x0040;
inline constexpr std::uint16_t kErrorSummaryFlag = 0x0080;
inline constexpr std::uint16_t kStackTopBits = 0x3800;

// The operands of the calculator's arithmetic are always doubles (a text is read as a double, an
// integer is exact in one), so they are taken as doubles and widened exactly when loaded.
double Add(double left, double right);
double Subtract(double left, double right);
double Multiply(double left, double right);
double Divide(double left, double right);

// ln x as ln 2 * log2 x (fldln2, fyl2x), rounded to a double. ln 0 and ln of a negative number
// fail.
double NaturalLog(double x);

// e^x as ((2^f - 1) + 1) * 2^r with y = x * log2 e, r = y rounded to an integer, f = y - r
// (fldl2e, fmul, frndint, fsub, f2xm1, fld1, fadd, fscale), rounded to a double.
double Exponential(double x);

// Rounds an extended value to a double; fails when it is beyond the range of a double.
double RoundToDouble(Extended x);

// Empties the register stack, clears the exception flags and loads kControlWord. Called at
// start-up and after every failure.
void Reset();

// Called at the start of every computation: other code in the process may have changed the
// precision, the rounding or the exception masks, or left values on the register stack, since the
// last one. Loads kControlWord and empties the register stack; clears the flags when one is set
// whose exception was left unmasked (a leftover masked flag is harmless and stays). The SSE unit,
// which reads texts into doubles, is put back to rounding to nearest with everything masked.
void BeginComputation();

// What a test can observe of the unit's state.
struct State {
  std::uint16_t control_word;
  std::uint16_t status_word;
  std::uint16_t tag_word;  // 0xFFFF when the register stack is empty
};
State ReadState();

}  // namespace calc::fpu
