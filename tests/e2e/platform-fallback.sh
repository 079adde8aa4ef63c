#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where X11 through XWayland would be worse, the program's own choice takes native Wayland:
#   scaled-xwayland: weston with XWayland at output scale 2 (X windows would be stretched there):
#                    buffers at scale 2, the program's own title bar;
#   dead-x:          a Wayland session whose DISPLAY names an X server nobody serves;
#   mutter-125:      GNOME's mutter with its monitor at 125 % (fractional scaling on): it
#                    announces output scale 2; the program draws at scale 2 and mutter scales
#                    down, or, where Qt takes fractional scales (6.5 on), at 1.25 itself.
# These end with the title bar's close box and exit code 0, nothing on stderr.
# And where the program did not switch Qt's decoration off itself, on weston, it draws no title
# bar of its own (it is stopped at the end, having no close box):
#   user-decoration: the user set QT_WAYLAND_DISABLE_WINDOWDECORATION=1;
#   handed-socket:   a launcher handed the connection over in WAYLAND_SOCKET.
# Usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

usage="usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x|mutter-125|user-decoration|handed-socket"
binary=${1:?$usage}
case=${2:?$usage}
case $case in
  scaled-xwayland)
    start_compositor weston-xwayland 2
    scale=2
    ;;
  dead-x)
    start_compositor weston
    # A display number no server has: nothing listens on its socket.
    export DISPLAY=:$((7000 + RANDOM % 1000))
    scale=1
    ;;
  mutter-125)
    # Fractional scaling is an experimental feature of mutter 43, read from its settings.
    export XDG_CONFIG_HOME=$SESSION_DIR/config GSETTINGS_BACKEND=keyfile
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    printf '[org/gnome/mutter]\nexperimental-features=[%s]\n' "'scale-monitor-framebuffer'" \
      >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
    start_compositor mutter
    require_tools gdbus
    interface=org.gnome.Mutter.DisplayConfig
    display_config=(--session --dest "$interface" --object-path /org/gnome/Mutter/DisplayConfig --method)
    state=""
    for ((i = 0; i < 100; i++)); do
      state=$(timeout 5 gdbus call "${display_config[@]}" "$interface.GetCurrentState" 2>/dev/null) && break
      sleep 0.1
    done
    [[ -n $state ]] || fail "mutter's DisplayConfig did not answer"
    # The serial, the virtual monitor's connector and mode, and its supported scale nearest 1.25.
    read -r serial connector mode fraction < <(/usr/bin/python3 -c '
import re, sys
state = sys.stdin.read()
serial = re.match(r"\(uint32 (\d+),", state).group(1)
connector, mode, scales = re.search(
    r"\(\(\x27([^\x27]+)\x27.*?\[\(\x27([^\x27]+)\x27, \d+, \d+, [\d.]+, [\d.]+, \[([^\]]*)\]",
    state).groups()
print(serial, connector, mode, min((float(s) for s in scales.split(",")), key=lambda s: abs(s - 1.25)))' <<<"$state")
    [[ $fraction != 1.0 ]] || fail "mutter offers no fractional scale: $state"
    timeout 5 gdbus call "${display_config[@]}" "$interface.ApplyMonitorsConfig" "$serial" 1 \
      "[(0, 0, $fraction, 0, true, [('$connector', '$mode', {})])]" "{}" >/dev/null ||
      fail "mutter did not take the scale $fraction"
    log "mutter's monitor at scale $fraction"
    scale=$fraction
    ;;
  user-decoration | handed-socket)
    start_compositor weston
    scale=1
    ;;
  *) fail "unknown case '$case'" ;;
esac
case $case in
  user-decoration) QT_WAYLAND_DISABLE_WINDOWDECORATION=1 start_loan_wayland "$binary" ;;
  handed-socket)
    # The launcher's part: connect, and hand the connected socket down in WAYLAND_SOCKET.
    WAYLAND_DEBUG=client /usr/bin/python3 -c 'import os, socket, sys
connection = socket.socket(socket.AF_UNIX)
connection.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
os.set_inheritable(connection.fileno(), True)
os.environ["WAYLAND_SOCKET"] = str(connection.fileno())
os.execv(sys.argv[1], sys.argv[1:])' "$binary" >"$SESSION_DIR/loan.log" 2>"$SESSION_DIR/protocol.log" &
    loan_pid=$!
    ;;
  *) XWAYLAND=1 start_loan_wayland "$binary" ;;
esac
if [[ $case == user-decoration || $case == handed-socket ]]; then
  main=$(toplevel_titled "Loan Calculator" 15)
  # Qt's own bar or none; either way the window has no drawn bar with a close box, and the
  # controls are the window's own.
  controls=$(accessible controls) || fail "could not read the window's controls"
  [[ $controls == *'"name": "Payment"'* ]] || fail "the window's controls are not there: $controls"
  [[ $controls != *'"name": "Close"'* ]] || fail "the program drew its own title bar: $controls"
  output=$(other_output)
  [[ -z $output ]] || fail "the program wrote besides its protocol log: $output"
  log "xdg_toplevel@$main without a title bar of the program's own"
  exit 0
fi

main=$(toplevel_titled "Loan Calculator" 15)
log "native Wayland window xdg_toplevel@$main, DISPLAY=${DISPLAY:-none}"
if [[ $scale != 1 ]]; then
  wait_scaled_buffer "$scale" 10
fi
controls=$(accessible controls) || fail "could not read the window's controls"
[[ $controls == *'"name": "Close"'* ]] || fail "no title bar of the program's own: $controls"
accessible press Close >/dev/null || fail "could not press the title bar's close box"
expect_clean_exit "its close box"
log "closed, exit code 0, nothing on stderr"
