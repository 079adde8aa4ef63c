#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# What dates a build (cmake/ReleaseDate.cmake), for each way the sources can arrive, and never
# the time of configuring: SOURCE_DATE_EPOCH when it is set; the commit's time in a tarball
# that git archive made; the last commit in a clone; noon UTC of the newest release in
# CHANGELOG.md otherwise, also when the sources lie inside some other repository.
# Without git, as in a package build from the release tarball, the cases that need no git are
# checked, the tarball's with the time stamped as git archive stamps it.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
source_dir=$1
require_tools cmake

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-release-date.XXXXXX")
at_exit 'rm -rf "$work"'
unset SOURCE_DATE_EPOCH

release=$(sed -n 's/^## [^ ]* (\([0-9-]*\))$/\1/p' "$source_dir/CHANGELOG.md" | head -n 1)
[[ -n $release ]] || fail "CHANGELOG.md names no release"
noon=$(date -u -d "$release 12:00:00" +%s)

sources() { # directory: what ReleaseDate.cmake reads, and a project that prints its result
  mkdir -p "$1/cmake"
  cp "$source_dir/CHANGELOG.md" "$source_dir/.gitattributes" "$1/"
  cp "$source_dir/cmake/ReleaseDate.cmake" "$1/cmake/"
  # Unstamped, as in a clone, also when the sources under test are a release tarball.
  sed 's/^[0-9][0-9]*$/$Format:%ct$/' "$source_dir/cmake/source-date-epoch" >"$1/cmake/source-date-epoch"
  # shellcheck disable=SC2016 # CMake's variables, for CMake to expand
  printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(dated NONE)' \
    'include(cmake/ReleaseDate.cmake)' \
    'message(STATUS "dated ${LOAN_SOURCE_DATE_EPOCH} ${LOAN_RELEASE_DATE} ${LOAN_RELEASE_YEAR}")' \
    >"$1/CMakeLists.txt"
}
commit() { # directory epoch
  git -C "$1" init -q
  git -C "$1" add -A
  GIT_AUTHOR_DATE=@$2 GIT_COMMITTER_DATE=@$2 git -C "$1" -c user.name=Loan \
    -c user.email=loan@example.org commit -q -m sources
}
dated() { # directory [environment...]: the epoch, date and year the configuration takes
  local dir=$1
  shift
  env "$@" cmake -S "$dir" -B "$dir.build" >"$dir.log" 2>&1 || fail "configuring $dir: $(cat "$dir.log")"
  sed -n 's/^-- dated //p' "$dir.log"
}
expect() { # what epoch actual
  local wanted
  wanted="$2 $(date -u -d "@$2" +%Y-%m-%d) $(date -u -d "@$2" +%Y)"
  [[ $3 == "$wanted" ]] || fail "$1: dated '$3', not '$wanted'"
  echo "$1: $3"
}

sources "$work/plain"
expect "no git, no tarball stamp: CHANGELOG.md's newest release" "$noon" "$(dated "$work/plain")"
expect "SOURCE_DATE_EPOCH set" 1500000000 "$(dated "$work/plain" SOURCE_DATE_EPOCH=1500000000)"

# What git archive writes into the tarball's cmake/source-date-epoch (export-subst).
sources "$work/stamped"
sed -i 's/^\$Format:%ct\$$/1650000000/' "$work/stamped/cmake/source-date-epoch"
expect "a tarball's stamped time, no git" 1650000000 "$(dated "$work/stamped")"

# Without git no clone can date a build (ReleaseDate.cmake looks for git), as in a
# distribution's build from the release tarball, where git is not installed.
if ! command -v git >/dev/null 2>&1; then
  echo "no git here: the cases of clones and of git's tarballs do not arise"
  exit 0
fi
sources "$work/clone"
commit "$work/clone" 1700000000
expect "a clone: its last commit" 1700000000 "$(dated "$work/clone")"

mkdir "$work/tarball"
git -C "$work/clone" archive --prefix=sources/ HEAD | tar -xf - -C "$work/tarball"
expect "the tarball git archive makes of it" 1700000000 "$(dated "$work/tarball/sources")"

mkdir -p "$work/outer/debian"
sources "$work/outer/upstream"
commit "$work/outer" 1600000000
expect "sources inside another repository: not its commit" "$noon" "$(dated "$work/outer/upstream")"
