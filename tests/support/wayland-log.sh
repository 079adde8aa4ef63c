# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# libwayland's debug log (WAYLAND_DEBUG=client) in one form whatever libwayland wrote it:
# 1.21 writes "[ 1234.567]  -> wl_surface@20.commit()" and "[ 1234.567] wl_output@10.scale(1)";
# 1.23 puts the event queue's name before a message, "{Default Queue} wl_output#10.scale(1)",
# names objects with "#", and marks events nobody received as "discarded". Printed here as
# "1234.567 -> wl_surface@20.commit()" and "1234.567 wl_output@10.scale(1)", one message a line;
# discarded events and lines that are no protocol messages are left out. 1.26 stamps messages
# with the time of day, "[18:00:34.770155]", printed as it is.
protocol_messages() { # log-file
  sed -E -n \
    -e 's/^\[ *([0-9:]+\.[0-9]+)\] +(\{[^}]*\} +)?/\1 /' -e T \
    -e '/^[0-9:.]+ discarded /d' \
    -e 's/^([0-9:.]+) +-> +/\1 -> /' \
    -e 's/([A-Za-z_][A-Za-z0-9_]*)#([0-9]+)/\1@\2/g' -e p "$1"
}

# The lines of the log that are no protocol messages: what the program itself wrote to stderr.
not_protocol_messages() { # log-file
  grep -avE '^\[ *[0-9:]+\.[0-9]+\] ' "$1" || true
}

# Requests the program sent, "object@id.request(arguments)", and events it received, one a line.
protocol_requests() { protocol_messages "$1" | sed -n 's/^[0-9:.]* -> //p'; }
protocol_events() { protocol_messages "$1" | sed -n '/^[0-9:.]* -> /!s/^[0-9:.]* //p'; }
