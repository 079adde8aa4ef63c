#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where no window can be opened, the program says so in one line that names what is missing
# and exits with code 1, instead of Qt's abort and its advice to reinstall, and does so at once
# even beside a Wayland compositor that never answers (each start has 20 s).
set -euo pipefail
# shellcheck source=tests/support/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/common.sh"
binary=${1:?usage: cannot-start.sh path/to/loan}
runtime=$(mktemp -d "${TMPDIR:-/tmp}/loan-cannot-start.XXXXXX")
at_exit 'rm -rf "$runtime"'
chmod 700 "$runtime"
failures=0

start_silent_compositor "$runtime/silent"

# name | environment (beside a private XDG_RUNTIME_DIR) | text the one line must hold
cases=(
  "no display at all||no display: neither WAYLAND_DISPLAY nor DISPLAY is set"
  "an X display nobody serves|DISPLAY=:9999|could not connect to display :9999"
  "a Wayland socket that does not exist|WAYLAND_DISPLAY=loan-none|cannot reach the Wayland compositor"
  "no runtime folder for the Wayland socket|WAYLAND_DISPLAY=loan-none XDG_RUNTIME_DIR=|XDG_RUNTIME_DIR is not set"
  "Wayland named, no runtime folder|WAYLAND_DISPLAY=loan-none XDG_RUNTIME_DIR= QT_QPA_PLATFORM=wayland|cannot open a window on wayland: Failed to create wl_display"
  "neither the compositor nor the X display there|WAYLAND_DISPLAY=loan-none DISPLAY=:9999|the X display does not answer"
  "a silent compositor, a platform named on the command line|WAYLAND_DISPLAY=silent -- -platform loan-none|Could not find the Qt platform plugin \"loan-none\""
  "a silent compositor, X named in QT_QPA_PLATFORM|WAYLAND_DISPLAY=silent DISPLAY=:9999 QT_QPA_PLATFORM=xcb|could not connect to display :9999"
  "the plugin search logged|DISPLAY=:9999 QT_DEBUG_PLUGINS=1|cannot open a window on xcb: could not connect to display :9999"
  "a locale that is not UTF-8|DISPLAY=:9999 LANG=C|cannot open a window on xcb: could not connect to display :9999"
  "a platform plugin that is not installed|DISPLAY=:9999 QT_QPA_PLATFORM=loan-none|Could not find the Qt platform plugin \"loan-none\""
  "a platform named on the command line|DISPLAY=:9999 -- -platform loan-none|cannot open a window on loan-none: Could not find the Qt platform plugin \"loan-none\""
  "an X display named on the command line|-- -display :9999|could not connect to display :9999"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment expected <<<"$entry"
  # What follows "--" goes to the program as its arguments.
  arguments=""
  if [[ $environment == *--* ]]; then
    arguments=${environment#*-- }
    environment=${environment%%--*}
  fi
  rc=0
  # shellcheck disable=SC2086 # the environment and the arguments are lists of words
  env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" $environment timeout 8 "$binary" $arguments \
    >"$runtime/out" 2>"$runtime/err" || rc=$?
  lines=$(wc -l <"$runtime/err")
  if ((rc != 1)) || ((lines != 1)) || ! grep -qF -- "$expected" "$runtime/err" || [[ -s $runtime/out ]]; then
    printf '[cannot-start] FAIL: %s: exit code %d, %d lines on stderr, expected one with "%s":\n' \
      "$name" "$rc" "$lines" "$expected" >&2
    cat "$runtime/err" "$runtime/out" >&2
    failures=$((failures + 1))
  else
    printf '[cannot-start] %s: %s\n' "$name" "$(cat "$runtime/err")" >&2
  fi
done
((failures == 0))
