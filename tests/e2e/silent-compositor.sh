#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A Wayland compositor that takes the connection and never answers, beside an X server that
# does: the program's probe gives up on the compositor after its deadline and the window opens
# on X; it closes on request with exit code 0.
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
