#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A Wayland compositor that takes the connection and never answers, beside an X server that
# does: the program's probe gives up on the compositor after its deadline and the window opens
# on X; it closes on request with exit code 0.
# Where nothing else answers, the start still ends: with such a compositor and no X display,
# with Wayland named, and with an X server that takes the connection and never answers, the
# program prints one line naming what does not answer and exits with code 1, within its start
# deadline of 5 s (each case is allowed 8 s).
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: silent-compositor.sh path/to/loan}
start_x
start_silent_compositor "$XDG_RUNTIME_DIR/silent"

env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=silent "$binary" >"$SESSION_DIR/loan.log" 2>&1 &
loan_pid=$!
win=$(wait_window '^Loan Calculator$' 15)
log "window $win on X beside a silent compositor"
timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
[[ ! -s $SESSION_DIR/loan.log ]] || fail "the program wrote: $(head -c 500 "$SESSION_DIR/loan.log")"

# An X server that takes the connection and never answers, on a display number nobody uses.
silent_x=""
for ((number = 7000 + RANDOM % 900; number < 8000; number++)); do
  [[ -e /tmp/.X11-unix/X$number ]] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix ||
    { silent_x=$number && break; }
done
[[ -n $silent_x ]] || fail "no free X display number for the silent X server"
mkdir -p /tmp/.X11-unix
at_exit "rm -f /tmp/.X11-unix/X$silent_x"
# Named before it exists: should the script be killed outright, the supervisor removes the socket
# that nobody listens on any more, as it does an X server's.
note_x_display "$silent_x"
start_silent_compositor "/tmp/.X11-unix/X$silent_x"

readonly allowed_ms=8000
runtime=$XDG_RUNTIME_DIR
silent_wayland="the Wayland compositor at $runtime/silent does not answer within 5 s"
silent_x_line="cannot open a window on xcb: the X server of display :$silent_x does not answer within 5 s"
# name | environment | the one line, after "loan: "
cases=(
  "a silent compositor and no X display|WAYLAND_DISPLAY=silent|cannot open a window on wayland: $silent_wayland, and no X display is set"
  "a silent compositor named|WAYLAND_DISPLAY=silent QT_QPA_PLATFORM=wayland|cannot open a window on wayland: $silent_wayland"
  "a silent compositor beside a silent X server|WAYLAND_DISPLAY=silent DISPLAY=:$silent_x|cannot open a window on wayland: $silent_wayland, and the X display does not answer"
  "a silent X server|DISPLAY=:$silent_x|$silent_x_line"
  "a silent X server named|DISPLAY=:$silent_x QT_QPA_PLATFORM=xcb|$silent_x_line"
  "a silent X server named on the command line|DISPLAY=:$silent_x WAYLAND_DISPLAY=silent -- -platform xcb|$silent_x_line"
)
# All at once: each waits out its deadline.
starts=()
for i in "${!cases[@]}"; do
  IFS='|' read -r name environment expected <<<"${cases[i]}"
  arguments=""
  if [[ $environment == *--* ]]; then
    arguments=${environment#*-- }
    environment=${environment%%--*}
  fi
  (
    rc=0
    started=$(now_ms)
    # shellcheck disable=SC2086 # the environment and the arguments are lists of words
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" $environment timeout 20 "$binary" $arguments \
      >"$SESSION_DIR/out.$i" 2>"$SESSION_DIR/err.$i" || rc=$?
    echo "$rc $(($(now_ms) - started))" >"$SESSION_DIR/end.$i"
  ) &
  starts+=($!)
done
# timeout ends each within 20 s at most.
wait "${starts[@]}"
failures=0
for i in "${!cases[@]}"; do
  IFS='|' read -r name _ expected <<<"${cases[i]}"
  read -r rc took <"$SESSION_DIR/end.$i"
  line=$(cat "$SESSION_DIR/err.$i")
  if ((rc != 1 || took > allowed_ms)) || [[ $line != "loan: $expected" || -s $SESSION_DIR/out.$i ]]; then
    log "FAIL: $name: exit code $rc after $took ms, expected 1 within $allowed_ms ms and the line"
    log "  loan: $expected"
    log "got: $line$(cat "$SESSION_DIR/out.$i")"
    failures=$((failures + 1))
  else
    log "$name: $took ms: $line"
  fi
done
((failures == 0)) || fail "$failures of ${#cases[@]} hanging starts did not end as they should"
