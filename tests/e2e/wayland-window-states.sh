#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where Qt's own title bar is used on Wayland (the user asked for it with
# QT_WAYLAND_DISABLE_WINDOWDECORATION=0), its maximise and minimise boxes still work on the
# program without harm: weston runs in a window of a private X server so that xdotool can click
# them. Maximised, the window takes the size the compositor gives it and computes; maximise again
# restores the size it was shown at; minimised, it comes straight back (a Wayland program cannot
# bring a minimised window back itself); the close box ends the program with exit code 0,
# nothing on stderr.
#
# All of it is read from the program's protocol log, not from pictures: where the pointer is on
# the window's surface (so weston's placement is found, never guessed), what Qt's title bar asked
# of the compositor after each click, and the size the program then gave its window. The boxes
# are aimed at where Qt's decoration (bradient) lays them out, and every click must bring the
# request of the box it was aimed at.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: wayland-window-states.sh path/to/loan}
start_x --no-window-manager
start_compositor weston-on-x
export QT_WAYLAND_DISABLE_WINDOWDECORATION=0
# Qt's decoration loads Mesa's driver, which is unloaded before a sanitizer build's leak check:
# only the full unwinder still names the library that made an allocation there.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
# weston's output in the X screen's corner; the X screen is larger, so that the pointer can leave
# weston's window and enter it again (weston follows the X pointer only once it has entered).
readonly OUTPUT=(960 720) OUTSIDE=(1000 750)

toplevels_made() { grep -ac '\.get_toplevel(new id xdg_toplevel@' <<<"$(requests)" || true; }
requests_of() { grep -acF "$1" <<<"$(requests)" || true; } # count of requests holding the text

# The newest window's objects, once it asked for its title: xdg_toplevel, xdg_surface and
# wl_surface ids. Pointer events before it are forgotten (ids of destroyed objects come back).
toplevel="" xdg_surface="" surface="" events_before=0
take_new_window() { # number of toplevels made before it
  local i all
  for ((i = 0; i < 300; i++)); do
    if (($(toplevels_made) > $1)); then
      all=$(requests)
      read -r xdg_surface toplevel < <(sed -n \
        's/^xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@\([0-9]*\))$/\1 \2/p' <<<"$all" | tail -n 1)
      surface=$(sed -n "s/^xdg_wm_base@[0-9]*\\.get_xdg_surface(new id xdg_surface@$xdg_surface, wl_surface@\\([0-9]*\\))\$/\\1/p" \
        <<<"$all" | tail -n 1)
      grep -aqxF "xdg_toplevel@$toplevel.set_title(\"Loan Calculator\")" <<<"$all" &&
        [[ -n $surface ]] && break
    fi
    alive "$loan_pid" || fail "the program ended before its window came (back)"
    sleep 0.05
  done
  ((i < 300)) || fail "no new window titled \"Loan Calculator\" within 15 s"
  events_before=$(protocol_messages "$SESSION_DIR/protocol.log" | wc -l)
}

# The window geometry the program last set on its surface: "x y width height".
window_geometry() {
  requests | sed -n "s/^xdg_surface@$xdg_surface\\.set_window_geometry(\\(.*\\))\$/\\1/p" | tail -n 1 | tr -d ','
}
wait_geometry() { # "x y width height" [number of geometries set before]
  local i count
  for ((i = 0; i < 200; i++)); do
    count=$(requests_of "xdg_surface@$xdg_surface.set_window_geometry(")
    ((count > ${2:-0})) && [[ $(window_geometry) == "$1" ]] && return 0
    alive "$loan_pid" || fail "the program ended while its window was to become $1"
    sleep 0.05
  done
  fail "the window's geometry is '$(window_geometry)', not '$1', 10 s on"
}

# What the program heard of the pointer since its newest window came: "surface x y", the
# surface the pointer is on (or "none") and its place there.
pointer_report() {
  protocol_messages "$SESSION_DIR/protocol.log" | awk -v from="$events_before" -F '[(), ]+' '
    NR <= from || $2 == "->" { next }
    $2 ~ /^wl_pointer@[0-9]+\.enter$/ { on = $4; x = $5; y = $6 }
    $2 ~ /^wl_pointer@[0-9]+\.motion$/ { x = $4; y = $5 }
    $2 ~ /^wl_pointer@[0-9]+\.leave$/ { on = "none" }
    END { printf "%s %d %d\n", (on == "" ? "none" : on), x, y }'
}
# The modifier states the program was told of (weston does not always pass Shift on as a key).
keys_heard() { grep -acE '^wl_keyboard@[0-9]+\.modifiers\(' <<<"$(events)" || true; }
# Returns once the program has heard all the pointer did before: weston passes the X server's
# input on in order, so a Shift pressed and released after it, heard as two changes of the
# modifiers, comes after.
input_barrier() {
  local before i
  before=$(keys_heard)
  timeout 5 xdotool key shift || fail "could not press Shift"
  for ((i = 0; i < 200; i++)); do
    (($(keys_heard) >= before + 2)) && return 0
    alive "$loan_pid" || fail "the program ended"
    sleep 0.05
  done
  fail "the program heard no key within 10 s: it lost the keyboard"
}
# weston 14 gives the pointer to the surface under it at its next repaint, which can come after
# the key of the barrier: the program's hearing is read again for half a second until the
# pointer is on the surface (at the place, when one is given).
heard_on() { # surface [x y]
  local i on x y
  for ((i = 0; i < 10; i++)); do
    read -r on x y < <(pointer_report)
    [[ $on == "$1" ]] && { [[ -z ${2:-} ]] || [[ $x == "$2" && $y == "$3" ]]; } && return 0
    sleep 0.05
  done
  return 1
}
move_pointer() { # x y on the X screen
  local X Y WINDOW SCREEN
  eval "$(timeout 5 xdotool getmouselocation --shell)"
  # xdotool's --sync waits for a motion, which a move to where the pointer stands never makes.
  [[ $X == "$1" && $Y == "$2" ]] && return 0
  timeout 5 xdotool mousemove --sync "$1" "$2" || fail "could not move the pointer to $1,$2"
}

