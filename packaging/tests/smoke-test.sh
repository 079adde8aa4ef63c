#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts an installed program in a private X session, waits for its window, checks the window
# properties by which a desktop ties it to its entry and shows its icon, closes it through the
# window manager and requires exit code 0.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=packaging/tests/lib.sh
source "$here/lib.sh"
# shellcheck source=tests/support/x11-session.sh
source "$here/../../tests/support/x11-session.sh"
binary=$1 desktop=${2:-}

start_x
start_loan "$binary"
window=$(wait_window '^Loan Calculator$' 10)
exact_title "$window" "Loan Calculator"

wm_class=$(timeout 5 xprop -id "$window" -notype WM_CLASS)
if [[ -n $desktop ]]; then
  startup_class=$(desktop_key "$desktop" StartupWMClass)
  [[ $wm_class == *\""$startup_class"\"* ]] ||
    fail "the desktop entry's StartupWMClass=$startup_class does not match the window's $wm_class"
fi
# The title can be there a moment before the icon, on a loaded machine. The property is read
# whole before it is searched: it runs to tens of kilobytes, and a search that stops at the first
# match would end xprop with SIGPIPE, failing the pipeline under pipefail.
icons=""
deadline=$((SECONDS + 5))
until icons=$(timeout 5 xprop -id "$window" _NET_WM_ICON 2>&1) && [[ $icons == *'Icon (32 x 32)'* ]]; do
  ((SECONDS < deadline)) || fail "the window has no 32x32 icon: $(head -c 300 <<<"$icons")"
  sleep 0.1
done

timeout 5 wmctrl -i -c "$window" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc"
log "window 'Loan Calculator' appeared ($wm_class, 32x32 icon), closed, exit code 0"
