#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# How well results can be read at each size the boxes could draw them in: random results of 12
# to 24 characters in the C, de_DE and fr_FR forms, drawn at 96 dpi in bold Liberation Sans as
# the boxes draw them (red, as the payment, and the light blue of the default highlight, as the
# loan amount, on white), read back by tesseract as the window test reads a box. Prints, for
# each pixel size and width, how many it read right, and keeps the pictures for the eye.
#   scripts/measure-legibility.sh path/to/loan-text-reference [out-directory]
set -euo pipefail
reference=${1:?usage: measure-legibility.sh path/to/loan-text-reference [out-directory]}
out=${2:-${TMPDIR:-/tmp}/loan-legibility}
command -v tesseract >/dev/null || { echo "tesseract is missing" >&2; exit 1; }
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$out/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
font=$(fc-match -f '%{file}' 'Liberation Sans:bold')
echo "font: $font, version $(fc-query -f '%{fontversion}' "$font" | awk '{printf "%.3f", $1 / 65536}')"

# Results as FormatAmount writes them: 7 to 18 integer digits, grouped, and two decimals.
mapfile -t amounts < <(awk 'BEGIN { srand(24); for (i = 0; i < 24; i++) {
  n = 7 + i % 12; s = int(1 + rand() * 9); for (d = 1; d < n; d++) s = s int(rand() * 10)
  g = ""; for (d = length(s); d > 3; d -= 3) g = "," substr(s, d - 2, 3) g; g = substr(s, 1, d) g
  print g "." int(rand() * 10) int(rand() * 10) } }')
in_form() { # amount form
  local t=${1//,/$'\x01'}
  case $2 in
    C) ;;
    de_DE) t=${t//./,} && t=${t//$'\x01'/.} ;;
    fr_FR) t=${t//./,} && t=${t//$'\x01'/$'\u202f'} ;;
  esac
  echo "${t//$'\x01'/,}"
}
shape() { sed -e 's/[[:space:]]//g; s/\xe2\x80\xaf//g' -e "s/[.,’'‘‚]/|/g" <<<"$1"; }

read_one() { # file expected: prints 1 when tesseract reads it right
  local seen
  convert "$1" -colorspace gray -resize 300% "$1.ocr.png"
  seen=$(tesseract "$1.ocr.png" - --psm 7 -c tessedit_char_whitelist="0123456789E.,'’" 2>/dev/null | head -n 1)
  rm -f "$1.ocr.png"
  [[ $(shape "$seen") == $(shape "$2") ]] && echo 1 || echo "0 $1 '$seen' for '$2'"
}
export -f read_one shape

printf '%-6s %-8s %-10s %s\n' pixels stretch "read right" "misread"
for pixels in 13 12 11 10 9 8; do
  for stretch in 100 87 75; do
    jobs_file=$out/jobs-$pixels-$stretch
    : >"$jobs_file"
    i=0
    for amount in "${amounts[@]}"; do
      for form in C de_DE fr_FR; do
        text=$(in_form "$amount" "$form")
        for colour in '#ff0000' '#308cc6'; do
          file=$out/$pixels-$stretch-$i.png
          "$reference" draw "$text" "$pixels" "$stretch" 1 "$colour" "$file"
          printf '%s\t%s\n' "$file" "$text" >>"$jobs_file"
          i=$((i + 1))
        done
      done
    done
    results=$(tr '\n' '\0' <"$jobs_file" | xargs -0 -P 4 -I{} bash -c 'IFS=$'"'\t'"' read -r f t <<<"{}"; read_one "$f" "$t"')
    right=$(grep -c '^1$' <<<"$results" || true)
    printf '%-6s %-8s %-10s %s\n' "$pixels" "$stretch" "$right/$i" "$(grep -m 3 '^0' <<<"$results" | cut -d ' ' -f 3- | tr '\n' ';')"
  done
done
