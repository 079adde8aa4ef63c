// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <HiddenText.h>
#include <TEdit.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "ShownText.h"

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

// A text too wide for its box, in a box of the window's size and font.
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

  bool EndsInArrow(bool at_right) const { return shown::EndsInArrow(box_, at_right); }
  QString ShownPart(const QString& text, bool from_end) const {
    return shown::ShownPart(box_, text, from_end);
  }

  // Typed into the box, which keeps its own font for it, and left with Tab.
  void TypeAndLeave(const QString& text) {
    box_->setFocus(Qt::MouseFocusReason);
    box_->selectAll();
    for (const QChar c : text) {  // QTest types only what a Latin keyboard has
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(box_, &key);
    }
    ASSERT_EQ(box_->text(), text);
    other_->setFocus(Qt::TabFocusReason);
  }

  QWidget window_;
  toolkit::TEdit* box_ = nullptr;
  toolkit::TEdit* other_ = nullptr;
};

// A number starts at the left also in a right-to-left line; what is shown of it ends where a
// separator begins, so that no group is shown in part.
TEST_P(HiddenTextTest, ShowsTheStartOfALongNumberUpToASeparator) {
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"C", u"999,999,999,999,999,872.00"_s},
      {"German", u"8.884.878.867.834.170,00"_s},
      {"French", u"8\u202f884\u202f878\u202f867\u202f834\u202f170,00"_s},
      {"Arabic", u"112\u066c550\u066c774\u066c734\u066c846\u066c368\u066b00"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeAndLeave(c.text);
    EXPECT_TRUE(EndsInArrow(true)) << "no arrow at the right";
    EXPECT_FALSE(EndsInArrow(false)) << "an arrow at the left";
    EXPECT_TRUE(box_->Hidden().right);
    EXPECT_FALSE(box_->Hidden().left);
    const QString shown = ShownPart(c.text, false);
    ASSERT_FALSE(shown.isEmpty()) << "what the box shows is no whole start of the text";
    EXPECT_TRUE(toolkit::IsCutPoint(c.text, shown.size()))
        << "cut inside a group: " << shown.toStdString();
    EXPECT_GE(shown.size(), 4) << "the arrow and the cut leave too little";
  }
}

// Scrolled by the caret to its end while the user edits it, the box shows the end from where a
// separator begins, the arrow at the left; once the user has left it, its start again.
TEST_P(HiddenTextTest, ShowsItsStartAgainOnceTheUserHasLeftIt) {
  const QString text = u"999,999,999,999,999,872.00"_s;
  TypeAndLeave(text);
  box_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(box_, Qt::Key_End);
  // Another window taking the focus hides the caret and leaves the text where it was.
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(box_, &away);
  EXPECT_EQ(box_->cursorPosition(), text.size());
  EXPECT_TRUE(EndsInArrow(false)) << "no arrow at the left";
  EXPECT_TRUE(box_->Hidden().left);
  const QString end = ShownPart(text, true);
  ASSERT_FALSE(end.isEmpty());
  EXPECT_TRUE(toolkit::IsCutPoint(text, text.size() - end.size())) << end.toStdString();

  other_->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(EndsInArrow(true)) << "no arrow at the right";
  EXPECT_FALSE(EndsInArrow(false)) << "an arrow at the left";
  EXPECT_TRUE(ShownPart(text, false).startsWith(u"999,"));
  // The caret and the keys still reach all of it, and a copy gives all of it.
  box_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(box_, Qt::Key_End);
  EXPECT_EQ(box_->cursorPosition(), text.size());
  box_->selectAll();
  EXPECT_EQ(box_->selectedText(), text);
}

// A typed number without separators, left with Tab, shows its first digits, not its last.
TEST_P(HiddenTextTest, TypedNumberLeftWithTabShowsItsFirstDigits) {
  const QString text = u"31415926535897932384"_s;
  TypeAndLeave(text);
  EXPECT_TRUE(EndsInArrow(true));
  EXPECT_FALSE(EndsInArrow(false));
  const QString shown = ShownPart(text, false);
  EXPECT_TRUE(shown.startsWith(u"3141592")) << shown.toStdString();
  EXPECT_TRUE(toolkit::IsGroupStartInDigits(text, shown.size()))
      << "cut inside a group of three: " << shown.toStdString();
  EXPECT_EQ(box_->text(), text);
}

// Whatever the box's width, every glyph it shows is whole, and where the text goes on beyond
// an edge an arrow marks that side: the box cuts nothing that a reader would not see is cut.
TEST_P(HiddenTextTest, NoGlyphIsCutWithoutAnArrow) {
  const QString text = u"1,234,567,368.00"_s;
  TypeAndLeave(text);
  const int fits = QFontMetrics(box_->font()).horizontalAdvance(text);
  for (int width = fits - 6; width <= fits + 16; ++width) {
    SCOPED_TRACE(width);
    box_->resize(width, box_->height());
    const QString shown = ShownPart(text, false);
    EXPECT_FALSE(shown.isEmpty()) << "a glyph is cut";
    EXPECT_EQ(shown != text, EndsInArrow(true)) << shown.toStdString();
    EXPECT_EQ(shown != text, box_->Hidden().right);
    EXPECT_FALSE(EndsInArrow(false));
  }
}

INSTANTIATE_TEST_SUITE_P(ReadingOrders, HiddenTextTest,
                         testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                           return info.param == Qt::LeftToRight ? "LeftToRight" : "RightToLeft";
                         });

// Where a box may cut a text it cannot show whole.
TEST(TEdit, CutsOnlyWhereASeparatorBegins) {
  struct Case {
    QString text;
    QList<int> cuts;
  };
  const Case cases[] = {
      {u"1,234,567.89"_s, {1, 5, 9}},    {u"-1.234,5"_s, {2, 6}},
      {u"8.88487886783417E18"_s, {1}},   {u"1\u202f234,00"_s, {1, 5}},
      {u"1\u066c234\u066b00"_s, {1, 5}}, {u"1'234\u2019567"_s, {1, 5}},
      {u"31415926535897932384"_s, {}},   {u"\u200e-\u200e12"_s, {}},
  };
  for (const Case& c : cases) {
    QList<int> cuts;
    for (int position = 0; position <= c.text.size(); ++position)
      if (toolkit::IsCutPoint(c.text, position)) cuts.append(position);
    EXPECT_EQ(cuts, c.cuts) << c.text.toStdString();
  }
}

// Where a box cuts a number typed without group separators when no separator fits: where its
// groups would begin, in the number's leading digits only.
TEST(TEdit, CutsUngroupedDigitsWhereTheirGroupsWouldBegin) {
  struct Case {
    QString text;
    QList<int> cuts;
  };
  const Case cases[] = {
      {u"600000047.60"_s, {3, 6}},
      {u"31415926535897932384"_s, {2, 5, 8, 11, 14, 17}},
      {u"-1234567"_s, {2, 5}},
      {u"\u200e-\u200e1234"_s, {4}},
      {u"1,234,567.891234"_s, {}},
      {u"123"_s, {}},
      {u"\u0661\u0662\u0663\u0664"_s, {1}},
  };
  for (const Case& c : cases) {
    QList<int> cuts;
    for (int position = 0; position <= c.text.size(); ++position)
      if (toolkit::IsGroupStartInDigits(c.text, position)) cuts.append(position);
    EXPECT_EQ(cuts, c.cuts) << c.text.toStdString();
  }
}

}  // namespace
