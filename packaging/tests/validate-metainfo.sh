#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The AppStream metainfo as software centres read it: appstreamcli offline with every check it
# has, and what their builders and linters ask beyond it: a summary of at most 35 characters,
# the project's homepage, and a screenshot that is checked in, of the size the metainfo says,
# larger than the window at its normal size (builders refuse small ones).
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
metainfo=$1 homepage=$2 source_dir=$3
require_tools appstreamcli
appstream_check validate "$metainfo"

summary=$(xml_element "$metainfo" summary)
((${#summary} <= 35)) || fail "the summary has ${#summary} characters, more than 35: $summary"
url=$(sed -n 's:.*<url type="homepage">\([^<]*\)</url>.*:\1:p' "$metainfo")
[[ $url == "$homepage" ]] || fail "the homepage is '$url', the project's is $homepage"

image=$(grep -o '<image type="source"[^>]*>[^<]*</image>' "$metainfo" | head -n 1) ||
  fail "the metainfo shows no screenshot"
link=$(sed 's:.*>\([^<]*\)</image>:\1:' <<<"$image")
# Software centres fetch it from the repository's main branch.
repository=https://raw.githubusercontent.com/${homepage#https://github.com/}/main/
[[ $link == "$repository"* ]] || fail "the screenshot $link is not in the repository ($repository)"
png=$source_dir/${link#"$repository"}
[[ -f $png ]] || fail "the screenshot ${link#"$repository"} is not checked in"
read -r width height < <(png_size "$png")
[[ $image == *" width=\"$width\""* && $image == *" height=\"$height\""* ]] ||
  fail "the screenshot is ${width}x$height pixels, the metainfo says otherwise: $image"
read -r normal_width normal_height < <(png_size "$source_dir/docs/screenshot.png")
((width > normal_width && height > normal_height)) ||
  fail "the screenshot is ${width}x$height, no larger than the window at its normal size, ${normal_width}x$normal_height"
echo "metainfo: no remarks; summary '$summary'; homepage $url; screenshot ${link#"$repository"}, ${width}x$height"