# The window's surface origin on the X screen, "x y", found by the pointer: it visits points of
# weston's output closer together than the window is wide (179 px) and high (235 px), below
# weston's 32 px panel, the place the window had before first, until the program hears it on
# the window; the place it hears there gives the origin.
origin=""
find_window() {
  local points=() x y on sx sy point
  [[ -n $origin ]] && points+=("$((${origin% *} + 60)) $((${origin#* } + 100))")
  for ((y = 132; y < OUTPUT[1]; y += 200)); do
    for ((x = 75; x < OUTPUT[0]; x += 150)); do points+=("$x $y"); done
  done
  move_pointer "${OUTSIDE[@]}"
  for point in "${points[@]}"; do
    read -r x y <<<"$point"
    ((x > 0 && x < OUTPUT[0] && y > 32 && y < OUTPUT[1])) || continue
    move_pointer "$x" "$y"
    input_barrier
    if heard_on "wl_surface@$surface"; then
      read -r on sx sy < <(pointer_report)
      origin="$((x - sx)) $((y - sy))"
      return 0
    fi
  done
  fail "the pointer found the window nowhere on weston's output"
}

# Moves the pointer to a point of the window's surface, checked by where the program hears it.
pointer_to() { # x y on the surface
  local i on x y
  for ((i = 0; i < 3; i++)); do
    read -r on x y < <(pointer_report)
    [[ $on == "wl_surface@$surface" ]] || find_window
    move_pointer $((${origin% *} + $1)) $((${origin#* } + $2))
    input_barrier
    heard_on "wl_surface@$surface" "$1" "$2" && return 0
    read -r on x y < <(pointer_report)
    # The window moved: it is looked for again.
    origin=""
    find_window
  done
  fail "the pointer does not reach $1,$2 on the window: the program hears it at $x,$y on $on"
}

# Qt's title bar (bradient): 18 px boxes 5 px apart, 8 px from the surface's right edge, in the
# middle of the 30 px bar. Clicks the box and waits for the request the box makes.
click_box() { # close|maximise|minimise [expected request]
  local index
  case $1 in close) index=0 ;; maximise) index=1 ;; minimise) index=2 ;; esac
  local width before
  read -r _ _ width _ < <(window_geometry)
  before=$(requests_of "xdg_toplevel@$toplevel.${2:-}")
  pointer_to $((width - 8 - 9 - index * 23)) 15
  timeout 5 xdotool click 1 || fail "could not click"
  [[ $1 == close ]] && return 0
  local i
  for ((i = 0; i < 200; i++)); do
    (($(requests_of "xdg_toplevel@$toplevel.$2") > before)) && return 0
    alive "$loan_pid" || fail "the program ended after a click on its $1 box"
    sleep 0.05
  done
  fail "a click on the $1 box brought no $2 request within 10 s"
}

usable() { # the window still computes
  accessible type "Loan Amount" 10000 >/dev/null && accessible type Interest 12 >/dev/null &&
    accessible type Months 12 >/dev/null || fail "could not fill the boxes"
  accessible press Payment >/dev/null || fail "could not press Payment"
  local i controls
  for ((i = 0; i < 50; i++)); do
    controls=$(accessible controls) || fail "could not read the window's controls"
    [[ $controls == *'"text": "888.49"'* ]] && return 0
    sleep 0.1
  done
  fail "no payment of 888.49: $controls"
}

start_loan_wayland "$binary"
take_new_window 0
for ((i = 0; i < 200; i++)); do
  shown=$(window_geometry)
  [[ -n $shown ]] && break
  sleep 0.05
done
[[ -n $shown ]] || fail "the window set no geometry within 10 s"
log "shown: xdg_toplevel@$toplevel, window geometry $shown"

before=$(requests_of "xdg_surface@$xdg_surface.set_window_geometry(")
click_box maximise "set_maximized()"
configured=$(events | sed -n "s/^xdg_toplevel@$toplevel\\.configure(\\([1-9][0-9]*\\), \\([0-9]*\\),.*/\\1 \\2/p" | tail -n 1)
for ((i = 0; i < 200 && ${#configured} == 0; i++)); do
  sleep 0.05
  configured=$(events | sed -n "s/^xdg_toplevel@$toplevel\\.configure(\\([1-9][0-9]*\\), \\([0-9]*\\),.*/\\1 \\2/p" | tail -n 1)
done
[[ -n $configured ]] || fail "the compositor sent no maximised size"
read -r width height <<<"$configured"
((width == OUTPUT[0])) || fail "maximised to ${width}x$height, not to the output's width ${OUTPUT[0]}"
wait_geometry "0 0 $width $height" "$before"
log "maximised: the window took the compositor's ${width}x$height"
usable
accessible press Reset >/dev/null || fail "could not press Reset"

before=$(requests_of "xdg_surface@$xdg_surface.set_window_geometry(")
click_box maximise "unset_maximized()"
wait_geometry "$shown" "$before"
log "restored to $shown"

made=$(toplevels_made)
click_box minimise "set_minimized()"
take_new_window "$made"
wait_geometry "$shown"
log "back from minimise as xdg_toplevel@$toplevel, window geometry $shown"
usable

click_box close
expect_clean_exit "its close box"
log "maximised, restored, minimised and back, closed: exit code 0, nothing on stderr"
