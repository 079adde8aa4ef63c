#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The package built as a distribution builds it: the release tarball (`make dist`) with the
# debian/ directory beside this script, debhelper's stock cmake+ninja build, only the
# Build-Depends installed, as an unprivileged user and without network: `dpkg-buildpackage -us
# -uc`, whose dh_auto_test runs the tests. Those that need a tool outside the Build-Depends (the
# real-window tests, most packaging checks) must be reported as skipped, and none may fail.
# Needs root for apt-get and for dropping to the build user; meant for a machine that is thrown
# away afterwards, as a chroot of scripts/in-debian-chroot.sh:
#   scripts/in-debian-chroot.sh trixie bash packaging/tests/debhelper-build.sh --remove-git
# --remove-git: uninstall git once the tarball is made, so that nothing in the build can use it.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=packaging/tests/lib.sh
source packaging/tests/lib.sh

remove_git=0
[[ ${1-} == --remove-git ]] && remove_git=1
(($(id -u) == 0)) || fail "needs root: it installs the Build-Depends and builds as another user"
require_tools unshare setpriv

apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q)
"${apt[@]}" update >/dev/null
tarball=$PWD/$(make --no-print-directory dist)
((remove_git)) && { "${apt[@]}" purge -y git >/dev/null; ! command -v git >/dev/null || fail "git is still there"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-debhelper.XXXXXX")
at_exit 'rm -rf "$work"'
chmod 755 "$work"
tar -xzf "$tarball" -C "$work"
sources=("$work"/loan-*)
((${#sources[@]} == 1)) || fail "the tarball unpacks into more than one directory"
src=${sources[0]}
cp -r packaging/tests/debian "$src/debian"
cp packaging/copyright "$src/debian/copyright"
mkdir "$src/debian/source"
echo '3.0 (native)' >"$src/debian/source/format"
bash packaging/debian-changelog.sh CHANGELOG.md loan \
  "$(sed -n 's/^Maintainer: //p' "$src/debian/control")" "$work/changelog.gz"
gzip -dc "$work/changelog.gz" >"$src/debian/changelog"
rm "$work/changelog.gz"

# build-essential is what every Debian build may take for granted; the rest is Build-Depends.
"${apt[@]}" install -y --no-install-recommends build-essential >/dev/null
"${apt[@]}" build-dep -y --no-install-recommends "$src" >"$work/build-dep.log" 2>&1 ||
  fail "apt-get build-dep: $(tail -20 "$work/build-dep.log")"

mkdir "$work/home"
chown -R nobody:nogroup "$work"
log "dpkg-buildpackage -us -uc as nobody, without network, in $src"
status=0
unshare --net -- setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env -i HOME="$work/home" PATH=/usr/sbin:/usr/bin:/sbin:/bin DEB_BUILD_OPTIONS="parallel=$(nproc)" \
  bash -c 'cd "$1" && exec dpkg-buildpackage -us -uc' sh "$src" >"$work/build.log" 2>&1 || status=$?
grep -E 'tests passed, |\((Skipped|Failed|Not Run|Timeout)\)$' "$work/build.log" >&2 || true
((status == 0)) || fail "dpkg-buildpackage exited with $status: $(tail -40 "$work/build.log")"

debs=("$work"/loan_*.deb)
[[ -f ${debs[0]} ]] || fail "dpkg-buildpackage made no .deb"
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/build.log") ||
  fail "dh_auto_test ran no tests"
[[ $summary == *' 0 tests failed '* ]] || fail "tests failed: $summary"
# The real-window tests need Xvfb, weston and the like, which no Build-Depends brings.
skipped=$(grep -cE '^[[:space:]]*[0-9]+ - e2e\..* \(Skipped\)' "$work/build.log" || true)
((skipped > 0)) || fail "no real-window test was reported as skipped"
log "$summary; $skipped real-window tests skipped; built $(basename "${debs[0]}")"
