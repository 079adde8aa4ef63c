#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program on a Wayland compositor with no X server, as on a GNOME or weston session
# without XWayland: it runs natively, its toplevel carries the title, the desktop entry's app id
# and a fixed size, it draws its own title bar with the whole title and a close box only; the
# message box is a transient of the main window with its whole title; the window computes; its
# close box ends the program with exit code 0; nothing is written to stderr.
# Usage: wayland-window.sh path/to/loan weston|mutter [output scale]
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: wayland-window.sh path/to/loan weston|mutter [scale]}
compositor=${2:?usage: wayland-window.sh path/to/loan weston|mutter [scale]}
scale=${3:-1}
session_name="wayland-window-$compositor-$scale"
start_compositor "$compositor" "$scale"
start_loan_wayland "$binary"

main=$(toplevel_titled "Loan Calculator" 15)
log "main window: xdg_toplevel@$main on $compositor at scale $scale"
app_id=$(last_arguments "xdg_toplevel@$main" set_app_id)
[[ $app_id == '"io.github.zelvo.loan"' ]] || fail "app id is $app_id, expected \"io.github.zelvo.loan\""
min=$(last_arguments "xdg_toplevel@$main" set_min_size)
max=$(last_arguments "xdg_toplevel@$main" set_max_size)
# The declared client area, 173 by 202, below the window's own title bar.
[[ -n $min && $min == "$max" ]] || fail "not a fixed size: minimum '$min', maximum '$max'"
read -r width height <<<"${min/,/}"
((width == 173 && height > 202 && height < 202 + 40)) ||
  fail "fixed at $width x $height, expected 173 wide and 202 plus a title bar high"
grep -aqE '^zxdg_toplevel_decoration_v1@[0-9]+\.set_mode' <<<"$(requests)" &&
  fail "the program asked for decorations from a compositor that draws none"
if ((scale > 1)); then
  wait_scaled_buffer "$scale" 10
fi

controls=$(accessible controls) || fail "could not read the window's controls"
log "controls: $controls"
buttons=$(/usr/bin/python3 -c 'import json, sys
print("|".join(sorted(c["name"] for c in json.load(sys.stdin) if c["role"] == "push button")))' <<<"$controls")
# The title bar's close box is the one button besides the window's own: no minimise or maximise.
[[ $buttons == "Close|Loan|Payment|Reset" ]] || fail "push buttons are '$buttons'"

# Payment on empty boxes: the message box, a transient of the main window, captioned with the
# application title ("loan" for the executable loan).
accessible press Payment >/dev/null || fail "could not press Payment"
box=$(toplevel_titled "loan" 10)
parent=$(last_arguments "xdg_toplevel@$box" set_parent)
[[ $parent == "xdg_toplevel@$main" ]] || fail "the message box's parent is '$parent', not xdg_toplevel@$main"
message=$(accessible alert) || fail "the message box was not announced"
[[ $message == *'Please Fill the Boxes!'* ]] || fail "the message box says: $message"
[[ -n ${LOAN_SCREENSHOT_DIR:-} && $compositor == weston ]] &&
  wayland_screenshot "$LOAN_SCREENSHOT_DIR/wayland-message-scale$scale.png"
accessible press OK >/dev/null || fail "could not press OK"
wait_request "^xdg_toplevel@$box\\.destroy\\(\\)" 10 >/dev/null

# The example through the accessibility bus: the window still computes.
compute_example_payment 15
[[ -n ${LOAN_SCREENSHOT_DIR:-} && $compositor == weston ]] &&
  wayland_screenshot "$LOAN_SCREENSHOT_DIR/wayland-scale$scale.png"

accessible press Close >/dev/null || fail "could not press the title bar's close box"
expect_clean_exit "its close box"
log "closed, exit code 0, nothing on stderr"
