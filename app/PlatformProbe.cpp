// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformProbe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QLibraryInfo>
#include <QString>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string Get(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A non-blocking connection to a Unix socket; a leading '@' names one in the abstract
// namespace. -1 with errno set when nobody listens there.
int ConnectUnix(std::string_view path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(address.sun_path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  path.copy(address.sun_path, path.size());
  if (path.front() == '@') address.sun_path[0] = '\0';
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Waits for the socket to become readable until the deadline: false when it did not.
bool WaitReadable(int fd, Clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd readable{fd, POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

struct Globals {
  Compositor* compositor;
  wl_registry* registry;
  std::vector<wl_output*> outputs;
  bool synced = false;
};

void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                      const char*, int32_t) {}
void OnOutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void OnOutputDone(void*, wl_output*) {}
void OnOutputScale(void* data, wl_output*, int32_t factor) {
  if (factor > 1) static_cast<Globals*>(data)->compositor->scaled = true;
}
void OnOutputText(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnOutputGeometry, OnOutputMode, OnOutputDone,
                                            OnOutputScale,    OnOutputText, OnOutputText};

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
    globals->compositor->decorations = true;
  } else if (std::strcmp(interface, "wl_output") == 0 && version >= 2) {
    // Version 2 brings the scale event.
    auto* output =
        static_cast<wl_output*>(wl_registry_bind(globals->registry, name, &wl_output_interface, 2));
    wl_output_add_listener(output, &kOutputListener, globals);
    globals->outputs.push_back(output);
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnSynced(void* data, wl_callback* callback, uint32_t) {
  static_cast<Globals*>(data)->synced = true;
  wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener = {OnSynced};

// wl_display_roundtrip with a deadline: kSilent when the compositor did not answer in time,
// kUnreachable when the connection broke.
Compositor::Answer RoundTrip(wl_display* display, Globals& globals, Clock::time_point until) {
  globals.synced = false;
  wl_callback_add_listener(wl_display_sync(display), &kSyncListener, &globals);
  while (!globals.synced) {
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) return Compositor::Answer::kUnreachable;
      continue;
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      return Compositor::Answer::kUnreachable;
    }
    if (!WaitReadable(wl_display_get_fd(display), until)) {
      wl_display_cancel_read(display);
      return Compositor::Answer::kSilent;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
      return Compositor::Answer::kUnreachable;
    }
  }
  return Compositor::Answer::kAnswered;
}

// Where libwayland looks for the compositor: WAYLAND_DISPLAY ("wayland-0" where unset) below
// XDG_RUNTIME_DIR, unless it is a path. Empty where XDG_RUNTIME_DIR is needed and not set.
std::string CompositorSocket() {
  std::string name = Get("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  if (name.front() == '/') return name;
  const std::string runtime = Get("XDG_RUNTIME_DIR");
  return runtime.empty() ? std::string() : runtime + "/" + name;
}

// The X server's socket for a local display name such as ":0", ":1.0" or "unix:2"; -2 for a
// display on another host, which is left to Qt.
int ConnectToXServer(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return -1;
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return -2;
  const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  // The abstract socket first, as libxcb does; the file where there is none.
  const std::string path = "/tmp/.X11-unix/X" + number;
  const int fd = ConnectUnix("@" + path);
  return fd >= 0 ? fd : ConnectUnix(path);
}

}  // namespace

Compositor AskCompositor(int fd, std::chrono::milliseconds deadline) {
  const Clock::time_point until = Clock::now() + deadline;
  Compositor compositor;
  wl_display* display = wl_display_connect_to_fd(fd);
  if (display == nullptr) {
    compositor.error = std::strerror(errno);
    return compositor;
  }
  Globals globals{&compositor, wl_display_get_registry(display), {}};
  wl_registry_add_listener(globals.registry, &kRegistryListener, &globals);
  // One round trip for the globals, one for the outputs' scales.
  compositor.answer = RoundTrip(display, globals, until);
  if (compositor.answer == Compositor::Answer::kAnswered && !globals.outputs.empty()) {
    compositor.answer = RoundTrip(display, globals, until);
  }
  if (compositor.answer == Compositor::Answer::kUnreachable) {
    compositor.error = std::strerror(wl_display_get_error(display));
  }
  for (wl_output* output : globals.outputs) wl_output_destroy(output);
  wl_registry_destroy(globals.registry);
  wl_display_disconnect(display);
  return compositor;
}

bool XServerAnswers(int fd, std::chrono::milliseconds deadline) {
  const Clock::time_point until = Clock::now() + deadline;
  // The connection setup of the X protocol, version 11.0, little-endian, without
  // authorisation: every server answers it, with a refusal if it wants a cookie.
  static const unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  bool answered =
      send(fd, kSetup, sizeof kSetup, MSG_NOSIGNAL) == sizeof kSetup && WaitReadable(fd, until);
  if (answered) {
    unsigned char status = 0;
    answered = recv(fd, &status, 1, MSG_DONTWAIT) == 1;
  }
  close(fd);
  return answered;
}

bool WaylandPluginInstalled(const std::string& plugin_path,
                            const std::filesystem::path& qt_plugins) {
  // Qt looks in the named folder itself, then in "platforms" below its library paths.
  std::vector<std::filesystem::path> dirs;
  const std::string direct = plugin_path.empty() ? Get("QT_QPA_PLATFORM_PLUGIN_PATH") : plugin_path;
  if (!direct.empty()) dirs.emplace_back(direct);
  if (const char* extra = std::getenv("QT_PLUGIN_PATH"); extra != nullptr) {
    for (const QString& dir : QString::fromLocal8Bit(extra).split(u':', Qt::SkipEmptyParts)) {
      dirs.emplace_back(std::filesystem::path(dir.toStdString()) / "platforms");
    }
  }
  dirs.emplace_back(qt_plugins / "platforms");
  std::error_code error;
  for (const std::filesystem::path& dir : dirs) {
    for (const char* file : {"libqwayland.so", "libqwayland-generic.so"}) {
      if (std::filesystem::exists(dir / file, error)) return true;
    }
  }
  return false;
}

Session Probe(const Arguments& arguments) {
  Session session;
  session.named_platform = arguments.platform.empty() ? Get("QT_QPA_PLATFORM") : arguments.platform;
  session.decoration_variable = Set("QT_WAYLAND_DISABLE_WINDOWDECORATION");
  session.handed_socket = Set("WAYLAND_SOCKET");
  session.wayland = Set("WAYLAND_DISPLAY") || session.handed_socket;
  const std::string display = arguments.display.empty() ? Get("DISPLAY") : arguments.display;
  session.x11 = !display.empty();
  session.x11_display = display;
  session.wayland_display = CompositorSocket();
  // A platform the user named is not second-guessed; only Wayland's decorations are asked.
  const bool named = !session.named_platform.empty();
  if (!session.wayland || (named && !session.named_platform.starts_with("wayland"))) return session;
  session.wayland_plugin =
      named || WaylandPluginInstalled(arguments.plugin_path,
                                      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  // A socket handed over in WAYLAND_SOCKET can be connected once only: it is Qt's. The others
  // are asked without libwayland's connect, which prints its own error where XDG_RUNTIME_DIR is
  // missing.
  if (session.wayland_plugin && !session.handed_socket) {
    if (session.wayland_display.empty()) {
      session.compositor.error = "XDG_RUNTIME_DIR is not set";
    } else if (const int fd = ConnectUnix(session.wayland_display); fd >= 0) {
      session.compositor = AskCompositor(fd, kAnswerDeadline);
    } else {
      session.compositor.error = session.wayland_display + ": " + std::strerror(errno);
    }
  }
  if (!named && session.x11 && Choose(session).platform == "xcb") {
    const int fd = ConnectToXServer(display);
    session.x11_silent = fd != -2 && (fd < 0 || !XServerAnswers(fd, kAnswerDeadline));
  }
  return session;
}

}  // namespace platform
