// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "PlatformChoice.h"

// What the session offers for the platform choice: the environment and the command line read,
// the compositor and the X server asked over their sockets, Qt's plugin folders searched.
namespace platform {

// How long the compositor and the X server get to answer, each: they normally take a
// millisecond; one that takes longer is as good as absent for choosing.
inline constexpr std::chrono::milliseconds kAnswerDeadline{1000};

// Asks a compositor, on a connected socket, for its globals and its outputs' scales, waiting at
// most `deadline` in all. Takes the socket over.
Compositor AskCompositor(int fd, std::chrono::milliseconds deadline);

// Whether an X server answers a connection request on a connected socket within `deadline`
// (any answer counts, a refusal for want of authorisation too). Takes the socket over.
bool XServerAnswers(int fd, std::chrono::milliseconds deadline);

// Whether Qt would find its Wayland plugin, the one that answers QT_QPA_PLATFORM=wayland: in the
// folder the command line or QT_QPA_PLATFORM_PLUGIN_PATH names, or in "platforms" below
// QT_PLUGIN_PATH's folders and Qt's own plugin folder. Qt 6.4 to 6.9 install it as
// libqwayland-generic.so (beside libqwayland-egl.so, which answers only "wayland-egl"), Qt 6.10
// on as libqwayland.so.
bool WaylandPluginInstalled(const std::string& plugin_path,
                            const std::filesystem::path& qt_plugins);

// Reads the environment and the arguments, and asks the compositor and the X server what the
// choice needs of them, no more.
Session Probe(const Arguments& arguments);

}  // namespace platform
