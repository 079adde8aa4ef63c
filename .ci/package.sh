#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package installed the way a user installs it, with apt-get, on a fresh machine of
# this machine's Debian release: a throwaway chroot that mmdebstrap makes and removes, never this
# system, so that runs side by side and a developer's installed copy are left alone. There its
# files land where the package says, the installed program starts and closes cleanly, and it
# removes cleanly: after apt-get's purge none of its files is left. Without an argument it
# builds the package with `make package`; with one it checks that .deb. Needs root, or as a user
# mmdebstrap's unshare mode; fetches from Debian's mirror (LOAN_CHROOT_MIRROR,
# LOAN_CHROOT_SECURITY_MIRROR), for the release named in LOAN_CHROOT_RELEASE or this machine's.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=packaging/tests/lib.sh
source packaging/tests/lib.sh
# A check that CI runs: a missing tool is a failure, not a skip.
export LOAN_TEST_REQUIRE_TOOLS=1
export DEBIAN_FRONTEND=noninteractive

# Second stage, as root in the chroot: install, check, run, purge.
if [[ ${1-} == --inside ]]; then
  deb=$2
  installed() { [[ $(dpkg-query -W -f='${Status}' loan 2>/dev/null) == *'install ok installed'* ]]; }
  apt-get install -y --no-install-recommends "$deb"
  installed || fail "apt-get did not install loan"
  version=$(dpkg-query -W -f='${Version}' loan)
  dpkg -L loan >/tmp/loan-files
  desktop=$(grep '^/usr/share/applications/.*\.desktop$' /tmp/loan-files) ||
    fail "the package installed no desktop entry"
  id=$(basename "$desktop" .desktop)
  listed=$(while read -r path; do if [[ -f $path ]]; then echo "${path#/usr/}"; fi; done </tmp/loan-files |
    LC_ALL=C sort)
  require_same_files "the files dpkg lists" "$(installed_files "$id" .gz)" "$listed"
  [[ $(command -v loan) == /usr/bin/loan ]] || fail "loan on the PATH is '$(command -v loan)', not /usr/bin/loan"
  [[ $(man -w loan) == /usr/share/man/man1/loan.1.gz ]] || fail "man finds loan(1) at '$(man -w loan)'"
  check_man_page /usr/share/man/man1/loan.1.gz "$version"
  bash packaging/tests/smoke-test.sh /usr/bin/loan "$desktop"
  apt-get remove --purge -y loan
  state=$(dpkg-query -W -f='${Status}' loan 2>/dev/null || true)
  [[ -z $state || $state == *' not-installed' ]] || fail "after the purge dpkg says loan is '$state'"
  left=$(while read -r path; do if [[ -f $path || -L $path ]]; then echo "$path"; fi; done </tmp/loan-files)
  [[ -z $left ]] || fail "files are left after apt-get remove --purge: $left"
  echo "apt-get installed, ran and purged loan $version, leaving none of its files"
  exit 0
fi

require_tools mmdebstrap
if (($# == 0)); then
  rm -f build/release/loan_*.deb
  make package
  debs=(build/release/loan_*.deb)
  if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then fail "make package made no single .deb: ${debs[*]}"; fi
  deb=$PWD/${debs[0]}
else
  deb=$(realpath "$1")
fi
[[ -f $deb ]] || fail "no such package: $deb"

release=${LOAN_CHROOT_RELEASE:-$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)}
[[ $release =~ ^[a-z]+$ ]] || fail "cannot tell this machine's Debian release; set LOAN_CHROOT_RELEASE"
mirror=${LOAN_CHROOT_MIRROR:-http://deb.debian.org/debian}
security=${LOAN_CHROOT_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
sources=("deb $mirror $release main")
case $release in
  sid | unstable) ;;
  *) sources+=("deb $mirror $release-updates main" "deb $security $release-security main") ;;
esac

# What goes into the chroot: this script, the checks it sources, and the package.
work=$(mktemp -d "${TMPDIR:-/tmp}/loan-package.XXXXXX")
at_exit 'rm -rf "$work"'
mkdir -p "$work/loan/.ci" "$work/loan/packaging" "$work/loan/tests"
cp .ci/package.sh "$work/loan/.ci/"
cp -r packaging/tests "$work/loan/packaging/"
cp -r tests/support "$work/loan/tests/"
cp "$deb" "$work/loan/"
chmod -R a+rX "$work"

# The smoke test's X session, and man for the manual page; the package brings the rest.
tools=xvfb,icewm,xdotool,x11-utils,wmctrl,xclip,imagemagick,man-db
# mmdebstrap runs it with the chroot as its argument, after the chroot is made.
cat >"$work/hook.sh" <<HOOK
#!/bin/sh
status=0
chroot "\$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \\
  sh -c 'cd /root/loan && exec bash .ci/package.sh --inside /root/loan/$(basename "$deb")' || status=\$?
# Whatever the second stage left running ends with it.
root=\$(realpath "\$1")
for process in /proc/[0-9]*; do
  [ "\$(readlink "\$process/root")" = "\$root" ] && kill -KILL "\${process#/proc/}" 2>/dev/null
done
exit \$status
HOOK
chmod +x "$work/hook.sh"
echo "package.sh: checking $(basename "$deb") with apt-get in a fresh $release chroot"
mmdebstrap --quiet --variant=apt --include="$tools" --customize-hook="copy-in $work/loan /root" \
  --customize-hook="$work/hook.sh" "$release" /dev/null "${sources[@]}" ||
  fail "the check in a fresh $release chroot failed"
echo "package.sh: $(basename "$deb") installed, ran and purged cleanly in a fresh $release chroot"
