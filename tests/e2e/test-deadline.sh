#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The window tests' supervisor (tests/support/supervise.cpp) on scripts that end badly. A script
# that hangs is stopped at its deadline and runs its clean-up; a session stopped as when CTest is
# interrupted takes its screenshot and runs its clean-up; one whose clean-up hangs too is killed a
# grace period later with everything it started; a script killed outright, or whose supervisor
# is killed outright, leaves nothing either; a script's own EXIT trap neither replaces the
# clean-up nor holds the test up. Each time no process, X lock file or socket, and nothing in
# TMPDIR is left. The sessions run an X server, a window manager, a session bus with the
# accessibility bus and the program, as the window tests do.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/common.sh
source "$here/../support/common.sh"
binary=${1:?usage: test-deadline.sh path/to/loan path/to/supervise}
supervise=${2:?usage: test-deadline.sh path/to/loan path/to/supervise}
work=$(mktemp -d "${TMPDIR:-/tmp}/loan-test-deadline.XXXXXX")
at_exit 'rm -rf "$work"'
# The nested runs' processes carry this in their environment, whoever their parent is by then.
mark=loan-test-deadline-$$-$RANDOM

# A session that waits for ever: in a foreground command, which holds off the script's traps,
# also in its clean-up, or in a loop of short waits, as a test waits for a state.
session() { # where it hangs: foreground|clean-up|loop
  cat <<SCRIPT
source "$here/../support/x11-session.sh"
source "$here/../support/session-bus.sh"
start_x
start_session_bus
start_loan "$binary"
wait_window '^Loan Calculator\$' 60 >/dev/null
at_exit 'touch "$work/cleaned-up"'
[[ $1 == clean-up ]] && at_exit 'sleep 60'
log "session \$xvfb_pid \$x_display_number \$\$"
if [[ $1 == loop ]]; then
  while :; do sleep 0.1; done
fi
timeout 60 sleep 60
SCRIPT
}

marked() { # the processes of the nested runs still there, one "pid name" a line
  local file pid
  for file in $(grep -lsz "^LOAN_TEST_MARK=$mark\$" /proc/[0-9]*/environ); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [[ $(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d ' ' -f 1) == [!ZX] ]] &&
      printf '%s %s\n' "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null)"
  done
  return 0
}

# Starts a nested run under the supervisor; its stderr goes to work/name.log.
begin() { # name script [supervisor options...]
  local name=$1 script=$2
  shift 2
  rm -f "$work/cleaned-up"
  mkdir "$work/tmp-$name"
  env TMPDIR="$work/tmp-$name" LOAN_TEST_MARK="$mark" LOAN_FAILURE_DIR="$work/failure-$name" \
    "$supervise" --grace 3 "$@" -- bash "$script" 2>"$work/$name.log" &
  supervisor=$!
}

# Waits until the nested session that process pid runs is up; sets xvfb, display and script.
wait_session() { # name pid
  local end=$(($(now_ms) + 90000)) line
  until line=$(sed -n 's/.*\] session //p' "$work/$1.log") && [[ -n $line ]]; do
    (($(now_ms) < end)) || fail "the $1 session did not start within 90 s: $(cat "$work/$1.log")"
    if ! kill -0 "$2" 2>/dev/null; then
      # A session that lacks its tools skips, as the window tests do; this test then cannot run.
      line=$(sed -n 's/.*\] SKIP: //p' "$work/$1.log")
      [[ -n $line ]] && skip "$line"
      fail "the $1 session ended before it started: $(cat "$work/$1.log")"
    fi
    sleep 0.1
  done
  read -r xvfb display script <<<"$line"
}

# Waits until nothing of the nested run is left, within seconds of begun (now_ms).
expect_nothing_left() { # name begun seconds [xvfb-pid display]
  local name=$1 left
  while [[ -n $(marked) ]]; do
    if (($(now_ms) > $2 + $3 * 1000)); then
      left=$(marked)
      # shellcheck disable=SC2046 # a list of pids
      kill -KILL $(cut -d ' ' -f 1 <<<"$left") 2>/dev/null
      fail "$name: still running $3 s on: $(tr '\n' ' ' <<<"$left"): $(cat "$work/$name.log")"
    fi
    sleep 0.1
  done
  elapsed=$((($(now_ms) - $2 + 999) / 1000))
  if [[ -n ${5:-} ]]; then
    [[ $(tr -d ' ' 2>/dev/null <"/tmp/.X$5-lock") != "$4" ]] || fail "$name: left /tmp/.X$5-lock: $(cat "$work/$name.log")"
    # Another server may have the number by now; a socket of its own has a lock file of its own,
    # and a server of another test that is ending removes its socket just before its lock file.
    local socket_deadline=$(($(now_ms) + 3000))
    until [[ ! -e /tmp/.X11-unix/X$5 || -e /tmp/.X$5-lock ]]; do
      (($(now_ms) < socket_deadline)) || fail "$name: left /tmp/.X11-unix/X$5: $(cat "$work/$name.log")"
      sleep 0.1
    done
  fi
  [[ -z $(ls -A "$work/tmp-$name") ]] || fail "$name: left in TMPDIR: $(ls -A "$work/tmp-$name")"
}

