#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# `cmake --install` with DESTDIR into a scratch root, under a prefix that is not /usr: every
# file and nothing else lands below DESTDIR/prefix, and the installed pieces fit together.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
cmake=$1 build=$2 id=$3 version=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-install.XXXXXX")
prefix=/opt/loan-install-check-$$
at_exit 'rm -rf "$work"'

DESTDIR=$work/root "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
if [[ -e $prefix ]]; then
  rm -rf "$prefix"
  fail "cmake --install wrote into $prefix itself: DESTDIR was not respected"
fi
[[ -d $work/root$prefix ]] || fail "nothing was installed under DESTDIR$prefix"
outside=$(cd "$work/root" && find . ! -type d ! -path ".$prefix/*" -printf '%P\n')
[[ -z $outside ]] || fail "installed outside the prefix: $outside"

check_installed_tree "$work/root$prefix" "$id" "" "$version"
echo "installed into DESTDIR$prefix:"
files_under "$work/root$prefix" | sed 's/^/  /'
