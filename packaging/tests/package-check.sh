#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package into a scratch directory, checks its control fields and files,
# unpacks it into a scratch root and starts the unpacked program.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=packaging/tests/lib.sh
source "$here/lib.sh"
cpack=$1 build=$2 id=$3 version=$4 homepage=$5
require_tools dpkg-deb

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-package.XXXXXX")
at_exit 'rm -rf "$work"'

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then fail "cpack made no single .deb: ${debs[*]}"; fi
deb=${debs[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == loan ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), the project is $version"
if command -v dpkg >/dev/null 2>&1; then
  [[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
fi
depends=$(field Depends)
echo "Depends: $depends"
names=$(tr ',|' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ (:].*//')
for wanted in libqt6widgets6 fonts-liberation; do
  grep -qx "$wanted" <<<"$names" || fail "Depends lacks $wanted: $depends"
done
# Qt's Wayland plugin is optional, as Debian's Qt packages treat it: about 30 MiB that an X11
# desktop does without; so are Qt's translations, without which Qt's own texts stay English.
for optional in qt6-wayland qt6-translations-l10n; do
  if grep -qx "$optional" <<<"$names"; then fail "Depends names $optional: $depends"; fi
done
[[ $(field Recommends) == "qt6-wayland, qt6-translations-l10n" ]] ||
  fail "Recommends: $(field Recommends), not qt6-wayland, qt6-translations-l10n"
[[ $(field Homepage) == "$homepage" ]] || fail "Homepage: $(field Homepage), the project's is $homepage"

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
require_same_files "the packaged files" "$(installed_files "$id" .gz)" "$listed"

dpkg-deb -x "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$id" .gz "$version"
bash "$here/smoke-test.sh" "$work/root/usr/bin/loan" "$work/root/usr/share/applications/$id.desktop"
