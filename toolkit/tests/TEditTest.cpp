// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <TEdit.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

class TEditTest : public testing::Test {
 protected:
  void SetUp() override {
    box_ = new toolkit::TEdit(&window_);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    box_->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box_, u"10000"_s);  // typed, so there is something to undo
  }

  QWidget window_;
  toolkit::TEdit* box_ = nullptr;
};

// Writing the text a box already holds leaves the box exactly as the user had it.
TEST_F(TEditTest, SetTextOfTheSameTextChangesNothing) {
  box_->setSelection(1, 2);
  QSignalSpy changed(box_, &QLineEdit::textChanged);
  box_->SetText(u"10000"_s);
  EXPECT_EQ(box_->selectedText(), u"00");
  EXPECT_EQ(box_->cursorPosition(), 3);
  EXPECT_TRUE(box_->isUndoAvailable());
  EXPECT_EQ(changed.count(), 0);
  // Undo still takes back the typing.
  QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(box_->text(), u"10000");
}

TEST_F(TEditTest, SetTextOfAnotherTextReplacesIt) {
  QSignalSpy changed(box_, &QLineEdit::textChanged);
  box_->SetText(u"888.49"_s);
  EXPECT_EQ(box_->text(), u"888.49");
  EXPECT_EQ(changed.count(), 1);
  box_->Clear();
  EXPECT_EQ(box_->text(), u"");
}

}  // namespace
