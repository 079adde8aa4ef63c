#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as a distribution checks it: lintian with every tag, pedantic and
# experimental ones included, must report nothing.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=packaging/tests/lib.sh
source "$here/lib.sh"
cpack=$1 build=$2
require_tools lintian

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-lintian.XXXXXX")
at_exit 'rm -rf "$work"'
deb=$(build_deb "$cpack" "$build" "$work/out")

status=0
# lintian leaves files of its own (mldbm-elf-*) in TMPDIR: it gets the scratch directory.
TMPDIR=$work lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
  --fail-on error,warning,info,pedantic "$deb" >"$work/tags" 2>"$work/errors" || status=$?
# As root lintian only warns that it runs as root; anything else on stderr is a problem.
errors=$(grep -v 'running with root privileges is not recommended' "$work/errors" || true)
[[ -z $errors ]] || fail "lintian: $errors"
[[ ! -s $work/tags ]] || fail "lintian reports tags on $(basename "$deb"):"$'\n'"$(cat "$work/tags")"
((status == 0)) || fail "lintian exits with $status"
echo "lintian: no tags on $(basename "$deb")"
