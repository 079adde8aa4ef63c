// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// What the application told the input method, as the input method sees it: one line per request,
// "reset" (drop the composition in progress), "commit", and "hints latin" or "hints any" when it
// asks the focused control for its input hints.
//
// The input method is the platform input context "recording", built into the test program;
// QT_IM_MODULE=recording selects it before the application object is made.
namespace recording_input_method {

QStringList Log();
void ClearLog();

}  // namespace recording_input_method
