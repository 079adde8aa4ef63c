#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Wayland tests read the program's protocol log through one reader; the same messages as
# libwayland 1.21 (Debian 12), 1.23 (Debian 13) and 1.26 (Debian testing) write them must read
# the same.
set -euo pipefail
# shellcheck source=tests/support/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/common.sh"
# shellcheck source=tests/support/wayland-log.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/wayland-log.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/loan-wayland-log.XXXXXX")
at_exit 'rm -rf "$work"'

cat >"$work/1.21" <<'LOG'
[ 276781.882] wl_output@12.scale(1)
[ 276801.205]  -> xdg_wm_base@17.get_xdg_surface(new id xdg_surface@18, wl_surface@16)
[ 276801.227]  -> xdg_toplevel@19.set_title("Loan Calculator")
[ 280676.863] wl_pointer@3.enter(8, wl_surface@16, 16.00000000, 194.00000000)
[1276869.680] xdg_toplevel@19.configure(0, 0, array[4])
qt.qpa.wayland: a line of the program's own
LOG
cat >"$work/1.23" <<'LOG'
[ 276781.882] {Default Queue} wl_output#12.scale(1)
[ 276801.205] {Default Queue}  -> xdg_wm_base#17.get_xdg_surface(new id xdg_surface#18, wl_surface#16)
[ 276801.227]  -> xdg_toplevel#19.set_title("Loan Calculator")
[ 280676.863] {Default Queue} wl_pointer#3.enter(8, wl_surface#16, 16.00000000, 194.00000000)
[ 276801.300] {Default Queue} discarded wl_pointer#3.motion(1, 2.00000000, 3.00000000)
[1276869.680] {Default Queue} xdg_toplevel#19.configure(0, 0, array[4])
qt.qpa.wayland: a line of the program's own
LOG
cat >"$work/1.26" <<'LOG'
[18:00:34.792643] {Default Queue} wl_output#12.scale(1)
[18:00:34.922506] {Default Queue}  -> xdg_wm_base#17.get_xdg_surface(new id xdg_surface#18, wl_surface#16)
[18:00:34.922517]  -> xdg_toplevel#19.set_title("Loan Calculator")
[18:00:35.058866] {Default Queue} wl_pointer#3.enter(8, wl_surface#16, 16.00000000, 194.00000000)
[18:00:35.058901] {Default Queue} discarded wl_pointer#3.motion(1, 2.00000000, 3.00000000)
[18:00:35.100000] {Default Queue} xdg_toplevel#19.configure(0, 0, array[4])
qt.qpa.wayland: a line of the program's own
LOG
expected_requests='xdg_wm_base@17.get_xdg_surface(new id xdg_surface@18, wl_surface@16)
xdg_toplevel@19.set_title("Loan Calculator")'
expected_events='wl_output@12.scale(1)
wl_pointer@3.enter(8, wl_surface@16, 16.00000000, 194.00000000)
xdg_toplevel@19.configure(0, 0, array[4])'
declare -A second_stamp=([1.21]=276801.205 [1.23]=276801.205 [1.26]=18:00:34.922506)
for version in 1.21 1.23 1.26; do
  [[ $(protocol_requests "$work/$version") == "$expected_requests" ]] ||
    fail "requests from libwayland $version's log: $(protocol_requests "$work/$version")"
  [[ $(protocol_events "$work/$version") == "$expected_events" ]] ||
    fail "events from libwayland $version's log: $(protocol_events "$work/$version")"
  [[ $(not_protocol_messages "$work/$version") == 'qt.qpa.wayland: a line of the program'"'"'s own' ]] ||
    fail "other output in libwayland $version's log: $(not_protocol_messages "$work/$version")"
  [[ $(protocol_messages "$work/$version" | sed -n 2p) == "${second_stamp[$version]} -> xdg_wm_base@17.get_xdg_surface(new id xdg_surface@18, wl_surface@16)" ]] ||
    fail "time stamps from libwayland $version's log: $(protocol_messages "$work/$version" | sed -n 2p)"
done
log "libwayland 1.21's, 1.23's and 1.26's logs read alike"
