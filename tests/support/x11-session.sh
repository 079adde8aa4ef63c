# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# A private X session for driving the calculator from outside its process: a virtual X server
# on a display nobody else uses, IceWM as the window manager, the program under test, and
# helpers that act through the X server only (keys, pointer, window properties, clipboard).
# Sourced by the real-window tests, scripts/screenshot.sh and benchmarks/bench-startup.sh.
#
# On exit, whatever the reason, every process started here is stopped, the last started first.
# When the caller fails, the session's logs, the window list and a screenshot are kept, taken
# while the servers still run, and their place is printed.

set -euo pipefail
shopt -s inherit_errexit

# shellcheck source=tests/support/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/loan-x11.XXXXXX")
# Where a failing session's logs and pictures stay: under CTest in the build tree
# (LOAN_FAILURE_DIR), not in TMPDIR.
failure_dir=${LOAN_FAILURE_DIR:-$SESSION_DIR}
xvfb_pid=""
x_display_number=""
wm_pid=""
loan_pid=""
loan_rc=""
session_pids=()

alive() { # pid: true while the process runs; a zombie no longer counts
  local pid=$1 state
  [[ -n $pid ]] || return 1
  state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d ' ' -f 1) || return 1
  [[ -n $state && $state != Z && $state != X ]]
}

stop_process() { # pid: TERM, then KILL if it lingers, then reap
  local pid=$1 i
  [[ -n $pid ]] || return 0
  if alive "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 30; i++)); do
      alive "$pid" || break
      sleep 0.1
    done
    if alive "$pid"; then kill -KILL "$pid" 2>/dev/null; fi
  fi
  wait "$pid" 2>/dev/null || true
}

# A server of the session, stopped when the session ends, after the program and after the
# servers started later.
session_process() { # pid
  session_pids+=("$1")
  keep_process "$1"
}

