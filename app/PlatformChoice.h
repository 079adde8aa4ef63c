// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Which Qt platform plugin the window runs on, decided before the application object exists.
//
// A platform the user names in QT_QPA_PLATFORM is kept. Otherwise, in a Wayland session:
// natively when the compositor draws window decorations itself (it offers
// zxdg_decoration_manager_v1), through XWayland when it does not and an X server is reachable
// (the X window manager then draws the title bar from the window's own hints), natively when
// there is no X server, the windows then drawing their own title bar (Qt's decoration is
// switched off). Outside Wayland, X11.
namespace platform {

struct Session {
  bool wayland = false;             // WAYLAND_DISPLAY or WAYLAND_SOCKET set
  bool x11 = false;                 // DISPLAY set
  bool server_decorations = false;  // the compositor offers xdg-decoration
  bool wayland_plugin = false;      // Qt's Wayland platform plugin is installed
};

// The value for QT_QPA_PLATFORM, or an empty string with `problem` set to one line naming what
// is missing when there is nothing to show a window on.
std::string Choose(const Session& session, std::string& problem);

// What the command line asks of the window system, as Qt reads it: "-platform NAME" (or
// "--platform NAME") names the plugin and wins over QT_QPA_PLATFORM; "-display NAME" names the
// X display. Example: {"loan", "-platform", "offscreen"} gives {"offscreen", false}.
struct Arguments {
  std::string platform;  // empty: none named
  bool display = false;
};
Arguments ReadArguments(int argc, const char* const* argv);

// Reads the environment and the arguments, asks the Wayland compositor for its globals and
// looks for the plugin.
Session Probe(const Arguments& arguments);

// Sets QT_QPA_PLATFORM unless the user named a platform (in it or with -platform), and
// QT_WAYLAND_DISABLE_WINDOWDECORATION for a Wayland compositor that draws no decorations unless
// the user set it; turns Qt's fatal start-up failure into one line on stderr and exit code 1.
// Returns false, after printing the line, when no display is there.
bool Prepare(int argc, const char* const* argv);

// Restores Qt's own message handling once the application object has started.
void Started();

}  // namespace platform
