// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoanFormulas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CalculationFailure.h"

namespace calc {
namespace {

constexpr std::int32_t kMonthsPerYearInPercent = 1200;  // 12 months times 100 percent

// How close the formula's result must be to the annuity of the same inputs to stand as it is: half
// a cent, or for results above 5e9, where the formula's ordinary roundings reach half a cent, one
// part in 10^12 of it.
constexpr double kHalfCent = 0.005;
constexpr double kRelativeTolerance = 1e-12;
constexpr double kUnitRoundoff = 0x1p-53;  // half a unit in the last place of a double, relative

double Tolerance(double annuity) {
  return std::max(kHalfCent, kRelativeTolerance * std::fabs(annuity));
}

// What the growth factor was built from, each as the double it was stored as: Interest / 1200,
// 1 + that, and Months * ln(1 + that).
struct GrowthSteps {
  double rate;
  double base;
  double power;
};

GrowthSteps ComputeGrowthSteps(const Variant& months, const Variant& interest,
                               Variant& growth_factor) {
  Variant a = months;
  Variant b = Variant::Integer(1);
  Variant c = interest;
  const Variant d = Variant::Integer(kMonthsPerYearInPercent);
  c.Divide(d);
  b.Add(c);
  const Variant e = NaturalLog(b);
  a.Multiply(e);
  growth_factor = Exponential(a);
  return {c.AsReal(), b.AsReal(), a.AsReal()};
}

// 1200 * (growth_factor - 1), built step by step as both computations do.
Variant MonthlyRateDenominator(const Variant& growth_factor) {
  Variant b = Variant::Integer(kMonthsPerYearInPercent);
  Variant c = growth_factor;
  const Variant d = Variant::Integer(1);
  c.Subtract(d);
  b.Multiply(c);
  return b;
}

enum class Annuity { Payment, LoanAmount };

// Whether the formula's result is within half the tolerance by a bound, to first order, on its
// error. The growth factor is built from the rate base - 1, which keeps only the digits of the
// rate that fit beside the 1; the power carries the lost part, and the power's own roundings, into
// the factor, whose error less one is divided by factor - 1, small where the rate or the term
// is. The other steps round a few times each. In all, relative to the result:
//   (|power| (2 lost / |rate| + 7u) + 3u) / |factor - 1| + 8u,  lost = |(base - 1) - rate|,
// u half a unit in the last place. Multiplied out so that the usual case takes no division. Below
// a rate of -50 % a month the logarithm magnifies the loss more than this allows for, and no
// bound is taken.
bool WithinItsBound(double result, const GrowthSteps& steps, double growth_factor) {
  if (!(steps.rate >= -0.5)) return false;
  // In extended precision, where these products of up to four doubles cannot overflow.
  const long double rate = std::fabs(steps.rate);
  const long double lost = std::fabs((steps.base - 1) - steps.rate);
  const long double less_one = std::fabs(growth_factor - 1);
  const long double magnitude = std::fabs(result);
  const long double u = kUnitRoundoff;
  const long double error_times_rate_and_less_one =
      (std::fabs(steps.power) * (2 * lost + 7 * u * rate) + 3 * u * rate) * magnitude +
      8 * u * magnitude * rate * less_one;
  return error_times_rate_and_less_one <= Tolerance(result) / 2 * rate * less_one;
}

// The annuity of the inputs, L r / (1 - (1 + r)^-n) or P (1 - (1 + r)^-n) / r with r = i / 1200,
// in extended precision with no digit of r lost: 1 - (1 + r)^-n is -expm1(-n log1p(r)).
long double ExactAnnuity(Annuity annuity, long double amount, long double interest,
                         long double months) {
  const long double rate = interest / kMonthsPerYearInPercent;
  const long double paid_off = -std::expm1(-months * std::log1p(rate));
  return annuity == Annuity::Payment ? amount * rate / paid_off : amount * paid_off / rate;
}

// Rounded half away from zero to the cent, as the nearest double; an amount whose cents a double
// cannot hold becomes the nearest double.
double RoundedToTheCent(long double amount) {
  constexpr long double kLargestCents = 0x1p53L;
  const long double cents = std::round(amount * 100);
  if (std::fabs(cents) >= kLargestCents) return static_cast<double>(amount);
  return static_cast<double>(cents) / 100;
}

// The formula's result where it lies within Tolerance of the annuity of the same inputs, bit for
// bit; elsewhere the annuity rounded to the cent. A growth factor of exactly 1 there fails: the
// rate or the term was too small to move it, as a payment fails by dividing by zero.
double AnnuityChecked(Annuity annuity, double result, const Variant& amount,
                      const Variant& interest, const Variant& months, const GrowthSteps& steps,
                      double growth_factor) {
  // Nearly always the bound shows the result close enough, and the annuity is not worked out.
  if (growth_factor != 1 && WithinItsBound(result, steps, growth_factor)) return result;
  const double principal = amount.NumberValue();
  if (principal == 0) return result;  // nothing lent or paid; the formula gives a zero
  const long double exact =
      ExactAnnuity(annuity, principal, interest.NumberValue(), months.NumberValue());
  // The C library's functions leave their flags on the unit, where the next operation expects
  // no failure flag; what follows raises none.
  fpu::Reset();
  if (std::fabs(result - exact) <=
      Tolerance(static_cast<double>(std::clamp<long double>(exact, -DBL_MAX, DBL_MAX)))) {
    return result;
  }
  if (growth_factor == 1) throw CalculationFailure(FailureReason::Cancellation);
  if (!(std::fabs(exact) <= DBL_MAX)) throw CalculationFailure(FailureReason::Overflow);
  return RoundedToTheCent(exact);
}

}  // namespace

void ComputeGrowthFactor(const Variant& months, const Variant& interest, Variant& growth_factor) {
  ComputeGrowthSteps(months, interest, growth_factor);
}

void ComputePayment(const Variant& loan_amount, const Variant& interest, const Variant& months,
                    Variant& growth_factor, Variant& payment) {
  fpu::BeginComputation();
  const GrowthSteps steps = ComputeGrowthSteps(months, interest, growth_factor);
  Variant a = loan_amount;
  a.Multiply(interest);
  a.Multiply(growth_factor);
  const Variant b = MonthlyRateDenominator(growth_factor);
  a.Divide(b);
  payment = Variant::Real(AnnuityChecked(Annuity::Payment, a.AsReal(), loan_amount, interest,
                                         months, steps, growth_factor.AsReal()));
}

void ComputeLoanAmount(const Variant& interest, const Variant& months, const Variant& payment,
                       Variant& growth_factor, Variant& loan_amount) {
  fpu::BeginComputation();
  const GrowthSteps steps = ComputeGrowthSteps(months, interest, growth_factor);
  Variant a = payment;
  const Variant b = MonthlyRateDenominator(growth_factor);
  a.Multiply(b);
  Variant f = interest;
  f.Multiply(growth_factor);
  a.Divide(f);
  loan_amount = Variant::Real(AnnuityChecked(Annuity::LoanAmount, a.AsReal(), payment, interest,
                                             months, steps, growth_factor.AsReal()));
}

}  // namespace calc
