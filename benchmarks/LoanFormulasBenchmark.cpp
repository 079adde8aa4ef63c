// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include <cmath>

#include "LoanFormulas.h"

namespace {

// One payment command's arithmetic: three texts in, the payment out.
void BM_PaymentFromTexts(benchmark::State& state) {
  calc::Variant loan_amount = calc::Variant::Text("10000");
  calc::Variant interest = calc::Variant::Text("12");
  calc::Variant months = calc::Variant::Text("12");
  calc::Variant growth_factor, payment;
  for (auto _ : state) {
    calc::ComputePayment(loan_amount, interest, months, growth_factor, payment);
    benchmark::DoNotOptimize(payment);
  }
}
BENCHMARK(BM_PaymentFromTexts);

// The same at a rate so small that the result is the annuity worked out without cancellation.
void BM_PaymentAtATinyRate(benchmark::State& state) {
  calc::Variant loan_amount = calc::Variant::Text("10000");
  calc::Variant interest = calc::Variant::Text("1e-12");
  calc::Variant months = calc::Variant::Text("12");
  calc::Variant growth_factor, payment;
  for (auto _ : state) {
    calc::ComputePayment(loan_amount, interest, months, growth_factor, payment);
    benchmark::DoNotOptimize(payment);
  }
}
BENCHMARK(BM_PaymentAtATinyRate);

// The floor: the same formula as plain long double expressions on numbers already read.
void BM_PaymentFloorLongDouble(benchmark::State& state) {
  long double loan_amount = 10000, interest = 12, months = 12;
  for (auto _ : state) {
    benchmark::DoNotOptimize(loan_amount);
    benchmark::DoNotOptimize(interest);
    benchmark::DoNotOptimize(months);
    const long double growth = std::exp(months * std::log(1 + interest / 1200));
    long double payment = loan_amount * interest * growth / (1200 * (growth - 1));
    benchmark::DoNotOptimize(payment);
  }
}
BENCHMARK(BM_PaymentFloorLongDouble);

}  // namespace
