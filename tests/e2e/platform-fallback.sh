#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where X11 through XWayland would be worse, the program's own choice takes native Wayland:
#   scaled-xwayland: weston with XWayland at output scale 2 (X windows would be stretched there):
#                    buffers at scale 2, the program's own title bar;
#   dead-x:          a Wayland session whose DISPLAY names an X server nobody serves;
#   mutter-125:      GNOME's mutter with its monitor at 125 % (fractional scaling on): it
#                    announces output scale 2, the program draws at scale 2 and mutter scales down.
# Both end with the title bar's close box and exit code 0, nothing on stderr.
# Usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/wayland-session.sh
source "$here/wayland-session.sh"

usage="usage: platform-fallback.sh path/to/loan scaled-xwayland|dead-x|mutter-125"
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
    scale=2
    ;;
  *) fail "unknown case '$case'" ;;
esac
XWAYLAND=1 start_loan_wayland "$binary"

main=$(toplevel_titled "Loan Calculator" 15)
log "native Wayland window xdg_toplevel@$main, DISPLAY=${DISPLAY:-none}"
if ((scale > 1)); then
  wait_request "^wl_surface@[0-9]+\\.set_buffer_scale\\($scale\\)" 10 >/dev/null
fi
controls=$(accessible controls) || fail "could not read the window's controls"
[[ $controls == *'"name": "Close"'* ]] || fail "no title bar of the program's own: $controls"
accessible press Close >/dev/null || fail "could not press the title bar's close box"
expect_clean_exit "its close box"
log "closed, exit code 0, nothing on stderr"
