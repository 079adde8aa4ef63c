// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "FormatAmount.h"

namespace {

// Amounts of the sizes a loan calculator shows, from cents to billions.
std::vector<double> Amounts() {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> exponent(-2, 10);
  std::vector<double> amounts(1024);
  for (double& a : amounts) a = std::pow(10.0, exponent(random));
  return amounts;
}

void BM_FormatAmount(benchmark::State& state) {
  const std::vector<double> amounts = Amounts();
  const calc::NumberSeparators separators = calc::NumberSeparators::Defaults();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calc::FormatAmount(amounts[i++ & 1023], separators));
  }
}
BENCHMARK(BM_FormatAmount);

// The C library's grouped two-decimal formatting of the same amounts under a matching locale.
void BM_SnprintfGrouped(benchmark::State& state) {
  if (!std::setlocale(LC_NUMERIC, "en_US.UTF-8")) {
    state.SkipWithError("the en_US.UTF-8 locale is not installed");
    return;
  }
  const std::vector<double> amounts = Amounts();
  char text[64];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%'.2f", amounts[i++ & 1023]);
    benchmark::DoNotOptimize(text);
  }
  std::setlocale(LC_NUMERIC, "C");
}
BENCHMARK(BM_SnprintfGrouped);

}  // namespace
