#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file of the sources says under which licence and by whom, as REUSE wants it:
# `reuse lint` finds nothing missing.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools reuse
cd "$1"
report=$(reuse lint 2>&1) || fail "reuse lint:"$'\n'"$report"
tail -n 3 <<<"$report"
