// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The two requests every Linux program answers without starting up: --help and --version.
// Everything else on the command line is left to Qt, which takes its own options (-platform,
// -display, ...) out of argv when the application object is created.
#pragma once

#include <iosfwd>
#include <optional>

namespace app {

// If an argument after the program name is --help or --version, writes the answer to out and
// returns the exit status (0, or 1 if out could not be written); otherwise returns nothing and
// writes nothing. Looks at no display, so it works where no window could be opened.
std::optional<int> AnswerInformationRequest(int argc, const char* const* argv, std::ostream& out);

// The same on standard output, for main().
std::optional<int> AnswerInformationRequest(int argc, const char* const* argv);

}  // namespace app
