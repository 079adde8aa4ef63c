#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program on sway, a tiling compositor that draws title bars itself when asked: the
# window shows one title bar, whoever draws it (with the user's QT_WAYLAND_DISABLE_WINDOWDECORATION
# as well), it floats at its fixed size instead of being tiled, it computes through the
# accessibility bus, and sway's close request ends it with exit code 0 and nothing on stderr.
# Usage: sway-window.sh path/to/loan [output scale] [QT_WAYLAND_DISABLE_WINDOWDECORATION value]
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: sway-window.sh path/to/loan [scale] [decoration setting]}
scale=${2:-1}
start_compositor sway "$scale"
[[ -n ${3:-} ]] && export QT_WAYLAND_DISABLE_WINDOWDECORATION=$3
# With server-side decorations, an allocation of Qt's Wayland client library is reached through a
# plugin that is unloaded before a sanitizer build's leak check: only the full unwinder still
# names the library, which the suppressions know.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
start_loan_wayland "$binary"

main=$(toplevel_titled "Loan Calculator" 30)
log "main window: xdg_toplevel@$main on sway at scale $scale, QT_WAYLAND_DISABLE_WINDOWDECORATION=${3:-unset}"

# The window as sway shows it: "type border width height", once it is mapped.
sway_node() {
  timeout 10 swaymsg -r -t get_tree | /usr/bin/python3 -c 'import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("app_id") == "io.github.zelvo.loan" and node.get("name") == "Loan Calculator" \
            and node.get("visible"):
        rect = node["window_rect"]
        print(node["type"], node["border"], rect["width"], rect["height"])'
}
controls=$(accessible controls) || fail "could not read the window's controls"
own_bar=0
[[ $controls == *'"role": "push button", "name": "Close"'* ]] && own_bar=1
# sway draws a title bar where the window's border is "normal" ("csd" and "none" leave it to the
# program); it settles the border once the program has asked for a decoration mode.
node=""
for ((i = 0; i < 600; i++)); do
  node=$(sway_node) || fail "swaymsg could not read sway's tree"
  read -r type border width height <<<"$node"
  sway_bar=0
  [[ ${border:-} == normal ]] && sway_bar=1
  [[ -n $node ]] && ((own_bar + sway_bar == 1)) && break
  alive "$loan_pid" || fail "the program ended before sway showed its window"
  sleep 0.05
done
[[ -n $node ]] || fail "sway showed no window of the program within 30 s"
log "sway: $type, border $border, $width x $height; the program's own title bar: $own_bar"
((own_bar + sway_bar == 1)) ||
  fail "$((own_bar + sway_bar)) title bars: the program's $own_bar, sway's $sway_bar (border $border)"
[[ $type == floating_con ]] || fail "sway tiles the window ($type) instead of floating it"
if ((sway_bar)); then
  # Told to draw the bar itself, the compositor said so, and the program drew none of its own.
  for ((i = 0; i < 200; i++)); do
    grep -aqE '^zxdg_toplevel_decoration_v1@[0-9]+\.configure\(2\)' <<<"$(events)" && break
    sleep 0.05
  done
  ((i < 200)) || fail "sway draws a title bar without having told the program it would"
  ((width == 173 && height == 202)) || fail "sway shows the client area at $width x $height, not 173 x 202"
else
  ((width == 173 && height > 202 && height < 202 + 40)) ||
    fail "sway shows $width x $height, expected 173 wide and 202 plus the program's title bar high"
fi
if ((scale > 1)); then
  wait_scaled_buffer "$scale" 10
fi

compute_example_payment 15
if [[ -n ${LOAN_SCREENSHOT_DIR:-} ]]; then
  require_tools grim
  timeout 10 grim "$LOAN_SCREENSHOT_DIR/sway-scale$scale.png" || fail "grim took no screenshot"
fi

timeout 10 swaymsg "[app_id=io.github.zelvo.loan] kill" >/dev/null || fail "swaymsg could not close the window"
expect_clean_exit "sway's close request"
log "one title bar, floating, computed, closed: exit code 0, nothing on stderr"
