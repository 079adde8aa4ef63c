#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# --help and --version (-h, -v) answer on standard output with status 0 where no window could be
# opened; Qt's own options reach Qt, and without a display the program says so in one line and
# ends with status 1; any other option or argument is refused in one line with status 2, as
# loan(1) says.
set -euo pipefail
loan=$1 version=$2 year=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/loan-command-line.XXXXXX")
trap 'rm -rf "$work"' EXIT
ulimit -c 0

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the program with no display; a platform that does not exist makes any attempt to open a
# window fail at once. Sets status, out and err.
run() {
  local platform=(QT_QPA_PLATFORM=no-such-platform)
  [[ ${default_platform:-} == yes ]] && platform=(-u QT_QPA_PLATFORM)
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "${platform[@]}" \
    timeout 20 "$loan" "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect_answer() { # what first-line arguments...
  local what=$1 first=$2
  shift 2
  run "$@"
  ((status == 0)) || fail "loan $*: status $status, stderr: $err"
  [[ -z $err ]] || fail "loan $*: writes to stderr: $err"
  [[ ${out%%$'\n'*} == "$first" ]] || fail "loan $*: the $what starts with '${out%%$'\n'*}', not '$first'"
}

# argument table: what is answered, its first line, the arguments
expect_answer help "Usage: loan [QT-OPTION]..." --help
expect_answer help "Usage: loan [QT-OPTION]..." -h
expect_answer version "loan $version" --version
expect_answer version "loan $version" -v
expect_answer version "loan $version" -platform offscreen --version
expect_answer help "Usage: loan [QT-OPTION]..." -display :0 --help
expect_answer version "loan $version" -style=Fusion -reverse -v
expect_answer help "Usage: loan [QT-OPTION]..." --help --frobnicate

run --help
for option in "-h, --help" "-v, --version" -platform -display; do
  grep -q -- "^ *$option " <<<"$out" || fail "--help does not list $option"
done

run --version
grep -qx "Copyright (C) $year The Loan authors" <<<"$out" || fail "--version names no copyright of $year: $out"
grep -q "GPL-3.0-or-later" <<<"$out" || fail "--version names no licence: $out"

# An answer that cannot be written is a failure, not a silent 0.
status=0
env -u DISPLAY QT_QPA_PLATFORM=no-such-platform "$loan" --version >/dev/full 2>"$work/err" || status=$?
((status == 1)) || fail "--version into a full disk: status $status, not 1"
grep -q "cannot write" "$work/err" || fail "--version into a full disk says nothing on stderr"

# Refused: one line on stderr that quotes what was refused, nothing on stdout, status 2, before
# any attempt at a window; the first argument that decides, decides. Table: what the line says |
# the argument it quotes | the arguments.
while IFS='|' read -r says refused args; do
  # shellcheck disable=SC2086
  run $args
  ((status == 2)) || fail "loan $args: status $status, not 2 (stderr: $err)"
  [[ -z $out ]] || fail "loan $args answered on stdout: $out"
  [[ $err == "loan: $says '$refused'; try 'loan --help'" ]] || fail "loan $args says: $err"
done <<'EOF'
unknown option|--frobnicate|--frobnicate
unknown option|--versions|--versions
unknown option|--help=all|--help=all
unknown option|-help|-help
unknown option|-version|-version
unknown option|-platform=xcb|-platform=xcb
unknown option|-x|-style Fusion -x
unknown option|--frobnicate|--frobnicate --help
unexpected argument|foo.txt|foo.txt
unexpected argument|foo.txt|-reverse foo.txt -h
unexpected argument|-|-
unexpected argument|-h|-- -h
no value given to the option|-platform|-platform
no value given to the option|--style|-reverse --style
EOF

# Qt's own options pass to Qt, which then fails on the platform (as in every run here).
while read -r args; do
  # shellcheck disable=SC2086
  run $args
  [[ -z $out ]] || fail "loan $args answered on stdout: $out"
  grep -q "no-such-platform" <<<"$err" || fail "loan $args did not reach Qt's platform start-up (status $status): $err"
done <<'EOF'
-style Fusion
-style=Fusion
--stylesheet=none.qss
-reverse
--reverse
-qwindowtitle Loan -qwindowgeometry 300x400+10+10
-geometry 300x400 -title Loan -name loan -session s1
-display :99 -platformtheme none
--platform no-such-platform
-platformpluginpath /nonexistent -platform no-such-platform
--
EOF

# No display at all, the default platform: one line that names what is missing, status 1.
default_platform=yes run
((status == 1)) || fail "with no display the status is $status, loan(1) says 1"
[[ $err == "loan: cannot open a window: no display: neither WAYLAND_DISPLAY nor DISPLAY is set" ]] ||
  fail "with no display the program says: $err"

((failures == 0)) || exit 1
echo "command line: all cases passed"
