#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program on KDE's KWin (virtual output, no X server): KWin draws the title bar, so the
# program draws none; KWin frames the declared client area, offers no maximise for the fixed
# size and keeps the message box, a transient of the window, centred on it; the window computes
# through the accessibility bus; KWin's close ends it with exit code 0 and nothing on stderr.
# KWin's own view of its windows is read through its scripting interface.
# Usage: kwin-window.sh path/to/loan [output scale]
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

binary=${1:?usage: kwin-window.sh path/to/loan [scale]}
scale=${2:-1}
require_tools dbus-send
start_compositor kwin "$scale"
# With server-side decorations, an allocation of Qt's Wayland client library is reached through a
# plugin that is unloaded before a sanitizer build's leak check: only the full unwinder still
# names the library, which the suppressions know.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
start_loan_wayland "$binary"

main=$(toplevel_titled "Loan Calculator" 30)
log "main window: xdg_toplevel@$main on KWin at scale $scale"
for ((i = 0; i < 400; i++)); do
  grep -aqE '^zxdg_toplevel_decoration_v1@[0-9]+\.configure\(2\)' <<<"$(events)" && break
  alive "$loan_pid" || fail "the program ended before KWin chose its decoration"
  sleep 0.05
done
((i < 400)) || fail "KWin did not say it draws the title bar"
if ((scale > 1)); then
  wait_scaled_buffer "$scale" 10
fi

# Runs a KWin script on every window of the program and prints what it printed, one line a
# window: "caption|border|maximizable|minimizable|frame x y width height|client width height".
kwin_windows() { # javascript to run on each window as w, after it is described
  # Called in command substitutions: a counter would not survive, the clock's microseconds do.
  local mark="loan-${EPOCHREALTIME/./}" i
  local file=$SESSION_DIR/$mark.js
  # KWin 6 names the list windowList, KWin 5 clientList; KWin 6 places frames at fractions.
  cat >"$file" <<SCRIPT
(workspace.windowList ? workspace.windowList() : workspace.clientList()).forEach(function (w) {
  if (w.resourceClass != "io.github.zelvo.loan") return;
  var f = w.frameGeometry, b = w.bufferGeometry;
  print("$mark " + [w.caption, !w.noBorder, w.maximizable, w.minimizable,
        [f.x, f.y, f.width, f.height].map(Math.round).join(" "), [b.width, b.height].join(" ")].join("|"));
  $1
});
print("$mark end");
SCRIPT
  timeout 10 dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.loadScript "string:$file" "string:$mark" >/dev/null &&
    timeout 10 dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
      org.kde.kwin.Scripting.start >/dev/null || fail "KWin did not run a script"
  for ((i = 0; i < 200; i++)); do
    grep -aq "^js: $mark end\$" "$SESSION_DIR/kwin.log" && break
    sleep 0.05
  done
  ((i < 200)) || fail "KWin's script printed nothing"
  sed -n "s/^js: $mark \\(.*|.*\\)\$/\\1/p" "$SESSION_DIR/kwin.log"
}

controls=$(accessible controls) || fail "could not read the window's controls"
[[ $controls != *'"name": "Close"'* ]] || fail "the program draws a title bar of its own under KWin's"
windows=$(kwin_windows "")
IFS='|' read -r caption border maximizable minimizable frame client <<<"$windows"
log "KWin: '$caption', border $border, maximizable $maximizable, minimizable $minimizable, frame $frame, client $client"
[[ $caption == "Loan Calculator" && $border == true ]] || fail "KWin shows '$caption' with border $border"
[[ $maximizable == false ]] || fail "KWin offers to maximise the fixed-size window"
read -r fx fy fw fh <<<"$frame"
read -r cw ch <<<"$client"
((cw == 173 && ch == 202)) || fail "the client area is $cw x $ch, not 173 x 202"
# KWin 6's Breeze adds a border of a pixel or so at the sides as well.
((fw >= cw && fw - cw <= 4 && fh - ch >= fw - cw + 16)) ||
  fail "KWin's frame $fw x $fh does not add a title bar to $cw x $ch"

# The message box: a transient of the window, which KWin centres on it.
accessible press Payment >/dev/null || fail "could not press Payment"
box=$(toplevel_titled "loan" 10)
[[ $(last_arguments "xdg_toplevel@$box" set_parent) == "xdg_toplevel@$main" ]] ||
  fail "the message box is not a transient of the main window"
accessible alert >/dev/null || fail "the message box was not announced"
box_frame=$(kwin_windows "" | sed -n 's/^loan|[^|]*|[^|]*|[^|]*|\([^|]*\)|.*/\1/p')
read -r bx by bw bh <<<"$box_frame"
[[ -n ${bh:-} ]] || fail "KWin does not show the message box"
log "message box frame $box_frame, window frame $frame"
dx=$(((bx + bw / 2) - (fx + fw / 2)))
dy=$(((by + bh / 2) - (fy + fh / 2)))
((dx * dx <= 4 && dy * dy <= 4)) || fail "the message box stands ${dx},${dy} px off the window's centre"
accessible press OK >/dev/null || fail "could not press OK"
wait_request "^xdg_toplevel@$box\\.destroy\\(\\)" 10 >/dev/null

compute_example_payment 15

kwin_windows "w.closeWindow();" >/dev/null
expect_clean_exit "KWin's close"
log "KWin's title bar only, message box centred on the window, computed, closed: exit code 0"
