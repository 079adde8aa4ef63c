// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformChoice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// The cases name only what differs from an empty session; GCC would want every member named.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using platform::Compositor;
using Answer = platform::Compositor::Answer;

struct Case {
  const char* name;
  platform::Session session;
  const char* platform;  // empty: nothing to open a window on
  bool own_title_bar;
  const char* problem;  // words the one-line explanation must hold
};

class PlatformChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlatformChoiceTest, ChoosesFromWhatTheSessionOffers) {
  const Case& c = GetParam();
  const platform::Choice choice = platform::Choose(c.session);
  EXPECT_EQ(choice.platform, c.platform);
  EXPECT_EQ(choice.own_title_bar, c.own_title_bar);
  if (*c.problem == '\0') {
    EXPECT_EQ(choice.problem, "");
  } else {
    EXPECT_NE(choice.problem.find(c.problem), std::string::npos) << choice.problem;
    EXPECT_EQ(choice.problem.find('\n'), std::string::npos) << "one line: " << choice.problem;
  }
}

const Compositor kDecorating{Answer::kAnswered, true, false, ""};
const Compositor kUndecorated{Answer::kAnswered, false, false, ""};
const Compositor kUndecoratedScaled{Answer::kAnswered, false, true, ""};
const Compositor kSilent{Answer::kSilent, false, false, ""};
const Compositor kUnreachable{Answer::kUnreachable, false, false, "XDG_RUNTIME_DIR is not set"};

