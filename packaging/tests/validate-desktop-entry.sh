#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop entry as desktop-file-validate reads it; hints fail too, not only errors.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools desktop-file-validate
output=$(desktop-file-validate "$1" 2>&1) || fail "$output"
[[ -z $output ]] || fail "$output"
echo "desktop-file-validate: no complaint about $1"
