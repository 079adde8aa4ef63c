// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoanFormulas.h"

#include <utility>

namespace calc {
namespace {

constexpr std::int32_t kMonthsPerYearInPercent = 1200;  // 12 months times 100 percent

// 1200 * (growth_factor - 1), built step by step as both computations do.
Variant MonthlyRateDenominator(const Variant& growth_factor) {
  Variant b = Variant::Integer(kMonthsPerYearInPercent);
  Variant c = growth_factor;
  const Variant d = Variant::Integer(1);
  c.Subtract(d);
  b.Multiply(c);
  return b;
}

}  // namespace

// Raises the monthly factor to the number of months through logarithms: 12 percent over 12 months
// gives 1 + 12/1200 = 1.01, then exp(12 * ln 1.01), about 1.1268.
void ComputeGrowthFactor(const Variant& months, const Variant& interest, Variant& growth_factor) {
  Variant a = months;
  Variant b = Variant::Integer(1);
  Variant c = interest;
  const Variant d = Variant::Integer(kMonthsPerYearInPercent);
  c.Divide(d);
  b.Add(c);
  const Variant e = NaturalLog(b);
  a.Multiply(e);
  // Assigned only once every step has succeeded, so a failure leaves the previous growth factor in
  // place.
  growth_factor = Exponential(a);
}

void ComputePayment(const Variant& loan_amount, const Variant& interest, const Variant& months,
                    Variant& growth_factor, Variant& payment) {
  fpu::BeginComputation();
  ComputeGrowthFactor(months, interest, growth_factor);
  Variant a = loan_amount;
  a.Multiply(interest);
  a.Multiply(growth_factor);
  const Variant b = MonthlyRateDenominator(growth_factor);
  a.Divide(b);
  // Reached only if the division succeeded; after a failure payment is still the old one, while
  // growth_factor may already be new.
  payment = std::move(a);
}

void ComputeLoanAmount(const Variant& interest, const Variant& months, const Variant& payment,
                       Variant& growth_factor, Variant& loan_amount) {
  fpu::BeginComputation();
  ComputeGrowthFactor(months, interest, growth_factor);
  Variant a = payment;
  const Variant b = MonthlyRateDenominator(growth_factor);
  a.Multiply(b);
  // The divisor is formed as one product first; dividing by interest and then by the growth factor
  // could round differently.
  Variant f = interest;
  f.Multiply(growth_factor);
  a.Divide(f);
  loan_amount = std::move(a);
}

}  // namespace calc
