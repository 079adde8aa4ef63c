# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Progress lines, failure, skipping, tool checks and clean-up shared by every test script, each
# line tagged with the name of the script that runs.
[[ ${loan_common_loaded:-} == 1 ]] && return 0
loan_common_loaded=1

script_name=${script_name:-$(basename "$0" .sh)}

log() { printf '[%s] %s\n' "$script_name" "$*" >&2; }
fail() {
  log "FAIL: $*"
  exit 1
}

# A test whose tools are missing is skipped (exit code 77, CTest's SKIP_RETURN_CODE), not
# failed, as in a package build that installs only what building needs; with
# LOAN_TEST_REQUIRE_TOOLS=1, as where every tool should be there, it fails.
skip() {
  log "SKIP: $*"
  exit 77
}
missing() { # what is missing
  local why="missing $* (make test installs what the tests need: scripts/install-deps.sh run test)"
  [[ ${LOAN_TEST_REQUIRE_TOOLS:-} == 1 ]] && fail "$why"
  skip "$why"
}
require_tools() {
  local absent=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || absent+=("$tool")
  done
  ((${#absent[@]} == 0)) || missing "tools: ${absent[*]}"
}

# Clean-up steps, run in the reverse order of their registration when the script ends, however
# it ends; exit_status holds the script's exit status meanwhile. A signal ends the script
# through this too: bash would otherwise die of an untrapped signal without its EXIT trap.
cleanups=()
exit_status=0
loan_main_pid=$BASHPID
at_exit() { cleanups+=("$1"); }
run_cleanups() {
  exit_status=$?
  builtin trap - EXIT
  builtin trap '' INT TERM HUP PIPE
  set +e
  local i
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}"; done
  # The supervisor removes the test's temporary folder; if it was killed, the script does.
  if [[ -n ${LOAN_SUPERVISOR_DIR:-} && -d $LOAN_SUPERVISOR_DIR ]]; then
    local parent=""
    read -r _ _ _ parent _ <"/proc/$$/stat" 2>/dev/null
    [[ $parent == "${LOAN_SUPERVISOR_PID:-}" ]] || rm -rf "$LOAN_SUPERVISOR_DIR"
  fi
  exit "$exit_status"
}
# A script's own EXIT trap would replace the clean-up above: it becomes one more step of it.
# Subshells, which do not inherit the EXIT trap, and other signals keep bash's own trap.
trap() {
  if [[ $BASHPID == "$loan_main_pid" && $# == 2 && $2 == EXIT && $1 != - ]]; then
    at_exit "$1"
  else
    # shellcheck disable=SC2064 # the caller's words, as it wrote them
    builtin trap "$@"
  fi
}
builtin trap run_cleanups EXIT
builtin trap 'exit 130' INT
builtin trap 'exit 143' TERM
builtin trap 'exit 129' HUP
builtin trap 'exit 141' PIPE

# Milliseconds of the realtime clock, for deadlines that hold however long each try takes.
now_ms() {
  local now=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$now / 1000))
}

# Under CTest each script runs below tests/support/supervise.cpp, which ends it on its deadline
# and stops whatever it leaves running, however it ends. At the deadline the supervisor stops
# what the script waits for, which would hold off its traps, but spares the servers named here,
# so that the clean-up's failure report can still look at them.
keep_process() { # pid
  [[ -z ${LOAN_SUPERVISOR_KEEP:-} ]] || printf '%s\n' "$1" >>"$LOAN_SUPERVISOR_KEEP"
}

# An X server of the test's, on display `number`, for the supervisor to clean up after should
# it be killed; and that clean-up: an X server killed outright leaves its socket, which nobody
# listens on then, and its lock file where it made one.
note_x_display() { # number
  [[ -z ${LOAN_SUPERVISOR_DIR:-} ]] || printf '%s\n' "$1" >>"$LOAN_SUPERVISOR_DIR/x-displays"
}
remove_dead_x_display() { # number server-pid
  local socket=/tmp/.X11-unix/X$1 lock=/tmp/.X$1-lock
  if [[ -S $socket ]] && ! grep -q " $socket\$" /proc/net/unix; then rm -f "$socket"; fi
  if [[ -f $lock && $(tr -d ' ' <"$lock") == "$2" ]] && ! kill -0 "$2" 2>/dev/null; then
    rm -f "$lock"
  fi
}

# A Wayland compositor that takes connections at `socket` and never answers, stopped at exit.
start_silent_compositor() { # socket
  require_tools /usr/bin/python3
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
