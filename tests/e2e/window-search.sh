#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The window tests' search for a window by its title, where other windows come and go all the
# time (as the window manager's own do): each walk of the window tree that meets a window
# destroyed during it is repeated, and the program's window is found. A search that cannot
# succeed says why, in xdotool's words, not only that time ran out.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: window-search.sh path/to/loan}
start_x
require_tools xmessage
# A window a second for 50 ms each, framed and unframed by IceWM.
(
  trap 'kill $(jobs -p) 2>/dev/null; wait; exit 0' TERM
  while :; do
    timeout 5 xmessage -timeout 1 "coming and going" >/dev/null 2>&1 &
    sleep 0.02
  done
) &
session_process $!
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 20)
exact_title "$win" "Loan Calculator"
log "window $win found among windows that come and go"

message=$( (wait_window '^No such window$' 1) 2>&1 >/dev/null) && fail "found a window that does not exist"
[[ $message == *"no visible window titled '^No such window\$' within 1 s"* ]] ||
  fail "a search for no window failed with: $message"
message=$( (DISPLAY=:65000 wait_window '^Loan Calculator$' 1) 2>&1 >/dev/null) &&
  fail "found a window without a display"
[[ $message == *"(xdotool: Error: Can't open display"* ]] ||
  fail "a search without a display does not say why: $message"
log "a failing search says: ${message#*FAIL: }"

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
