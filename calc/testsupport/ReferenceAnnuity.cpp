// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReferenceAnnuity.h"

#include <cmath>

namespace calc::testing {
namespace {

constexpr long double kSmall = 0.25L;
constexpr long double kNegligible = 1e-22L;  // below the last digit of a long double

// ln(1 + r) = 2 (z + z^3 / 3 + z^5 / 5 + ...) with z = r / (2 + r).
long double LogOnePlus(long double r) {
  if (std::fabs(r) > kSmall) return std::log(1 + r);
  const long double z = r / (2 + r);
  long double power = z;
  long double sum = 0;
  for (int k = 1; std::fabs(power) > kNegligible * std::fabs(sum); k += 2) {
    sum += power / k;
    power *= z * z;
  }
  return 2 * sum;
}

// e^x - 1 = x + x^2 / 2! + x^3 / 3! + ...
long double ExpMinusOne(long double x) {
  if (std::fabs(x) > kSmall) return std::exp(x) - 1;
  long double term = x;
  long double sum = 0;
  for (int k = 2; std::fabs(term) > kNegligible * std::fabs(sum); ++k) {
    sum += term;
    term *= x / k;
  }
  return sum;
}

// 1 - (1 + r)^-n
long double PaidOff(long double interest, long double months) {
  return -ExpMinusOne(-months * LogOnePlus(interest / 1200));
}

}  // namespace

long double ReferencePayment(long double amount, long double interest, long double months) {
  return amount * (interest / 1200) / PaidOff(interest, months);
}

long double ReferenceLoanAmount(long double payment, long double interest, long double months) {
  return payment * PaidOff(interest, months) / (interest / 1200);
}

}  // namespace calc::testing
