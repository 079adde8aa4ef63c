// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>

// The start ends: a compositor or an X server that takes the connection and then never answers
// would otherwise hold the program in Qt's start-up for ever, with nothing said.
namespace platform {

// Unless the program shows a window within `deadline` of this call, `expired` runs on a thread
// of its own (it prints the one line and exits). A window counts as shown once the window
// system exposes it, or minimises it in place of showing it, or, where the window manager
// keeps it hidden, answers a round trip after the window was shown.
void ArmStartDeadline(std::chrono::milliseconds deadline, std::function<void()> expired);

// Once the application object exists: watches its windows for the first shown one, which ends
// the deadline.
void WatchForTheFirstWindow();

// Whether the deadline is still running: armed, and no window shown yet.
bool StartDeadlineRunning();

}  // namespace platform
