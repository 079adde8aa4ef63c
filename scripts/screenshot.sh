#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Screenshot of the calculator after a payment computation (10000 at 12 % over 12 months),
# with the window manager's frame and title bar, taken in a private X session, optionally at a
# display scaling given as Xft.dpi (192 = 2x).
# Usage: scripts/screenshot.sh [binary] [out.png] [Xft.dpi]
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x11-session.sh"

binary=${1:-build/release/app/loan}
out=${2:-docs/screenshot.png}
dpi=${3:-96}
start_x
[[ $dpi == 96 ]] || set_xft_dpi "$dpi"
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
wait_focus "$win" 5

type_text 10000
keys Tab
type_text 12
keys Tab
type_text 12
click_client "$win" $((PAYMENT_BUTTON[0] * dpi / 96)) $((PAYMENT_BUTTON[1] * dpi / 96))
# Read the result back, so that the picture is taken only once it is there, then give the
# focus back to the button, where the click left it.
result=$(copy_box_after shift+Tab)
[[ $result == 888.49 ]] || fail "the payment box reads '$result', expected 888.49"
keys Tab
# No hover highlight on the button in the picture.
timeout 5 xdotool mousemove --sync 1000 740
sleep 0.5

read -r x y w h < <(client_geometry "$win")
read -r left right top bottom < <(timeout 5 xprop -id "$win" -notype _NET_FRAME_EXTENTS |
  sed -n 's/^_NET_FRAME_EXTENTS = //p' | tr -d ',')
[[ -n ${bottom:-} ]] || fail "the window manager reports no frame extents"
mkdir -p "$(dirname "$out")"
timeout 20 import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
  +repage -strip -define png:exclude-chunks=date,time "$out"
log "wrote $out ($((w + left + right))x$((h + top + bottom)))"

timeout 5 wmctrl -i -c "$win"
wait_exit 10
