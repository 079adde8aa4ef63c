# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Checks shared by the installation test, the package test and the CI package run.

# shellcheck source=tests/support/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/common.sh"

# Packages are built and installed as Debian's tools do it, whatever the caller's umask: the
# modes of directories and files in a package follow it.
umask 022

# Every file an installation holds, relative to its prefix, sorted. The Debian package has
# the manual page compressed.
installed_files() { # app-id man-page-suffix
  printf '%s\n' \
    bin/loan \
    "share/applications/$1.desktop" \
    share/doc/loan/changelog.gz \
    share/doc/loan/copyright \
    "share/icons/hicolor/32x32/apps/$1.png" \
    "share/icons/hicolor/64x64/apps/$1.png" \
    "share/icons/hicolor/128x128/apps/$1.png" \
    "share/icons/hicolor/scalable/apps/$1.svg" \
    "share/man/man1/loan.1$2" \
    "share/metainfo/$1.metainfo.xml" | LC_ALL=C sort
}

require_same_files() { # what expected actual
  [[ $3 == "$2" ]] && return 0
  fail "$1 differ from the expected ones: $(diff <(echo "$2") <(echo "$3") | grep '^[<>]' | tr '\n' ' ')"
}

files_under() { # directory: its files and links, relative to it, sorted
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

desktop_key() { # file key
  sed -n "s/^$2=//p" "$1"
}

xml_element() { # file element: the text of its first occurrence
  sed -n "s:.*<$2\( [^>]*\)\{0,1\}>\([^<]*\)</$2>.*:\2:p" "$1" | head -n 1
}

# appstreamcli validate or validate-tree with every check, pedantic hints included: nothing may be
# reported. AppStream 1.0 (Debian 13) wants the developer as <developer><name>, and deprecates
# the <developer_name> of before, which 0.16 (Debian 12) alone knows; under 0.16 its remark
# that <developer> is unknown is the one expected.
appstream_check() { # validate|validate-tree path
  local report remarks version
  report=$(appstreamcli "$1" --no-net --strict --pedantic --explain "$2" 2>&1) || true
  remarks=$(grep '^[EWIP]: ' <<<"$report" || true)
  version=$(appstreamcli --version | sed -n 's/^AppStream[^0-9]*\([0-9][0-9.]*\).*/\1/p' | head -n 1)
  if [[ $version == 0.* ]]; then
    remarks=$(grep -v '^I: [^ ]*: unknown-tag developer$' <<<"$remarks" || true)
  fi
  [[ -z $remarks ]] || fail "appstreamcli $version $1 has remarks on $2:"$'\n'"$report"
}

png_size() { # file: "width height" from the IHDR chunk
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

check_man_page() { # file (plain or gzip) version
  local page=$1 version=$2 source errors text
  source=$(zcat -f "$page")
  if grep -q '@[A-Za-z_]*@' <<<"$source"; then
    fail "the manual page has an unsubstituted @VARIABLE@"
  fi
  grep -q "^\.TH LOAN 1 .*\"loan $version\"" <<<"$source" || fail "the manual page's .TH names no \"loan $version\""
  grep -q '^\.TH LOAN 1 "[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]" ' <<<"$source" ||
    fail "the manual page's .TH carries no release date: $(grep '^\.TH' <<<"$source")"
  if command -v groff >/dev/null 2>&1; then
    errors=$(groff -man -Tutf8 -ww -z <<<"$source" 2>&1)
    [[ -z $errors ]] || fail "groff warns about the manual page: $errors"
  else
    echo "groff is not installed: the manual page is not parsed" >&2
  fi
  if command -v man >/dev/null 2>&1; then
    errors=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed: $errors"
    [[ -z $errors ]] || fail "man -l warns about the manual page: $errors"
    text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)
    grep -q 'loan - desktop calculator for fixed-rate instalment loans' <<<"$text" ||
      fail "man -l shows no NAME line for loan"
  else
    echo "man is not installed: the manual page is not rendered" >&2
  fi
}

# Everything a desktop reads from an installation under prefix-dir, and that the pieces name
# each other: the entry's Icon= names the installed icons, the metainfo's launchable names the
# installed entry, both name the installed program, and the metainfo and the manual page
# carry the project's version.
check_installed_tree() { # prefix-dir app-id man-page-suffix version
  local root=$1 id=$2 man_suffix=$3 version=$4
  require_tools desktop-file-validate appstreamcli

  local expected actual
  expected=$(installed_files "$id" "$man_suffix")
  actual=$(files_under "$root")
  require_same_files "the installed files" "$expected" "$actual"

  local binary=$root/bin/loan
  [[ -x $binary ]] || fail "bin/loan is not executable"
  [[ $(head -c 4 "$binary" | od -An -c | tr -d ' ') == '177ELF' ]] || fail "bin/loan is not an ELF program"

  local desktop=$root/share/applications/$id.desktop output
  output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $output"
  [[ -z $output ]] || fail "desktop-file-validate complains: $output"
  [[ $(desktop_key "$desktop" Icon) == "$id" ]] ||
    fail "the desktop entry's Icon= is '$(desktop_key "$desktop" Icon)', the icons are installed as $id"
  local exec
  exec=$(desktop_key "$desktop" Exec)
  [[ ${exec%% *} == loan ]] || fail "the desktop entry runs '$exec', the program is installed as loan"
  [[ -n $(desktop_key "$desktop" StartupWMClass) ]] || fail "the desktop entry has no StartupWMClass="

  local metainfo=$root/share/metainfo/$id.metainfo.xml
  [[ $(xml_element "$metainfo" id) == "$id" ]] || fail "the metainfo's id is '$(xml_element "$metainfo" id)', not $id"
  [[ $(xml_element "$metainfo" launchable) == "$id.desktop" ]] ||
    fail "the metainfo launches '$(xml_element "$metainfo" launchable)', the entry is installed as $id.desktop"
  [[ $(xml_element "$metainfo" binary) == loan ]] || fail "the metainfo provides the binary '$(xml_element "$metainfo" binary)'"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lists no release $version"
  appstream_check validate-tree "$root"

  local size png
  for size in 32 64 128; do
    png=$root/share/icons/hicolor/${size}x$size/apps/$id.png
    [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "${size}x$size/apps/$id.png is not a PNG file"
    [[ $(png_size "$png") == "$size $size" ]] ||
      fail "${size}x$size/apps/$id.png is $(png_size "$png") pixels"
  done
  grep -q '<svg[ >]' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "$id.svg holds no <svg> element"

  check_man_page "$root/share/man/man1/loan.1$man_suffix" "$version"
}

# Builds the Debian package from a configured build tree into directory out; prints its path.
build_deb() { # cpack build-dir out-dir
  "$1" --config "$2/CPackConfig.cmake" -B "$3" >"$3.log" 2>&1 || fail "cpack failed: $(cat "$3.log")"
  local debs=("$3"/*.deb)
  if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then fail "cpack made no single .deb: ${debs[*]}"; fi
  echo "${debs[0]}"
}
