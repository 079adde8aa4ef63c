#!/usr/bin/env bash
# Starts the program in a private X session (Xvfb on a display the server picks, openbox as
# window manager), waits for its window, checks the window properties by which a desktop ties
# it to its entry and shows its icon, closes it through the window manager and requires exit
# code 0.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
binary=$1 desktop=${2:-}
require_tools Xvfb openbox xdotool wmctrl xprop
[[ -x $binary ]] || fail "not an executable: $binary"

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-smoke.XXXXXX")
xvfb_pid="" openbox_pid="" loan_pid=""
stop() { # pid: TERM, then KILL if it lingers
  [[ -n $1 ]] || return 0
  kill "$1" 2>/dev/null || true
  for ((j = 0; j < 30; j++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  local rc=$?
  set +e
  stop "$loan_pid"
  stop "$openbox_pid"
  stop "$xvfb_pid"
  if ((rc != 0)); then
    for log in "$work"/*.log; do
      [[ -s $log ]] && { echo "---- $(basename "$log") ----"; tail -n 30 "$log"; } >&2
    done
  fi
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ $(cat "$work/display") == *[0-9]* ]] && break
  sleep 0.1
done
number=$(tr -dc '0-9' <"$work/display")
[[ -n $number ]] || fail "Xvfb reported no display within 10 s"
export DISPLAY=:$number
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/config"

XDG_CONFIG_HOME=$work/config openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for ((i = 0; i < 100; i++)); do
  timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
((i < 100)) || fail "openbox did not take over the display within 10 s"

QT_QPA_PLATFORM=xcb "$binary" >"$work/loan.log" 2>&1 &
loan_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Loan Calculator$' 2>/dev/null | head -n 1) || true
if [[ -z $window ]]; then
  kill -0 "$loan_pid" 2>/dev/null || fail "the program ended before its window appeared"
  fail "no window titled 'Loan Calculator' within 10 s"
fi
title=$(xprop -id "$window" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
[[ $title == "Loan Calculator" ]] || fail "the window is titled '$title'"

wm_class=$(xprop -id "$window" -notype WM_CLASS)
if [[ -n $desktop ]]; then
  startup_class=$(desktop_key "$desktop" StartupWMClass)
  [[ $wm_class == *\""$startup_class"\"* ]] ||
    fail "the desktop entry's StartupWMClass=$startup_class does not match the window's $wm_class"
fi
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32x32 icon"

wmctrl -i -c "$window"
for ((i = 0; i < 100; i++)); do
  kill -0 "$loan_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$loan_pid" 2>/dev/null && fail "the program still runs 10 s after its window was closed"
rc=0
wait "$loan_pid" || rc=$?
loan_pid=""
((rc == 0)) || fail "the program ended with exit code $rc"
echo "window 'Loan Calculator' appeared ($wm_class, 32x32 icon), closed through openbox, exit code 0"
