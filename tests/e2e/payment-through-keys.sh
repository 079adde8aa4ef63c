#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A user's way through the real program: the figures typed from the keyboard, Tab between the
# boxes, a mouse click on "Payment", then each box read back from outside the process with the
# keyboard and the clipboard (entering a box from the keyboard selects all of its text).
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: payment-through-keys.sh path/to/loan}
start_x
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 5

type_example_and_click_payment "$win"

expect_box() { # name expected keys...
  local name=$1 expected=$2 text
  shift 2
  text=$(copy_box_after "$@")
  [[ $text == "$expected" ]] || fail "$name box reads '$text', expected '$expected' (after keys: $*)"
  log "$name box: $text"
}
# The click gave the focus to the button; the payment box comes before it in the tab order.
expect_box payment 888.49 shift+Tab
expect_box months 12 shift+Tab
expect_box interest 12 shift+Tab
expect_box "loan amount" 10000 shift+Tab
expect_box payment 888.49 Tab Tab Tab

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