INSTANTIATE_TEST_SUITE_P(
    Sessions, PlatformChoiceTest,
    ::testing::Values(
        Case{"X11Only", {.x11 = true}, "xcb", false, ""},
        Case{"X11OnlyWithPlugin", {.x11 = true, .wayland_plugin = true}, "xcb", false, ""},
        Case{"WaylandDecoratingWithXWayland",
             {.wayland = true, .x11 = true, .wayland_plugin = true, .compositor = kDecorating},
             "wayland",
             false,
             ""},
        Case{"WaylandDecoratingWithoutX",
             {.wayland = true, .wayland_plugin = true, .compositor = kDecorating},
             "wayland",
             false,
             ""},
        Case{"WaylandUndecoratedWithXWayland",
             {.wayland = true, .x11 = true, .wayland_plugin = true, .compositor = kUndecorated},
             "xcb",
             false,
             ""},
        // XWayland windows are stretched on scaled outputs.
        Case{"WaylandUndecoratedScaledWithXWayland",
             {.wayland = true,
              .x11 = true,
              .wayland_plugin = true,
              .compositor = kUndecoratedScaled},
             "wayland",
             true,
             ""},
        Case{"WaylandUndecoratedWithoutX",
             {.wayland = true, .wayland_plugin = true, .compositor = kUndecorated},
             "wayland",
             true,
             ""},
        Case{"WaylandUndecoratedWithSilentX",
             {.wayland = true,
              .x11 = true,
              .x11_silent = true,
              .wayland_plugin = true,
              .compositor = kUndecorated},
             "wayland",
             true,
             ""},
        // The user's own setting of Qt's decoration: theirs alone, no second bar.
        Case{"WaylandUndecoratedUserSetDecoration",
             {.wayland = true,
              .wayland_plugin = true,
              .decoration_variable = true,
              .compositor = kUndecorated},
             "wayland",
             false,
             ""},
        // A handed-over connection is never asked: Qt and the compositor negotiate the bar.
        Case{"HandedSocket",
             {.wayland = true, .handed_socket = true, .x11 = true, .wayland_plugin = true},
             "wayland",
             false,
             ""},
        Case{"SilentCompositorWithX",
             {.wayland = true, .x11 = true, .wayland_plugin = true, .compositor = kSilent},
             "xcb",
             false,
             ""},
        Case{"SilentCompositorWithoutX",
             {.wayland = true, .wayland_plugin = true, .compositor = kSilent},
             "wayland",
             false,
             ""},
        Case{"UnreachableCompositorWithX",
             {.wayland = true, .x11 = true, .wayland_plugin = true, .compositor = kUnreachable},
             "xcb",
             false,
             ""},
        Case{"UnreachableCompositorWithoutX",
             {.wayland = true, .wayland_plugin = true, .compositor = kUnreachable},
             "",
             false,
             "XDG_RUNTIME_DIR is not set"},
        Case{"UnreachableCompositorWithSilentX",
             {.wayland = true,
              .x11 = true,
              .x11_silent = true,
              .wayland_plugin = true,
              .compositor = kUnreachable},
             "",
             false,
             "the X display does not answer"},
        Case{"WaylandWithoutPluginWithXWayland", {.wayland = true, .x11 = true}, "xcb", false, ""},
        Case{"WaylandWithoutPluginWithoutX", {.wayland = true}, "", false, "qt6-wayland"},
        Case{"NoDisplay", {}, "", false, "DISPLAY"},
        Case{"NamedPlatform",
             {.wayland = true, .named_platform = "offscreen"},
             "offscreen",
             false,
             ""},
        Case{
            "NamedWaylandOnUndecorated",
            {.wayland = true, .x11 = true, .named_platform = "wayland", .compositor = kUndecorated},
            "wayland",
            true,
            ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct SilenceCase {
  const char* name;
  platform::Session session;
  const char* platform;
  const char* line;
};

// What a start that hangs names: the server the chosen platform waits for, found where the
// user would look for it.
TEST(StartSilence, NamesWhatThePlatformWaitsFor) {
  const SilenceCase cases[] = {
      {"a silent compositor, no X",
       {.wayland = true, .wayland_plugin = true, .wayland_display = "/run/user/1000/wayland-0"},
       "wayland",
       "the Wayland compositor at /run/user/1000/wayland-0 does not answer within 5 s, and no X "
       "display is set"},
      {"a silent compositor beside a silent X server",
       {.wayland = true,
        .x11 = true,
        .x11_silent = true,
        .wayland_plugin = true,
        .wayland_display = "/run/user/1000/wayland-0",
        .x11_display = ":0"},
       "wayland",
       "the Wayland compositor at /run/user/1000/wayland-0 does not answer within 5 s, and the X "
       "display does not answer"},
      // The user's own choice: what else there is does not matter.
      {"Wayland named",
       {.wayland = true, .named_platform = "wayland", .wayland_display = "/tmp/w"},
       "wayland",
       "the Wayland compositor at /tmp/w does not answer within 5 s"},
      {"a handed-over connection",
       {.wayland = true, .handed_socket = true, .x11 = true, .wayland_display = "/tmp/w"},
       "wayland",
       "the Wayland compositor on the connection handed over in WAYLAND_SOCKET does not answer "
       "within 5 s"},
      {"X named",
       {.x11 = true, .named_platform = "xcb", .x11_display = ":7"},
       "xcb",
       "the X server of display :7 does not answer within 5 s"},
      {"X chosen",
       {.x11 = true, .x11_display = "unix:3.0"},
       "xcb",
       "the X server of display unix:3.0 does not answer within 5 s"},
      {"another platform",
       {.named_platform = "vnc"},
       "vnc",
       "the platform plugin \"vnc\" has not opened the window within 5 s"},
  };
  for (const SilenceCase& c : cases) {
    EXPECT_EQ(platform::StartSilence(c.session, c.platform, std::chrono::seconds(5)), c.line)
        << c.name;
  }
}

struct ArgumentsCase {
  std::vector<const char*> argv;
  const char* platform;
  const char* display;
  const char* plugin_path;
};

TEST(PlatformArguments, ReadsWhatQtReadsOfTheWindowSystem) {
  // clang-format off
  const ArgumentsCase cases[] = {
      {{"loan"}, "", "", ""},
      {{"loan", "-platform", "offscreen"}, "offscreen", "", ""},
      {{"loan", "--platform", "wayland"}, "wayland", "", ""},
      {{"loan", "-display", ":3"}, "", ":3", ""},
      {{"loan", "-display", ":3", "-platform", "xcb"}, "xcb", ":3", ""},
      {{"loan", "-platformpluginpath", "/opt/qt"}, "", "", "/opt/qt"},
      {{"loan", "-platform"}, "", "", ""},  // no name: Qt ignores it too
      {{"loan", "-platformtheme", "gtk3"}, "", "", ""},
  };
  // clang-format on
  for (const ArgumentsCase& c : cases) {
    const platform::Arguments arguments =
        platform::ReadArguments(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(arguments.platform, c.platform) << c.argv.size() << " arguments";
    EXPECT_EQ(arguments.display, c.display) << c.argv.size() << " arguments";
    EXPECT_EQ(arguments.plugin_path, c.plugin_path) << c.argv.size() << " arguments";
  }
}

}  // namespace
