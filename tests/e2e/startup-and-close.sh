#!/usr/bin/env bash
# The real program in a real X session: its window appears with the title, place and fixed size
# of its design, asks the window manager for closing but neither minimising nor maximising, and
# cannot be maximised; a close request from the window manager ends the process with exit code 0.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"

binary=${1:?usage: startup-and-close.sh path/to/loan}
start_x
start_loan "$binary"
win=$(wait_window '^Loan Calculator$' 10)
exact_title "$win" "Loan Calculator"
log "window $win mapped on $DISPLAY"

read -r x y w h < <(client_geometry "$win")
[[ "$w x $h" == "173 x 202" ]] || fail "client area is ${w}x$h, expected 173x202"
[[ "$x,$y" == "232,194" ]] || fail "client area is at $x,$y, expected 232,194"

normal_hints=$(timeout 5 xprop -id "$win" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$normal_hints")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$normal_hints")
[[ -n $min && $min == "$max" && $min == "173 by 202" ]] ||
  fail "not fixed at 173 by 202: minimum '$min', maximum '$max' in WM_NORMAL_HINTS:
$normal_hints"

# What the program asks for: _MOTIF_WM_HINTS = flags, functions, decorations, input mode,
# status. The functions must include close and leave out minimise and maximise, and the
# decorations, title bar buttons, likewise.
motif=$(timeout 5 xprop -id "$win" -notype _MOTIF_WM_HINTS)
read -r flags functions decorations _ < <(sed -n 's/^[^=]*= *//p' <<<"$motif" | tr -d ',')
[[ ${decorations:-} == 0x* ]] || fail "no _MOTIF_WM_HINTS on the window: '$motif'"
flags=$((flags)) functions=$((functions)) decorations=$((decorations))
readonly MWM_HINTS_FUNCTIONS=1 MWM_HINTS_DECORATIONS=2
readonly MWM_FUNC_ALL=1 MWM_FUNC_MINIMIZE=8 MWM_FUNC_MAXIMIZE=16 MWM_FUNC_CLOSE=32
readonly MWM_DECOR_ALL=1 MWM_DECOR_MINIMIZE=32 MWM_DECOR_MAXIMIZE=64
((flags & MWM_HINTS_FUNCTIONS)) || fail "_MOTIF_WM_HINTS restricts no functions: $motif"
((flags & MWM_HINTS_DECORATIONS)) || fail "_MOTIF_WM_HINTS restricts no decorations: $motif"
((!(functions & MWM_FUNC_ALL))) || fail "_MOTIF_WM_HINTS allows all functions: $motif"
((!(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)))) ||
  fail "_MOTIF_WM_HINTS functions allow minimise or maximise: $motif"
((functions & MWM_FUNC_CLOSE)) || fail "_MOTIF_WM_HINTS functions leave out close: $motif"
((!(decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE)))) ||
  fail "_MOTIF_WM_HINTS decorations include minimise or maximise buttons: $motif"

# What the window manager grants: closing, but neither minimising nor maximising. (It may list
# resizing, which the equal minimum and maximum sizes above make a no-op.)
allowed=$(timeout 5 xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  [[ $allowed != *"_NET_WM_ACTION_$action"* ]] || fail "window manager allows $action: $allowed"
done
[[ $allowed == *_NET_WM_ACTION_CLOSE* ]] || fail "window manager does not allow CLOSE: $allowed"

# Asked to maximise anyway, the window keeps its size.
timeout 5 wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz ||
  fail "wmctrl could not send the maximise request"
sleep 0.5
read -r x y w h < <(client_geometry "$win")
[[ "$w x $h" == "173 x 202" ]] || fail "after a maximise request the client area is ${w}x$h"
state=$(timeout 5 xprop -id "$win" _NET_WM_STATE)
[[ $state != *MAXIMIZED* ]] || fail "the window manager maximised the window: $state"

timeout 5 wmctrl -i -c "$win" || fail "wmctrl could not ask the window to close"
wait_exit 10
((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after a close request"
log "closed, exit code 0"
