#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The release tarball of the last commit: make-dist.sh OUTPUT-DIR writes
# OUTPUT-DIR/loan-VERSION.tar.gz with every file of the commit below loan-VERSION/, without
# .git, and prints its path. `git archive` gives every member the commit's time and writes it
# into cmake/source-date-epoch, and gzip -n adds no time of its own, so one commit always gives
# the same tarball.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build}
git rev-parse --verify -q HEAD >/dev/null || { echo "make-dist.sh: needs a clone with a commit" >&2; exit 1; }
version=$(git show HEAD:CMakeLists.txt | sed -n 's/^project(loan VERSION \([^ )]*\).*/\1/p')
[[ -n $version ]] || { echo "make-dist.sh: no project(loan VERSION ...) in CMakeLists.txt" >&2; exit 1; }
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "make-dist.sh: the tarball holds the last commit; changes not committed are not in it" >&2
fi
mkdir -p "$out"
tarball=$out/loan-$version.tar.gz
git archive --format=tar --prefix="loan-$version/" HEAD | gzip -9n >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
