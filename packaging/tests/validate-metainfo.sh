#!/usr/bin/env bash
# The AppStream metainfo, offline. --strict fails on warnings and infos; pedantic hints are
# shown but do not fail: the id keeps the capital letter of its reverse-DNS name.
set -euo pipefail
# shellcheck source=packaging/tests/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools appstreamcli
appstreamcli validate --no-net --strict --pedantic --explain "$1" || fail "appstreamcli rejects $1"
