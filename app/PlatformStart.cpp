// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformStart.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <string>

#include "PlatformChoice.h"
#include "PlatformProbe.h"
#include "StartDeadline.h"
#include "StartupMessages.h"

namespace platform {
namespace {

bool g_own_title_bar = false;

}  // namespace

bool Prepare(int argc, const char* const* argv) {
  const auto start = std::chrono::steady_clock::now();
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
  // The probe's time counts: the whole start has the deadline.
  const std::string silence = StartSilence(session, choice.platform, kStartDeadline);
  ArmStartDeadline(std::chrono::duration_cast<std::chrono::milliseconds>(
                       kStartDeadline - (std::chrono::steady_clock::now() - start)),
                   [silence] { FailStart(silence); });
  return true;
}

bool OwnTitleBar() { return g_own_title_bar; }

void Started() {
  ReleaseStartupMessages();
  WatchForTheFirstWindow();
}

}  // namespace platform
