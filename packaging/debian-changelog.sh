#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes CHANGELOG.md in the format of a Debian changelog, which a native package ships as its
# changelog.gz: one entry per "## VERSION (YYYY-MM-DD)" section, its paragraphs and list items
# as the entry's items, signed by the maintainer at noon UTC of the release date. Compressed
# with gzip -9n (no name or time stamp) into OUTPUT.gz.
set -euo pipefail
markdown=$1 package=$2 maintainer=$3 output=$4

awk -v package="$package" -v maintainer="$maintainer" '
  function flush_item() {
    if (item == "") return
    # Items are wrapped to 80 columns: "  * " or "    " and the text.
    n = split(item, words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 79) { print line; line = "   " }
      line = line " " words[i]
    }
    print line
    item = ""
  }
  function close_entry() {
    flush_item()
    if (version == "") return
    cmd = "LC_ALL=C date -u -R -d \"" date " 12:00:00 UTC\""
    cmd | getline stamp
    close(cmd)
    print ""
    print " -- " maintainer "  " stamp
    version = ""
  }
  /^## / {
    close_entry()
    if (match($0, /^## [^ ]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/) == 0) {
      print "debian-changelog.sh: not a release heading: " $0 > "/dev/stderr"
      failed = 1
      exit 1
    }
    version = $2
    date = substr($3, 2, 10)
    if (entries++) print ""
    print package " (" version ") unstable; urgency=medium"
    print ""
    next
  }
  version == "" { next }
  /^[[:space:]]*$/ { flush_item(); next }
  /^- / { flush_item(); item = substr($0, 3); next }
  { text = $0; gsub(/^[[:space:]]+/, "", text); item = item == "" ? text : item " " text }
  END { if (failed) exit 1; close_entry(); if (!entries) { print "debian-changelog.sh: no release in the file" > "/dev/stderr"; exit 1 } }
' "$markdown" | sed 's/`//g' >"$output.tmp"
gzip -9nc "$output.tmp" >"$output"
rm -f "$output.tmp"
