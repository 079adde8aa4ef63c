// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <TButton.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace {

// A button with the focus in a shown window, counting its clicks.
struct FocusedButton {
  FocusedButton() {
    QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
    window.show();
    window.activateWindow();
    button->setFocus();
  }
  // A key held down: its press, `repeats` auto-repeated presses and releases, then its release.
  void Hold(Qt::Key key, int repeats) {
    const auto send = [this, key](QEvent::Type type, bool repeated) {
      const Qt::KeyboardModifiers keypad =
          key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
      QKeyEvent event(type, key, keypad, QString(), repeated);
      QApplication::sendEvent(button, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
      send(QEvent::KeyRelease, true);
      send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
  }
  QWidget window;
  toolkit::TButton* button = new toolkit::TButton(&window);
  int clicks = 0;
};

class HeldKey : public ::testing::TestWithParam<Qt::Key> {};

// Holding the key clicks once, however many repeats the keyboard sends; each new press clicks
// again.
TEST_P(HeldKey, ClicksOncePerPress) {
  FocusedButton f;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
  ASSERT_TRUE(f.button->hasFocus());
  f.Hold(GetParam(), 10);
  EXPECT_EQ(f.clicks, 1);
  f.Hold(GetParam(), 0);
  EXPECT_EQ(f.clicks, 2);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKey,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const auto& info) {
                           switch (info.param) {
                             case Qt::Key_Return: return std::string("Return");
                             case Qt::Key_Enter: return std::string("KeypadEnter");
                             default: return std::string("Space");
                           }
                         });

}  // namespace
