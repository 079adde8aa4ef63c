// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QTest>

#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Checks what assistive software is told about the window and its message box, by asking Qt's
// accessibility interfaces directly. The first test walks a table that pairs each control with the
// name, description and role it must report, then reads a value back. The second makes Payment
// fail on empty boxes and questions the message box while it is open.
struct Named {
  QWidget* control;
  const char* name;
  const char* description;
  QAccessible::Role role;
};

TEST_F(WindowTest, EveryBoxAndButtonHasAnAccessibleNameAndDescription) {
  const Named expected[] = {
      {form_->Edit1, "Loan Amount", "Enter Loan Amount", QAccessible::EditableText},
      {form_->Edit2, "Interest", "Enter Interest", QAccessible::EditableText},
      {form_->Edit3, "Months", "Enter Months to Pay", QAccessible::EditableText},
      {form_->Edit4, "Payment", "Monthly Instalment", QAccessible::EditableText},
      {form_->Button1, "Payment", "Compute Principal amount", QAccessible::Button},
      {form_->Button2, "Reset", "Zero All Boxes", QAccessible::Button},
      {form_->Button3, "Loan", "Compute Loan amount", QAccessible::Button},
  };
  for (const Named& e : expected) {
    SCOPED_TRACE(e.control->objectName().toStdString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(e.control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(e.name));
    EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(e.description));
    EXPECT_EQ(accessible->role(), e.role);
  }
  Preset(form_->Edit4, u"888.49"_s);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form_->Edit4)->text(QAccessible::Value),
            u"888.49");
}

// The alert event itself reaches only a real accessibility bus; the real-window test reads it.
TEST_F(WindowTest, TheMessageBoxPresentsItselfAsAnAlert) {
  // Filled in by the watcher's callback and kept here, because the click returns only after the
  // message box has been dismissed.
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  MessageBoxWatcher watcher(Dismiss::Escape, [&](toolkit::TMessageForm* box) {
    role = QAccessible::queryAccessibleInterface(box)->role();
    name = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
  });
  Click(form_->Button1);
  ASSERT_EQ(watcher.Shown().size(), 1u);
  EXPECT_EQ(role, QAccessible::AlertMessage);
  EXPECT_EQ(name, u"Unit1_tests");  // the title this program's file name gives
}

}  // namespace
