#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# What a long pasted text costs the real program, one fresh start for each size, in a private X
# session (IceWM on Xvfb). The loan amount box holds "10000" (selected), the rate and the months
# "12"; the clipboard (xclip) holds "10000." followed by zeros up to the size, a valid amount.
#   paste:   from Ctrl+V until the window answers again (two pings in a row, benchmarks/WindowPing.cpp)
#   payment: from the click on "Payment" until the window answers again
#   result:  the payment box afterwards, copied out with Ctrl+C (888.49 either way)
#   kept:    the length of the loan amount box afterwards (the paste's or 5 when it was refused)
#   idle:    CPU of the program over IDLE_SECONDS after a click into the long box, its caret blinking
#   peak:    the program's peak resident memory (VmHWM), and its resident memory before the paste
#   glyphs:  lines of Qt's "Unable to allocate space for place-holder glyph" in its output
# A size of 1K shows what the tools themselves take. IDLE_SECONDS (5) sets the idle measurement.
# The program runs under a 6 GiB address-space limit (ulimit -v).
# Usage: benchmarks/bench-paste.sh [binary] [sizes...]   sizes in bytes with K or M: 64K 1M
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x11-session.sh"

binary=${1:-build/release/app/loan}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1M 10M 100M)
ping_tool=$(dirname "$(dirname "$binary")")/benchmarks/window_ping
[[ -x $binary ]] || fail "not built: $binary"
[[ -x $ping_tool ]] || fail "not built: $ping_tool (LOAN_BUILD_BENCHMARKS=ON)"
idle_seconds=${IDLE_SECONDS:-5}
[[ $idle_seconds =~ ^[1-9][0-9]*$ ]] || fail "IDLE_SECONDS must be a whole number of seconds"
readonly ADDRESS_SPACE_KB=$((6 << 20)) LOAN_BOX=(54 49)

bytes_of() { # size with K or M
  case $1 in
    *K) echo $((${1%K} << 10)) ;;
    *M) echo $((${1%M} << 20)) ;;
    *[!0-9]*) fail "size must be a number of bytes with K or M, not '$1'" ;;
    *) echo "$1" ;;
  esac
}

elapsed_ms() { echo $(($(now_ms) - $1)); }
# Qt answers a ping as soon as it reads it, but hands keys and clicks read in the same batch to
# the widgets only afterwards; the second ping, sent after the first answer, waits for them and
# for the repaint they asked for.
answers() {
  for _ in 1 2; do
    timeout 200 "$ping_tool" "$1" 180 >/dev/null || fail "the window did not answer"
  done
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
memory_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
# Prints the focused box's text after the keys, copied with Ctrl+C; the box may be very long.
copy_box() { # keys...
  set_clipboard "-- nothing copied --"
  keys "$@" ctrl+c
  answers "$window"
  timeout 300 xclip -o -selection clipboard 2>/dev/null
}

start_x
clip_pid=""
stop_clip() {
  stop_process "$clip_pid"
  clip_pid=""
}
at_exit stop_clip
printf '%-6s %9s %10s %8s %11s %6s %10s %10s %7s\n' size paste_ms payment_ms result kept \
  idle_cpu peak_MiB before_MiB glyphs
for size in "${sizes[@]}"; do
  bytes=$(bytes_of "$size")
  text=$SESSION_DIR/paste.txt
  { printf '10000.'; head -c $((bytes - 6)) /dev/zero | tr '\0' 0; } >"$text"

  QT_QPA_PLATFORM=xcb bash -c 'ulimit -v "$1" && exec "$0"' "$binary" "$ADDRESS_SPACE_KB" \
    >"$SESSION_DIR/loan.log" 2>&1 &
  loan_pid=$!
  keep_process "$loan_pid"
  window=$(wait_window "^Loan Calculator$" 20)
  wait_focus "$window" 10
  type_text 10000
  keys Tab
  type_text 12
  keys Tab
  type_text 12
  keys shift+Tab shift+Tab # back into the loan amount box, its text selected
  answers "$window"
  before_kb=$(memory_kb "$loan_pid" VmRSS)

  xclip -quiet -i -selection clipboard <"$text" >/dev/null 2>&1 &
  clip_pid=$!
  deadline=$(($(now_ms) + 30000))
  until [[ $(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null) == *UTF8_STRING* ]]; do
    (($(now_ms) < deadline)) || fail "xclip did not take the clipboard within 30 s"
    sleep 0.05
  done

  start=$(now_ms)
  keys ctrl+v
  answers "$window"
  paste_ms=$(elapsed_ms "$start")

  read -r x y _ _ < <(client_geometry "$window")
  timeout 5 xdotool mousemove --sync $((x + PAYMENT_BUTTON[0])) $((y + PAYMENT_BUTTON[1]))
  answers "$window"
  start=$(now_ms)
  timeout 5 xdotool click 1
  answers "$window"
  payment_ms=$(elapsed_ms "$start")
  stop_clip
  result=$(copy_box shift+Tab)

  click_client "$window" "${LOAN_BOX[@]}"
  answers "$window"
  sleep 1
  ticks=$(cpu_ticks "$loan_pid")
  sleep "$idle_seconds"
  idle=$(awk -v t=$(($(cpu_ticks "$loan_pid") - ticks)) -v hz="$(getconf CLK_TCK)" \
    -v s="$idle_seconds" 'BEGIN { printf "%.1f%%", 100 * t / hz / s }')

  kept=$(copy_box ctrl+a | wc -c)
  peak_kb=$(memory_kb "$loan_pid" VmHWM)
  glyphs=$(grep -c 'place-holder glyph' "$SESSION_DIR/loan.log" || true)
  stop_process "$loan_pid"
  loan_pid=""
  printf '%-6s %9d %10d %8s %11d %6s %10d %10d %7d\n' "$size" "$paste_ms" "$payment_ms" \
    "$result" "$kept" "$idle" $((peak_kb / 1024)) $((before_kb / 1024)) "$glyphs"
done
