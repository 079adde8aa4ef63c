// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>

namespace calc {

// Why a computation stopped. Only tests look at it: the user always sees the same message.
enum class FailureReason {
  NotANumber,        // a text that is not a number, or an empty value used in arithmetic
  InvalidOperation,  // 0/0, the logarithm of a negative number
  DivisionByZero,    // x/0 for x != 0, the logarithm of 0
  Overflow,          // a result beyond the range of a double (or of the extended format)
  Cancellation,      // a growth factor of exactly 1 where the annuity is not what the formula gives
};

// The one failure that ends a computation.
class CalculationFailure : public std::exception {
 public:
  explicit CalculationFailure(FailureReason reason) noexcept : reason_(reason) {}
  FailureReason reason() const noexcept { return reason_; }
  const char* what() const noexcept override;

 private:
  FailureReason reason_;
};

}  // namespace calc