# Runs when the caller fails, before anything is stopped; a session may add its own
# (session_failure_hooks, e.g. a compositor's screenshot).
session_failure_hooks=()
session_diagnostics() {
  if [[ -n ${DISPLAY:-} ]] && alive "$xvfb_pid"; then
    log "windows at the time of failure:"
    timeout 5 wmctrl -lG >&2
    timeout 10 import -window root "$SESSION_DIR/failure.png" 2>/dev/null &&
      log "screenshot: $failure_dir/failure.png"
  fi
  local hook
  for hook in "${session_failure_hooks[@]}"; do "$hook"; done
  local file
  for file in "$SESSION_DIR"/*.log; do
    [[ -s $file ]] || continue
    log "---- $(basename "$file") ----"
    tail -n 40 "$file" >&2
  done
  if [[ $failure_dir != "$SESSION_DIR" ]]; then
    rm -rf "$failure_dir"
    mkdir -p "$failure_dir"
    find "$SESSION_DIR" -maxdepth 1 -type f \( -name '*.log' -o -name '*.png' \) \
      -exec cp -t "$failure_dir" {} +
  fi
  log "session files kept in $failure_dir"
  if [[ -n $loan_pid ]] && ! alive "$loan_pid"; then
    wait "$loan_pid"
    log "the program had ended with exit code $?"
    loan_pid=""
  fi
}

# A skipped test (exit code 77) has nothing to report.
session_failed() { ((exit_status != 0 && exit_status != 77)); }

session_cleanup() {
  session_failed && session_diagnostics
  stop_process "$loan_pid"
  local i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do stop_process "${session_pids[i]}"; done
  [[ -z $x_display_number ]] || remove_dead_x_display "$x_display_number" "$xvfb_pid"
  if ! session_failed || [[ $failure_dir != "$SESSION_DIR" ]]; then rm -rf "$SESSION_DIR"; fi
}
at_exit session_cleanup

# Starts Xvfb on a free display (the server itself picks and reports it, so parallel sessions
# never race for a number) and the window manager, and waits until the window manager has taken
# over. With --no-window-manager, the X server only (for a nested compositor). The screen is
# 1024x768 unless X_SCREEN_SIZE names another (640x480).
start_x() {
  local with_wm=1
  [[ ${1:-} == --no-window-manager ]] && with_wm=0
  require_tools Xvfb icewm xdotool xprop xwininfo wmctrl xclip import
  local display_file=$SESSION_DIR/display i
  # Made here: the redirection below opens it in the child, which may run after the first read.
  : >"$display_file"
  Xvfb -displayfd 3 -screen 0 "${X_SCREEN_SIZE:-1024x768}x24" -dpi 96 -nolisten tcp -noreset \
    3>"$display_file" >"$SESSION_DIR/xvfb.log" 2>&1 &
  xvfb_pid=$!
  session_process "$xvfb_pid"
  for ((i = 0; i < 100; i++)); do
    [[ $(cat "$display_file") == *[0-9]* ]] && break
    alive "$xvfb_pid" || fail "Xvfb exited before it opened a display"
    sleep 0.1
  done
  x_display_number=$(tr -dc '0-9' <"$display_file")
  [[ -n $x_display_number ]] || fail "Xvfb reported no display within 10 s"
  note_x_display "$x_display_number"
  export DISPLAY=:$x_display_number

  # The program writes amounts with the user's separators; the expected texts are the C locale's.
  export LC_ALL=C.UTF-8
  unset LANGUAGE
  # Sizes and places are checked in pixels at the screen's 96 dpi, unscaled.
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
    QT_STYLE_OVERRIDE
  export XDG_RUNTIME_DIR=$SESSION_DIR/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  ((with_wm)) || return 0
  # A private configuration: IceWM with the system's defaults, not a user's, and no task bar.
  # IceWM, unlike openbox, honours a window's Motif hints, so the title bar shows exactly the
  # buttons the program asks for.
  export ICEWM_PRIVCFG=$SESSION_DIR/icewm
  mkdir "$ICEWM_PRIVCFG"
  # Its own buttons (minimise, maximise, close) stay, shown only where a window allows them;
  # the title font is a common desktop size so that a small window's title fits.
  cat >"$ICEWM_PRIVCFG/preferences" <<'PREFERENCES'
ShowTaskBar=0
TitleButtonsLeft="s"
TitleButtonsRight="xmi"
TitleFontNameXft="Liberation Sans:size=9"
PREFERENCES
  icewm >"$SESSION_DIR/icewm.log" 2>&1 &
  wm_pid=$!
  session_process "$wm_pid"
  for ((i = 0; i < 100; i++)); do
    [[ $(timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && return 0
    alive "$wm_pid" || fail "icewm exited at start"
    sleep 0.1
  done
  fail "icewm did not take over display $DISPLAY within 10 s"
}

start_loan() { # binary
  [[ -x $1 ]] || fail "not an executable: $1"
  QT_QPA_PLATFORM=xcb "$1" >"$SESSION_DIR/loan.log" 2>&1 &
  loan_pid=$!
  keep_process "$loan_pid"
}

# Prints the id of the visible window whose title matches the regular expression. xdotool
# matches case-insensitively; exact_title checks the case. Each search walks the whole window
# tree once, and Debian's xdotool aborts a walk (BadWindow) when a window goes away during it:
# such a search is repeated until the deadline, and the last error is reported with it.
wait_window() { # title-regex seconds
  local id="" error="" end=$(($(now_ms) + $2 * 1000))
  while (($(now_ms) < end)); do
    id=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>"$SESSION_DIR/search.err") || true
    id=${id%%$'\n'*}
    [[ -n $id ]] && break
    [[ -s $SESSION_DIR/search.err ]] && error=$(tr '\n' ' ' <"$SESSION_DIR/search.err")
    alive "$loan_pid" || fail "the program ended before a window '$1' appeared"
    sleep 0.05
  done
  rm -f "$SESSION_DIR/search.err"
  [[ -n $id ]] || fail "no visible window titled '$1' within $2 s${error:+ (xdotool: $error)}"
  printf '%s\n' "$id"
}

window_title() { # window: its _NET_WM_NAME
  timeout 5 xprop -id "$1" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'
}

exact_title() { # window expected
  local title
  title=$(window_title "$1")
  [[ $title == "$2" ]] || fail "window $1 is titled '$title', expected '$2'"
}

visible() { # window: true while it is mapped and viewable
  [[ $(timeout 5 xwininfo -id "$1" 2>/dev/null) == *'Map State: IsViewable'* ]]
}

wait_gone() { # window seconds
  local end=$(($(now_ms) + $2 * 1000))
  while (($(now_ms) < end)); do
    visible "$1" || return 0
    sleep 0.05
  done
  fail "window $1 ($(window_title "$1")) still visible after $2 s"
}

# The window's client area on the screen, the frame left out: "x y width height".
client_geometry() { # window
  timeout 5 xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# The window's outer top-left corner, frame included: the client area's corner less the frame
# extents the window manager reports (left, right, top, bottom): "x y".
frame_corner() { # window
  local x y extents left top
  read -r x y _ _ < <(client_geometry "$1")
  extents=$(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^[^=]*= *//p' | tr -d ',')
  read -r left _ top _ <<<"$extents"
  [[ -n ${top:-} ]] || fail "window $1 has no _NET_FRAME_EXTENTS"
  echo "$((x - left)) $((y - top))"
}

# Display scaling as a desktop sets it for X11 programs: the Xft.dpi resource on the root
# window, which Qt turns into a device pixel ratio of dpi / 96.
set_xft_dpi() { # dpi
  timeout 5 xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1" ||
    fail "could not set Xft.dpi"
}

