// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* name;
  platform::Session session;
  const char* platform;  // empty: nothing to open a window on
  const char* problem;   // a word the one-line explanation must hold
};

class PlatformChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlatformChoiceTest, ChoosesFromWhatTheSessionOffers) {
  const Case& c = GetParam();
  std::string problem = "stale";
  EXPECT_EQ(platform::Choose(c.session, problem), c.platform);
  if (*c.problem == '\0') {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
  }
}

// Session fields: wayland, x11, server_decorations, wayland_plugin.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PlatformChoiceTest,
    ::testing::Values(
        Case{"X11Only", {false, true, false, false}, "xcb", ""},
        Case{"X11OnlyWithPlugin", {false, true, false, true}, "xcb", ""},
        Case{"WaylandDecoratingWithXWayland", {true, true, true, true}, "wayland", ""},
        Case{"WaylandDecoratingWithoutX", {true, false, true, true}, "wayland", ""},
        Case{"WaylandUndecoratedWithXWayland", {true, true, false, true}, "xcb", ""},
        Case{"WaylandUndecoratedWithoutX", {true, false, false, true}, "wayland", ""},
        Case{"WaylandWithoutPluginWithXWayland", {true, true, false, false}, "xcb", ""},
        Case{"WaylandWithoutPluginWithoutX", {true, false, false, false}, "", "qt6-wayland"},
        Case{"NoDisplay", {false, false, false, false}, "", "DISPLAY"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct ArgumentsCase {
  std::vector<const char*> argv;
  const char* platform;
  bool display;
};

TEST(PlatformArguments, ReadsWhatQtReadsOfTheWindowSystem) {
  // clang-format off
  const ArgumentsCase cases[] = {
      {{"loan"}, "", false},
      {{"loan", "-platform", "offscreen"}, "offscreen", false},
      {{"loan", "--platform", "wayland"}, "wayland", false},
      {{"loan", "-display", ":3"}, "", true},
      {{"loan", "-display", ":3", "-platform", "xcb"}, "xcb", true},
      {{"loan", "-platform"}, "", false},  // no name: Qt ignores it too
      {{"loan", "-platformtheme", "gtk3"}, "", false},
  };
  // clang-format on
  for (const ArgumentsCase& c : cases) {
    const platform::Arguments arguments =
        platform::ReadArguments(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(arguments.platform, c.platform) << c.argv.size() << " arguments";
    EXPECT_EQ(arguments.display, c.display) << c.argv.size() << " arguments";
  }
}

}  // namespace
