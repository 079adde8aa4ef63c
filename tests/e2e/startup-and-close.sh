#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program in a real X session: its window appears with the title, place and fixed size
# of its design, asks the window manager for moving and closing only, and cannot be maximised,
# sized or made full screen; a close request from the window manager ends the process with exit
# code 0. With a second argument, the display is scaled by Xft.dpi (192 = 2x) or QT_SCALE_FACTOR:
# sizes scale, the window's outer corner stays at the same device pixels.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: startup-and-close.sh path/to/loan [Xft.dpi | QT_SCALE_FACTOR=whole number]}
scaling=${2:-96}
start_x
if [[ $scaling == QT_SCALE_FACTOR=* ]]; then
  export QT_SCALE_FACTOR=${scaling#*=}
  dpi=$((96 * QT_SCALE_FACTOR))
else
  dpi=$scaling
  [[ $dpi == 96 ]] || set_xft_dpi "$dpi"
fi
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
exact_title "$win" "Loan Calculator"
log "window $win mapped on $DISPLAY, scaled as at $dpi dpi ($scaling)"
[[ -s $SESSION_DIR/loan.log ]] && fail "the program wrote to its output: $(head -c 500 "$SESSION_DIR/loan.log")"

width=$((173 * dpi / 96)) height=$((202 * dpi / 96))
read -r x y w h < <(client_geometry "$win")
[[ "$w x $h" == "$width x $height" ]] || fail "client area is ${w}x$h, expected ${width}x$height"
read -r fx fy < <(frame_corner "$win")
[[ "$fx,$fy" == "232,194" ]] || fail "the window's outer corner is at $fx,$fy, expected 232,194"

# The icon in the sizes a scaled title bar or task list asks for, not only 32 px.
icon_sizes=$(timeout 5 xprop -id "$win" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]* x [0-9]*\)):.*/\1/p' | sort -n | tr '\n' ',')
[[ $icon_sizes == *"64 x 64,"* && $icon_sizes == *"128 x 128,"* ]] ||
  fail "_NET_WM_ICON holds the sizes '$icon_sizes'"
# And each rendering shows its PNG's picture: the program carries it as pixels made when built.
timeout 5 xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$SESSION_DIR/icon.txt"
icons=$(dirname "${BASH_SOURCE[0]}")/../../app/icons
mismatch=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/icon_matches_png.py" "$SESSION_DIR/icon.txt" \
  "$icons"/loan-{32,64,128}.png 2>&1) || fail "_NET_WM_ICON is not the icon's picture: $mismatch"

normal_hints=$(timeout 5 xprop -id "$win" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$normal_hints")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$normal_hints")
[[ -n $min && $min == "$max" && $min == "$width by $height" ]] ||
  fail "not fixed at $width by $height: minimum '$min', maximum '$max' in WM_NORMAL_HINTS:
$normal_hints"

# What the program asks for: _MOTIF_WM_HINTS = flags, functions, decorations, input mode,
# status. The functions must include close and leave out minimise and maximise, and the
# decorations, title bar buttons, likewise.
motif=$(timeout 5 xprop -id "$win" -notype _MOTIF_WM_HINTS)
read -r flags functions decorations _ < <(sed -n 's/^[^=]*= *//p' <<<"$motif" | tr -d ',')
[[ ${decorations:-} == 0x* ]] || fail "no _MOTIF_WM_HINTS on the window: '$motif'"
flags=$((flags)) functions=$((functions)) decorations=$((decorations))
readonly MWM_HINTS_FUNCTIONS=1 MWM_HINTS_DECORATIONS=2
readonly MWM_FUNC_ALL=1 MWM_FUNC_RESIZE=2 MWM_FUNC_MINIMIZE=8 MWM_FUNC_MAXIMIZE=16 MWM_FUNC_CLOSE=32
readonly MWM_DECOR_ALL=1 MWM_DECOR_MINIMIZE=32 MWM_DECOR_MAXIMIZE=64
((flags & MWM_HINTS_FUNCTIONS)) || fail "_MOTIF_WM_HINTS restricts no functions: $motif"
((flags & MWM_HINTS_DECORATIONS)) || fail "_MOTIF_WM_HINTS restricts no decorations: $motif"
((!(functions & MWM_FUNC_ALL))) || fail "_MOTIF_WM_HINTS allows all functions: $motif"
((!(functions & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)))) ||
  fail "_MOTIF_WM_HINTS functions allow sizing, minimise or maximise: $motif"
((functions & MWM_FUNC_CLOSE)) || fail "_MOTIF_WM_HINTS functions leave out close: $motif"
((!(decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE)))) ||
  fail "_MOTIF_WM_HINTS decorations include minimise or maximise buttons: $motif"

# What the window manager grants: moving and closing, but neither sizing, minimising nor
# maximising. (IceWM offers full screen to every window; that is checked below.)
allowed=$(timeout 5 xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
for action in RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  [[ $allowed != *"_NET_WM_ACTION_$action"* ]] || fail "window manager allows $action: $allowed"
done
[[ $allowed == *_NET_WM_ACTION_CLOSE* ]] || fail "window manager does not allow CLOSE: $allowed"

# Asked to maximise anyway, the window keeps its size.
timeout 5 wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz ||
  fail "wmctrl could not send the maximise request"
wm_barrier "$win"
read -r x y w h < <(client_geometry "$win")
[[ "$w x $h" == "$width x $height" ]] || fail "after a maximise request the client area is ${w}x$h"
state=$(timeout 5 xprop -id "$win" _NET_WM_STATE)
[[ $state != *MAXIMIZED* ]] || fail "the window manager maximised the window: $state"

# Full screen from the window manager (IceWM's Alt+F11) is undone: same size, same place.
timeout 5 wmctrl -i -r "$win" -b add,fullscreen || fail "wmctrl could not send the full-screen request"
deadline=$(($(now_ms) + 15000))
while (($(now_ms) < deadline)); do
  sleep 0.1
  state=$(timeout 5 xprop -id "$win" _NET_WM_STATE)
  read -r fx fy < <(frame_corner "$win")
  [[ $state != *FULLSCREEN* && "$fx,$fy" == "232,194" ]] && break
done
[[ $state != *FULLSCREEN* ]] || fail "the window stayed full screen: $state"
read -r x y w h < <(client_geometry "$win")
[[ "$w x $h,$fx,$fy" == "$width x $height,232,194" ]] ||
  fail "after full screen the window is ${w}x$h with its corner at $fx,$fy"

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
log "closed, exit code 0"
