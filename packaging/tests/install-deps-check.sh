#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# scripts/install-deps.sh against stand-ins for dpkg-query, apt-get, sudo and id, which record
# how they were called: as a user it installs through sudo, which empties the environment as
# sudo does, and apt-get still runs without questions and waits for a held lock; as root it
# needs no sudo; with everything installed it runs no apt-get at all.
# The stand-ins' bodies are in single quotes: they expand their variables when they run.
# shellcheck disable=SC2016
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
source_dir=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/loan-install-deps.XXXXXX")
at_exit 'rm -rf "$work"'
mkdir "$work/bin"
stub() { # name body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stub id '[[ $1 == -u ]] && echo "$LOAN_STUB_UID"'
stub sudo 'echo "sudo $*" >>"$LOAN_STUB_LOG"; exec env -i PATH="$PATH" LOAN_STUB_LOG="$LOAN_STUB_LOG" "$@"'
stub apt-get 'echo "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$LOAN_STUB_LOG"'
stub dpkg-query '[[ $LOAN_STUB_INSTALLED == yes ]] && printf "install ok installed"; exit 0'

run() { # uid installed
  rm -f "$work/log"
  touch "$work/log"
  env -i PATH="$work/bin:/usr/bin:/bin" LOAN_STUB_LOG="$work/log" LOAN_STUB_UID="$1" \
    LOAN_STUB_INSTALLED="$2" bash "$source_dir/scripts/install-deps.sh" run >"$work/out" 2>&1 ||
    fail "install-deps.sh as uid $1 failed: $(cat "$work/out")"
  log=$(cat "$work/log")
}

# A user: update and install through sudo, the front end and the lock timeout set under it.
run 1000 no
calls=$(grep -c '^apt-get ' <<<"$log") || true
((calls == 2)) || fail "as a user, apt-get ran $calls times, not twice (update, install):"$'\n'"$log"
grep -q '^sudo env DEBIAN_FRONTEND=noninteractive apt-get ' <<<"$log" || fail "as a user, apt-get does not run through sudo with its front end set:"$'\n'"$log"
while read -r call; do
  [[ $call == "apt-get DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout="[1-9]* ]] ||
    fail "as a user, apt-get ran without the noninteractive front end or a lock timeout: $call"
done < <(grep '^apt-get ' <<<"$log")
grep -q '^apt-get .* install -y --no-install-recommends .*cmake' <<<"$log" || fail "as a user, nothing was installed:"$'\n'"$log"

# Root: the same calls without sudo.
run 0 no
if grep -q '^sudo' <<<"$log"; then fail "as root, install-deps.sh used sudo:"$'\n'"$log"; fi
[[ $(grep -c '^apt-get DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=' <<<"$log") == 2 ]] ||
  fail "as root, apt-get did not run twice with its front end and lock timeout:"$'\n'"$log"

# Everything there: no apt-get.
run 1000 yes
[[ -z $log ]] || fail "with everything installed, install-deps.sh still ran:"$'\n'"$log"
echo "install-deps.sh: through sudo as a user, without as root, apt-get noninteractive and waiting for the lock; nothing when all is installed"
