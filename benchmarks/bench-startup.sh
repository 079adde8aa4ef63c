#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the real program beside its floor, a plain Qt window with the same controls
# (benchmarks/StartupFloor.cpp), as medians over repeated starts in one private session; the two
# programs take turns, so that a change in the machine's load hits both alike.
#   x11 (default): wall time from exec to the window mapped by the window manager (IceWM on
#                  Xvfb), and peak resident memory, measured by the startup_probe program (benchmarks/StartupProbe.cpp).
#   wayland:       wall time from exec to the first frame committed to headless weston (from the
#                  program's own protocol log), and peak resident memory 0.3 s later.
# Usage: benchmarks/bench-startup.sh [binary] [runs] [build directory with the benchmarks] [x11|wayland]
mode=${4:-x11}
if [[ $mode == wayland ]]; then
  # shellcheck source=tests/e2e/wayland-session.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/wayland-session.sh"
else
  # shellcheck source=tests/support/x11-session.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x11-session.sh"
fi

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
# Wayland: from exec to the first commit of a surface with a buffer attached, both times read
# from the realtime clock (libwayland's log prints it in milliseconds, modulo 2^32 microseconds).
measure_wayland() { # name program: appends "frame_ms maxrss_kb" to the name's results
  local log=$SESSION_DIR/$1.protocol.log start pid i frame="" kb
  # Qt's own decoration loads EGL and Mesa (about 50 MB); the program draws its own title bar
  # instead, so the floor runs without Qt's too (WAYLAND_FLOOR_DECORATION=1 keeps it).
  local extra=()
  [[ $2 == "$floor" && ${WAYLAND_FLOOR_DECORATION:-0} != 1 ]] && extra=(QT_WAYLAND_DISABLE_WINDOWDECORATION=1)
  start=$(date +%s%6N)
  env -u DISPLAY "${extra[@]}" WAYLAND_DEBUG=client "$2" >/dev/null 2>"$log" &
  pid=$!
  for ((i = 0; i < 1000; i++)); do
    # The log read as wayland-log.sh prints it, whatever libwayland's version: "time -> message".
    frame=$(awk '$2 == "->" && $3 ~ /^wl_surface@[0-9]+\.attach\(wl_buffer/ {
        split($3, p, "."); attached[p[1]] = 1; next }
      $2 == "->" && $3 ~ /^wl_surface@[0-9]+\.commit\(\)/ {
        split($3, p, "."); if (p[1] in attached) { print $1; exit } }' \
      < <(protocol_messages "$log"))
    [[ -n $frame ]] && break
    alive "$pid" || fail "$2 ended before its first frame"
    sleep 0.01
  done
  [[ -n $frame ]] || fail "$2 committed no frame within 10 s"
  sleep 0.3
  kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  stop_process "$pid"
  LC_ALL=C awk -v f="$frame" -v s="$start" -v k="$kb" 'BEGIN {
    d = f - (s % 4294967296) / 1000; if (d < 0) d += 4294967.296; printf "%.1f %d\n", d, k }' \
    >>"$SESSION_DIR/$1.results"
}

# X11: the probe starts the program, waits for the window manager to map its window, closes it.
measure_x11() { # name program: appends "map_ms maxrss_kb" to the name's results
  local line
  line=$(timeout 60 "$probe" "Loan Calculator" "$2" 2>>"$SESSION_DIR/$1.log") ||
    fail "the probe failed on $2"
  [[ $line == *" exit=0" ]] || fail "$2 ended with a failure after the close request: $line"
  [[ $line =~ map_ms=([0-9.]+).*maxrss_kb=([0-9]+) ]] || fail "unexpected probe output: $line"
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" >>"$SESSION_DIR/$1.results"
}
measure() { "measure_$mode" "$@"; }

case $mode in
  wayland) start_compositor weston ;;
  x11)
    start_x
    export QT_QPA_PLATFORM=xcb
    ;;
  *) fail "mode must be x11 or wayland, not '$mode'" ;;
esac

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
what="window mapped"
[[ $mode == wayland ]] && what="first frame committed on weston"
LC_ALL=C printf 'start-up to %s: median of %d runs (fastest run)\n' "$what" "$runs"
LC_ALL=C printf '  %-14s %7.1f ms (%5.1f) %8.0f KiB peak RSS\n' \
  loan "$loan_ms" "$(fastest "$SESSION_DIR/loan.results")" "$loan_kb" \
  startup_floor "$floor_ms" "$(fastest "$SESSION_DIR/floor.results")" "$floor_kb"
LC_ALL=C awk -v lt="$loan_ms" -v ft="$floor_ms" -v lm="$loan_kb" -v fm="$floor_kb" 'BEGIN {
  printf "  loan / floor: time %.2fx (goal 1.1x), memory %.2fx (goal 1.05x)\n", lt / ft, lm / fm }'
