#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the arithmetic benchmarks of a release build; prints the ratios in docs/performance.md.
set -euo pipefail
build=${1:-build/release}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# On one core: on a virtual machine, runs that the scheduler moves about vary by a third.
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c "$(($(nproc) - 1))")
"${pin[@]}" "$build/benchmarks/calc_benchmarks" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=console | tee "$out"
median() { awk -v name="$1_median" '$1 == name { print $2 }' "$out"; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
echo
echo "payment from texts / long double floor: $(ratio BM_PaymentFromTexts BM_PaymentFloorLongDouble)x"
echo "FormatAmount / snprintf %'.2f:          $(ratio BM_FormatAmount BM_SnprintfGrouped)x"
