#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The window tests' search for a window by its title. Debian's xdotool aborts a search with
# BadWindow when a window (often one of the window manager's) is destroyed while it walks the
# window tree: here its first searches abort so, as they do among windows that come and go, and
# the search must go on and find the window. A search that cannot succeed says why, in
# xdotool's words, not only that time ran out.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: window-search.sh path/to/loan}
start_x
start_loan "$binary"

# xdotool whose first three searches abort as Debian's does when a window vanishes under it.
mkdir "$SESSION_DIR/bin"
real_xdotool=$(command -v xdotool)
cat >"$SESSION_DIR/bin/xdotool" <<SCRIPT
#!/bin/bash
if [[ \$1 == search ]] && (( \$(wc -c <"$SESSION_DIR/aborted") < 3 )); then
  printf x >>"$SESSION_DIR/aborted"
  printf '%s\n' 'X Error of failed request:  BadWindow (invalid Window parameter)' \
    '  Major opcode of failed request:  15 (X_QueryTree)' >&2
  exit 1
fi
exec "$real_xdotool" "\$@"
SCRIPT
chmod +x "$SESSION_DIR/bin/xdotool"
: >"$SESSION_DIR/aborted"
win=$(PATH=$SESSION_DIR/bin:$PATH wait_window '^Loan Calculator$' 20)
[[ $(cat "$SESSION_DIR/aborted") == xxx ]] || fail "the searches were not aborted as planned"
exact_title "$win" "Loan Calculator"
log "window $win found after three searches aborted with BadWindow"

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
