#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages of the named lists that are not installed yet:
#   install-deps.sh run         building, running and packaging (packages-run.txt)
#   install-deps.sh run test    ... and the tests and benchmarks (packages-test.txt)
#   install-deps.sh run fuzz    ... and the fuzz targets (packages-fuzz.txt)
# Safe to run again: it asks apt for nothing when everything is present. Where there is no dpkg
# (another distribution) it only names the Debian packages and leaves it to CMake to report
# what is really missing.
set -euo pipefail

here=$(dirname "$0")
(($# > 0)) || set -- run
wanted=()
for name in "$@"; do
  list=$here/packages-$name.txt
  [[ -f $list ]] || { echo "install-deps.sh: no package list $list" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "No dpkg here, so nothing is installed. The Debian packages for '$*' are:"
  printf '  %s\n' "${wanted[@]}"
  echo "Install their counterparts by other means; CMake names what it cannot find."
  exit 0
fi

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "This system has dpkg but no apt-get. Install these packages by other means:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing packages, and neither root nor sudo is available to install them:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

# sudo resets the environment, so the front end is set on its far side; another apt-get or an
# unattended upgrade holding the lock is waited for, up to ten minutes, instead of failing.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
echo "Installing: ${missing[*]}"
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
