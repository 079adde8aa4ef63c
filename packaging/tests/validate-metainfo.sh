#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The AppStream metainfo, offline, with every check appstreamcli has: --strict fails on
# warnings and infos, and no pedantic hint may be left either.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools appstreamcli
report=$(appstreamcli validate --no-net --strict --pedantic --explain "$1" 2>&1) ||
  fail "appstreamcli rejects $1:"$'\n'"$report"
if grep -q '^[EWIP]: ' <<<"$report"; then fail "appstreamcli has remarks on $1:"$'\n'"$report"; fi
echo "$report"
