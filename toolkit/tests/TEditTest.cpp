// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <TEdit.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "InkMask.h"

using namespace Qt::StringLiterals;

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
TEST_F(TEditTest, WriteTextOfTheSameTextChangesNothing) {
  box_->setSelection(1, 2);
  QSignalSpy changed(box_, &QLineEdit::textChanged);
  box_->WriteText(u"10000"_s);
  EXPECT_EQ(box_->selectedText(), u"00");
  EXPECT_EQ(box_->cursorPosition(), 3);
  EXPECT_TRUE(box_->isUndoAvailable());
  EXPECT_EQ(changed.count(), 0);
  // Undo still takes back the typing.
  QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(box_->text(), u"10000");
}

TEST_F(TEditTest, WriteTextOfAnotherTextReplacesIt) {
  QSignalSpy changed(box_, &QLineEdit::textChanged);
  box_->WriteText(u"888.49"_s);
  EXPECT_EQ(box_->text(), u"888.49");
  EXPECT_EQ(changed.count(), 1);
  box_->EraseText();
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

// A text that even the smallest font cannot show whole: the box shows as much of it as fits
// and an arrow, apart from the text, on each side where the rest is hidden.
class HiddenTextTest : public testing::TestWithParam<Qt::LayoutDirection> {
 protected:
  void SetUp() override {
    QFont window_font(u"Liberation Sans"_s);
    window_font.setPixelSize(11);
    window_.setFont(window_font);
    QFont box_font = window_font;
    box_font.setPixelSize(13);
    box_font.setBold(true);
    box_ = new toolkit::TEdit(&window_);
    box_->setFont(box_font);
    box_->setLayoutDirection(GetParam());
    box_->resize(89, box_->height());
    other_ = new toolkit::TEdit(&window_);
    other_->move(0, 40);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    other_->setFocus(Qt::TabFocusReason);
  }

  // The columns of the box's face, each with its count of pixels in the text's colour.
  std::vector<int> InkColumns() const {
    const QImage image = box_->grab().toImage();
    const QColor text = box_->palette().color(QPalette::Text);
    constexpr int kBorder = 1;
    std::vector<int> columns;
    for (int x = kBorder; x < image.width() - kBorder; ++x) {
      int count = 0;
      for (int y = kBorder; y < image.height() - kBorder; ++y)
        count += ink::Distance(image.pixelColor(x, y), text) < 200;
      columns.push_back(count);
    }
    return columns;
  }

  // True when the ink at that end of `columns` is an arrow: it starts at a tip a pixel or two
  // high, grows towards the text to nearly a digit's height, and stands apart from the text by
  // at least two empty columns.
  static bool EndsInArrow(std::vector<int> columns, bool at_right, int digit_height) {
    if (at_right) std::reverse(columns.begin(), columns.end());
    auto it = std::find_if(columns.begin(), columns.end(), [](int c) { return c > 0; });
    if (it == columns.end() || *it > 3) return false;
    int widest = 0;
    for (; it != columns.end() && *it > 0; ++it) {
      if (*it + 1 < widest) return false;
      widest = std::max(widest, *it);
    }
    if (widest < digit_height * 2 / 3) return false;
    return it + 2 <= columns.end() && *it == 0 && *(it + 1) == 0;
  }

  QWidget window_;
  toolkit::TEdit* box_ = nullptr;
  toolkit::TEdit* other_ = nullptr;
};

TEST_P(HiddenTextTest, MarksTheSideWhereTheTextGoesOn) {
  // A number starts at the left also in a right-to-left line.
  const QString text = u"999,999,999,999,999,872.00"_s;
  box_->WriteText(text);
  const int digit_height = QFontMetrics(box_->font()).capHeight();
  std::vector<int> columns = InkColumns();
  EXPECT_TRUE(EndsInArrow(columns, true, digit_height)) << "no arrow at the right";
  EXPECT_FALSE(EndsInArrow(columns, false, digit_height)) << "an arrow at the left";
  EXPECT_TRUE(box_->Hidden().right);
  EXPECT_FALSE(box_->Hidden().left);

  // Moving the caret to the end scrolls the start away: now the arrow stands at the left.
  box_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(box_, Qt::Key_End);
  other_->setFocus(Qt::TabFocusReason);
  columns = InkColumns();
  EXPECT_TRUE(EndsInArrow(columns, false, digit_height)) << "no arrow at the left";
  EXPECT_FALSE(EndsInArrow(columns, true, digit_height)) << "an arrow at the right";

  // A text that fits has no arrow.
  box_->WriteText(u"-999.00"_s);
  columns = InkColumns();
  EXPECT_FALSE(EndsInArrow(columns, false, digit_height));
  EXPECT_FALSE(EndsInArrow(columns, true, digit_height));
}

INSTANTIATE_TEST_SUITE_P(ReadingOrders, HiddenTextTest,
                         testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                           return info.param == Qt::LeftToRight ? "LeftToRight" : "RightToLeft";
                         });

}  // namespace
