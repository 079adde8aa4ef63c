#!/usr/bin/env bash
# Starts the calculator on the current display, or explains how to try it without one.
set -euo pipefail
binary=${1:-build/release/app/loan}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: the calculator needs a graphical session (DISPLAY or WAYLAND_DISPLAY)." >&2
  echo "To try it headless, run it under a virtual X server:" >&2
  echo "  xvfb-run -a $binary" >&2
  exit 1
fi
exec "$binary"
