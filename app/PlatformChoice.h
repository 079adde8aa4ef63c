// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Which Qt platform plugin the window runs on, decided before the application object exists.
//
// A platform the user names (-platform, QT_QPA_PLATFORM) is kept, and nothing else is asked
// unless it is Wayland. Otherwise, in a Wayland session: natively when the compositor draws
// window decorations itself (it offers zxdg_decoration_manager_v1), when one of its outputs is
// scaled (XWayland windows are stretched there, blurred), or when no X server answers; through
// XWayland when an X server answers and none of that holds (the X window manager then draws the
// title bar from the window's own hints and honours the window's position). A compositor that
// does not answer in time is left to Qt. Outside Wayland, X11.
//
// The windows draw their own title bar only where this choice switched Qt's decoration off: on
// a compositor that answered and draws none, unless the user set
// QT_WAYLAND_DISABLE_WINDOWDECORATION or the connection was handed over in WAYLAND_SOCKET (it
// cannot be asked beforehand: Qt's decoration and the compositor's negotiate as they would).
namespace platform {

// How long the compositor and the X server get to answer, each: they normally take a
// millisecond; one that takes longer is as good as absent for choosing.
inline constexpr std::chrono::milliseconds kAnswerDeadline{1000};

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
  Compositor compositor;
};

struct Choice {
  std::string platform;        // empty: nothing to open a window on, `problem` says why in one line
  bool own_title_bar = false;  // Qt's decoration off, the windows draw theirs
  std::string problem;
};

Choice Choose(const Session& session);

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

// Asks a compositor, on a connected socket, for its globals and its outputs' scales, waiting at
// most `deadline` in all. Takes the socket over.
Compositor AskCompositor(int fd, std::chrono::milliseconds deadline);

// Whether an X server answers a connection request on a connected socket within `deadline`
// (any answer counts, a refusal for want of authorisation too). Takes the socket over.
bool XServerAnswers(int fd, std::chrono::milliseconds deadline);

// Whether Qt would find its Wayland plugin: in the folder the command line or
// QT_QPA_PLATFORM_PLUGIN_PATH names, or in "platforms" below QT_PLUGIN_PATH's folders and Qt's
// own plugin folder.
bool WaylandPluginInstalled(const std::string& plugin_path,
                            const std::filesystem::path& qt_plugins);

// Reads the environment and the arguments, and asks the compositor and the X server what the
// choice needs of them, no more.
Session Probe(const Arguments& arguments);

// The cause of a fatal start-up failure from the messages Qt gave before it: the first warning
// of its platform plugins (an unreachable display, a plugin not found), not the notices beside
// it, shortened to the words a user needs. Without one, the fatal message's first line.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};
QString FatalCause(const std::vector<HeldMessage>& held, const QString& fatal);

// Sets QT_QPA_PLATFORM unless the user named a platform, and
// QT_WAYLAND_DISABLE_WINDOWDECORATION where the windows draw their own title bar; turns Qt's
// fatal start-up failure into one line on stderr and exit code 1. Returns false, after printing
// the line, when there is nothing to open a window on.
bool Prepare(int argc, const char* const* argv);

// After Prepare: whether the windows draw their own title bar.
bool OwnTitleBar();

// Restores Qt's own message handling once the application object has started.
void Started();

}  // namespace platform
