#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# One version everywhere: project(VERSION) in CMakeLists.txt, the newest release of the metainfo
# and of CHANGELOG.md (on the same date), the package's Debian changelog made from it, the
# manual page and `loan --version`. A release bumps the first three by hand.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
version=$1 source_dir=$2 build=$3 loan=$4

problems=()
expect() { # where found
  [[ $2 == "$version" ]] || problems+=("$1 says '$2'")
}

metainfo=$source_dir/packaging/loan.metainfo.xml
release=$(grep -m 1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo") || fail "the metainfo lists no release"
expect "the metainfo's newest release" "$(sed 's/.*version="\([^"]*\)".*/\1/' <<<"$release")"
metainfo_date=$(sed 's/.*date="\([^"]*\)".*/\1/' <<<"$release")

heading=$(grep -m 1 '^## ' "$source_dir/CHANGELOG.md") || fail "CHANGELOG.md names no release"
expect "CHANGELOG.md's newest release" "$(awk '{ print $2 }' <<<"$heading")"
changelog_date=$(sed -n 's/.*(\([0-9-]*\))$/\1/p' <<<"$heading")
[[ $metainfo_date == "$changelog_date" ]] ||
  problems+=("the metainfo dates the release $metainfo_date, CHANGELOG.md $changelog_date")

expect "the Debian changelog" "$(zcat "$build/packaging/changelog.gz" | sed -n '1s/^loan (\([^)]*\)).*/\1/p')"
expect "the manual page" "$(sed -n 's/^\.TH LOAN 1 "[^"]*" "loan \([^"]*\)".*/\1/p' "$build/packaging/loan.1")"
expect "loan --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$loan" --version | sed -n '1s/^loan //p')"

if ((${#problems[@]})); then
  fail "CMakeLists.txt's project(VERSION) is $version, but $(printf '%s; ' "${problems[@]}" | sed 's/; $//')"
fi
echo "version $version in CMakeLists.txt, the metainfo, CHANGELOG.md ($changelog_date), the Debian changelog, loan(1) and loan --version"
