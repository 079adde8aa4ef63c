# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# A private Wayland session for driving the calculator from outside its process: a headless
# compositor (weston or GNOME's mutter) in a runtime directory of its own, a private session bus
# with the accessibility bus on it, and the program under test talking Wayland natively, its
# protocol traffic logged (WAYLAND_DEBUG). Builds on x11-session.sh for the process handling
# and the failure report; no X server runs.
# shellcheck source=tests/support/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11-session.sh"
# shellcheck source=tests/support/session-bus.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session-bus.sh"
# shellcheck source=tests/support/wayland-log.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/wayland-log.sh"

compositor_pid=""
compositor=""
readonly WAYLAND_SOCKET_NAME=loan-wayland

wayland_environment() {
  [[ -n ${XDG_RUNTIME_DIR:-} && $XDG_RUNTIME_DIR == "$SESSION_DIR"/* ]] && return 0
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM QT_WAYLAND_DISABLE_WINDOWDECORATION \
    QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_STYLE_OVERRIDE \
    XDG_SESSION_TYPE XDG_CURRENT_DESKTOP LANGUAGE
  export LC_ALL=C.UTF-8
  export XDG_RUNTIME_DIR=$SESSION_DIR/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

wait_socket() { # seconds
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME ]] && { export WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME; return 0; }
    alive "$compositor_pid" || fail "the compositor exited at start"
    sleep 0.05
  done
  fail "the compositor opened no socket within $1 s"
}

start_compositor() { # weston|mutter|sway|kwin [output scale, weston, sway and kwin only]
  wayland_environment
  compositor=$1
  start_session_bus
  case $1 in
    weston)
      require_tools weston
      weston --backend=headless-backend.so --use-pixman --debug --socket="$WAYLAND_SOCKET_NAME" \
        --width=1024 --height=768 --scale="${2:-1}" --idle-time=0 \
        --log="$SESSION_DIR/weston.log" >/dev/null 2>&1 &
      ;;
    weston-on-x)
      # weston in a window of the session's X server, which takes pointer input from xdotool;
      # smaller than the screen, so that the pointer can leave and enter it.
      # No input method: weston 14 answers Qt 6.8's text-input-v1 with its on-screen keyboard,
      # and the program then hears nothing of the pointer.
      require_tools weston
      printf '[input-method]\npath=\n' >"$SESSION_DIR/weston.ini"
      # --debug: its scene graph tells where it placed a window (weston_view_place).
      weston --backend=x11-backend.so --use-pixman --debug --socket="$WAYLAND_SOCKET_NAME" \
        --config="$SESSION_DIR/weston.ini" \
        --width=960 --height=720 --idle-time=0 --log="$SESSION_DIR/weston.log" >/dev/null 2>&1 &
      ;;
    weston-xwayland)
      # weston with XWayland: an X server for X11 programs, decorated by weston's window manager.
      require_tools weston Xwayland
      weston --backend=headless-backend.so --use-pixman --xwayland --socket="$WAYLAND_SOCKET_NAME" \
        --width=1024 --height=768 --scale="${2:-1}" --idle-time=0 --log="$SESSION_DIR/weston.log" \
        >/dev/null 2>&1 &
      ;;
    mutter)
      require_tools mutter
      mutter --wayland --headless --no-x11 --virtual-monitor 1024x768 \
        --wayland-display="$WAYLAND_SOCKET_NAME" >"$SESSION_DIR/mutter.log" 2>&1 &
      ;;
    kwin)
      # KWin's binary carries the file capability cap_sys_resource, which a container may refuse
      # ("Operation not permitted"); a copy, without it, runs.
      require_tools kwin_wayland
      cp "$(command -v kwin_wayland)" "$SESSION_DIR/kwin_wayland"
      # A settings folder of the session's own: KWin 6 keeps each output's scale there and takes
      # that, not --scale, which only KWin 5 reads; the virtual output's is written beforehand.
      mkdir -p "$SESSION_DIR/kwin-config"
      printf '[{"name": "outputs", "data": [{"connectorName": "Virtual-0", "scale": %s,
  "mode": {"width": 1024, "height": 768, "refreshRate": 60000}, "transform": "Normal"}]},
 {"name": "setups", "data": [{"lidClosed": false, "outputs": [{"enabled": true,
  "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]}]\n' "${2:-1}" \
        >"$SESSION_DIR/kwin-config/kwinoutputconfig.json"
      XDG_CONFIG_HOME=$SESSION_DIR/kwin-config "$SESSION_DIR/kwin_wayland" --virtual --no-lockscreen \
        --socket="$WAYLAND_SOCKET_NAME" --width=1024 --height=768 --scale="${2:-1}" \
        >"$SESSION_DIR/kwin.log" 2>&1 &
      ;;
    sway) start_sway "${2:-1}" ;;
    *) fail "unknown compositor '$1'" ;;
  esac
  compositor_pid=$!
  session_process "$compositor_pid"
  wait_socket 20
  [[ $1 == weston-xwayland ]] || return 0
  local i
  for ((i = 0; i < 100; i++)); do
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$SESSION_DIR/weston.log")
    [[ -n $DISPLAY ]] && { export DISPLAY; note_x_display "${DISPLAY#:}"; return 0; }
    sleep 0.1
  done
  fail "weston started no XWayland server within 10 s"
}

# sway refuses to run as root: as root it runs as nobody, in a runtime directory of its own, and
# names its socket itself; the session's socket name leads there. Started last, so that $! is sway.
start_sway() { # output scale
  require_tools sway swaymsg
  local runtime=$SESSION_DIR/sway-runtime i socket pid as_user=()
  chmod 711 "$SESSION_DIR"
  mkdir -m 700 "$runtime"
  if (($(id -u) == 0)); then
    require_tools setpriv
    chown nobody: "$runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  export SWAYSOCK=$runtime/ipc.sock
  printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768 scale %s\n' "$1" \
    >"$SESSION_DIR/sway.config"
  chmod 644 "$SESSION_DIR/sway.config"
  "${as_user[@]}" env -i PATH=/usr/bin:/bin \
    HOME=/nonexistent XDG_RUNTIME_DIR="$runtime" SWAYSOCK="$SWAYSOCK" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$SESSION_DIR/sway.config" >"$SESSION_DIR/sway.log" 2>&1 &
  pid=$!
  local ready=0
  for ((i = 0; i < 600; i++)); do
    for socket in "$runtime"/wayland-[0-9]; do
      [[ -S $socket && -S $SWAYSOCK ]] && { ready=1; break 2; }
    done
    alive "$pid" || fail "sway exited at start"
    sleep 0.05
  done
  ((ready)) || { kill "$pid" 2>/dev/null; fail "sway opened no sockets within 30 s"; }
  # The program is started once sway shows its output at the scale, which sway tells over its
  # IPC once it is set up, not merely once its sockets exist: a window that sway maps while it
  # has no output yet finds no workspace, and its connection is cut.
  for ((i = 0; i < 600; i++)); do
    [[ $(timeout 5 swaymsg -r -t get_outputs 2>/dev/null | /usr/bin/python3 -c 'import json, sys
print(any(o.get("active") and o.get("scale") == float(sys.argv[1]) for o in json.load(sys.stdin)))' \
      "$1" 2>/dev/null) == True ]] && break
    alive "$pid" || fail "sway exited at start"
    sleep 0.05
  done
  ((i < 600)) || fail "sway showed no output at scale $1 within 30 s: $(timeout 5 swaymsg -t get_outputs 2>&1)"
  ln -s "$socket" "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME"
}

# Starts the program with the platform choice left to it, its protocol traffic on stderr; the
# X display is hidden from it unless the compositor runs XWayland.
start_loan_wayland() { # binary
  [[ -x $1 ]] || fail "not an executable: $1"
  local hide=(-u DISPLAY)
  [[ -n ${DISPLAY:-} && ${XWAYLAND:-0} == 1 ]] && hide=()
  env "${hide[@]}" WAYLAND_DEBUG=client "$1" >"$SESSION_DIR/loan.log" 2>"$SESSION_DIR/protocol.log" &
  loan_pid=$!
  keep_process "$loan_pid"
}

# Protocol requests the program sent and events it received, "object@id.message(arguments)",
# one a line, in the same form whatever libwayland's version (wayland-log.sh).
requests() { protocol_requests "$SESSION_DIR/protocol.log"; }
events() { protocol_events "$SESSION_DIR/protocol.log"; }

# What the program wrote to stderr besides its protocol log. Left out: Qt's own notices, known by
# their logging category (Qt prints "qt.category: text"), whatever their text says in a given Qt
# version, as Qt 6.8's qt.qpa.wayland.textinput warning when mutter says the keyboard left a
# surface Qt has already destroyed, or Qt 6.11's qt.accessibility.atspi notes on D-Bus methods
# its accessibility bridge lacks. They are Qt's account of its own workings, not the program's.
other_output() {
  not_protocol_messages "$SESSION_DIR/protocol.log" | grep -avE '^qt(\.[A-Za-z0-9_-]+)+: ' || true
}

# Waits until a request matching the extended regular expression was sent; prints the line.
wait_request() { # regex seconds
  local line end=$(($(now_ms) + $2 * 1000))
  while (($(now_ms) < end)); do
    line=$(grep -aE -m 1 -- "$1" <<<"$(requests)") && { printf '%s\n' "$line"; return 0; }
    alive "$loan_pid" || fail "the program ended before it sent '$1'"
    sleep 0.05
  done
  fail "the program did not send '$1' within $2 s"
}

# Whether the program drew at the scale: it says so with the buffer scale (wl_surface.
# set_buffer_scale, the scale rounded up), or, where the compositor offers fractional scales
# (Qt 6.8 on sway, KWin and mutter), it makes a buffer of scale times the size it gives a
# surface's viewport, to the pixel.
drew_at_scale() { # scale
  requests | awk -v s="$1" -F '[(), ]+' '
    function near(a, b) { return a - b < 1 && b - a < 1 }
    BEGIN { whole = int(s); if (whole < s) whole++ }
    $1 ~ /^wl_surface@[0-9]+\.set_buffer_scale$/ && $2 == whole { found = 1 }
    $1 ~ /^wp_viewport@[0-9]+\.set_destination$/ { width[++viewports] = $2; height[viewports] = $3 }
    $1 ~ /^wl_shm_pool@[0-9]+\.create_buffer$/ { bw[++buffers] = $6; bh[buffers] = $7 }
    END {
      for (i = 1; i <= viewports; i++)
        for (j = 1; j <= buffers; j++)
          if (near(bw[j], width[i] * s) && near(bh[j], height[i] * s)) found = 1
      exit !found
    }'
}

# The compositor's word on the scale, when it has given it: an output's scale, a surface's
# preferred buffer scale (both the scale rounded up) or its fractional scale (in 120ths).
scale_told() { # scale
  events | awk -v s="$1" -F '[(), ]+' '
    BEGIN { whole = int(s); if (whole < s) whole++; fraction = int(s * 120 + 0.5) }
    ($1 ~ /^wl_output@[0-9]+\.scale$/ || $1 ~ /^wl_surface@[0-9]+\.preferred_buffer_scale$/) &&
      $2 == whole || $1 ~ /^wp_fractional_scale_v1@[0-9]+\.preferred_scale$/ && $2 == fraction {
      if (told == "") told = $0
    }
    END { if (told != "") print told }'
}

# Waits until the program draws at the output's scale, within `seconds` of the compositor's
# telling it the scale, which a loaded compositor may do late: a compositor that says nothing and
# a program that was told and draws nothing fail apart.
wait_scaled_buffer() { # scale seconds
  local told="" end=$(($(now_ms) + 3 * $2 * 1000))
  while (($(now_ms) < end)); do
    if [[ -z $told ]]; then
      told=$(scale_told "$1")
      [[ -n $told ]] && end=$(($(now_ms) + $2 * 1000))
    fi
    [[ -n $told ]] && drew_at_scale "$1" && return 0
    alive "$loan_pid" || fail "the program ended before it drew at scale $1"
    sleep 0.05
  done
  [[ -n $told ]] || fail "the compositor did not tell the program of the scale $1 within $((3 * $2)) s"
  fail "the program drew nothing at scale $1 within $2 s of being told so by $told"
}

# The id of the xdg_toplevel whose title is exactly the text.
toplevel_titled() { # title seconds
  wait_request "^xdg_toplevel@[0-9]+\\.set_title\\(\"$1\"\\)" "$2" | sed 's/^xdg_toplevel@\([0-9]*\).*/\1/'
}

# The last arguments of a request on an object: "173, 202".
last_arguments() { # object request
  requests | sed -n "s/^$1\\.$2(\\(.*\\))\$/\\1/p" | tail -n 1
}

accessible() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/read_accessible_window.py" "$@"; }

# The example typed and Payment pressed through the accessibility bus; waits up to `seconds` for
# the payment 888.49 to show.
compute_example_payment() { # seconds
  accessible type "Loan Amount" 10000 >/dev/null && accessible type Interest 12 >/dev/null &&
    accessible type Months 12 >/dev/null || fail "could not fill the boxes"
  accessible press Payment >/dev/null || fail "could not press Payment"
  local controls deadline=$(($(now_ms) + $1 * 1000))
  until controls=$(accessible controls) &&
    [[ $controls == *'"name": "Payment", "description": "Monthly Instalment", "text": "888.49"'* ]]; do
    (($(now_ms) < deadline)) || fail "no payment of 888.49 after the example: $controls"
    sleep 0.1
  done
}

# Where weston placed the window titled so, on its output: "x y", once the window is shown.
# weston places a new window at random; its scene graph (--debug) says where.
weston_view_place() { # title seconds
  require_tools weston-debug
  local deadline=$(($(now_ms) + $2 * 1000)) place
  while :; do
    place=$(timeout 5 weston-debug scene-graph 2>/dev/null | awk -v title="top-level window '$1'" '
      index($0, title) { found = 1; next }
      found && /position:/ { gsub(/[(),]/, " "); print $2, $3; exit }')
    [[ $place =~ ^-?[0-9]+\ -?[0-9]+$ ]] && { echo "$place"; return; }
    (($(now_ms) < deadline)) || fail "weston's scene graph shows no window '$1' within $2 s"
    sleep 0.05
  done
}

wayland_screenshot() { # file (weston only: its screenshooter needs --debug)
  local before
  before=$(ls "$SESSION_DIR"/wayland-screenshot-*.png 2>/dev/null || true)
  (cd "$SESSION_DIR" && timeout 10 weston-screenshooter) || fail "weston-screenshooter failed"
  local shot
  shot=$(ls -t "$SESSION_DIR"/wayland-screenshot-*.png | head -n 1)
  [[ -n $shot && $shot != "$before" ]] || fail "no screenshot was written"
  mv "$shot" "$1"
}

# On a failure, what headless weston shows, taken before it is stopped.
weston_failure_screenshot() {
  [[ $compositor == weston ]] && alive "$compositor_pid" || return 0
  local shot
  (cd "$SESSION_DIR" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 0
  shot=$(ls -t "$SESSION_DIR"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
  [[ -n $shot ]] && mv "$shot" "$SESSION_DIR/failure-wayland.png" &&
    log "screenshot of weston's output: $failure_dir/failure-wayland.png"
}
session_failure_hooks+=(weston_failure_screenshot)

expect_clean_exit() { # what ended it: waits for the end, then exit code 0 and nothing on stderr
  wait_exit 10
  ((loan_rc == 0)) || fail "the program ended with exit code $loan_rc after $1"
  local output
  output=$(other_output)
  [[ -z $output && ! -s $SESSION_DIR/loan.log ]] ||
    fail "the program wrote besides its protocol log: $output $(head -c 500 "$SESSION_DIR/loan.log")"
}
