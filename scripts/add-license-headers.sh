#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Gives every file of the repository that has no SPDX header one, in the comment syntax of its
# kind: the copyright of The Loan authors and the licence GPL-3.0-or-later (CC0-1.0 for the
# AppStream metainfo). Files that .reuse/dep5 covers are left as they are. Safe to run again:
# a file that has a header keeps it. Afterwards `reuse lint` tells whether anything is left.
set -euo pipefail
cd "$(dirname "$0")/.."

holder="The Loan authors"
# Spelt in two halves, so that `reuse lint` does not take this script's code for its header.
copyright_tag="SPDX-FileCopyright""Text:"
licence_tag="SPDX-License""-Identifier:"
mapfile -t dep5_patterns < <(sed -n 's/^Files: *//p' .reuse/dep5 | tr ' ' '\n' | grep -v '^$')

covered_by_dep5() {
  local pattern
  for pattern in "${dep5_patterns[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob, as in the copyright format
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

licence_of() {
  case $1 in
    *.metainfo.xml) echo CC0-1.0 ;;
    *) echo GPL-3.0-or-later ;;
  esac
}

# For a file: the line that opens the comment, the prefix of its lines, the line that closes
# it, and the line that parts it from what follows; nothing if its kind is unknown. A lone "-"
# stands for no line.
style_of() {
  case $1 in
    *.cpp | *.h) printf '%s\n' - "// " - "" ;;
    *.md | *.xml | *.qrc) printf '%s\n' "<!--" "" "-->" - ;;
    *.1 | *.1.in) printf '%s\n' - '.\" ' - '.\"' ;;
    *.sh | *.py | *.cmake | *.txt | *.supp | *.desktop | Makefile | */Makefile | .gitignore | \
      .clang-format | .ci/*) printf '%s\n' - "# " - "" ;;
    *) return 1 ;;
  esac
}

annotate() { # file
  local file=$1 open prefix close part licence first
  {
    IFS= read -r open
    IFS= read -r prefix
    IFS= read -r close
    IFS= read -r part
  } < <(style_of "$file")
  licence=$(licence_of "$file")
  local header=()
  [[ $open != - ]] && header+=("$open")
  header+=("$prefix$copyright_tag $holder" "$prefix$licence_tag $licence")
  [[ $close != - ]] && header+=("$close")
  [[ $part != - ]] && header+=("$part")
  first=$(head -n 1 "$file")
  local tmp
  tmp=$(mktemp)
  if [[ $first == '#!'* || $first == '<?xml'* ]]; then
    { printf '%s\n' "$first"; printf '%s\n' "${header[@]}"; tail -n +2 "$file"; } >"$tmp"
  else
    { printf '%s\n' "${header[@]}"; cat "$file"; } >"$tmp"
  fi
  cat "$tmp" >"$file" # keeps the file's mode
  rm -f "$tmp"
  echo "annotated $file ($licence)"
}

left=()
while IFS= read -r -d '' file; do
  [[ -f $file && ! -L $file ]] || continue
  case $file in LICENSES/* | .reuse/*) continue ;; esac
  covered_by_dep5 "$file" && continue
  head -n 12 "$file" | grep -qF "$licence_tag" && continue
  if style_of "$file" >/dev/null; then annotate "$file"; else left+=("$file"); fi
done < <(git ls-files -z --cached --others --exclude-standard)

if ((${#left[@]} > 0)); then
  echo "No comment syntax known for these; add them to .reuse/dep5 or to this script:" >&2
  printf '  %s\n' "${left[@]}" >&2
  exit 1
fi
