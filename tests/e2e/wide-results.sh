#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Wide results in the real window, read back from the screen: results of 12 to 26 characters,
# wider than their box in its declared font, and a typed number too long for its box, under C,
# de_DE, fr_FR, ar_EG, fa_IR and he_IL (the Loan Amount box reading right to left in the last
# three). Each box must show its text whole or, where no legible size holds it, from its first
# digit up to where a separator begins, with an arrow at the right; a result never smaller
# than the window's own text (11 px).
#
# What is shown is read only once the program has drawn it: the box's text is the result on the
# accessibility bus, Qt's painting log (qt.widgets.painting) shows every change of the box
# flushed to the screen, and a second question over the bus, which the program answers only once
# that flush has returned, comes back. The picture is then compared with the result drawn in
# the box's font by loan-text-reference; tesseract reads it as well, and its reading must match
# where the digits and separators are Latin and the result is whole. Where it cannot read a case
# (the Arabic separators), the case is named. Every box read is kept as box-LOCALE-NAME.png, and
# after a failure with the logs in LOAN_FAILURE_DIR.
#
# Usage: wide-results.sh path/to/loan [Xft.dpi] [path/to/loan-text-reference] [picture-directory]
# With an Xft.dpi, at that scale (192 = scale 2); with a picture directory, the window after each
# result is kept there, named after the locale, the command and the result.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/support/x11-session.sh
source "$here/../support/x11-session.sh"
# shellcheck source=tests/support/session-bus.sh
source "$here/../support/session-bus.sh"

binary=${1:?usage: wide-results.sh path/to/loan [Xft.dpi] [path/to/loan-text-reference] [picture-directory]}
dpi=${2:-96}
reference=${3:-$(dirname "$binary")/../tests/e2e/loan-text-reference}
pictures=${4:-}
[[ -x $reference ]] || fail "no loan-text-reference at $reference"
require_tools tesseract
reader=(/usr/bin/python3 "$here/read_accessible_window.py")
start_x
[[ $dpi == 96 ]] || set_xft_dpi "$dpi"
start_session_bus
scaled() { echo $(($1 * dpi / 96)); }
# Qt's own log of what it marks dirty and flushes to the screen.
export QT_LOGGING_RULES=qt.widgets.painting=true

# Design places (client area, 96 dpi): the boxes' rectangles and the buttons' middles.
declare -A BOX=([Edit1]="10 37 89 24" [Edit2]="8 74 89 24" [Edit3]="7 114 89 25" [Edit4]="7 153 89 26")
declare -A NAME=([Edit1]="Loan Amount" [Edit2]="Interest" [Edit3]="Months" [Edit4]="Payment")
declare -A FONT=([Edit1]=13 [Edit4]=16)
readonly LABEL_FONT=11
box_middle() { # box: "x y" in the scaled client area
  local x y w h
  read -r x y w h <<<"${BOX[$1]}"
  echo "$(scaled $((x + w / 2))) $(scaled $((y + h / 2)))"
}

# xdotool types a character the keyboard map lacks (Arabic separators) on a spare key it maps for
# the moment: a program that reads the key after the map has changed back gets another character
# or none. So the text is typed again until the box holds it.
type_into_box() { # window box text
  local x y try held
  read -r x y < <(box_middle "$2")
  click_client "$1" "$x" "$y"
  for ((try = 1; ; try++)); do
    keys ctrl+a BackSpace
    type_text "$3"
    held=$(box_holding "$2" "$3" 5) && return 0
    ((try < 3)) || fail "the ${NAME[$2]} box holds '$held' after '$3' was typed $try times"
    log "the ${NAME[$2]} box holds '$held' after '$3' was typed: typing it again"
  done
}

# True once the box holds `text`; if it does not within `seconds`, prints what it holds instead.
box_holding() { # box text seconds
  local end=$(($(now_ms) + $3 * 1000)) held
  while :; do
    held=$(box_text "${NAME[$1]}") || fail "could not read the window over the accessibility bus"
    [[ $held == "$2" ]] && return 0
    (($(now_ms) < end)) || break
    sleep 0.05
  done
  echo "$held"
  return 1
}

box_text() { # accessible name: the box's text as the program reports it
  "${reader[@]}" controls | /usr/bin/python3 -c 'import json, sys
print(next(c["text"] for c in json.load(sys.stdin)
           if c["name"] == sys.argv[1] and c["role"] in ("text", "entry")))' "$1"
}

