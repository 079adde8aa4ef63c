#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program in a Wayland session that has XWayland, as GNOME's normally does, here weston's
# with its X window manager: the program's platform choice takes X11 (the compositor draws no
# decorations for Wayland windows), so the title bar is the window manager's, drawn from the
# window's hints: the title whole, moving and closing only, a fixed size, and the message box a
# transient of the main window. weston's X window manager has no close request a test can send,
# so the program is stopped at the end; its output until then must be empty.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: xwayland-window.sh path/to/loan}
require_tools xdotool xprop xwininfo
start_compositor weston-xwayland
XWAYLAND=1 start_loan_wayland "$binary"
win=$(wait_window '^Loan Calculator$' 15)
exact_title "$win" "Loan Calculator"
log "window $win on XWayland $DISPLAY"
[[ $(requests) != *xdg_toplevel* ]] || fail "the program opened a Wayland window beside XWayland"

motif=$(timeout 5 xprop -id "$win" -notype _MOTIF_WM_HINTS)
read -r flags functions _ < <(sed -n 's/^[^=]*= *//p' <<<"$motif" | tr -d ',')
((flags & 1 && functions == 0x24)) || fail "functions other than move and close: $motif"
normal_hints=$(timeout 5 xprop -id "$win" WM_NORMAL_HINTS)
[[ $normal_hints == *"minimum size: 173 by 202"* && $normal_hints == *"maximum size: 173 by 202"* ]] ||
  fail "not fixed at 173 by 202: $normal_hints"

accessible press Payment >/dev/null || fail "could not press Payment"
box=$(wait_window '^loan$' 10)
exact_title "$box" loan
transient=$(timeout 5 xprop -id "$box" WM_TRANSIENT_FOR)
[[ $transient == *"window id # $(printf '0x%x' "$win")" ]] ||
  fail "message box $box is not transient for the main window $win: $transient"
accessible press OK >/dev/null || fail "could not press OK"
wait_gone "$box" 5
alive "$loan_pid" || fail "the program ended"
output=$(other_output)
[[ -z $output && ! -s $SESSION_DIR/loan.log ]] ||
  fail "the program wrote besides its protocol log: $output $(head -c 500 "$SESSION_DIR/loan.log")"
log "X11 through XWayland, decorated by weston, message box transient, nothing on stderr"
