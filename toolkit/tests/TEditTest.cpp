// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <TEdit.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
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

// The height of one line of `font`, measured on "0" as the layout is.
int LineHeight(const QFont& font) {
  return QFontMetrics(font).size(Qt::TextSingleLine, u"0"_s).height();
}

// A box is as tall as a line of its font plus eight one-pixel border heights, whatever height it
// was given, and follows each change of its font.
TEST(TEdit, HeightIsALineOfItsFontAndEightBorderHeights) {
  QWidget window;
  auto* box = new toolkit::TEdit(&window);
  EXPECT_EQ(box->height(), LineHeight(box->font()) + 8) << "as created";
  for (const int pixels : {11, 13, 16, 24, 40}) {
    SCOPED_TRACE(pixels);
    box->resize(89, 200);
    QFont font = box->font();
    font.setPixelSize(pixels);
    font.setBold(pixels % 2 == 0);
    box->setFont(font);
    EXPECT_EQ(box->height(), LineHeight(box->font()) + 8);
    EXPECT_EQ(box->width(), 89);
  }
  // The same font again changes nothing, not even a height given in between.
  box->resize(89, 50);
  box->setFont(box->font());
  EXPECT_EQ(box->height(), 50);
}

}  // namespace
