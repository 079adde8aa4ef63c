#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the calculator on the current display. Without one the program itself says what is
# missing; this adds how to look at the window anyway.
set -euo pipefail
binary=${1:-build/release/app/loan}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${WAYLAND_SOCKET:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  rc=0
  "$binary" || rc=$?
  echo "To see the window without a desktop, run: make screenshot (it writes docs/screenshot.png)" >&2
  exit "$rc"
fi
exec "$binary"
