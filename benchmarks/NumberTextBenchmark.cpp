// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include <string>

#include "NumberText.h"

namespace {

const calc::NumberSeparators kSeparators = calc::NumberSeparators::Defaults();

void BM_ParseGroupedAmount(benchmark::State& state) {
  const std::string text = "1,234,567.89";
  for (auto _ : state) benchmark::DoNotOptimize(calc::ParseNumber(text, kSeparators));
}
BENCHMARK(BM_ParseGroupedAmount);

// A pasted text of several megabytes: the time must grow linearly with its length.
void BM_ParsePastedDigits(benchmark::State& state) {
  std::string text(static_cast<std::size_t>(state.range(0)), '0');
  text.front() = '1';
  text.append(".5");
  for (auto _ : state) benchmark::DoNotOptimize(calc::ParseNumber(text, kSeparators));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParsePastedDigits)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_ParseShortInteger(benchmark::State& state) {
  const std::string text = "12";
  for (auto _ : state) benchmark::DoNotOptimize(calc::ParseNumber(text, kSeparators));
}
BENCHMARK(BM_ParseShortInteger);

}  // namespace
