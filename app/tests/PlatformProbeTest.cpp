// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformProbe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

// The cases name only what differs from empty arguments; GCC would want every member named.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using platform::Compositor;
using Answer = platform::Compositor::Answer;
using namespace std::chrono_literals;

// ---- asking the compositor ----

const wl_interface kDecorationManager = {"zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};

void BindDecorationManager(wl_client* client, void*, uint32_t version, uint32_t id) {
  wl_resource_create(client, &kDecorationManager, static_cast<int>(version), id);
}

void BindOutput(wl_client* client, void* data, uint32_t version, uint32_t id) {
  wl_resource* output =
      wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
  if (version >= 2) wl_output_send_scale(output, *static_cast<int*>(data));
  wl_output_send_done(output);
}

// A compositor on one end of a socket pair, serving on its own thread, offering outputs of the
// given scales and, if asked, the decoration manager.
class FakeCompositor {
 public:
  FakeCompositor(bool decorations, std::vector<int> scales) : scales_(std::move(scales)) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    client_socket_ = fds[0];
    display_ = wl_display_create();
    wl_client_create(display_, fds[1]);
    for (int& scale : scales_)
      wl_global_create(display_, &wl_output_interface, 3, &scale, BindOutput);
    if (decorations) {
      wl_global_create(display_, &kDecorationManager, 1, nullptr, BindDecorationManager);
    }
    thread_ = std::thread([this] {
      wl_event_loop* loop = wl_display_get_event_loop(display_);
      while (!stop_) {
        wl_display_flush_clients(display_);
        wl_event_loop_dispatch(loop, 10);
      }
    });
  }
  ~FakeCompositor() {
    stop_ = true;
    thread_.join();
    wl_display_destroy_clients(display_);
    wl_display_destroy(display_);
  }
  int ClientSocket() const { return client_socket_; }

 private:
  std::vector<int> scales_;
  int client_socket_ = -1;
  wl_display* display_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct CompositorCase {
  const char* name;
  bool decorations;
  std::vector<int> scales;
  bool scaled;
};

TEST(AskCompositor, ReadsTheDecorationManagerAndTheOutputsScales) {
  const CompositorCase cases[] = {
      {"bare", false, {}, false},
      {"decorating", true, {1}, false},
      {"one output at scale 2", false, {2}, true},
      {"a scaled output beside an unscaled one", false, {1, 3}, true},
      {"decorating at scale 2", true, {2}, true},
  };
  for (const CompositorCase& c : cases) {
    FakeCompositor fake(c.decorations, c.scales);
    const Compositor compositor = platform::AskCompositor(fake.ClientSocket(), 5s);
    EXPECT_EQ(compositor.answer, Answer::kAnswered) << c.name;
    EXPECT_EQ(compositor.decorations, c.decorations) << c.name;
    EXPECT_EQ(compositor.scaled, c.scaled) << c.name;
  }
}

TEST(AskCompositor, GivesUpOnACompositorThatNeverAnswers) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  EXPECT_EQ(platform::AskCompositor(fds[0], 100ms).answer, Answer::kSilent);
  close(fds[1]);
}

TEST(AskCompositor, ReportsAClosedConnection) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  close(fds[1]);
  const Compositor compositor = platform::AskCompositor(fds[0], 5s);
  EXPECT_EQ(compositor.answer, Answer::kUnreachable);
  EXPECT_FALSE(compositor.error.empty());
}

// ---- asking the X server ----

TEST(XServerAnswers, TakesAnyAnswerToTheConnectionSetup) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::thread server([fd = fds[1]] {
    unsigned char setup[12] = {};
    ASSERT_EQ(recv(fd, setup, sizeof setup, MSG_WAITALL), 12);
    EXPECT_EQ(setup[0], 'l');        // little-endian
    EXPECT_EQ(setup[2], 11);         // protocol 11
    const unsigned char failed = 0;  // "no authorisation": an answer all the same
    EXPECT_EQ(send(fd, &failed, 1, MSG_NOSIGNAL), 1);
  });
  EXPECT_TRUE(platform::XServerAnswers(fds[0], 5s));
  server.join();
  close(fds[1]);
}

TEST(XServerAnswers, NotAServerThatNeverAnswersOrHangsUp) {
  int silent[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, silent), 0);
  EXPECT_FALSE(platform::XServerAnswers(silent[0], 100ms));
  close(silent[1]);

  int closed[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, closed), 0);
  close(closed[1]);
  EXPECT_FALSE(platform::XServerAnswers(closed[0], 5s));
}

// ---- the probe as a whole ----

// A listening socket nobody accepts on: whether the probe connected shows in its queue.
class Listener {
 public:
  explicit Listener(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 8), 0);
  }
  ~Listener() { close(fd_); }
  bool Connected() const {
    const int connection = accept(fd_, nullptr, nullptr);
    if (connection < 0) return false;
    close(connection);
    return true;
  }

 private:
  int fd_ = -1;
};

