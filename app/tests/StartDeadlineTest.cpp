// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartDeadline.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// Long enough that a window shown at once is shown well before it, on any machine.
constexpr auto kDeadline = 20s;

TEST(StartDeadline, ExpiresWhenNoWindowIsShown) {
  std::atomic<bool> expired = false;
  platform::ArmStartDeadline(50ms, [&expired] { expired = true; });
  platform::WatchForTheFirstWindow();
  EXPECT_TRUE(QTest::qWaitFor([&expired] { return expired.load(); }, 10000));
  EXPECT_FALSE(platform::StartDeadlineRunning());
}

TEST(StartDeadline, EndsWhenTheFirstWindowIsShown) {
  std::atomic<bool> expired = false;
  platform::ArmStartDeadline(kDeadline, [&expired] { expired = true; });
  platform::WatchForTheFirstWindow();
  QWindow hidden;
  hidden.create();
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform::StartDeadlineRunning()) << "a window that is not shown ended it";
  QWindow window;
  window.resize(100, 100);
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([] { return !platform::StartDeadlineRunning(); }, 5000));
  EXPECT_FALSE(expired);
}

// A window manager may map the window minimised, and then it is never exposed.
TEST(StartDeadline, EndsWhenTheFirstWindowIsMinimisedInstead) {
  std::atomic<bool> expired = false;
  platform::ArmStartDeadline(kDeadline, [&expired] { expired = true; });
  platform::WatchForTheFirstWindow();
  QWindow window;
  window.resize(100, 100);
  window.create();
  window.setWindowStates(Qt::WindowMinimized);
  ASSERT_FALSE(window.isExposed());
  EXPECT_TRUE(QTest::qWaitFor([] { return !platform::StartDeadlineRunning(); }, 5000));
  EXPECT_FALSE(expired);
}

// Hides the window's exposure from the watch, as a window manager that keeps the window
// unmapped on a workspace not shown.
class NoExposure : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }
};

TEST(StartDeadline, EndsWhenTheWindowSystemAnswersAfterAShowThatExposesNothing) {
  std::atomic<bool> expired = false;
  platform::ArmStartDeadline(kDeadline, [&expired] { expired = true; });
  platform::WatchForTheFirstWindow();
  // Installed last, so asked first.
  NoExposure no_exposure;
  qApp->installEventFilter(&no_exposure);
  QWindow window;
  window.resize(100, 100);
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([] { return !platform::StartDeadlineRunning(); }, 5000));
  qApp->removeEventFilter(&no_exposure);
  EXPECT_FALSE(expired);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
