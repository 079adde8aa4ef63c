#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# An ordinary start prints nothing, under any locale: the C and POSIX locales, a Latin-1 locale
# and one the system does not have (Qt 6.8 warns of each that its character set is not UTF-8),
# and locales whose categories differ. Each start opens the window on X, which then closes on
# request with exit code 0 and nothing on stderr or stdout.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: quiet-start.sh path/to/loan}
start_x

locales=(
  "LC_ALL=C"
  "LC_ALL=POSIX"
  "LANG=C"
  "LC_ALL=de_DE"
  "LC_ALL=xx_XX.UTF-8"
  "LANG=de_DE.UTF-8 LC_CTYPE=C"
  "LANG=he_IL.UTF-8 LC_NUMERIC=en_US.UTF-8"
)
for locale in "${locales[@]}"; do
  # shellcheck disable=SC2086 # the locale is a list of assignments
  env -u LC_ALL -u LANG -u LANGUAGE -u LC_CTYPE -u LC_NUMERIC -u LC_MESSAGES -u QT_QPA_PLATFORM \
    $locale "$binary" >"$SESSION_DIR/loan.log" 2>&1 &
  loan_pid=$!
  win=$(wait_window '^Loan Calculator$' 15)
  timeout 5 wmctrl -i -c "$win" || fail "$locale: wmctrl could not ask the window to close"
  wait_exit 10
  ((loan_rc == 0)) || fail "$locale: the program ended with exit code $loan_rc"
  [[ ! -s $SESSION_DIR/loan.log ]] ||
    fail "$locale: the program wrote: $(head -c 800 "$SESSION_DIR/loan.log")"
  log "$locale: the window opened and closed, nothing written"
done
