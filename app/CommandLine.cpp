// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <cstdio>
#include <iostream>
#include <ostream>
#include <string_view>

#ifndef LOAN_VERSION
#error "LOAN_VERSION must name the release, e.g. 1.0.0"
#endif
#ifndef LOAN_RELEASE_YEAR
#error "LOAN_RELEASE_YEAR must name the year of the release"
#endif

namespace app {
namespace {

constexpr std::string_view kHelp =
    "Usage: loan [QT-OPTION]...\n"
    "  or:  loan --help | --version\n"
    "Open the Loan Calculator window: the monthly instalment of a fixed-rate loan\n"
    "repaid in equal monthly payments, or the loan amount that a payment repays.\n"
    "\n"
    "      --help      show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "Qt's standard options are understood, among them:\n"
    "  -platform NAME[:OPTIONS]  the window system plugin, e.g. xcb, wayland, offscreen\n"
    "  -display DISPLAY          the X display to open (xcb), e.g. :0\n"
    "  -platformpluginpath DIR   where to look for window system plugins\n"
    "  -platformtheme NAME       the platform theme plugin\n"
    "\n"
    "Without a display that can be opened, it says so in one line and exits with status 1.\n"
    "Full documentation: man loan\n";

constexpr std::string_view kVersion =
    "loan " LOAN_VERSION
    "\n"
    "Copyright (C) " LOAN_RELEASE_YEAR
    " The Loan authors\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

std::optional<int> AnswerInformationRequest(int argc, const char* const* argv, std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view answer;
    if (argument == "--help") answer = kHelp;
    if (argument == "--version") answer = kVersion;
    if (answer.empty()) continue;
    out << answer << std::flush;
    return out ? 0 : 1;
  }
  return std::nullopt;
}

std::optional<int> AnswerInformationRequest(int argc, const char* const* argv) {
  std::optional<int> status = AnswerInformationRequest(argc, argv, std::cout);
  // A full disk or a closed pipe must not pass for an answer.
  if (status == 0 && std::fflush(stdout) != 0) status = 1;
  if (status == 1) std::cerr << "loan: cannot write to standard output\n";
  return status;
}

}  // namespace app
