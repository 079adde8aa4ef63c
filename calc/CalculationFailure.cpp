// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CalculationFailure.h"

namespace calc {

const char* CalculationFailure::what() const noexcept {
  switch (reason_) {
    case FailureReason::NotANumber: return "not a number";
    case FailureReason::InvalidOperation: return "invalid operation";
    case FailureReason::DivisionByZero: return "division by zero";
    case FailureReason::Overflow: return "overflow";
    case FailureReason::Cancellation: return "cancellation";
  }
  return "calculation failure";
}

}  // namespace calc