// The environment of one Wayland session with a compositor that never answers; restored after.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    for (const char* name : kVariables)
      saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    for (const char* name : kVariables) qunsetenv(name);
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", "silent");
    listener_ = std::make_unique<Listener>((runtime_.path() + "/silent").toStdString());
  }
  void TearDown() override {
    for (const auto& [name, value, set] : saved_) {
      if (set) {
        qputenv(name, value);
      } else {
        qunsetenv(name);
      }
    }
  }
  static constexpr const char* kVariables[] = {
      "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
      "DISPLAY",         "QT_QPA_PLATFORM", "QT_WAYLAND_DISABLE_WINDOWDECORATION"};
  QTemporaryDir runtime_;
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
  std::unique_ptr<Listener> listener_;
};

TEST_F(ProbeTest, AsksNothingWhereTheUserNamedAPlatformOtherThanWayland) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  EXPECT_EQ(platform::Choose(platform::Probe({})).platform, "offscreen");
  qunsetenv("QT_QPA_PLATFORM");
  EXPECT_EQ(platform::Choose(platform::Probe({.platform = "xcb"})).platform, "xcb");
  EXPECT_FALSE(listener_->Connected());
}

TEST_F(ProbeTest, AsksTheCompositorOtherwiseAndGivesUpOnIt) {
  const platform::Session session = platform::Probe({});
  EXPECT_TRUE(listener_->Connected());
  EXPECT_EQ(session.compositor.answer, Answer::kSilent);
}

TEST_F(ProbeTest, LeavesAHandedOverConnectionAlone) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  qputenv("WAYLAND_SOCKET", QByteArray::number(fds[0]));
  const platform::Choice choice = platform::Choose(platform::Probe({}));
  EXPECT_EQ(choice.platform, "wayland");
  EXPECT_FALSE(choice.own_title_bar);
  EXPECT_FALSE(listener_->Connected());
  char byte = 0;
  EXPECT_EQ(recv(fds[1], &byte, 1, MSG_DONTWAIT), -1) << "the probe wrote to the handed socket";
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(fcntl(fds[0], F_GETFD), FD_CLOEXEC) << "the handed socket was closed";
  close(fds[0]);
  close(fds[1]);
}

TEST_F(ProbeTest, NamesAMissingRuntimeFolderAsTheReason) {
  qunsetenv("XDG_RUNTIME_DIR");
  const platform::Session session = platform::Probe({});
  EXPECT_EQ(session.compositor.answer, Answer::kUnreachable);
  EXPECT_EQ(session.compositor.error, "XDG_RUNTIME_DIR is not set");
}

// ---- finding the plugin ----

TEST(WaylandPluginInstalled, LooksWhereQtLooks) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const std::filesystem::path base = root.path().toStdString();
  const std::filesystem::path qt = base / "qt", named = base / "named", extra = base / "extra";
  for (const auto& dir : {qt / "platforms", named, extra / "platforms"}) {
    std::filesystem::create_directories(dir);
  }
  std::ofstream(named / "libqwayland-generic.so") << "";
  std::ofstream(extra / "platforms" / "libqwayland.so") << "";
  const QByteArray saved_path = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  const QByteArray saved_plugins = qgetenv("QT_PLUGIN_PATH");
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  qunsetenv("QT_PLUGIN_PATH");

  EXPECT_FALSE(platform::WaylandPluginInstalled("", qt));
  EXPECT_TRUE(platform::WaylandPluginInstalled(named.string(), qt));  // -platformpluginpath
  qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", named.c_str());
  EXPECT_TRUE(platform::WaylandPluginInstalled("", qt));
  // The command line's folder replaces the variable's, as in Qt.
  EXPECT_FALSE(platform::WaylandPluginInstalled((base / "qt").string(), qt));
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  qputenv("QT_PLUGIN_PATH", ("/nowhere:" + extra.string()).c_str());
  EXPECT_TRUE(platform::WaylandPluginInstalled("", qt));

  qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", saved_path);
  qputenv("QT_PLUGIN_PATH", saved_plugins);
}

// The plugin that answers QT_QPA_PLATFORM=wayland, under each name a Qt from 6.4 on gives it.
TEST(WaylandPluginInstalled, FindsThePluginUnderEveryNameQtGivesIt) {
  struct PluginCase {
    const char* file;
    bool found;
  };
  const PluginCase cases[] = {
      {"libqwayland-generic.so", true},  // Qt 6.4 to 6.9
      {"libqwayland.so", true},          // Qt 6.10 on
      {"libqwayland-egl.so", false},     // Qt 6.4 to 6.9: answers only "wayland-egl"
      {"libqxcb.so", false},
  };
  const QByteArray saved_path = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  const QByteArray saved_plugins = qgetenv("QT_PLUGIN_PATH");
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  qunsetenv("QT_PLUGIN_PATH");
  for (const PluginCase& c : cases) {
    QTemporaryDir qt;
    ASSERT_TRUE(qt.isValid());
    const std::filesystem::path plugins = qt.path().toStdString();
    std::filesystem::create_directories(plugins / "platforms");
    std::ofstream(plugins / "platforms" / c.file) << "";
    EXPECT_EQ(platform::WaylandPluginInstalled("", plugins), c.found) << c.file;
  }
  qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", saved_path);
  qputenv("QT_PLUGIN_PATH", saved_plugins);
}

}  // namespace
