#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a C++ source or header of the repository differs from what clang-format makes of it
# under the checked-in .clang-format. Tables that are aligned by hand sit between
# "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null 2>&1 ||
  { echo "clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
unformatted=()
for source in "${sources[@]}"; do
  clang-format --dry-run --Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
done
if ((${#unformatted[@]})); then
  echo "not formatted by clang-format (clang-format -i FILE... fixes them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "all ${#sources[@]} C++ files are formatted"
