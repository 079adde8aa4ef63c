#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Every text of the real window keeps at least 4.5:1 against what it is drawn on, measured from
# the pixels of screenshots, under a colour scheme given to Qt through qt6ct: "light" (Qt's own
# palette), "dark" (qt6ct's "darker", whose highlight is #12608a on a #3d3d3d base) or
# "high-contrast" (white on black with a cyan highlight). The declared fixed colours show as
# declared: the green window, the yellow heading, the red result. Then the selected result, and
# the window again once the scheme has been changed while the program runs.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: palette-contrast.sh path/to/loan light|dark|high-contrast}
scheme=${2:?usage: palette-contrast.sh path/to/loan light|dark|high-contrast}
require_tools python3
measure_script=$(dirname "${BASH_SOURCE[0]}")/text_contrast.py
darker=/usr/share/qt6ct/colors/darker.conf
[[ -f $darker ]] || missing "qt6ct's colour schemes (the qt6ct package)"
readonly MINIMUM=4.5

# qt6ct's colour schemes list the palette's roles in QPalette's order: window text, button,
# light, midlight, dark, mid, text, bright text, button text, base, window, shadow, highlight,
# highlighted text, link, visited link, alternate base, none, tooltip base, tooltip text,
# placeholder text.
write_high_contrast() { # file
  local colours="#ffffffff, #ff000000, #ffffffff, #ffc0c0c0, #ff808080, #ffa0a0a0, #ffffffff,"
  colours+=" #ffffffff, #ffffffff, #ff000000, #ff000000, #ff000000, #ff1aebff, #ff000000,"
  colours+=" #ffffff00, #ffff00ff, #ff000000, #ff000000, #ff000000, #ffffffff, #80ffffff"
  printf '[ColorScheme]\nactive_colors=%s\ndisabled_colors=%s\ninactive_colors=%s\n' \
    "$colours" "$colours" "$colours" >"$1"
}

# The scheme's highlight and base, as the test expects them on the screen.
scheme_colours() { # scheme: "highlight base"
  case $1 in
    light) echo "#308cc6 #ffffff" ;;
    dark) echo "#12608a #3d3d3d" ;;
    high-contrast) echo "#1aebff #000000" ;;
    *) fail "unknown scheme '$1'" ;;
  esac
}

# qt6ct's settings in a private configuration folder; "light" uses none of its colours.
export XDG_CONFIG_HOME=$SESSION_DIR/config
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
write_high_contrast "$SESSION_DIR/high-contrast.conf"
use_scheme() { # scheme
  local path="" custom=false
  case $1 in
    dark) path=$darker custom=true ;;
    high-contrast) path=$SESSION_DIR/high-contrast.conf custom=true ;;
  esac
  # Written whole and renamed, so that qt6ct never reads half a file.
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=%s\nstyle=Fusion\n' "$path" "$custom" \
    >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf.new"
  mv "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf.new" "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
}
use_scheme "$scheme"
export QT_QPA_PLATFORMTHEME=qt6ct

start_x
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 5
read -r cx cy cw ch < <(client_geometry "$win")
# The areas below are the declared places at 96 dpi, which hold only for the unscaled layout.
[[ "$cw $ch" == "173 202" ]] || fail "client area ${cw}x$ch, expected the declared 173x202"

# The example from the keyboard, so that no pointer hovers over a control: Tab past the payment
# box to "Payment" and Space.
type_text 10000
keys Tab
type_text 12
keys Tab
type_text 12
keys Tab Tab space

# Each text's area in the client area, inside the boxes' and buttons' frames (where a focus
# frame in the highlight colour may be drawn).
inset() { # name x y w h by: the area shrunk by `by` on each side
  echo "$1:$(($2 + $6)),$(($3 + $6)),$(($4 - 2 * $6)),$(($5 - 2 * $6))"
}
window_areas() {
  echo "Label5:16,8,132,13:text=#ffff00:face=#008000"
  echo "Label1:16,24,63,13:face=#008000"
  echo "Label2:20,60,35,13:face=#008000"
  echo "Label3:20,100,35,13:face=#008000"
  echo "Label4:16,140,41,13:face=#008000"
  inset Edit1 10 37 89 24 3
  inset Edit2 8 74 89 24 3
  inset Edit3 7 114 89 25 3
  echo "$(inset Edit4 7 153 89 26 3):text=#ff0000"
  inset Button3 108 40 53 25 4
  inset Button2 108 84 43 25 4
  inset Button1 108 120 53 25 4
}

# The window's areas with some replaced: an area given here stands for the one of its name.
areas_with() { # area...
  local area replacement
  while read -r area; do
    for replacement in "$@"; do
      [[ ${replacement%%:*} == "${area%%:*}" ]] && area=$replacement
    done
    printf '%s\n' "$area"
  done < <(window_areas)
}

# Measures the areas until the measurement passes or the deadline comes: the picture is taken
# again while the program may still be painting what the keys asked for.
measure() { # title seconds area...
  local title=$1 end=$(($(now_ms) + $2 * 1000)) output status
  shift 2
  while :; do
    timeout 10 import -window root -crop "${cw}x$ch+$cx+$cy" +repage -depth 8 \
      "$SESSION_DIR/window.ppm" || fail "no screenshot"
    status=0
    output=$(python3 "$measure_script" "$SESSION_DIR/window.ppm" "$MINIMUM" "$@") || status=$?
    ((status == 0 || $(now_ms) >= end)) && break
    sleep 0.1
  done
  log "$title:"
  printf '%s\n' "$output" >&2
  if ((status != 0)); then
    convert "$SESSION_DIR/window.ppm" "$SESSION_DIR/unreadable.png" 2>/dev/null || true
    fail "$title: a text is unreadable or not in its declared colour"
  fi
}

read -r highlight base < <(scheme_colours "$scheme")
# The boxes without a fixed text colour keep the scheme's base wherever their text is readable
# on it; the result box may take a readable shade of it under the fixed red.
mapfile -t areas < <(areas_with "$(inset Edit2 8 74 89 24 3):face=$base" \
  "$(inset Edit3 7 114 89 25 3):face=$base")
measure "scheme $scheme" 10 "${areas[@]}"

# Back into the result box from "Payment": its whole text is selected, drawn on the highlight
# from the box's left edge over the width of "888.4".
keys shift+Tab
mapfile -t areas < <(areas_with "Edit4:10,156,45,20:face=$highlight")
measure "scheme $scheme, the result selected" 10 "${areas[@]}"

# Another scheme while the program runs: qt6ct reads its changed settings and hands Qt the new
# palette, which the window follows.
case $scheme in
  light) next=dark ;;
  *) next=light ;;
esac
use_scheme "$next"
read -r _ next_base < <(scheme_colours "$next")
keys Tab
mapfile -t areas < <(areas_with "$(inset Edit2 8 74 89 24 3):face=$next_base" \
  "$(inset Edit3 7 114 89 25 3):face=$next_base")
measure "scheme changed to $next while running" 10 "${areas[@]}"

timeout 5 wmctrl -i -c "$win"
wait_exit 10
((loan_rc == 0)) || fail "the program exited with $loan_rc"
log "every text readable under $scheme and after the change to $next"
