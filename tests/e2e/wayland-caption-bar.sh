#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's own title bar on weston, which draws none and handles neither a drag of a
# client's bar nor Alt+F4 itself: weston runs in a window of a private X server, so that xdotool
# gives it a pointer and a keyboard. A press on the bar asks weston to move the window
# (xdg_toplevel.move in the protocol log); Alt+F4 ends the program with exit code 0 and nothing
# on stderr.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: wayland-caption-bar.sh path/to/loan}
start_x --no-window-manager
start_compositor weston-on-x
# The keyboard's keymap, which Qt's Wayland client keeps to the end, is allocated in xkbcommon: a
# sanitizer build's leak check sees it as Qt's, which the suppressions know, only with the full
# unwinder.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
start_loan_wayland "$binary"
main=$(toplevel_titled "Loan Calculator" 30)
surface=$(requests | sed -n 's/^xdg_wm_base@[0-9]*\.get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@\([0-9]*\))$/\1/p' | head -n 1)
[[ -n $surface ]] || fail "no surface of the main window in the protocol log"
log "main window: xdg_toplevel@$main on wl_surface@$surface"

events_matching() { events | grep -acE "^$1" || true; }

# weston takes the X pointer once it enters weston's own window, which stands at the X screen's
# corner (no window manager). weston's scene graph tells where on its output the window is; a
# point inside it, and the surface-local place of a motion the program hears there, give the
# surface's place on the X screen.
# A motion that comes before weston reads its input is lost, so the pointer comes in from
# outside weston's window until the program hears it enter.
place=$(weston_view_place "Loan Calculator" 10)
read -r px py <<<"$place"
px=$((px + 20)) py=$((py + 20))
entered() { (($(events_matching "wl_pointer@[0-9]+\\.enter\\([0-9]+, wl_surface@$surface,") > 0)); }
deadline=$(($(now_ms) + 15000))
until entered; do
  (($(now_ms) < deadline)) || fail "the pointer never entered the program's window at $px,$py"
  timeout 5 xdotool mousemove --sync 1000 740 mousemove --sync "$px" "$py" ||
    fail "could not move the pointer"
  for ((i = 0; i < 20; i++)); do
    entered && break
    sleep 0.05
  done
done
motions() { events_matching "wl_pointer@[0-9]+\\.motion\\("; }
px=$((px + 3)) py=$((py + 3))
before=$(motions)
timeout 5 xdotool mousemove --sync "$px" "$py" || fail "could not move the pointer"
for ((i = 0; i < 200; i++)); do
  (($(motions) > before)) && break
  sleep 0.05
done
((i < 200)) || fail "the program heard no motion of the pointer"
read -r sx sy < <(events | grep -aE '^wl_pointer@[0-9]+\.motion\(' |
  tail -n 1 | sed 's/.*motion([0-9]*, \([0-9.]*\), \([0-9.]*\))$/\1 \2/')
left=$((px - ${sx%.*}))
top=$((py - ${sy%.*}))
log "the window's surface stands at $left,$top on the X screen"

# A press on the bar, left of the title: weston is asked to move the window.
timeout 5 xdotool mousemove --sync $((left + 10)) $((top + 8)) mousedown 1 || fail "could not press"
wait_request "^xdg_toplevel@$main\\.move\\(wl_seat@[0-9]+, [0-9]+\\)" 10 >/dev/null
timeout 5 xdotool mouseup 1 || fail "could not let the button go"
log "a press on the title bar asked weston to move the window"

# Alt+F4 where the keyboard is the window's.
for ((i = 0; i < 200; i++)); do
  (($(events_matching "wl_keyboard@[0-9]+\\.enter\\([0-9]+, wl_surface@$surface,") > 0)) && break
  sleep 0.05
done
((i < 200)) || fail "the window did not get the keyboard"
timeout 5 xdotool key alt+F4 || fail "could not type Alt+F4"
expect_clean_exit "Alt+F4"
log "closed by Alt+F4: exit code 0, nothing on stderr"