# True once every change marked on the box after log line `since` has been flushed: the last
# marking of the box is followed by a flush of the window.
box_flushed() { # box since
  awk -v box="name=\"$1\")" -v since="$2" 'NR > since && /qt.widgets.painting: Marking .* dirty with/ && index($0, box) { marked = NR }
    NR > since && /qt.widgets.painting: Flushing/ { flushed = NR }
    END { exit !(marked && flushed > marked) }' "$SESSION_DIR/loan.log"
}

# Waits until the program has drawn `expected` in the box: see the top of this file.
wait_drawn() { # box expected since
  local end=$(($(now_ms) + 20000)) text=""
  while (($(now_ms) < end)); do
    text=$(box_text "${NAME[$1]}") || fail "could not read the window over the accessibility bus"
    [[ $text == "$2" ]] && box_flushed "$1" "$3" && break
    sleep 0.05
  done
  [[ $text == "$2" ]] || fail "the ${NAME[$1]} box holds '$text', not '$2', after 20 s"
  box_flushed "$1" "$3" || fail "the ${NAME[$1]} box was not drawn within 20 s of holding '$2'"
  box_text "${NAME[$1]}" >/dev/null || fail "the program stopped answering on the accessibility bus"
}

# A box's face inside its border, from the screen.
grab_box() { # window box file
  local cx cy x y w h border
  read -r cx cy _ _ < <(client_geometry "$1")
  read -r x y w h <<<"${BOX[$2]}"
  border=$(scaled 2)
  timeout 10 import -window root \
    -crop "$(($(scaled "$w") - 2 * border))x$(($(scaled "$h") - 2 * border))+$((cx + $(scaled "$x") + border))+$((cy + $(scaled "$y") + border))" \
    +repage -strip "$3" || fail "could not take a picture of the screen"
}

# What OCR makes of a picture of a box, enlarged so that small glyphs read well, its levels
# stretched so that red on a dark face (the result box's) reads as on a light one. One thread:
# tesseract's OpenMP threads wait for each other by spinning, and on cores that other tests keep
# busy one small picture then takes seconds instead of a fraction of one.
ocr() { # file
  timeout 10 convert "$1" -colorspace gray -normalize -resize "$((300 * 96 / dpi))%" "$1.ocr.png" &&
    OMP_THREAD_LIMIT=1 timeout 20 tesseract "$1.ocr.png" - --psm 7 -c tessedit_char_whitelist="0123456789E.,'’" 2>/dev/null |
    head -n 1
  rm -f "$1.ocr.png"
}

# Compared as a reader compares: digits and the exponent's E as they are, any separator mark as
# one, the blanks of a grouping left out (OCR sees a narrow space as one or none).
shape() { sed -e 's/[[:space:]]//g; s/\xe2\x80\xaf//g' -e "s/[.,’'‘‚٫٬]/|/g" <<<"$1"; }

