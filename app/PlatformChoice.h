// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>

// Which Qt platform plugin the window runs on, decided from what the session offers before the
// application object exists. Only the decision: PlatformProbe.h finds out what the session
// offers.
//
// A platform the user names (-platform, QT_QPA_PLATFORM) is kept, and nothing else is asked
// unless it is Wayland. Otherwise, in a Wayland session: natively when the compositor draws
// window decorations itself (it offers zxdg_decoration_manager_v1), when one of its outputs is
// scaled (XWayland windows are stretched there, blurred), or when no X server answers; through
// XWayland when an X server answers and none of that holds (the X window manager then draws the
// title bar from the window's own hints and honours the window's position). A compositor that
// does not answer in time is left to Qt, within the start's deadline (PlatformStart.h). Outside
// Wayland, X11.
//
// The windows draw their own title bar only where this choice switched Qt's decoration off: on
// a compositor that answered and draws none, unless the user set
// QT_WAYLAND_DISABLE_WINDOWDECORATION or the connection was handed over in WAYLAND_SOCKET (it
// cannot be asked beforehand: Qt's decoration and the compositor's negotiate as they would).
namespace platform {

struct Compositor {
  enum class Answer { kUnreachable, kSilent, kAnswered };
  Answer answer = Answer::kUnreachable;
  bool decorations = false;  // offers zxdg_decoration_manager_v1
  bool scaled = false;       // some output has a scale above 1
  std::string error;         // why it could not be reached
};

struct Session {
  bool wayland = false;         // WAYLAND_DISPLAY or WAYLAND_SOCKET set
  bool handed_socket = false;   // WAYLAND_SOCKET set
  bool x11 = false;             // an X display named (DISPLAY or -display)
  bool x11_silent = false;      // ... whose server did not answer (asked in Wayland sessions only)
  bool wayland_plugin = false;  // Qt's Wayland platform plugin is installed
  bool decoration_variable = false;  // the user set QT_WAYLAND_DISABLE_WINDOWDECORATION
  std::string named_platform;        // -platform or QT_QPA_PLATFORM; empty: none
  std::string wayland_display;       // the compositor's socket as libwayland finds it; or empty
  std::string x11_display;           // the X display named; empty: none
  Compositor compositor;
};

struct Choice {
  std::string platform;        // empty: nothing to open a window on, `problem` says why in one line
  bool own_title_bar = false;  // Qt's decoration off, the windows draw theirs
  std::string problem;
};

// Example: a Wayland session whose compositor answered without decorations, beside an X server
// that answers, gives {"xcb", false, ""}.
Choice Choose(const Session& session);

// The one line for a start whose window has not opened `waited` after it began on `platform`:
// what that platform waits for. Example: "xcb" with the X display ":5" gives "the X server of
// display :5 does not answer within 5 s".
std::string StartSilence(const Session& session, const std::string& platform,
                         std::chrono::seconds waited);

// What the command line asks of the window system, as Qt reads it: "-platform NAME" (or
// "--platform NAME") names the plugin and wins over QT_QPA_PLATFORM; "-display NAME" names the
// X display; "-platformpluginpath DIR" adds a folder of platform plugins.
// Example: {"loan", "-platform", "offscreen"} gives {"offscreen", "", ""}.
struct Arguments {
  std::string platform;     // empty: none named
  std::string display;      // empty: none named
  std::string plugin_path;  // empty: none named
};
Arguments ReadArguments(int argc, const char* const* argv);

}  // namespace platform
