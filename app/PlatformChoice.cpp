// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformChoice.h"

#include <string_view>

namespace platform {

Choice Choose(const Session& session) {
  Choice choice;
  const bool x11 = session.x11 && !session.x11_silent;
  const Compositor& compositor = session.compositor;
  if (!session.named_platform.empty()) {
    choice.platform = session.named_platform;
  } else if (session.wayland && session.wayland_plugin) {
    if (session.handed_socket) {
      // The launcher handed over a Wayland connection for this program.
      choice.platform = "wayland";
    } else if (compositor.answer == Compositor::Answer::kAnswered) {
      const bool sharp_on_x = !compositor.decorations && !compositor.scaled;
      choice.platform = sharp_on_x && x11 ? "xcb" : "wayland";
    } else if (x11) {
      choice.platform = "xcb";
    } else if (compositor.answer == Compositor::Answer::kSilent) {
      // It may only be slow: Qt's own connection waits for it.
      choice.platform = "wayland";
    } else {
      choice.problem =
          "cannot reach the Wayland compositor (" + compositor.error + ")" +
          (session.x11 ? ", and the X display does not answer" : ", and no X display is set");
    }
  } else if (x11) {
    choice.platform = "xcb";
  } else if (session.wayland) {
    choice.problem =
        "the Qt Wayland platform plugin is not installed (Debian package qt6-wayland), " +
        std::string(session.x11 ? "and the X display does not answer" : "and no X display is set");
  } else {
    choice.problem = "no display: neither WAYLAND_DISPLAY nor DISPLAY is set";
  }
  // Without server-side decorations Qt draws its own, with minimise and maximise boxes the
  // window must not have and too little room for a small window's title.
  choice.own_title_bar = choice.platform.starts_with("wayland") && !session.handed_socket &&
                         !session.decoration_variable &&
                         compositor.answer == Compositor::Answer::kAnswered &&
                         !compositor.decorations;
  return choice;
}

std::string StartSilence(const Session& session, const std::string& platform,
                         std::chrono::seconds waited) {
  const std::string within = " within " + std::to_string(waited.count()) + " s";
  if (platform.starts_with("wayland")) {
    std::string line = "the Wayland compositor";
    if (session.handed_socket) {
      line += " on the connection handed over in WAYLAND_SOCKET";
    } else if (!session.wayland_display.empty()) {
      line += " at " + session.wayland_display;
    }
    line += " does not answer" + within;
    // Where the choice fell on it for want of X, say so.
    if (session.named_platform.empty() && !session.x11) {
      line += ", and no X display is set";
    } else if (session.named_platform.empty() && session.x11_silent) {
      line += ", and the X display does not answer";
    }
    return line;
  }
  if (platform == "xcb") {
    return "the X server" +
           (session.x11_display.empty() ? std::string() : " of display " + session.x11_display) +
           " does not answer" + within;
  }
  return "the platform plugin \"" + platform + "\" has not opened the window" + within;
}

Arguments ReadArguments(int argc, const char* const* argv) {
  Arguments arguments;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.starts_with("--")) argument.remove_prefix(1);
    if (argument == "-platform") {
      arguments.platform = argv[++i];
    } else if (argument == "-display") {
      arguments.display = argv[++i];
    } else if (argument == "-platformpluginpath") {
      arguments.plugin_path = argv[++i];
    }
  }
  return arguments;
}

}  // namespace platform