wait_state() { # window atom present|absent seconds: waits for _NET_WM_STATE to hold the atom or not
  local i state
  for ((i = 0; i < $4 * 20; i++)); do
    state=$(timeout 5 xprop -id "$1" _NET_WM_STATE)
    if [[ $state == *"$2"* ]]; then [[ $3 == present ]] && return 0; else [[ $3 == absent ]] && return 0; fi
    sleep 0.05
  done
  fail "window $1: $2 not $3 after $4 s: $state"
}

# Returns once the window manager has handled every request sent to it before: it handles them
# in turn, so a later request's answer, the window kept above others and back, shows it.
wm_barrier() { # window
  timeout 5 wmctrl -i -r "$1" -b add,above || fail "wmctrl could not send a request"
  wait_state "$1" _NET_WM_STATE_ABOVE present 5
  timeout 5 wmctrl -i -r "$1" -b remove,above || fail "wmctrl could not send a request"
  wait_state "$1" _NET_WM_STATE_ABOVE absent 5
}

wait_focus() { # window seconds: waits until the keyboard goes to the window
  local end=$(($(now_ms) + $2 * 1000))
  while (($(now_ms) < end)); do
    [[ $(timeout 5 xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.05
  done
  fail "window $1 did not get the keyboard focus within $2 s"
}

keys() { timeout 10 xdotool key --delay 40 "$@"; }
type_text() { timeout 20 xdotool type --delay 40 -- "$1"; }

# Clicks at a point given relative to the window's client area, after checking that the
# pointer really is there and over that window.
click_client() { # window dx dy
  local x y
  read -r x y _ _ < <(client_geometry "$1")
  timeout 5 xdotool mousemove --sync $((x + $2)) $((y + $3))
  # shellcheck disable=SC2034 # all four are set by the eval
  local X Y WINDOW SCREEN
  eval "$(timeout 5 xdotool getmouselocation --shell)"
  [[ $X == $((x + $2)) && $Y == $((y + $3)) ]] ||
    fail "pointer at $X,$Y instead of $((x + $2)),$((y + $3))"
  # xdotool names the top-level window under the pointer: the outermost frame the manager put
  # the window in, which may be several levels up.
  local ancestor=$1 ancestors=() parent
  while [[ -n $ancestor ]]; do
    ancestors+=("$((ancestor))")
    parent=$(timeout 5 xwininfo -id "$ancestor" -children |
      sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [[ $parent == "$ancestor" || $(timeout 5 xwininfo -id "$parent" 2>/dev/null) == *"(the root window)"* ]] &&
      break
    ancestor=$parent
  done
  [[ " ${ancestors[*]} " == *" $WINDOW "* ]] ||
    fail "pointer at $X,$Y is over window $WINDOW, not over $1 or a frame around it"
  timeout 5 xdotool click 1
}

# The places of the buttons in the window's client area: the middle of each.
readonly PAYMENT_BUTTON=(134 132) RESET_BUTTON=(129 96) LOAN_BUTTON=(134 52)

# The figures of the example: 10000 at 12 % over 12 months typed from the keyboard, starting
# in the loan amount box where the focus stands at start, then a click on "Payment".
type_example_and_click_payment() { # window
  type_text 10000
  keys Tab
  type_text 12
  keys Tab
  type_text 12
  click_client "$1" "${PAYMENT_BUTTON[@]}"
}

# The CLIPBOARD selection lives in the process that owns it; a sentinel owned by xclip shows
# whether a copy happened since.
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
set_clipboard() { # text
  printf '%s' "$1" | timeout 5 xclip -i -selection clipboard >/dev/null 2>&1
  [[ $(clipboard) == "$1" ]] || fail "could not put a sentinel into the clipboard"
}

# Moves the focus with the given keys, copies the focused box with Ctrl+C and prints what the
# clipboard then holds.
copy_box_after() { # keys...
  local sentinel="-- nothing copied --" i text
  set_clipboard "$sentinel"
  keys "$@" ctrl+c
  for ((i = 0; i < 60; i++)); do
    text=$(clipboard) || true
    [[ $text != "$sentinel" ]] && break
    sleep 0.05
  done
  printf '%s\n' "$text"
}

wait_exit() { # seconds: waits for the program to end and sets loan_rc
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    alive "$loan_pid" || break
    sleep 0.05
  done
  alive "$loan_pid" && fail "the program still runs $1 s after its window was asked to close"
  loan_rc=0
  wait "$loan_pid" || loan_rc=$?
  loan_pid=""
  # A sanitizer build reports leaks and errors at exit; the exit code alone may not show them.
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$SESSION_DIR/loan.log"; then
    fail "the program's output holds a sanitizer report (exit code $loan_rc)"
  fi
}
