#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Texts too long for a box, pasted into the real program through X11's own selections: 3 MB in
# the CLIPBOARD (Ctrl+V) and in the PRIMARY selection (Ctrl+Shift+Insert, the middle click),
# each handed over in pieces as X11 hands over large selections. The box keeps its text each
# time. Then the longest text a box holds, a valid amount, comes in whole with the middle click
# and "Payment" computes with it. Each box is read back with the keyboard and the clipboard.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: long-paste.sh path/to/loan}
readonly LONGEST=4096 # kLongestText in toolkit/LengthLimit.h
readonly LOAN_BOX=(54 49)
start_x
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 5

megabytes=$SESSION_DIR/megabytes.txt
longest=$SESSION_DIR/longest.txt
{ printf 10000; head -c $((3 << 20)) /dev/zero | tr '\0' 0; } >"$megabytes"
{ printf 10000.; head -c $((LONGEST - 6)) /dev/zero | tr '\0' 0; } >"$longest"

offer() { # selection file: xclip holds the file's text as the selection
  timeout 10 xclip -i -selection "$1" <"$2" >/dev/null 2>&1 || fail "xclip could not take $1"
  local held
  held=$(timeout 20 xclip -o -selection "$1" | wc -c)
  ((held == $(stat -c %s "$2"))) || fail "$1 holds $held bytes, not those of $2"
}
middle_click_loan_box() {
  local x y
  read -r x y _ _ < <(client_geometry "$win")
  # Without --sync, which would wait for ever on a pointer already there; the server moves the
  # pointer before it clicks, in the order asked.
  timeout 5 xdotool mousemove $((x + LOAN_BOX[0])) $((y + LOAN_BOX[1])) click 2
}
expect_loan_box() { # expected how: the loan amount box, the focus in it
  local text
  text=$(copy_box_after ctrl+a)
  [[ $text == "$1" ]] || fail "after $2 the loan amount box holds ${#text} characters: '${text:0:40}...'"
  log "after $2: the loan amount box holds ${#text} characters"
}

type_text 10000
keys Tab
type_text 12
keys Tab
type_text 12
keys shift+Tab shift+Tab
offer clipboard "$megabytes"
keys ctrl+v
expect_loan_box 10000 "Ctrl+V of 3 MB"
# Selecting in a box makes the program the owner of PRIMARY, so the selection is offered after.
offer primary "$megabytes"
keys ctrl+shift+Insert
expect_loan_box 10000 "Ctrl+Shift+Insert of 3 MB"
offer primary "$megabytes"
middle_click_loan_box
expect_loan_box 10000 "a middle click with 3 MB"

keys ctrl+a Delete
offer primary "$longest"
middle_click_loan_box
expect_loan_box "$(cat "$longest")" "a middle click with the longest amount"
click_client "$win" "${PAYMENT_BUTTON[@]}"
text=$(copy_box_after shift+Tab)
[[ $text == 888.49 ]] || fail "the payment box reads '$text', expected '888.49'"
log "payment box: $text"

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
