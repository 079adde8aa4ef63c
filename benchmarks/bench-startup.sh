#!/usr/bin/env bash
# Start-up of the real program beside its floor, a plain Qt window with the same controls
# (benchmarks/StartupFloor.cpp): wall time from exec to the window mapped by the window
# manager, and peak resident memory, as medians over repeated starts in one private X session.
# The two programs take turns, so that a change in the machine's load hits both alike.
# Usage: benchmarks/bench-startup.sh [binary] [runs] [build directory with the benchmarks]
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x11-session.sh"

binary=${1:-build/release/app/loan}
runs=${2:-20}
benchmarks=${3:-$(dirname "$(dirname "$binary")")/benchmarks}
floor=$benchmarks/startup_floor
probe=$benchmarks/startup_probe
for program in "$binary" "$floor" "$probe"; do
  [[ -x $program ]] || fail "not built: $program (targets loan, startup_floor and startup_probe," \
    "the latter two with LOAN_BUILD_BENCHMARKS=ON)"
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || fail "runs must be a positive number, not '$runs'"
start_x
export QT_QPA_PLATFORM=xcb

measure() { # name program: appends "map_ms maxrss_kb" to the name's results
  local line
  line=$(timeout 60 "$probe" "Loan Calculator" "$2" 2>>"$SESSION_DIR/$1.log") ||
    fail "the probe failed on $2"
  [[ $line == *" exit=0" ]] || fail "$2 ended with a failure after the close request: $line"
  [[ $line =~ map_ms=([0-9.]+).*maxrss_kb=([0-9]+) ]] || fail "unexpected probe output: $line"
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" >>"$SESSION_DIR/$1.results"
}

median() { # file column
  LC_ALL=C sort -g -k "$2" "$1" | LC_ALL=C awk -v c="$2" '{ v[NR] = $c }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The first start of each fills the file system and font caches; it is not counted.
measure warmup "$binary"
measure warmup "$floor"
for ((run = 1; run <= runs; run++)); do
  measure loan "$binary"
  measure floor "$floor"
done

loan_ms=$(median "$SESSION_DIR/loan.results" 1)
floor_ms=$(median "$SESSION_DIR/floor.results" 1)
loan_kb=$(median "$SESSION_DIR/loan.results" 2)
floor_kb=$(median "$SESSION_DIR/floor.results" 2)
fastest() { LC_ALL=C sort -g -k 1 "$1" | head -n 1 | cut -d ' ' -f 1; }
LC_ALL=C printf 'start-up to window mapped: median of %d runs (fastest run)\n' "$runs"
LC_ALL=C printf '  %-14s %7.1f ms (%5.1f) %8.0f KiB peak RSS\n' \
  loan "$loan_ms" "$(fastest "$SESSION_DIR/loan.results")" "$loan_kb" \
  startup_floor "$floor_ms" "$(fastest "$SESSION_DIR/floor.results")" "$floor_kb"
LC_ALL=C awk -v lt="$loan_ms" -v ft="$floor_ms" -v lm="$loan_kb" -v fm="$floor_kb" 'BEGIN {
  printf "  loan / floor: time %.2fx, memory %.2fx (goal 1.2x)\n", lt / ft, lm / fm }'
