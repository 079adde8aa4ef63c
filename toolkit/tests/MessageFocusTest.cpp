// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <TEdit.h>
#include <TMessageForm.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Presses OK on each message box that appears while it lives, and counts them.
class PressOk {
 public:
  PressOk() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<toolkit::TMessageForm*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || box->property("pressed").toBool()) return;
      box->setProperty("pressed", true);
      ++shown_;
      QTest::keyClick(box, Qt::Key_Return);
    });
    timer_.start(5);
  }
  int Shown() const { return shown_; }

 private:
  QTimer timer_;
  int shown_ = 0;
};

struct Window {
  explicit Window(int left) {
    widget.setGeometry(left, 100, 300, 120);
    box->setGeometry(10, 10, 120, 24);
    button->setGeometry(150, 10, 80, 24);
    box->QLineEdit::setText(u"10000"_s);
    widget.show();
  }
  QWidget widget;
  toolkit::TEdit* box = new toolkit::TEdit(&widget);
  QPushButton* button = new QPushButton(u"Loan"_s, &widget);
};

// After the box, the focus is back in the control that had it, in whichever window, with the
// caret and selection the user left there.
TEST(MessageFocus, ReturnsToTheControlThatHadIt) {
  Window first(0);
  Window second(400);
  struct Case {
    const char* name;
    Window* window;
    QWidget* control;
  };
  const Case cases[] = {
      {"button", &first, first.button},
      {"edit box", &first, first.box},
      {"the other window's box", &second, second.box},
      {"the other window's button", &second, second.button},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.window->widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c.window->widget));
    c.control->setFocus(Qt::MouseFocusReason);
    const bool in_box = c.control == c.window->box;
    if (in_box) c.window->box->setSelection(1, 2);
    {
      PressOk press_ok;
      toolkit::ShowMessage(u"Please Fill the Boxes!"_s);
      EXPECT_EQ(press_ok.Shown(), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.control; }, 5000));
    EXPECT_EQ(QApplication::activeWindow(), &c.window->widget);
    if (in_box) {
      EXPECT_EQ(c.window->box->selectedText(), u"00");
    }
    EXPECT_EQ(c.window->box->text(), u"10000");
  }
}

}  // namespace

namespace {

// Enter held down on a box: its first press dismisses it, not a repeat, whether the OK button or
// the box itself gets the key.
TEST(MessageBox, OnlyAFreshPressOfEnterDismissesIt) {
  for (const bool to_button : {true, false}) {
    toolkit::TMessageForm box(u"Please Fill the Boxes!"_s, u"loan"_s, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QWidget* target = to_button ? static_cast<QWidget*>(box.OkButton()) : &box;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(target, &repeat);
    }
    EXPECT_TRUE(box.isVisible()) << (to_button ? "OK button" : "box");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    EXPECT_FALSE(box.isVisible()) << (to_button ? "OK button" : "box");
  }
}

}  // namespace
