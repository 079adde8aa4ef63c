#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A failing command in the real program: "Payment" with every box empty brings up a modal
# message box over the window, captioned with the application's title ("loan" for the
# executable loan). Return closes it, the window stays; the focus is back on the button, so
# Space runs the command again, and Esc closes the second box. Closing the window then ends
# the process with exit code 0. The window's controls stay drawn into the window itself: the box
# turns none of them into X windows of their own, before, during or after.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: failure-message.sh path/to/loan}
caption=loan
start_x
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 5

native_children() { # X windows inside the main window, at any depth
  local tree time_window
  tree=$(timeout 5 xwininfo -id "$win" -tree) || fail "xwininfo could not read window $win"
  # Qt's 1x1 window that carries the time of the user's last input for the window manager.
  time_window=$(timeout 5 xprop -id "$win" _NET_WM_USER_TIME_WINDOW | sed -n 's/.*# //p')
  grep -E '^ +0x[0-9a-f]+ ' <<<"$tree" | grep -cvE "^ +${time_window:-none} " || true
}
expect_no_native_children() { # when
  local count
  count=$(native_children)
  ((count == 0)) || { timeout 5 xwininfo -id "$win" -tree >&2; fail "$count X windows inside the main window $1"; }
}
expect_no_native_children "at start"

expect_message_box() {
  local box
  box=$(wait_window "^$caption\$" 5)
  exact_title "$box" "$caption"
  [[ $box != "$win" ]] || fail "the main window took the message box's caption"
  # Each property is read whole before it is looked at: a reader that stops early would end
  # xprop with SIGPIPE, and the pipeline's status would be that, not the match's.
  local property
  property=$(timeout 5 xprop -id "$box" WM_TRANSIENT_FOR)
  [[ $property == *"window id # $(printf '0x%x' "$win")" ]] ||
    fail "message box $box is not transient for the main window $win: $property"
  property=$(timeout 5 xprop -id "$box" _NET_WM_STATE)
  [[ $property == *_NET_WM_STATE_MODAL* ]] || fail "message box $box is not modal: $property"
  # The box asks for no icon; what the window manager draws in its place is its own choice.
  property=$(timeout 5 xprop -id "$box" _NET_WM_ICON)
  [[ $property == *'not found'* ]] || fail "message box $box carries an icon"
  wait_focus "$box" 5
  printf '%s\n' "$box"
}

click_client "$win" "${PAYMENT_BUTTON[@]}"
box=$(expect_message_box)
log "message box $box is up"
expect_no_native_children "while the message box is up"
keys Return
wait_gone "$box" 5
visible "$win" || fail "the main window went away with the message box"
expect_no_native_children "after the message box"
log "Return closed it"

wait_focus "$win" 5
log "Space: the focus should be back on the Payment button"
keys space
box=$(expect_message_box)
keys Escape
wait_gone "$box" 5
visible "$win" || fail "the main window went away with the message box"
log "Space on the focused button brought it back, Esc closed it"

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
