#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The packaged program is hardened the way Debian builds are: position independent, with stack
# protector, fortified functions, read-only relocations, immediate binding, stack clash
# protection and control-flow protection (CET marks): every line of hardening-check says yes.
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
lines=$(grep '^ [A-Z][^:]*: ' <<<"$report") || fail "hardening-check printed no feature line"
(($(wc -l <<<"$lines") >= 7)) || fail "hardening-check printed fewer lines than it checks features:"$'\n'"$lines"

# Where hardening-check cannot tell from the program, the build's flags must: every object of
# the build compiled with flag.
every_object_has() { # flag why
  local commands=$build/compile_commands.json total with
  [[ -f $commands ]] || fail "no $commands to see the flags of the build"
  total=$(grep -c '"command":' "$commands")
  with=$(grep '"command":' "$commands" | grep -c -- " $1[ \"]") || true
  ((total > 0 && with == total)) || fail "$2, and only $with of $total objects are compiled with $1"
  echo "$2; every one of the $total objects is compiled with $1"
}

# Control-flow protection is marked as x86's CET on x86, as AArch64's BTI and PAC on arm64
# (Debian 13's hardening-check reports both); only the architecture's own must say yes.
architecture=$(dpkg-deb -f "$deb" Architecture)
case $architecture in
  amd64 | i386) foreign="Branch Protection" ;;
  arm64) foreign="Control flow integrity" ;;
  *) foreign="" ;;
esac

while IFS= read -r line; do
  feature=${line%%:*} feature=${feature# } verdict=${line#*: }
  [[ $verdict == yes* ]] && continue
  if [[ $feature == "$foreign" ]]; then
    echo "$feature: not a feature of $architecture"
    continue
  fi
  case "$feature: $verdict" in
    # It counts calls to the checked __*_chk functions; where the compiler proves every copy
    # in bounds it calls none.
    "Fortify Source functions: no, only unprotected functions found!"*)
      every_object_has -D_FORTIFY_SOURCE=2 "no call needs a run-time fortify check" ;;
    # It recognises only the probe loop of a stack allocation whose size is known at run time
    # (alloca, arrays of variable length), which the program has none of.
    "Stack clash protection: unknown, no -fstack-clash-protection instructions found"*)
      every_object_has -fstack-clash-protection "no stack allocation of run-time size to probe" ;;
    *) fail "hardening-check: $line" ;;
  esac
done <<<"$lines"
