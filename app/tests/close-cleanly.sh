#!/usr/bin/env bash
# Starts the real program in a real X window, closes it through the window manager and requires
# exit code 0 and, in a sanitizer build, no leak or error report.
set -euo pipefail
binary=$1
work=$(mktemp -d)
cleanup() {
  for pid_file in "$work"/*.pid; do
    [[ -f $pid_file ]] && kill "$(cat "$pid_file")" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
echo $! >"$work/xvfb.pid"
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
echo $! >"$work/openbox.pid"

QT_QPA_PLATFORM=xcb "$binary" >"$work/loan.log" 2>&1 &
loan=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Loan Calculator$' 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
if [[ -z $window ]]; then
  echo "the window did not appear" >&2; cat "$work/loan.log" >&2; exit 1
fi
sleep 0.5
wmctrl -c 'Loan Calculator'
status=0
timeout 30 tail --pid="$loan" -f /dev/null || { echo "the program did not end" >&2; exit 1; }
wait "$loan" || status=$?
if [[ $status -ne 0 ]] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error' "$work/loan.log"; then
  echo "exit code $status" >&2
  cat "$work/loan.log" >&2
  exit 1
fi
echo "closed cleanly with exit code 0"