# Name, command, interest, months, loan amount, payment, the box read and what it holds; "." and
# "," stand for the locale's separators. The last two: a number typed into Payment, too long for
# it, and the same typed into Loan Amount, which once the command has run must show their first
# digits, not their last.
cases=(
  "12 Payment 1200 1 617283.945 - Edit4 1,234,567.89"
  "14 Loan 1200 1 - 600000047.60 Edit1 300,000,023.80"
  "19 Payment 1200 1 4442439433917085000 - Edit4 8.88487886783417E18"
  "22 Payment 12 12 9000000000000000 - Edit4 799,639,098,105,075.00"
  "24 Payment 12 12 100000000000000000 - Edit4 8,884,878,867,834,166.00"
  "26 Loan 12 12 - 10000000000000000 Edit1 112,550,774,734,846,368.00"
  "typed Loan 12 12 - 31415926535897932384 Edit4 31415926535897932384"
  "typed-loan Payment 12 12 31415926535897932384 - Edit4 2.7912670179223E18"
)
failures=()
unread=()
for locale in C de_DE fr_FR ar_EG fa_IR he_IL; do
  [[ $locale == C ]] && lc=C.UTF-8 || lc=$locale.UTF-8
  # Qt's separators, which the program writes and reads.
  case $locale in
    C | he_IL) decimal=. thousands=, ;;
    de_DE) decimal=, thousands=. ;;
    fr_FR) decimal=, thousands=$'\u202f' ;;
    ar_EG | fa_IR) decimal=$'\u066b' thousands=$'\u066c' ;;
  esac
  in_locale() { local t=${1//,/$'\x01'}; t=${t//./$decimal}; echo "${t//$'\x01'/$thousands}"; }
  LC_ALL=$lc start_loan "$binary"
  win=$(wait_window '^Loan Calculator$' 10)
  wait_focus "$win" 10
  for c in "${cases[@]}"; do
    read -r name command interest months loan payment box result <<<"$c"
    expected=$(in_locale "$result")
    read -r x y < <(echo "${RESET_BUTTON[@]}")
    click_client "$win" "$(scaled "$x")" "$(scaled "$y")"
    [[ $loan == - ]] || type_into_box "$win" Edit1 "$(in_locale "$loan")"
    type_into_box "$win" Edit2 "$interest"
    type_into_box "$win" Edit3 "$months"
    [[ $payment == - ]] || type_into_box "$win" Edit4 "$(in_locale "$payment")"
    if [[ $command == Payment ]]; then
      read -r x y < <(echo "${PAYMENT_BUTTON[@]}")
    else
      read -r x y < <(echo "${LOAN_BUTTON[@]}")
    fi
    since=$(wc -l <"$SESSION_DIR/loan.log")
    click_client "$win" "$(scaled "$x")" "$(scaled "$y")"
    timeout 5 xdotool mousemove --sync 1000 740
    wait_drawn "$box" "$expected" "$since"
    picture=$SESSION_DIR/box-$locale-$name.png
    grab_box "$win" "$box" "$picture"
    what="$locale, $name characters in ${NAME[$box]}"
    [[ $name != typed ]] || what="$locale, a typed number in ${NAME[$box]}"
    [[ $name != typed-loan ]] || what="$locale, the payment for a typed Loan Amount"
    status=0
    match=$("$reference" match "$picture" "$expected" "$LABEL_FONT" "${FONT[$box]}" "$((dpi / 96))" \
      "$SESSION_DIR/reference-$locale-$name.png" 2>/dev/null) || status=$?
    seen=$(ocr "$picture")
    if ((status != 0)); then
      failures+=("$what: the box is neither '$expected' whole nor its start up to a separator, in its font from $LABEL_FONT px: $match (box-$locale-$name.png)")
    else
      shown=$expected
      [[ $match == head* ]] && shown=${match#head * }
      log "$what: shows $match; OCR reads '$seen'"
      if [[ $(shape "$seen") != $(shape "$shown") ]]; then
        if [[ $match == whole* && $locale != ar_EG && $locale != fa_IR ]]; then
          failures+=("$what: OCR reads '$seen' where the box shows '$shown' whole (box-$locale-$name.png)")
        else
          unread+=("$what: '$seen' for '$shown'")
        fi
      fi
    fi
    [[ $name != 12 || $match == whole* ]] || failures+=("$what: the 12-character result is not shown whole: $match")
    [[ $name != typed || $match == "head ${FONT[$box]} 3141592"* ]] ||
      failures+=("$what: the typed number is not shown from its first digits in the declared font: $match")
    if [[ $name == typed-loan ]]; then
      # Loan Amount was last drawn when it lost the focus, before the result's flush above.
      what="$locale, a typed number in Loan Amount"
      grab_box "$win" Edit1 "$SESSION_DIR/box-$locale-typed-amount.png"
      status=0
      match=$("$reference" match "$SESSION_DIR/box-$locale-typed-amount.png" "$loan" "$LABEL_FONT" "${FONT[Edit1]}" \
        "$((dpi / 96))" "$SESSION_DIR/reference-$locale-typed-amount.png" 2>/dev/null) || status=$?
      log "$what: shows $match; OCR reads '$(ocr "$SESSION_DIR/box-$locale-typed-amount.png")'"
      ((status == 0)) && [[ $match == "head ${FONT[Edit1]} 3141592"* ]] ||
        failures+=("$what: the typed number is not shown from its first digits in the declared font: $match (box-$locale-typed-amount.png)")
    fi
    if [[ -n $pictures ]]; then
      mkdir -p "$pictures"
      read -r cx cy cw ch < <(client_geometry "$win")
      suffix=$([[ $dpi == 96 ]] || echo "-scale$((dpi / 96))")
      timeout 10 import -window root -crop "${cw}x$ch+$cx+$cy" +repage -strip \
        -define png:exclude-chunks=date,time "$pictures/after-$locale-${command,,}-${result//,/}$suffix.png"
    fi
  done
  timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
  wait_exit 10
  mv "$SESSION_DIR/loan.log" "$SESSION_DIR/loan-$locale.log"
done
for case in "${unread[@]}"; do log "OCR could not read $case; the reference drawing matches"; done
((${#failures[@]} == 0)) || fail "$(printf '%s\n' "${failures[@]}")"
