# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Progress lines, failure and tool checks shared by every test script, each line tagged with the
# name of the script that runs.

script_name=${script_name:-$(basename "$0" .sh)}

log() { printf '[%s] %s\n' "$script_name" "$*" >&2; }
fail() {
  log "FAIL: $*"
  exit 1
}

require_tools() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if ((${#missing[@]})); then
    fail "missing tools: ${missing[*]} (make test installs them: scripts/install-deps.sh run test)"
  fi
}
