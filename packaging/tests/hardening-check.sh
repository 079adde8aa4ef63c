#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The packaged program is hardened the way Debian builds are: position independent, with stack
# protector, fortified functions, read-only relocations and immediate binding.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=packaging/tests/lib.sh
source "$here/lib.sh"
cpack=$1 build=$2
require_tools hardening-check dpkg-deb

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-hardening.XXXXXX")
at_exit 'rm -rf "$work"'
deb=$(build_deb "$cpack" "$build" "$work/out")
dpkg-deb -x "$deb" "$work/root"
binary=$work/root/usr/bin/loan

report=$(hardening-check --verbose "$binary" 2>&1 || true)
echo "$report"
for feature in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
  grep -q "^ $feature: yes" <<<"$report" || fail "hardening-check: $(grep "^ $feature:" <<<"$report" || echo "no line for $feature")"
done

# hardening-check counts calls to the checked __*_chk functions. Where the compiler can prove
# every copy in bounds it calls none, and the line reads "only unprotected functions found";
# then every object of the build must have been compiled with _FORTIFY_SOURCE.
fortify=$(grep "^ Fortify Source functions:" <<<"$report") || fail "hardening-check printed no fortify line"
if [[ $fortify != *": yes"* ]]; then
  [[ $fortify == *"only unprotected functions found"* ]] || fail "hardening-check: $fortify"
  commands=$build/compile_commands.json
  [[ -f $commands ]] || fail "no $commands to see the flags of the build"
  total=$(grep -c '"command":' "$commands")
  fortified=$(grep '"command":' "$commands" | grep -c -- '-D_FORTIFY_SOURCE=[23] ') || true
  ((total > 0 && fortified == total)) ||
    fail "only $fortified of $total objects are compiled with _FORTIFY_SOURCE"
  echo "every one of the $total objects is compiled with _FORTIFY_SOURCE; no call needed a run-time check"
fi
