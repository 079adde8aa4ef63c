#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Two builds of the same sources, in different directories, under different locales, time
# zones and umasks, give the same .deb byte for byte.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=packaging/tests/lib.sh
source "$here/lib.sh"
source_dir=$1 epoch=$2 jobs=${3:-2}
require_tools cmake cpack cmp

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-reproducible.XXXXXX")
at_exit 'rm -rf "$work"'

copy_sources() { # destination
  mkdir -p "$1"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
      xargs -0 cp --parents -t "$1")
  else
    (cd "$source_dir" && tar --exclude=./build -cf - .) | tar -xf - -C "$1"
  fi
}

build() { # directory locale time-zone umask
  local dir=$1
  copy_sources "$dir"
  (
    cd "$dir"
    umask "$4"
    export LC_ALL=$2 TZ=$3 SOURCE_DATE_EPOCH=$epoch
    cmake --preset release >configure.log 2>&1 || fail "configure in $dir: $(tail -20 configure.log)"
    cmake --build --preset release -j "$jobs" >build.log 2>&1 || fail "build in $dir: $(tail -20 build.log)"
    # The modes of the package's own members follow the umask, which Debian's package builds
    # set to 022 (as dpkg-buildpackage and `make package` do).
    umask 022
    cpack --config build/release/CPackConfig.cmake -B "$dir/out" >cpack.log 2>&1 || fail "cpack in $dir: $(cat cpack.log)"
  )
}

# Side by side, each with half the jobs; the second starts later, so that any time stamp of
# copying or building that leaks into the package differs between the two.
jobs=$(((jobs + 1) / 2))
build "$work/first/loan" C.UTF-8 UTC 022 &
first_build=$!
sleep 3
build "$work/second-copy/elsewhere/loan-sources" de_DE.UTF-8 Pacific/Kiritimati 002 &
second_build=$!
wait "$first_build" || fail "the first build failed"
wait "$second_build" || fail "the second build failed"

first=("$work"/first/loan/out/*.deb)
second=("$work"/second-copy/elsewhere/loan-sources/out/*.deb)
[[ -f ${first[0]} && -f ${second[0]} ]] || fail "a build made no .deb"
if ! cmp "${first[0]}" "${second[0]}"; then
  if command -v diffoscope >/dev/null 2>&1; then diffoscope "${first[0]}" "${second[0]}" | head -50 >&2 || true; fi
  fail "the two builds differ"
fi
echo "reproducible: $(basename "${first[0]}") $(sha256sum <"${first[0]}" | cut -c1-16)... from both directories"
