// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <cstdio>
#include <string_view>

#ifndef LOAN_VERSION
#error "LOAN_VERSION must name the release, e.g. 1.0.0"
#endif
#ifndef LOAN_RELEASE_YEAR
#error "LOAN_RELEASE_YEAR must name the year of the release"
#endif

namespace app {
namespace {

// Decides from the arguments alone whether the program answers on the terminal, refuses, or goes
// on to open its window. One left-to-right pass hands each argument to the first rule that fits:
// help and version text end the pass with a write to the output stream, a refusal ends it with one
// line on the error stream, and an option found in the Qt tables is stepped over. An empty result
// means the pass reached the end with nothing to object to. The arguments are only read, so Qt
// later finds them unchanged.
constexpr std::string_view kHelp =
    "Usage: loan [QT-OPTION]...\n"
    "  or:  loan --help | --version\n"
    "Open the Loan Calculator window: the monthly instalment of a fixed-rate loan\n"
    "repaid in equal monthly payments, or the loan amount that a payment repays.\n"
    "\n"
    "  -h, --help      show this help and exit\n"
    "  -v, --version   show the version and exit\n"
    "\n"
    "Qt's standard options are understood, among them:\n"
    "  -platform NAME[:OPTIONS]  the window system plugin, e.g. xcb, wayland, offscreen\n"
    "  -display DISPLAY          the X display to open (xcb), e.g. :0\n"
    "  -platformpluginpath DIR   where to look for window system plugins\n"
    "  -platformtheme NAME       the platform theme plugin\n"
    "  -style NAME               the widget style, e.g. Fusion\n"
    "\n"
    "Any other option, or an argument, is refused with exit status 2. Without a\n"
    "display that can be opened, it says so in one line and exits with status 1.\n"
    "Full documentation: man loan\n";

// Qt's own options, as Qt 6 takes them out of argv (QGuiApplication, QApplication, the xcb
// plugin), each also with two dashes; `value` when the next argument is the option's.
struct QtOption {
  std::string_view name;
  bool value;
};
// Names are stored without dashes. The flag must match what Qt does: with false for an option that
// takes a value, "-platform xcb" would have "xcb" refused as an unexpected argument.
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"reverse", false},
    {"testability", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"qdevel", false},
    {"qdebug", false},
};
// The ones Qt also takes as -name=value.
constexpr std::string_view kQtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

const QtOption* FindQtOption(std::string_view argument) {
  // Dropping one dash makes "--style" and "-style" alike; "---style" still keeps one too many and
  // matches nothing.
  if (argument.starts_with("--")) argument.remove_prefix(1);
  if (!argument.starts_with('-')) return nullptr;
  argument.remove_prefix(1);
  for (const QtOption& option : kQtOptions) {
    if (argument == option.name) return &option;
  }
  // The value is inside the same argument, so the caller must not skip another one. Static,
  // because its address is returned.
  static constexpr QtOption kJoined{"", false};
  for (std::string_view prefix : kQtJoinedOptions) {
    if (argument.starts_with(prefix)) return &kJoined;
  }
  return nullptr;
}

// Both macros must expand to string literals, since they are joined to their neighbours at compile
// time.
constexpr std::string_view kVersion =
    "loan " LOAN_VERSION
    "\n"
    "Copyright (C) " LOAN_RELEASE_YEAR
    " The Loan authors\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

bool Write(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
  const auto refuse = [err](std::string_view what, std::string_view argument) {
    Write(err, "loan: ");
    Write(err, what);
    Write(err, " '");
    Write(err, argument);
    Write(err, "'; try 'loan --help'\n");
    std::fflush(err);
    return 2;
  };
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" counts as an argument, and after "--" even "--help" does.
    if (options_ended || !argument.starts_with('-') || argument == "-") {
      return refuse("unexpected argument", argument);
    }
    std::string_view answer;
    if (argument == "--help" || argument == "-h") answer = kHelp;
    if (argument == "--version" || argument == "-v") answer = kVersion;
    if (!answer.empty()) {
      // A full disk or a closed pipe must not pass for an answer.
      const bool written = Write(out, answer);
      // fwrite may only have filled the buffer, so a full disk can first show at the flush. The
      // flush runs even after a short write.
      return std::fflush(out) == 0 && written ? 0 : 1;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const QtOption* option = FindQtOption(argument);
    if (option == nullptr) return refuse("unknown option", argument);
    // Steps over the value unexamined: in "-platform --help" the second word is the value, and no
    // help is shown. With "loan -platform", i becomes 2, equal to argc, and the option is refused.
    if (option->value && ++i == argc) return refuse("no value given to the option", argument);
  }
  return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  const std::optional<int> status = AnswerCommandLine(argc, argv, stdout, stderr);
  // Only a failed write of the answer gives 1; a refusal gives 2 and has already printed its line.
  if (status == 1) Write(stderr, "loan: cannot write to standard output\n");
  return status;
}

}  // namespace app
