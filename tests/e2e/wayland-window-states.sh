#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where Qt's own title bar is used on Wayland (the user asked for it with
# QT_WAYLAND_DISABLE_WINDOWDECORATION=0), its maximise and minimise boxes still work on the
# program without harm: weston runs in a window of a private X server so that xdotool can click
# them. Maximised, the window takes the compositor's size, its controls placed by their anchors,
# and computes; maximise again restores the design size; minimised, it comes straight back (a
# Wayland program cannot bring a minimised window back itself); the close box ends the program
# with exit code 0, nothing on stderr.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: wayland-window-states.sh path/to/loan}
start_x --no-window-manager
start_compositor weston-on-x
export QT_WAYLAND_DISABLE_WINDOWDECORATION=0
# Qt's decoration loads Mesa's driver, which is unloaded before a sanitizer build's leak check:
# only the full unwinder still names the library that made an allocation there.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0

# The window on weston's output, 960 by 720 from the X screen's corner: found by comparing the
# desktop below weston's panel (32 px, with a clock) with and without it, the pointer parked
# outside weston's window (taking a picture of the screen makes weston lose the pointer until
# it enters again).
readonly PANEL=32 PARKED=(1000 750) OUTPUT=(960 720)
park_pointer() { # through the panel, so that weston's cursor stays there, out of the picture
  timeout 5 xdotool mousemove $((OUTPUT[0] / 2)) 1 || fail "could not move the pointer"
  sleep 0.05
  timeout 5 xdotool mousemove "${PARKED[@]}" || fail "could not move the pointer"
}
desktop_shot() { # file
  import -window root -crop "${OUTPUT[0]}x$((OUTPUT[1] - PANEL))+0+$PANEL" +repage "$1" 2>/dev/null
}
park_pointer
# The desktop is drawn some time after the socket opens: wait until two shots agree.
for ((i = 0; i < 50; i++)); do
  sleep 0.2
  desktop_shot "$SESSION_DIR/empty.png" || continue
  [[ -f $SESSION_DIR/previous.png ]] &&
    [[ $(compare -metric AE "$SESSION_DIR/previous.png" "$SESSION_DIR/empty.png" null: 2>&1) == 0 ]] &&
    [[ $(convert "$SESSION_DIR/empty.png" -format '%[fx:mean>0.05]' info:) == 1 ]] && break
  cp "$SESSION_DIR/empty.png" "$SESSION_DIR/previous.png"
done
start_loan_wayland "$binary"
main=$(toplevel_titled "Loan Calculator" 15)
window_box() { # prints "x y width height" of what differs from the empty desktop, once steady
  local i box x y w h last=""
  for ((i = 0; i < 80; i++)); do
    sleep 0.1
    desktop_shot "$SESSION_DIR/now.png" || continue
    box=$(compare -fuzz 3% "$SESSION_DIR/empty.png" "$SESSION_DIR/now.png" -compose src \
      -highlight-color white -lowlight-color black "$SESSION_DIR/diff.png" 2>/dev/null
      convert "$SESSION_DIR/diff.png" -trim -format '%X %Y %w %h' info: 2>/dev/null) || true
    read -r x y w h <<<"${box//+/}"
    [[ -n ${w:-} && $w -gt 100 ]] || continue
    box="$x $((y + PANEL)) $w $h"
    [[ $box == "$last" ]] && { echo "$box"; return 0; }
    last=$box
  done
  fail "the window did not show on weston's output"
}
# Qt's title bar: its buttons are 18 px wide, 5 px apart, 8 px from the right edge, centred
# 15 px below the top.
click_title_button() { # index from the right: 0 close, 1 maximise, 2 minimise
  local x y w h
  read -r x y w h < <(window_box)
  local bx=$((x + w - 8 - 9 - $1 * 23)) by=$((y + 15))
  # Until the program hears the pointer move to the button: weston forwards a motion of the X
  # pointer only once its own window has the pointer.
  local motions i
  for ((i = 0; i < 20; i++)); do
    motions=$(pointer_motions)
    park_pointer
    sleep 0.05
    timeout 5 xdotool mousemove --sync $((x + w / 2 + i)) $((y + h / 2)) || fail "could not move the pointer"
    sleep 0.1
    timeout 5 xdotool mousemove --sync "$bx" "$by" || fail "could not move the pointer"
    sleep 0.2
    (($(pointer_motions) > motions)) && break
  done
  (($(pointer_motions) > motions)) || fail "the pointer's motions do not reach the program"
  timeout 5 xdotool click 1 || fail "could not click"
  park_pointer
}
pointer_motions() { grep -acE '^\[ *[0-9.]*\] wl_pointer@[0-9]+\.(motion|enter)\(' "$SESSION_DIR/protocol.log" || true; }
configures() { grep -ac "xdg_toplevel@$main.configure(" "$SESSION_DIR/protocol.log" || true; }
last_configure() { sed -n "s/.*xdg_toplevel@$main\.configure(\(.*\))\$/\1/p" "$SESSION_DIR/protocol.log" | tail -n 1; }
wait_configure_after() { # count before
  local i
  for ((i = 0; i < 60; i++)); do
    (($(configures) > $1)) && return 0
    sleep 0.05
  done
  fail "the compositor sent no new configure"
}
usable() { # the window still computes
  accessible type "Loan Amount" 10000 >/dev/null && accessible type Interest 12 >/dev/null &&
    accessible type Months 12 >/dev/null || fail "could not fill the boxes"
  accessible press Payment >/dev/null || fail "could not press Payment"
  local i controls
  for ((i = 0; i < 50; i++)); do
    controls=$(accessible controls) || fail "could not read the window's controls"
    [[ $controls == *'"text": "888.49"'* ]] && return 0
    sleep 0.1
  done
  fail "no payment of 888.49: $controls"
}

before=$(configures)
click_title_button 1
wait_configure_after "$before"
sleep 1
alive "$loan_pid" || fail "the program ended after a click on the maximise box"
log "maximised: configure($(last_configure))"
[[ $(last_configure) == "${OUTPUT[0]}, "* ]] || fail "not maximised: configure($(last_configure))"
read -r _ _ w h < <(window_box)
((w >= OUTPUT[0] - 10)) || fail "the maximised window is $w px wide"
usable
accessible press Reset >/dev/null || fail "could not press Reset"

before=$(configures)
click_title_button 1
wait_configure_after "$before"
sleep 0.5
read -r _ _ w h < <(window_box)
[[ "$w x $h" == "179 x 235" ]] || fail "restored to ${w}x$h with its frame, expected 179x235"
alive "$loan_pid" || fail "the program ended after the window was restored"

titled=$(requests | grep -ac 'set_title("Loan Calculator")')
click_title_button 2
for ((i = 0; i < 60; i++)); do
  (($(requests | grep -ac 'set_title("Loan Calculator")') > titled)) && break
  sleep 0.05
done
(($(requests | grep -ac 'set_title("Loan Calculator")') > titled)) ||
  fail "the window did not come back after a click on the minimise box"
main=$(requests | sed -n 's/^xdg_toplevel@\([0-9]*\)\.set_title("Loan Calculator")$/\1/p' | tail -n 1)
read -r _ _ w h < <(window_box)
[[ "$w x $h" == "179 x 235" ]] || fail "back from minimise at ${w}x$h with its frame"
usable

click_title_button 0
expect_clean_exit "its close box"
log "maximised, restored, minimised and back, closed: exit code 0, nothing on stderr"
