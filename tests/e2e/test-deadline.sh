#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The window tests' own deadline: a session that hangs is stopped at its deadline, takes its
# screenshot and runs its clean-up; one whose clean-up hangs too is killed a grace period later
# with everything it started. Either way no process, X lock file or temporary file is left.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/common.sh
source "$here/../support/common.sh"
binary=${1:?usage: test-deadline.sh path/to/loan}
work=$(mktemp -d "${TMPDIR:-/tmp}/loan-test-deadline.XXXXXX")
at_exit 'rm -rf "$work"'

# A session that waits for ever, in a foreground command (which holds off the script's traps)
# or in its clean-up.
session() { # where it hangs: foreground|clean-up
  cat <<SCRIPT
source "$here/../support/x11-session.sh"
start_x
start_loan "$binary"
wait_window '^Loan Calculator\$' 20 >/dev/null
at_exit 'touch "$work/cleaned-up"'
[[ $1 == clean-up ]] && at_exit 'sleep 60'
log "session \$xvfb_pid \$wm_pid \$loan_pid \$x_display_number"
timeout 60 sleep 60
SCRIPT
}

run_hanging() { # where expected-exit-code expected-seconds
  local name=$1 script=$work/$1.sh rc=0 start elapsed
  session "$1" >"$script"
  rm -f "$work/cleaned-up"
  mkdir "$work/tmp-$name"
  start=$SECONDS
  env TMPDIR="$work/tmp-$name" LOAN_TEST_DEADLINE=3 LOAN_TEST_GRACE=3 \
    LOAN_FAILURE_DIR="$work/failure-$name" bash "$script" 2>"$work/$name.log" || rc=$?
  elapsed=$((SECONDS - start))
  local xvfb wm loan display
  read -r xvfb wm loan display < <(sed -n 's/.*\] session //p' "$work/$name.log")
  [[ -n ${display:-} ]] || fail "the $name session did not start: $(cat "$work/$name.log")"
  ((rc == $2)) || fail "hanging in its $name, the session ended with $rc, not $2: $(cat "$work/$name.log")"
  ((elapsed <= $3)) || fail "hanging in its $name, the session ended after $elapsed s, not within $3 s"
  local pid i state
  for pid in "$xvfb" "$wm" "$loan"; do
    # A killed process may still wait a moment for its new parent to reap it.
    for ((i = 0; i < 40; i++)); do
      state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d ' ' -f 1) || state=""
      [[ -z $state || $state == Z ]] && break
      sleep 0.05
    done
    if [[ -n $state && $state != Z ]]; then
      kill -KILL "$pid"
      fail "process $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)) outlived the $name session"
    fi
  done
  [[ ! -e /tmp/.X$display-lock ]] || fail "the $name session left /tmp/.X$display-lock"
  [[ -z $(ls -A "$work/tmp-$name") ]] || fail "the $name session left in TMPDIR: $(ls -A "$work/tmp-$name")"
  log "hanging in its $name: exit code $rc after $elapsed s, nothing left"
}

run_hanging foreground 143 8
[[ -e $work/cleaned-up ]] || fail "the session's clean-up did not run"
[[ $(head -c 4 "$work/failure-foreground/failure.png" 2>/dev/null | od -An -c | tr -d ' ') == 211PNG ]] ||
  fail "no screenshot of the hung session: $(ls "$work/failure-foreground" 2>&1)"
run_hanging clean-up 137 11
