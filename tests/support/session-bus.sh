# shellcheck shell=bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A session bus of the test's own with the accessibility bus on it, as a desktop session has,
# for the tests that read and press the window through the accessibility bus. Both are servers
# of the X or Wayland session (x11-session.sh), stopped with it.

dbus_pid=""
bus_launcher_pid=""

start_session_bus() {
  require_tools dbus-daemon
  [[ -x /usr/libexec/at-spi-bus-launcher ]] || missing "package: at-spi2-core"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing "package: python3-pyatspi"
  dbus-daemon --session --nofork --print-address=3 3>"$SESSION_DIR/bus" >"$SESSION_DIR/dbus.log" 2>&1 &
  dbus_pid=$!
  session_process "$dbus_pid"
  local i
  for ((i = 0; i < 100; i++)); do [[ -s $SESSION_DIR/bus ]] && break; sleep 0.05; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$SESSION_DIR/bus")
  [[ -n $DBUS_SESSION_BUS_ADDRESS ]] || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SESSION_DIR/at-spi.log" 2>&1 &
  bus_launcher_pid=$!
  session_process "$bus_launcher_pid"
  # Qt's bridge joins the accessibility bus when asked to, as when a screen reader runs.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # A program started before the accessibility bus listens warns on stderr and stays off it.
  # Asked only once the launcher owns its name, which would otherwise start a second launcher.
  local address
  for ((i = 0; i < 400; i++)); do
    address=""
    [[ $(timeout 5 dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null) == *true* ]] &&
      address=$(timeout 5 dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null)
    address=${address#*unix:path=}
    [[ -n $address && -S ${address%%,*} ]] && return 0
    sleep 0.05
  done
  fail "the accessibility bus did not start within 20 s"
}
