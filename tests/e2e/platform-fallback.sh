#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where X11 through XWayland would be worse, the program's own choice takes native Wayland:
#   scaled-xwayland: weston with XWayland at output scale 2 (X windows would be stretched there):
#                    buffers at scale 2, the program's own title bar;
#   dead-x:          a Wayland session whose DISPLAY names an X server nobody serves.
# Both end with the title bar's close box and exit code 0, nothing on stderr.
# Usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x}
case=${2:?usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x}
session_name="platform-fallback-$case"
case $case in
  scaled-xwayland)
    start_compositor weston-xwayland 2
    scale=2
    ;;
  dead-x)
    start_compositor weston
    # A display number no server has: nothing listens on its socket.
    export DISPLAY=:$((7000 + RANDOM % 1000))
    scale=1
    ;;
  *) fail "unknown case '$case'" ;;
esac
XWAYLAND=1 start_loan_wayland "$binary"

main=$(toplevel_titled "Loan Calculator" 15)
log "native Wayland window xdg_toplevel@$main beside DISPLAY=$DISPLAY"
if ((scale > 1)); then
  wait_request "^wl_surface@[0-9]+\\.set_buffer_scale\\($scale\\)" 10 >/dev/null
fi
controls=$(accessible controls) || fail "could not read the window's controls"
[[ $controls == *'"name": "Close"'* ]] || fail "no title bar of the program's own: $controls"
accessible press Close >/dev/null || fail "could not press the title bar's close box"
expect_clean_exit "its close box"
log "closed, exit code 0, nothing on stderr"
