#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Wide results in the real window, read back from the screen by OCR (tesseract): results of 12,
# 14 and 19 characters, wider than their box in its declared font, under C, de_DE, fr_FR, ar_EG
# and he_IL (the Loan Amount box reading right to left in the last two), must each be read whole
# from the box's pixels: every digit, every separator, the exponent. With a second argument, at
# that Xft.dpi (192 = scale 2); with a third, the window after each result is kept there as a
# picture named after the locale, the command and the result.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: wide-results.sh path/to/loan [Xft.dpi] [picture-directory]}
dpi=${2:-96}
pictures=${3:-}
require_tools tesseract
start_x
[[ $dpi == 96 ]] || set_xft_dpi "$dpi"
scaled() { echo $(($1 * dpi / 96)); }

# Design places (client area, 96 dpi): the boxes' rectangles and the buttons' middles.
declare -A BOX=([Edit1]="10 37 89 24" [Edit2]="8 74 89 24" [Edit3]="7 114 89 25" [Edit4]="7 153 89 26")
box_middle() { # box: "x y" in the scaled client area
  local x y w h
  read -r x y w h <<<"${BOX[$1]}"
  echo "$(scaled $((x + w / 2))) $(scaled $((y + h / 2)))"
}

type_into_box() { # window box text
  local x y
  read -r x y < <(box_middle "$2")
  click_client "$1" "$x" "$y"
  keys ctrl+a BackSpace
  type_text "$3"
}

# What OCR makes of a box: its face inside the border, enlarged so that small glyphs read well,
# its levels stretched so that red on a dark face (the result box's) reads as on a light one.
read_box() { # window box
  local cx cy x y w h border
  read -r cx cy _ _ < <(client_geometry "$1")
  read -r x y w h <<<"${BOX[$2]}"
  border=$(scaled 2)
  timeout 10 import -window root \
    -crop "$(($(scaled "$w") - 2 * border))x$(($(scaled "$h") - 2 * border))+$((cx + $(scaled "$x") + border))+$((cy + $(scaled "$y") + border))" \
    +repage "$SESSION_DIR/box-shot.png"
  timeout 10 convert "$SESSION_DIR/box-shot.png" -colorspace gray -normalize \
    -resize "$((300 * 96 / dpi))%" "$SESSION_DIR/box.png"
  # One thread: tesseract's OpenMP threads wait for each other by spinning, and on cores that
  # other tests keep busy one small picture then takes seconds instead of a fraction of one.
  OMP_THREAD_LIMIT=1 timeout 20 tesseract "$SESSION_DIR/box.png" - --psm 7 \
    -c tessedit_char_whitelist="0123456789E.,'’" 2>/dev/null | head -n 1
}

# Compared as a reader compares: digits and the exponent's E as they are, any separator mark as
# one, the blanks of a grouping left out (OCR sees a narrow space as one or none).
shape() { sed -e 's/[[:space:]]//g; s/\xe2\x80\xaf//g' -e "s/[.,’'‘‚٫٬]/|/g" <<<"$1"; }

# Name, command, loan amount, payment, result; "." and "," stand for the locale's separators.
cases=(
  "12 Payment 617283.945 - 1,234,567.89"
  "14 Loan - 600000047.60 300,000,023.80"
  "19 Payment 4442439433917085000 - 8.88487886783417E18"
)
failures=()
# Known limitation: Liberation Sans 2 (Debian 13) overhangs by 5 to 6 px at these sizes, QLineEdit
# keeps room for that, and the 19-character result is then condensed so far at scale 1 that
# tesseract misreads it. It is drawn whole all the same (BoxDisplayTest compares its ink), so a
# misreading of it there is reported as known, not as right and not as a failure.
font_version=$(fc-query -f '%{fontversion}' "$(fc-match -f '%{file}' 'Liberation Sans')" 2>/dev/null || echo 0)
known_misread() { # characters
  [[ $1 == 19 && $dpi == 96 && ${font_version:-0} =~ ^[0-9]+$ ]] && ((font_version >= 2 * 65536))
}
for locale in C de_DE fr_FR ar_EG he_IL; do
  [[ $locale == C ]] && lc=C.UTF-8 || lc=$locale.UTF-8
  # Qt's separators, which the program writes and reads.
  case $locale in
    C) decimal=. thousands=, ;;
    de_DE) decimal=, thousands=. ;;
    fr_FR) decimal=, thousands=$'\u202f' ;;
    ar_EG) decimal=$'\u066b' thousands=$'\u066c' ;;
    he_IL) decimal=. thousands=, ;;
  esac
  in_locale() { local t=${1//,/$'\x01'}; t=${t//./$decimal}; echo "${t//$'\x01'/$thousands}"; }
  LC_ALL=$lc start_loan "$binary"
  win=$(wait_window '^Loan Calculator$' 10)
  wait_focus "$win" 10
  for c in "${cases[@]}"; do
    read -r name command loan payment result <<<"$c"
    expected=$(in_locale "$result")
    read -r x y < <(echo "${RESET_BUTTON[@]}")
    click_client "$win" "$(scaled "$x")" "$(scaled "$y")"
    [[ $loan == - ]] || type_into_box "$win" Edit1 "$(in_locale "$loan")"
    type_into_box "$win" Edit2 1200
    type_into_box "$win" Edit3 1
    [[ $payment == - ]] || type_into_box "$win" Edit4 "$(in_locale "$payment")"
    if [[ $command == Payment ]]; then
      read -r x y < <(echo "${PAYMENT_BUTTON[@]}") && box=Edit4
    else
      read -r x y < <(echo "${LOAN_BUTTON[@]}") && box=Edit1
    fi
    click_client "$win" "$(scaled "$x")" "$(scaled "$y")"
    timeout 5 xdotool mousemove --sync 1000 740
    # The result is there once the screen shows it: read until it does, within a deadline. A
    # known misreading comes back the same each time: once it has, twice, nothing will change.
    seen=
    for ((i = 0; i < 20; i++)); do
      previous=$seen
      seen=$(read_box "$win" "$box")
      [[ $(shape "$seen") == $(shape "$expected") ]] && break
      [[ -n $seen && $seen == "$previous" ]] && known_misread "$name" && break
      sleep 0.1
    done
    if [[ $(shape "$seen") == $(shape "$expected") ]]; then
      log "$locale, $name characters in $box: read '$seen' for '$expected'"
    elif known_misread "$name"; then
      log "KNOWN: $locale, $name characters in $box: OCR reads '$seen' where the box holds '$expected' (Liberation Sans $((font_version / 65536)))"
    else
      failures+=("$locale, $name characters in $box: OCR reads '$seen' where the box holds '$expected'")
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
done
((${#failures[@]} == 0)) || fail "$(printf '%s\n' "${failures[@]}")"
