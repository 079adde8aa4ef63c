#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs every fuzz target for a while, all at once, each on a copy of its seed corpus, and fails on
# any finding.
# Usage: run-fuzzers.sh <directory with the fuzz binaries> <seconds per target>
# FUZZ_WORK_DIR sets where the working corpora and any crash inputs go (default: fuzz/corpus-work).
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <bin-dir> <seconds-per-target>" >&2
  exit 2
fi
bin_dir=$1
seconds=$2
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "$0: seconds must be a positive whole number, not '$seconds'" >&2
  exit 2
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work_dir=${FUZZ_WORK_DIR:-$here/corpus-work}

# Each run: the target it runs, its seed corpus (fuzz/corpus/RUN) and the longest input it is given:
# a pasted number, one double and a pair byte, three lines. The number target reads an input that
# starts with the byte 0xFE as a text of up to about a megabyte, a piece repeated between a head
# and a tail (FuzzNumberText.cpp); such texts take milliseconds each, so they have a run of their
# own, from seeds of that kind, beside the one of short texts.
declare -A binary=(
  [fuzz_number_text]=fuzz_number_text
  [fuzz_number_text_long]=fuzz_number_text
  [fuzz_format_amount]=fuzz_format_amount
  [fuzz_loan_formulas]=fuzz_loan_formulas
)
declare -A max_len=(
  [fuzz_number_text]=512
  [fuzz_number_text_long]=512
  [fuzz_format_amount]=16
  [fuzz_loan_formulas]=256
)
# Seconds one input may take before it counts as a finding (a slow unit or a timeout). The
# number reader's inputs may expand to a megabyte, which takes about 0.4 s under Debian 12's
# sanitizers and up to 11 s under Debian testing's; an endless loop is still caught.
declare -A timeout=(
  [fuzz_number_text]=60
  [fuzz_number_text_long]=60
  [fuzz_format_amount]=10
  [fuzz_loan_formulas]=10
)
targets=(fuzz_number_text fuzz_number_text_long fuzz_format_amount fuzz_loan_formulas)

for target in "${targets[@]}"; do
  if [[ ! -x $bin_dir/${binary[$target]} ]]; then
    echo "$0: $bin_dir/${binary[$target]} is missing; build the fuzz preset first" >&2
    exit 2
  fi
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

final_stat() {  # the value of one of libFuzzer's final statistics in a log, or 0
  sed -n "s/^stat::$1: *//p" "$2" | tail -n 1 | grep . || echo 0
}

run_target() { # target: fuzzes it for the given time; its summary line goes to $work_dir/$target.summary
  local target=$1
  local corpus=$work_dir/$target artifacts=$work_dir/artifacts/$target log=$work_dir/$target.log
  local summary=$work_dir/$target.summary
  rm -rf "$corpus" "$artifacts" "$summary"
  mkdir -p "$corpus" "$artifacts"
  cp "$here/corpus/$target"/* "$corpus/"
  local seeds
  seeds=$(find "$corpus" -type f | wc -l)

  local options=(
    -max_total_time="$seconds"
    -max_len="${max_len[$target]}"
    -timeout="${timeout[$target]}"
    -report_slow_units="${timeout[$target]}"
    -rss_limit_mb=2048
    -print_final_stats=1
    -artifact_prefix="$artifacts/"
  )
  local dict=$here/dict/${binary[$target]#fuzz_}.dict
  if [[ -f $dict ]]; then options+=(-dict="$dict"); fi

  local status=0
  "$bin_dir/${binary[$target]}" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?

  local runs per_second files findings
  runs=$(final_stat number_of_executed_units "$log")
  per_second=$(final_stat average_exec_per_sec "$log")
  files=$(find "$corpus" -type f | wc -l)
  findings=$(find "$artifacts" -type f | wc -l)
  if [[ $status -ne 0 || $findings -ne 0 ]]; then
    {
      echo "-- $target FAILED (exit $status); the end of its log:"
      tail -n 40 "$log"
      find "$artifacts" -type f -printf '   input: %p\n'
    } >&2
    echo "$target: FAILED, exit $status, $findings finding(s) in $artifacts, log $log" >"$summary"
    return 1
  fi
  echo "$target: ok, ${seconds}s, $runs runs ($per_second/s), corpus $seeds -> $files files" >"$summary"
}

# The targets share nothing but the seed corpora they copy, so they run side by side: the whole run
# takes the time of one.
echo "== ${targets[*]} for ${seconds}s each, at the same time"
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed+=("${targets[$i]}")
done

echo
for target in "${targets[@]}"; do
  cat "$work_dir/$target.summary" 2>/dev/null || echo "$target: no summary (the run was cut short)"
done
if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
