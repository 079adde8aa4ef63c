#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Screenshot of the calculator on GNOME's mutter or KDE's KWin, each run nested in a private X
# server so that the X screen can be taken, at output scale 1 or 2: after the payment of 10000 at
# 12 % over 12 months, or with the message box of a payment on empty boxes. The picture is cut to
# what the program added to the empty desktop, with a small margin.
# Usage: scripts/nested-screenshot.sh mutter|kwin [scale] [out.png] [example|message] [binary]
# shellcheck source=tests/e2e/wayland-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/wayland-session.sh"

compositor=${1:?usage: nested-screenshot.sh mutter|kwin [scale] [out.png] [example|message] [binary]}
scale=${2:-1}
out=${3:-docs/$compositor-scale$scale.png}
what=${4:-example}
binary=${5:-build/release/app/loan}
require_tools Xvfb import compare convert gdbus
wayland_environment
width=$((1024 * scale)) height=$((768 * scale))
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
  3>"$SESSION_DIR/display" >"$SESSION_DIR/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ $(cat "$SESSION_DIR/display") == *[0-9]* ]] && break
  alive "$xvfb_pid" || fail "Xvfb exited before it opened a display"
  sleep 0.1
done
x_display=:$(tr -dc '0-9' <"$SESSION_DIR/display")
start_session_bus
case $compositor in
  mutter)
    # mutter offers a scale only where the logical screen stays large enough: the nested output
    # has the whole X screen's device pixels, and the scale is set as GNOME's settings set it.
    DISPLAY=$x_display MUTTER_DEBUG_DUMMY_MODE_SPECS="${width}x$height" mutter --nested --wayland \
      --no-x11 --wayland-display="$WAYLAND_SOCKET_NAME" >"$SESSION_DIR/mutter.log" 2>&1 &
    ;;
  kwin)
    # A copy of the binary without its file capability, as in the tests.
    cp "$(command -v kwin_wayland)" "$SESSION_DIR/kwin_wayland"
    "$SESSION_DIR/kwin_wayland" --x11-display "$x_display" --no-lockscreen \
      --socket="$WAYLAND_SOCKET_NAME" --width=1024 --height=768 --scale="$scale" \
      >"$SESSION_DIR/kwin.log" 2>&1 &
    ;;
  *) fail "unknown compositor '$compositor'" ;;
esac
compositor_pid=$!
wait_socket 30
if [[ $compositor == mutter && $scale != 1 ]]; then
  config=org.gnome.Mutter.DisplayConfig
  for ((i = 0; i < 100; i++)); do
    state=$(gdbus call --session --dest $config --object-path /org/gnome/Mutter/DisplayConfig \
      --method $config.GetCurrentState 2>/dev/null) && break
    sleep 0.1
  done
  [[ -n ${state:-} ]] || fail "mutter's display configuration did not answer"
  serial=$(sed -n 's/^(uint32 \([0-9]*\),.*/\1/p' <<<"$state")
  monitor=$(sed -n "s/^(uint32 [0-9]*, \[(('\\([^']*\\)'.*/\\1/p" <<<"$state")
  mode=$(grep -o "), \[('[^']*'" <<<"$state" | head -n 1 | sed "s/.*'\\(.*\\)'/\\1/")
  gdbus call --session --dest $config --object-path /org/gnome/Mutter/DisplayConfig \
    --method $config.ApplyMonitorsConfig "$serial" 1 \
    "[(0, 0, $scale.0, 0, true, [('$monitor', '$mode', {})])]" "{}" >/dev/null ||
    fail "mutter did not take scale $scale"
fi

shot() { DISPLAY=$x_display timeout 20 import -window root "$1" 2>/dev/null; }
# The pointer rests in the corner, away from the controls and their hints.
DISPLAY=$x_display timeout 5 xdotool mousemove $((width - 20)) $((height - 20)) mousemove $((width - 5)) $((height - 5))
# The desktop is drawn some time after the socket opens: wait until two shots agree.
for ((i = 0; i < 50; i++)); do
  sleep 0.2
  shot "$SESSION_DIR/empty.png" || continue
  [[ -f $SESSION_DIR/previous.png ]] &&
    [[ $(compare -metric AE "$SESSION_DIR/previous.png" "$SESSION_DIR/empty.png" null: 2>&1) == 0 ]] && break
  cp "$SESSION_DIR/empty.png" "$SESSION_DIR/previous.png"
done

start_loan_wayland "$binary"
toplevel_titled "Loan Calculator" 30 >/dev/null
if [[ $what == message ]]; then
  accessible press Payment >/dev/null || fail "could not press Payment"
  accessible alert >/dev/null || fail "no message box"
else
  accessible type "Loan Amount" 10000 >/dev/null && accessible type Interest 12 >/dev/null &&
    accessible type Months 12 >/dev/null && accessible press Payment >/dev/null ||
    fail "could not compute the example"
  for ((i = 0; i < 50; i++)); do
    [[ $(accessible controls) == *'"text": "888.49"'* ]] && break
    sleep 0.1
  done
fi
# Until the window shows and the picture is steady.
for ((i = 0; i < 50; i++)); do
  sleep 0.2
  shot "$SESSION_DIR/now.png" || continue
  [[ -f $SESSION_DIR/last.png ]] &&
    [[ $(compare -metric AE "$SESSION_DIR/empty.png" "$SESSION_DIR/now.png" null: 2>&1) != 0 ]] &&
    [[ $(compare -metric AE "$SESSION_DIR/last.png" "$SESSION_DIR/now.png" null: 2>&1) == 0 ]] && break
  cp "$SESSION_DIR/now.png" "$SESSION_DIR/last.png"
done
box=$(compare -fuzz 2% "$SESSION_DIR/empty.png" "$SESSION_DIR/now.png" -compose src \
  -highlight-color white -lowlight-color black "$SESSION_DIR/diff.png" 2>/dev/null
  convert "$SESSION_DIR/diff.png" -trim -format '%w %h %X %Y' info:) || true
read -r w h x y <<<"${box//+/}"
[[ -n ${y:-} ]] || fail "the program did not show"
margin=$((6 * scale))
mkdir -p "$(dirname "$out")"
convert "$SESSION_DIR/now.png" -crop "$((w + 2 * margin))x$((h + 2 * margin))+$((x - margin))+$((y - margin))" \
  +repage -strip -define png:exclude-chunks=date,time "$out"
log "wrote $out"
