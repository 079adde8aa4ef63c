// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformChoice.h"

#include <wayland-client.h>

#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

// One round trip to the compositor: about a millisecond, on the program's own connection
// closed right after, before Qt opens its own.
bool CompositorDrawsDecorations() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

bool WaylandPluginInstalled() {
  std::vector<std::filesystem::path> dirs;
  if (const char* extra = std::getenv("QT_PLUGIN_PATH"); extra != nullptr) {
    for (const QString& dir : QString::fromLocal8Bit(extra).split(u':', Qt::SkipEmptyParts)) {
      dirs.emplace_back(dir.toStdString());
    }
  }
  dirs.emplace_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  std::error_code error;
  for (const std::filesystem::path& dir : dirs) {
    for (const char* file : {"libqwayland-generic.so", "libqwayland-egl.so"}) {
      if (std::filesystem::exists(dir / "platforms" / file, error)) return true;
    }
  }
  return false;
}

// Qt's start-up messages are held back until the application object exists: a fatal one ends
// the program with one line instead of Qt's advice to reinstall it.
struct HeldMessages {
  std::mutex mutex;
  std::vector<std::pair<QtMsgType, QString>> held;
  QtMessageHandler previous = nullptr;
  std::string program;
  std::string platforms;
};
HeldMessages& Held() {
  static HeldMessages held;
  return held;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  HeldMessages& held = Held();
  if (type != QtFatalMsg) {
    const std::lock_guard lock(held.mutex);
    const QString category =
        context.category != nullptr && std::strcmp(context.category, "default") != 0
            ? QString::fromLatin1(context.category) + QStringLiteral(": ")
            : QString();
    held.held.emplace_back(type, category + text);
    return;
  }
  // The first thing Qt said is the cause (an unreachable display, a plugin that did not load);
  // the fatal message itself only lists plugins.
  QString cause = held.held.empty() ? text.section(u'\n', 0, 0) : held.held.front().second;
  if (const qsizetype colon = cause.indexOf(QStringLiteral(": "));
      colon > 0 && cause.startsWith(u"qt.")) {
    cause = cause.mid(colon + 2);
  }
  // Qt names the folder it searched, or an empty one: "... plugin "x" in """.
  cause.replace(QStringLiteral(" in \"\""), QString());
  cause = cause.simplified();
  std::fprintf(stderr, "%s: cannot open a window on %s: %s\n", held.program.c_str(),
               held.platforms.c_str(), cause.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::string Choose(const Session& session, std::string& problem) {
  problem.clear();
  if (session.wayland && session.wayland_plugin) {
    if (session.server_decorations || !session.x11) return "wayland";
    return "xcb";
  }
  if (session.x11) return "xcb";
  if (session.wayland) {
    problem =
        "the Qt Wayland platform plugin is not installed (Debian package qt6-wayland), "
        "and no X display is set";
  } else {
    problem = "no display: neither WAYLAND_DISPLAY nor DISPLAY is set";
  }
  return {};
}

Arguments ReadArguments(int argc, const char* const* argv) {
  Arguments arguments;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-platform" || argument == "--platform") {
      arguments.platform = argv[++i];
    } else if (argument == "-display" || argument == "--display") {
      arguments.display = true;
      ++i;
    }
  }
  return arguments;
}

Session Probe(const Arguments& arguments) {
  Session session;
  session.wayland = Set("WAYLAND_DISPLAY") || Set("WAYLAND_SOCKET");
  session.x11 = Set("DISPLAY") || arguments.display;
  if (session.wayland) {
    session.wayland_plugin = WaylandPluginInstalled();
    // A socket handed over in WAYLAND_SOCKET can be connected once only: leave it to Qt.
    if (session.wayland_plugin && !Set("WAYLAND_SOCKET")) {
      session.server_decorations = CompositorDrawsDecorations();
    }
  }
  return session;
}

bool Prepare(int argc, const char* const* argv) {
  HeldMessages& held = Held();
  const char* program = argc > 0 ? argv[0] : "loan";
  const char* slash = std::strrchr(program, '/');
  held.program = slash != nullptr ? slash + 1 : program;
  const Arguments arguments = ReadArguments(argc, argv);
  const Session session = Probe(arguments);
  if (!arguments.platform.empty()) {
    held.platforms = arguments.platform;
  } else if (Set("QT_QPA_PLATFORM")) {
    held.platforms = std::getenv("QT_QPA_PLATFORM");
  } else {
    std::string problem;
    held.platforms = Choose(session, problem);
    if (held.platforms.empty()) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", held.program.c_str(), problem.c_str());
      return false;
    }
    qputenv("QT_QPA_PLATFORM", held.platforms.c_str());
  }
  // Without server-side decorations Qt draws its own, with minimise and maximise boxes the
  // window must not have and too little room for a small window's title: the windows draw
  // their own title bar instead, unless the user chose Qt's.
  if (held.platforms.rfind("wayland", 0) == 0 && !session.server_decorations &&
      !Set("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
  }
  held.previous = qInstallMessageHandler(HoldMessage);
  return true;
}

void Started() {
  HeldMessages& held = Held();
  qInstallMessageHandler(held.previous);
  std::vector<std::pair<QtMsgType, QString>> messages;
  {
    const std::lock_guard lock(held.mutex);
    messages.swap(held.held);
  }
  for (const auto& [type, text] : messages) {
    switch (type) {
      case QtDebugMsg: qDebug("%s", qUtf8Printable(text)); break;
      case QtInfoMsg: qInfo("%s", qUtf8Printable(text)); break;
      case QtWarningMsg: qWarning("%s", qUtf8Printable(text)); break;
      default: qCritical("%s", qUtf8Printable(text)); break;
    }
  }
}

}  // namespace platform
