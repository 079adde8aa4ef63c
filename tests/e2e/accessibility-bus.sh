#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real window as a screen reader sees it: a private session bus with the accessibility bus
# on it, a client that reads the boxes' names, the payment box's text after a computation, the
# box Shift+Tab then reaches, and the message box announced as an alert.
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../support/x11-session.sh"
# shellcheck source=tests/support/session-bus.sh
source "$here/../support/session-bus.sh"

binary=${1:?usage: accessibility-bus.sh path/to/loan}
reader=(/usr/bin/python3 "$here/read_accessible_window.py")

start_x
start_session_bus
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 5

json_field() { /usr/bin/python3 -c "import json, sys; data = json.load(sys.stdin); print($1)"; }

controls=$("${reader[@]}" controls) || fail "could not read the window's controls"
log "controls: $controls"
expect() { # description python-expression expected
  local actual
  actual=$(json_field "$2" <<<"$controls")
  [[ $actual == "$3" ]] || fail "$1: '$actual', expected '$3'"
}
boxes='[c for c in data if c["role"] in ("text", "entry")]'
expect "box names" "'|'.join(c['name'] for c in $boxes)" "Loan Amount|Interest|Months|Payment"
expect "box descriptions" "'|'.join(c['description'] for c in $boxes)" \
  "Enter Loan Amount|Enter Interest|Enter Months to Pay|Monthly Instalment"
expect "button names" "'|'.join(sorted(c['name'] for c in data if c['role'] == 'push button'))" \
  "Loan|Payment|Reset"

type_example_and_click_payment "$win"
for ((i = 0; i < 50; i++)); do
  controls=$("${reader[@]}" controls) || fail "could not read the window's controls"
  [[ $(json_field "[c['text'] for c in $boxes][3]" <<<"$controls") == 888.49 ]] && break
  sleep 0.1
done
expect "payment box text" "[c['text'] for c in $boxes][3]" "888.49"
# Where Qt cannot announce the result, a screen reader user reaches it with Shift+Tab from the
# button: the box that gets the focus says its name and the result.
keys shift+Tab
box=$("${reader[@]}" focused) || fail "no box took the focus after Shift+Tab"
log "focused: $box"
[[ $(json_field "data['name'] + ' ' + data['text']" <<<"$box") == "Payment 888.49" ]] ||
  fail "Shift+Tab from the Payment button reaches '$box', not the payment box with 888.49"
# And Tab from the Loan button, the last in the tab order, wraps to the loan amount box.
click_client "$win" "${LOAN_BUTTON[@]}"
keys Tab
for ((i = 0; i < 50; i++)); do
  box=$("${reader[@]}" focused) || fail "no box took the focus after Tab"
  [[ $(json_field "data['name']" <<<"$box") == "Loan Amount" ]] && break
  sleep 0.1
done
log "focused: $box"
[[ $(json_field "data['name'] + ' ' + data['text']" <<<"$box") == "Loan Amount 10,000.02" ]] ||
  fail "Tab from the Loan button reaches '$box', not the loan amount box with 10,000.02"

# Reset, then "Payment" on empty boxes: the message box must be announced as an alert.
click_client "$win" "${RESET_BUTTON[@]}"
click_client "$win" "${PAYMENT_BUTTON[@]}"
message=$("${reader[@]}" alert) || fail "the message box was not announced"
log "alert: $message"
[[ $(json_field "data['role']" <<<"$message") == alert ]] || fail "the message box is not an alert"
[[ $(json_field "'Please Fill the Boxes!' in data['texts']" <<<"$message") == True ]] ||
  fail "the alert does not say 'Please Fill the Boxes!'"
keys Return

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 5
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
