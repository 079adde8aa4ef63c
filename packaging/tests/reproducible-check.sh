#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# One commit gives one .deb byte for byte, however it is built. The sources are committed into a
# scratch clone, and three builds run side by side, in different directories, locales, time
# zones and umasks, none with SOURCE_DATE_EPOCH set:
#   - `make package` in the clone;
#   - `make package` in the release tarball that `make dist` makes of it, which has no .git;
#   - plain CMake, as a distribution builds: another clone, the icons' file times changed, a build
#     directory outside the sources, `cmake --build` and `cpack` under umask 077.
# Every time stamp in the package is the commit's. `ninja package_source` packs what `make dist`
# packs.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=packaging/tests/lib.sh
source "$here/lib.sh"
source_dir=$1 epoch=$2 jobs=${3:-3}
require_tools cmake cpack cmp git make dpkg-deb

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-reproducible.XXXXXX")
at_exit 'rm -rf "$work"'
# Nothing of the caller's build may reach the three: no time stamp, no make job server.
unset SOURCE_DATE_EPOCH MAKEFLAGS MFLAGS MAKELEVEL
jobs=$(((jobs + 2) / 3))

# The sources as they are, committed changes or not, at the time epoch.
clone=$work/clone/loan
mkdir -p "$clone"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    xargs -0 cp --parents -t "$clone")
else
  (cd "$source_dir" && tar --exclude=./build -cf - .) | tar -xf - -C "$clone"
fi
(
  cd "$clone"
  git init -q
  git add -A
  GIT_AUTHOR_DATE=@$epoch GIT_COMMITTER_DATE=@$epoch \
    git -c user.name=Loan -c user.email=loan@example.org commit -q -m "the sources under test"
) || fail "could not commit the sources into a scratch clone"

make_package() { # directory locale time-zone umask
  (
    cd "$1"
    umask "$4"
    export LC_ALL=$2 TZ=$3
    make package JOBS="$jobs" >"$1.package.log" 2>&1 || fail "make package in $1: $(tail -20 "$1.package.log")"
  )
}

plain_cmake() { # sources build-directory out-directory
  (
    umask 077
    export LC_ALL=C TZ=America/St_Johns
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOAN_DEBIAN_BUILD_FLAGS=ON -DBUILD_TESTING=OFF \
      >"$2.configure.log" 2>&1 || fail "configure of $1: $(tail -20 "$2.configure.log")"
    cmake --build "$2" -j "$jobs" >"$2.build.log" 2>&1 || fail "build of $1: $(tail -20 "$2.build.log")"
    cd "$2"
    cpack -B "$3" >"$2.cpack.log" 2>&1 || fail "cpack in $2: $(cat "$2.cpack.log")"
  )
}

tarball=$(cd "$clone" && make --no-print-directory dist 2>"$work/dist.log") ||
  fail "make dist: $(cat "$work/dist.log")"
[[ -f $clone/$tarball ]] || fail "make dist printed '$tarball', which is no file"
# Read whole before grep: grep -q ends at its first match, and under pipefail the listing's
# SIGPIPE would then make a tarball that holds .git pass.
listing=$(tar -tzf "$clone/$tarball")
if grep -q '/\.git\(/\|$\)' <<<"$listing"; then fail "the tarball holds .git"; fi
mkdir -p "$work/unpacked/elsewhere"
tar -xzf "$clone/$tarball" -C "$work/unpacked/elsewhere"
unpacked=("$work"/unpacked/elsewhere/*)
((${#unpacked[@]} == 1)) || fail "the tarball unpacks into more than one directory: ${unpacked[*]}"

git clone -q "$clone" "$work/plain/loan"
touch -d '2001-02-03 04:05:06' "$work"/plain/loan/app/icons/*

make_package "$clone" C.UTF-8 UTC 022 &
first=$!
make_package "${unpacked[0]}" de_DE.UTF-8 Pacific/Kiritimati 002 &
second=$!
plain_cmake "$work/plain/loan" "$work/plain/obj" "$work/plain/out" &
third=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
wait "$third" || status=1
((status == 0)) || fail "a build failed"

debs=("$clone"/build/release/*.deb "${unpacked[0]}"/build/release/*.deb "$work"/plain/out/*.deb)
((${#debs[@]} == 3)) || fail "the builds did not make one .deb each: ${debs[*]}"
for deb in "${debs[@]:1}"; do
  if ! cmp "${debs[0]}" "$deb"; then
    if command -v diffoscope >/dev/null 2>&1; then diffoscope "${debs[0]}" "$deb" | head -50 >&2 || true; fi
    fail "${deb#"$work"/} differs from the clone's make package"
  fi
done
stamps=$(dpkg-deb --fsys-tarfile "${debs[0]}" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
[[ $stamps == "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" ]] ||
  fail "the package's files are not dated by the commit ($(date -u -d "@$epoch")): $stamps"
# `ninja package_source` packs the same files as `make dist`, dated the same way.
cpack --config "$clone/build/release/CPackSourceConfig.cmake" -B "$work/source-package" \
  >"$work/source-package.log" 2>&1 || fail "cpack of the sources: $(tail -20 "$work/source-package.log")"
mkdir "$work/from-dist" "$work/from-cpack"
tar -xzf "$clone/$tarball" -C "$work/from-dist"
tar -xzf "$work/source-package/$(basename "$tarball")" -C "$work/from-cpack" ||
  fail "package_source made no $(basename "$tarball")"
differences=$(diff -r "$work/from-dist" "$work/from-cpack") ||
  fail "package_source and make dist pack different sources:"$'\n'"$differences"

echo "reproducible: $(basename "${debs[0]}") $(sha256sum <"${debs[0]}" | cut -c1-16)... from the clone, from $(basename "$tarball") and from plain CMake"
