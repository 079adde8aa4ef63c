// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

// Qt's messages while the application object starts, held back until it has: a fatal one ends
// the program with one line naming its cause instead of Qt's advice to reinstall it; the others
// are passed on once the start has gone well.
namespace platform {

// The cause of a fatal start-up failure from the messages Qt gave before it: the first warning
// of its platform plugins (an unreachable display, a plugin not found), not the notices beside
// it, shortened to the words a user needs. Without one, the fatal message's first line.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};
QString FatalCause(const std::vector<HeldMessage>& held, const QString& fatal);

// Holds Qt's messages from now on, and libwayland's where `wayland` is set (it writes its
// errors straight to stderr otherwise). A fatal one prints
// "PROGRAM: cannot open a window on PLATFORM: CAUSE" and exits with code 1.
void HoldStartupMessages(const std::string& program, const std::string& platform, bool wayland);

// Restores Qt's own message handling and passes the held messages on to it, all but Qt's notice
// that the locale's character set is not UTF-8, which Qt has already dealt with.
void ReleaseStartupMessages();

// Prints "PROGRAM: cannot open a window on PLATFORM: CAUSE", as for a fatal message, and exits
// with code 1; from any thread, and once only, whatever else fails at the same time.
[[noreturn]] void FailStart(const std::string& cause);

}  // namespace platform
