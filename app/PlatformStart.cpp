// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformStart.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <string>

#include "PlatformChoice.h"
#include "PlatformProbe.h"
#include "StartupMessages.h"

namespace platform {
namespace {

bool g_own_title_bar = false;

}  // namespace

bool Prepare(int argc, const char* const* argv) {
  const char* path = argc > 0 ? argv[0] : "loan";
  const char* slash = std::strrchr(path, '/');
  const std::string program = slash != nullptr ? slash + 1 : path;
  const Session session = Probe(ReadArguments(argc, argv));
  const Choice choice = Choose(session);
  if (choice.platform.empty()) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(), choice.problem.c_str());
    return false;
  }
  g_own_title_bar = choice.own_title_bar;
  if (session.named_platform.empty()) qputenv("QT_QPA_PLATFORM", choice.platform.c_str());
  if (choice.own_title_bar) qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
  HoldStartupMessages(program, choice.platform, choice.platform.starts_with("wayland"));
  return true;
}

bool OwnTitleBar() { return g_own_title_bar; }

void Started() { ReleaseStartupMessages(); }

}  // namespace platform
