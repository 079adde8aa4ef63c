#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The window's place on a small screen, and its size after a forced resize. Where the whole frame
# fits the screen at the declared corner (232, 194), it stands there; where it does not (640x480
# at Xft.dpi 144, 800x600 at 192), it moves the least that brings the whole frame on the screen,
# so the Payment box is never cut. Sized from outside (wmctrl under IceWM, which ignores the fixed
# size in the hints), the window takes its fixed size back and draws exactly what it drew before.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"
# shellcheck source=tests/support/session-bus.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session-bus.sh"

binary=${1:?usage: window-place.sh path/to/loan screen-size Xft.dpi}
export X_SCREEN_SIZE=${2:-1024x768}
dpi=${3:-96}
start_x
# Where the window's picture is compared, the program tells through the accessibility bus when
# it has taken the keys that lead up to the picture.
if [[ $dpi == 96 ]]; then start_session_bus; else set_xft_dpi "$dpi"; fi
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 10
read -r screen_w screen_h < <(tr x ' ' <<<"$X_SCREEN_SIZE")
width=$((173 * dpi / 96)) height=$((202 * dpi / 96))

frame_size() { # window: "width height" of the frame
  local w h left right top bottom
  read -r _ _ w h < <(client_geometry "$1")
  read -r left right top bottom < <(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS |
    sed -n 's/^[^=]*= *//p' | tr -d ',')
  echo "$((w + left + right)) $((h + top + bottom))"
}

# Where the frame would stand at the declared corner, and where it must stand then.
read -r frame_w frame_h < <(frame_size "$win")
want_x=232 want_y=194
((want_x + frame_w <= screen_w)) || want_x=$((screen_w - frame_w))
((want_y + frame_h <= screen_h)) || want_y=$((screen_h - frame_h))
((want_x >= 0 && want_y >= 0)) || fail "a ${frame_w}x$frame_h frame cannot fit a $X_SCREEN_SIZE screen"
log "screen $X_SCREEN_SIZE at $dpi dpi, frame ${frame_w}x$frame_h: expected corner $want_x,$want_y"

# The window manager places the frame first and the program moves it afterwards: wait for it.
# Qt places windows in whole logical pixels, so at a fractional scale a size may be 1 px off;
# the corner, where Qt 6.8 rounds the place and the frame's margins each, up to 2 px at 150 %.
near() { (($1 - $2 <= ${3:-1} && $2 - $1 <= ${3:-1})); }
corner_slack=$((dpi % 96 == 0 ? 1 : 2))
for ((i = 0; i < 100; i++)); do
  read -r fx fy < <(frame_corner "$win")
  near "$fx" "$want_x" "$corner_slack" && near "$fy" "$want_y" "$corner_slack" && break
  sleep 0.05
done
if ! near "$fx" "$want_x" "$corner_slack" || ! near "$fy" "$want_y" "$corner_slack"; then
  fail "the frame's corner is at $fx,$fy, expected $want_x,$want_y on a $X_SCREEN_SIZE screen"
fi
read -r x y w h < <(client_geometry "$win")
if ! near "$w" "$width" || ! near "$h" "$height"; then
  fail "client area is ${w}x$h, expected ${width}x$height"
fi
width=$w height=$h
((fy + frame_h <= screen_h && fx + frame_w <= screen_w)) ||
  fail "the frame ($fx,$fy ${frame_w}x$frame_h) reaches beyond the screen"
log "the frame stands whole on the screen at $fx,$fy"

# A forced resize: the window comes back to its size, and shows what it showed before, pixel for
# pixel (no box drifted from its label, no button over a box). Checked at an unscaled display,
# where the window's every pixel is drawn; the focus on a button, where no caret blinks.
if ((dpi != 96)); then
  timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
  wait_exit 10
  exit 0
fi
type_text 10000
keys Tab Tab Tab Tab
# The fourth Tab reaches the Payment button; the program draws what it took before it answers.
for ((i = 0; i < 100; i++)); do
  focus=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/read_accessible_window.py" \
    focused-control Payment) || fail "the Payment button did not get the focus: $focus"
  [[ $focus == *'"role": "push button"'* ]] && break
  sleep 0.05
done
[[ $focus == *'"role": "push button"'* ]] || fail "after four Tabs the focus is on $focus"
timeout 10 import -window "$win" "$SESSION_DIR/before.png"
timeout 5 wmctrl -i -r "$win" -e 0,100,100,400,400 || fail "wmctrl could not send the resize"
# The window manager's size may come and go between two looks; the program's log of its own
# size is not needed: what counts is the size it ends at and what it draws.
for ((i = 0; i < 100; i++)); do
  read -r _ _ w h < <(client_geometry "$win")
  [[ "$w x $h" == "$width x $height" ]] && break
  sleep 0.05
done
[[ "$w x $h" == "$width x $height" ]] || fail "after a forced resize the client area stays ${w}x$h"
timeout 5 xprop -id "$win" _NET_WM_STATE | grep -qv FULLSCREEN || fail "the window went full screen"
# The program draws after its size came back; wait until the picture equals the one before.
for ((i = 0; i < 100; i++)); do
  timeout 10 import -window "$win" "$SESSION_DIR/after.png"
  # ImageMagick 6 prints the count ("0"), 7.1.2 the count and its share of the picture ("0 (0)").
  differing=$(compare -metric AE "$SESSION_DIR/before.png" "$SESSION_DIR/after.png" null: 2>&1) || true
  differing=${differing%% *}
  [[ $differing == 0 ]] && break
  sleep 0.05
done
[[ $differing == 0 ]] || fail "after the forced resize $differing pixels differ from before (before.png, after.png in $failure_dir)"
log "back at ${w}x$h, drawn as before"

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc"
