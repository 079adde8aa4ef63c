// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line, read before Qt starts, so that it needs no display: --help (-h) and
// --version (-v) are answered, Qt's own options (-platform, -display, -style, ...) are left to
// Qt, which takes them out of argv when the application object is created, and anything else
// is refused, as command-line programs do: the program opens no files and takes no other option.
#pragma once

#include <cstdio>
#include <optional>

namespace app {

// Returns nothing, and writes nothing, when the window is to be opened. Otherwise returns the
// exit status: 0 after the help or the version was written to out (1 if out could not be
// written), 2 after one line on err for an unknown option, an argument, or an option of Qt's
// without its value. The first argument that decides, decides.
// C streams, not iostreams: <iostream>'s start-up constructs every standard stream and the
// classic locale's facets, about 300 KiB of memory and time in every start of the window.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

// The same on standard output and standard error, for main().
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);

}  // namespace app
