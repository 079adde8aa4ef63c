# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Progress lines, failure, tool checks, clean-up and the deadline shared by every test script,
# each line tagged with the name of the script that runs.
[[ ${loan_common_loaded:-} == 1 ]] && return 0
loan_common_loaded=1

script_name=${script_name:-$(basename "$0" .sh)}

log() { printf '[%s] %s\n' "$script_name" "$*" >&2; }
fail() {
  log "FAIL: $*"
  exit 1
}

require_tools() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if ((${#missing[@]})); then
    fail "missing tools: ${missing[*]} (make test installs them: scripts/install-deps.sh run test)"
  fi
}

# Clean-up steps, run in the reverse order of their registration when the script ends, however
# it ends; exit_status holds the script's exit status meanwhile. A signal ends the script
# through this too: bash would otherwise die of an untrapped signal without its EXIT trap.
cleanups=()
exit_status=0
at_exit() { cleanups+=("$1"); }
run_cleanups() {
  exit_status=$?
  trap - EXIT
  trap '' INT TERM HUP PIPE
  set +e
  local i
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}"; done
  stop_watchdog
  exit "$exit_status"
}
trap run_cleanups EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 141' PIPE

# Milliseconds of the realtime clock, for deadlines that hold however long each try takes.
now_ms() {
  local now=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$now / 1000))
}

descendants() { # pid: its children, their children and so on
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    printf '%s\n' "$child"
    descendants "$child"
  done
}

# Each test ends on its own deadline, LOAN_TEST_DEADLINE seconds after it starts (CTest sets
# it below the test's TIMEOUT, whose SIGKILL no trap sees), so that its clean-up and its
# diagnostics still run. At the deadline the watchdog stops what the script waits for, which
# would hold off its traps, except the servers it keeps (keep_process), and sends the script
# SIGTERM. If the script is still there 15 s later (LOAN_TEST_GRACE), the watchdog kills it and
# everything it started, and removes the files named with remove_if_killed.
watchdog_pid=""
watchdog_list=""
keep_process() { [[ -z $watchdog_list ]] || printf 'pid %s\n' "$1" >>"$watchdog_list"; }
remove_if_killed() { [[ -z $watchdog_list ]] || printf 'file %s\n' "$@" >>"$watchdog_list"; }
start_watchdog() { # seconds
  local seconds=$1 grace=${LOAN_TEST_GRACE:-15} main=$$
  watchdog_list=$(mktemp "${TMPDIR:-/tmp}/loan-watchdog.XXXXXX")
  (
    set +e
    trap - EXIT INT HUP PIPE
    self=$BASHPID sleeper=""
    trap '[[ -n $sleeper ]] && kill "$sleeper" 2>/dev/null; exit 0' TERM
    pause() {
      sleep "$1" &
      sleeper=$!
      wait "$sleeper"
      sleeper=""
    }
    pause "$seconds"
    log "FAIL: the test's deadline of $seconds s has passed: stopping it"
    kept=" $(sed -n 's/^pid //p' "$watchdog_list" | tr '\n' ' ') "
    for child in $(ps -o pid= --ppid "$main"); do
      [[ $child == "$self" || $kept == *" $child "* ]] && continue
      # shellcheck disable=SC2046 # a list of pids
      kill -TERM $(descendants "$child") "$child" 2>/dev/null
    done
    kill -TERM "$main" 2>/dev/null
    pause "$grace"
    kill -0 "$main" 2>/dev/null || exit 0
    log "the test did not end $grace s after its deadline: killing it and what it started"
    # Held still meanwhile, so that it starts nothing more; killed last, when its files are gone.
    kill -STOP "$main" 2>/dev/null
    # shellcheck disable=SC2046 # lists of pids
    kill -KILL $(descendants "$main" | grep -vx "$self") 2>/dev/null
    for pid in $kept; do
      # shellcheck disable=SC2046
      kill -KILL $(descendants "$pid") "$pid" 2>/dev/null
    done
    sed -n 's/^file //p' "$watchdog_list" | while read -r file; do rm -rf "$file"; done
    rm -f "$watchdog_list"
    kill -KILL "$main" 2>/dev/null
  ) &
  watchdog_pid=$!
}
stop_watchdog() {
  if [[ -n $watchdog_pid ]]; then
    kill -TERM "$watchdog_pid" 2>/dev/null
    wait "$watchdog_pid" 2>/dev/null
    watchdog_pid=""
  fi
  [[ -z $watchdog_list ]] || rm -f "$watchdog_list"
}
[[ -z ${LOAN_TEST_DEADLINE:-} ]] || start_watchdog "$LOAN_TEST_DEADLINE"

# A Wayland compositor that takes connections at `socket` and never answers, stopped at exit.
start_silent_compositor() { # socket
  /usr/bin/python3 -c 'import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])' "$1" &
  at_exit "kill $! 2>/dev/null"
  local deadline=$(($(now_ms) + 10000))
  until [[ -S $1 ]]; do
    (($(now_ms) < deadline)) || fail "the silent compositor opened no socket at $1"
    sleep 0.05
  done
}
