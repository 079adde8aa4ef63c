// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

// The platform brought up before the application object exists: the session probed, the
// platform chosen (PlatformChoice.h) and handed to Qt, Qt's start-up messages held.
namespace platform {

// How long the start may take, from Prepare until the window is shown, before the program ends
// with one line naming what does not answer. The window shows within about a third of a second,
// also on two busy cores and under AddressSanitizer; a compositor or an X server that has not
// answered in 5 s is taken for one that never will.
inline constexpr std::chrono::seconds kStartDeadline{5};

// Sets QT_QPA_PLATFORM unless the user named a platform, and
// QT_WAYLAND_DISABLE_WINDOWDECORATION where the windows draw their own title bar; turns Qt's
// fatal start-up failure, and a start that has not shown its window within kStartDeadline,
// into one line on stderr and exit code 1. Returns false, after printing the line, when there
// is nothing to open a window on.
bool Prepare(int argc, const char* const* argv);

// After Prepare: whether the windows draw their own title bar.
bool OwnTitleBar();

// Once the application object has started: restores Qt's own message handling, and watches
// for the window to be shown, which ends the start's deadline.
void Started();

}  // namespace platform
