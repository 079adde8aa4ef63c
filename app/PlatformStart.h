// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The platform brought up before the application object exists: the session probed, the
// platform chosen (PlatformChoice.h) and handed to Qt, Qt's start-up messages held.
namespace platform {

// Sets QT_QPA_PLATFORM unless the user named a platform, and
// QT_WAYLAND_DISABLE_WINDOWDECORATION where the windows draw their own title bar; turns Qt's
// fatal start-up failure into one line on stderr and exit code 1. Returns false, after printing
// the line, when there is nothing to open a window on.
bool Prepare(int argc, const char* const* argv);

// After Prepare: whether the windows draw their own title bar.
bool OwnTitleBar();

// Restores Qt's own message handling once the application object has started.
void Started();

}  // namespace platform
