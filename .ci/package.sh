#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package installed the way a user installs it, with apt-get: its files land where
# the package says, the installed program starts and closes cleanly, and it removes cleanly.
# Needs root on a machine where nothing else owns /usr/bin/loan, as in CI. Without an argument
# it builds the package with `make package`; with one it installs that .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=packaging/tests/lib.sh
source packaging/tests/lib.sh

(($(id -u) == 0)) || fail "needs root for apt-get install"
installed() { [[ $(dpkg-query -W -f='${Status}' loan 2>/dev/null) == *'install ok installed'* ]]; }
installed && fail "a package loan is installed already; not replacing it"
[[ ! -e /usr/bin/loan ]] || fail "/usr/bin/loan exists already; not replacing it"

if (($# == 0)); then
  rm -f build/release/loan_*.deb
  make package
  debs=(build/release/loan_*.deb)
  if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then fail "make package made no single .deb: ${debs[*]}"; fi
  deb=$PWD/${debs[0]}
else
  deb=$(realpath "$1")
fi

purge_at_exit=1
at_exit '((purge_at_exit)) && { DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y loan >/dev/null 2>&1 || true; }'
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb"
installed || fail "apt-get did not install loan"

version=$(dpkg-query -W -f='${Version}' loan)
desktop=$(dpkg -L loan | grep '^/usr/share/applications/.*\.desktop$') || fail "the package installed no desktop entry"
id=$(basename "$desktop" .desktop)
listed=$(dpkg -L loan | while read -r path; do [[ -f $path ]] && echo "${path#/usr/}"; done | LC_ALL=C sort)
require_same_files "the files dpkg lists" "$(installed_files "$id" .gz)" "$listed"

[[ $(command -v loan) == /usr/bin/loan ]] || fail "loan on the PATH is '$(command -v loan)', not /usr/bin/loan"
if command -v man >/dev/null 2>&1; then
  [[ $(man -w loan) == /usr/share/man/man1/loan.1.gz ]] || fail "man finds loan(1) at '$(man -w loan)'"
fi
check_man_page /usr/share/man/man1/loan.1.gz "$version"
bash packaging/tests/smoke-test.sh /usr/bin/loan "$desktop"

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y loan
purge_at_exit=0
installed && fail "loan is still installed after apt-get remove"
[[ ! -e /usr/bin/loan && ! -e $desktop ]] || fail "files are left after apt-get remove"
echo "apt-get installed, ran and removed loan $version"