expect_status() { # name expected
  local rc=0
  wait "$supervisor" || rc=$?
  ((rc == $2)) || fail "$1: the supervisor ended with $rc, not $2: $(cat "$work/$1.log")"
}

expect_log() { # name text
  grep -qF -- "$2" "$work/$1.log" || fail "$1: the log does not say '$2': $(cat "$work/$1.log")"
}

# A bare script hanging in a foreground command: at its deadline, what it waits for is stopped
# and its clean-up runs.
printf '%s\n' "source '$here/../support/common.sh'" "at_exit 'touch \"$work/cleaned-up\"'" \
  'timeout 60 sleep 60' >"$work/hangs.sh"
begun=$(now_ms)
begin deadline "$work/hangs.sh" --deadline 2
expect_status deadline 143
expect_nothing_left deadline "$begun" 10
expect_log deadline "FAIL: the test's deadline of 2 s has passed: stopping it"
[[ -e $work/cleaned-up ]] || fail "deadline: the script's clean-up did not run"
log "hanging at its deadline: exit code 143 after $elapsed s, cleaned up, nothing left"

# A session hanging in a foreground command whose CTest ends: the supervisor's parent dies.
session foreground >"$work/session.sh"
parent_script='"$@" & wait'
mkdir "$work/tmp-stopped"
env TMPDIR="$work/tmp-stopped" LOAN_TEST_MARK="$mark" LOAN_FAILURE_DIR="$work/failure-stopped" \
  bash -c "$parent_script" parent "$supervise" --grace 10 -- bash "$work/session.sh" \
  2>"$work/stopped.log" &
parent=$!
wait_session stopped "$parent"
begun=$(now_ms)
kill -KILL "$parent"
wait "$parent" 2>/dev/null || true
expect_nothing_left stopped "$begun" 20 "$xvfb" "$display"
expect_log stopped "FAIL: the supervisor got SIGTERM: stopping the test"
[[ -e $work/cleaned-up ]] || fail "stopped: the session's clean-up did not run"
[[ $(head -c 4 "$work/failure-stopped/failure.png" 2>/dev/null | od -An -c | tr -d ' ') == 211PNG ]] ||
  fail "stopped: no screenshot of the session: $(ls "$work/failure-stopped" 2>&1)"
log "stopped when its parent died: cleaned up and screenshot kept after $elapsed s, nothing left"

# The same with a clean-up that hangs too: killed with all it started after the grace period.
session clean-up >"$work/session.sh"
begin clean-up "$work/session.sh"
wait_session clean-up "$supervisor"
begun=$(now_ms)
kill -TERM "$supervisor"
expect_status clean-up 137
expect_nothing_left clean-up "$begun" 20 "$xvfb" "$display"
expect_log clean-up "the test did not end 3 s after it was told to: killing it and what it started"
log "hanging in its clean-up: killed after $elapsed s, nothing left"

# The script killed outright in the middle: the supervisor stops the servers, keeps the logs.
session foreground >"$work/session.sh"
begin killed "$work/session.sh"
wait_session killed "$supervisor"
begun=$(now_ms)
kill -KILL "$script"
expect_status killed 137
expect_nothing_left killed "$begun" 15 "$xvfb" "$display"
expect_log killed "the script was killed by SIGKILL"
[[ -n $(find "$work/failure-killed" -name xvfb.log 2>/dev/null) ]] ||
  fail "killed: the session's logs were not kept: $(ls -R "$work/failure-killed" 2>&1)"
log "the script killed outright: nothing left after $elapsed s, its logs kept"

# The supervisor killed outright: the script, told by the kernel, cleans up after itself and
# removes its temporary folder. It waits for a state in short steps, as the tests do, so that
# its traps run at once.
session loop >"$work/session.sh"
begin supervisor-killed "$work/session.sh"
wait_session supervisor-killed "$supervisor"
begun=$(now_ms)
kill -KILL "$supervisor"
wait "$supervisor" 2>/dev/null || true
expect_nothing_left supervisor-killed "$begun" 20 "$xvfb" "$display"
[[ -e $work/cleaned-up ]] || fail "supervisor-killed: the session's clean-up did not run"
log "the supervisor killed outright: the script cleaned up, nothing left after $elapsed s"

# A script's own EXIT trap runs beside the clean-up steps, and a process it leaves does not
# hold the test up.
printf '%s\n' "source '$here/../support/common.sh'" "at_exit 'touch \"$work/cleaned-up\"'" \
  "trap 'touch \"$work/own-trap\"' EXIT" 'sleep 300 &' 'exit 0' >"$work/own-trap.sh"
begun=$(now_ms)
begin own-trap "$work/own-trap.sh" --deadline 60
expect_status own-trap 0
expect_nothing_left own-trap "$begun" 10
[[ -e $work/cleaned-up && -e $work/own-trap ]] || fail "own-trap: not both the clean-up and the script's trap ran"
! grep -q FAIL "$work/own-trap.log" || fail "own-trap: $(cat "$work/own-trap.log")"
log "a script's own EXIT trap: both ran, ended after $elapsed s, nothing left"
