// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the boxes show of their text: a result wider than its box from its first digit, and the
// loan amount box reading right to left where the user's language does.
#include <LocaleSettings.h>
#include <Separators.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <optional>

#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Columns of a box's face where something other than its background is drawn: the text and,
// where it blinks on, the caret. The border is left out.
struct Ink {
  int left = -1;
  int right = -1;
  bool Empty() const { return left < 0; }
};

constexpr int kBorder = 3;

Ink InkOf(toolkit::TEdit* box) {
  const QImage image = box->grab().toImage();
  const QColor base = box->palette().color(QPalette::Base);
  Ink ink;
  for (int x = kBorder; x < image.width() - kBorder; ++x) {
    for (int y = kBorder; y < image.height() - kBorder; ++y) {
      const QColor c = image.pixelColor(x, y);
      const int distance = std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
                           std::abs(c.blue() - base.blue());
      if (distance > 96) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        break;
      }
    }
  }
  return ink;
}

// The caret as the box draws it, after a paint has placed the text.
QRect CaretOf(toolkit::TEdit* box) {
  box->grab();
  return box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// A box's face as drawn, cut to its first `width` columns.
QImage LeftPart(toolkit::TEdit* box, int width) {
  return box->grab().toImage().copy(0, 0, width, box->height());
}

enum class Command { Payment, Loan };

struct WideResult {
  const char* name;
  Command command;
  QString loan_amount, interest, months, payment;
  QString shown;  // the result, wider than its box
};

// clang-format off
const WideResult kWideResults[] = {
    {"LoanOfThreeHundredMillion", Command::Loan, {}, u"12"_s, u"1"_s, u"303000024.038"_s,
     u"300,000,023.80"_s},
    {"PaymentOfMillions", Command::Payment, u"1418065.3465"_s, u"12"_s, u"1"_s, {},
     u"1,432,246.00"_s},
    {"PaymentInScientificForm", Command::Payment, u"1e20"_s, u"12"_s, u"12"_s, {},
     u"8.88487886783417E18"_s},
};
// clang-format on

void PrintTo(const WideResult& c, std::ostream* out) { *out << c.name; }

class WideResultTest : public WindowTest, public testing::WithParamInterface<WideResult> {};

TEST_P(WideResultTest, ShowsItsFirstDigitsWithTheCaretBeforeThem) {
  const WideResult& c = GetParam();
  TypeInto(form_->Edit1, c.loan_amount);
  TypeInto(form_->Edit2, c.interest);
  TypeInto(form_->Edit3, c.months);
  TypeInto(form_->Edit4, c.payment);
  toolkit::TEdit* box = c.command == Command::Payment ? form_->Edit4 : form_->Edit1;
  {
    MessageBoxWatcher watcher;
    Click(c.command == Command::Payment ? form_->Button1 : form_->Button3);
    ASSERT_TRUE(watcher.Shown().empty());
  }
  ASSERT_EQ(box->text(), c.shown);
  const QFontMetrics metrics(box->font());
  ASSERT_GT(metrics.horizontalAdvance(c.shown), box->contentsRect().width())
      << "the case does not need more room than the box has";

  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_FALSE(box->hasSelectedText());
  // The caret stands at the box's left edge, before the first digit.
  EXPECT_LE(CaretOf(box).center().x(), kBorder + 1);
  const Ink ink = InkOf(box);
  EXPECT_LE(ink.left, kBorder + 2);
  EXPECT_GE(ink.right, box->width() - kBorder - 2);

  // The first characters look exactly as they do alone in the box.
  const QString start = c.shown.left(4);
  const QImage shown = LeftPart(box, kBorder + metrics.horizontalAdvance(start));
  box->setText(start);
  box->setCursorPosition(0);
  EXPECT_EQ(LeftPart(box, shown.width()), shown) << "the box does not show " << start.toStdString();
}

INSTANTIATE_TEST_SUITE_P(WideResults, WideResultTest, testing::ValuesIn(kWideResults),
                         [](const auto& info) { return std::string(info.param.name); });

// A command that writes a new text moves the caret to its start even where the user left it
// elsewhere, and a text equal to the shown one keeps the caret where it was.
TEST_F(WindowTest, WrittenResultPutsTheCaretAtItsStartOnlyWhenItChanges) {
  TypeInto(form_->Edit1, u"10000"_s);
  TypeInto(form_->Edit2, u"12"_s);
  TypeInto(form_->Edit3, u"12"_s);
  TypeInto(form_->Edit4, u"1234"_s);
  form_->Edit4->setSelection(1, 2);
  Click(form_->Button1);
  EXPECT_EQ(form_->Edit4->text(), u"888.49");
  EXPECT_EQ(form_->Edit4->cursorPosition(), 0);
  EXPECT_FALSE(form_->Edit4->hasSelectedText());

  form_->Edit4->setCursorPosition(3);
  Click(form_->Button1);
  EXPECT_EQ(form_->Edit4->cursorPosition(), 3);
}

// Under a right-to-left language the loan amount box reads from its right edge; elsewhere, and
// the other boxes always, from the left.
class ReadingOrderTest : public WindowTest {
 protected:
  void SetUp() override {
    saved_ = toolkit::SystemLanguageSupport();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    toolkit::SetLanguageSupport(saved_);
  }
  // A second window, made under the given support, as the program makes it at start-up.
  std::unique_ptr<TForm1> FormUnder(bool right_to_left) {
    toolkit::SetLanguageSupport({.right_to_left = right_to_left, .input_method = false});
    auto form = std::make_unique<TForm1>();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }

  toolkit::LanguageSupport saved_;
};

TEST_F(ReadingOrderTest, LoanAmountBoxReadsFromTheRightUnderARightToLeftLanguage) {
  const auto form = FormUnder(true);
  toolkit::TEdit* box = form->Edit1;
  // An empty box has its caret at the right edge.
  box->setFocus(Qt::MouseFocusReason);
  EXPECT_GE(CaretOf(box).center().x(), box->width() - kBorder - 4);

  box->setText(u"10000"_s);
  form->Edit2->setFocus(Qt::TabFocusReason);  // no caret in the box
  const Ink ink = InkOf(box);
  ASSERT_FALSE(ink.Empty());
  const int text_width = QFontMetrics(box->font()).horizontalAdvance(u"10000"_s);
  EXPECT_GE(ink.right, box->width() - kBorder - 4);
  EXPECT_GE(ink.left, box->width() - kBorder - 4 - text_width - 2);

  // Read right to left: the sign of "-12" stands at the left end, where the text ends.
  box->setText(u"-12"_s);
  box->setFocus(Qt::MouseFocusReason);
  box->setCursorPosition(0);
  const int before_sign = CaretOf(box).center().x();
  box->setCursorPosition(3);
  EXPECT_LT(CaretOf(box).center().x(), before_sign);

  // The others read from the left as always.
  for (toolkit::TEdit* other : {form->Edit2, form->Edit3, form->Edit4}) {
    other->setText(u"10000"_s);
    form->Button1->setFocus(Qt::TabFocusReason);
    const Ink other_ink = InkOf(other);
    EXPECT_LE(other_ink.left, kBorder + 2) << other->objectName().toStdString();
  }
}

TEST_F(ReadingOrderTest, LoanAmountBoxReadsFromTheLeftUnderALeftToRightLanguage) {
  const auto form = FormUnder(false);
  for (toolkit::TEdit* box : {form->Edit1, form->Edit2}) {
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_LE(CaretOf(box).center().x(), kBorder + 1) << box->objectName().toStdString();
    box->setText(u"10000"_s);
    form->Button1->setFocus(Qt::TabFocusReason);
    EXPECT_LE(InkOf(box).left, kBorder + 2) << box->objectName().toStdString();
  }
}

// A result wider than the right-to-left box still shows its first digits, at the left, where a
// number starts also in a right-to-left line.
TEST_F(ReadingOrderTest, WideResultInTheRightToLeftBoxShowsItsFirstDigits) {
  const auto form = FormUnder(true);
  TypeInto(form->Edit2, u"12"_s);
  TypeInto(form->Edit3, u"1"_s);
  TypeInto(form->Edit4, u"303000024.038"_s);
  Click(form->Button3);
  toolkit::TEdit* box = form->Edit1;
  ASSERT_EQ(box->text(), u"300,000,023.80");
  ASSERT_GT(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->contentsRect().width());
  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_LE(CaretOf(box).center().x(), kBorder + 1);
  // And the box still reads right to left: emptied, its caret goes back to the right edge.
  Click(form->Button2);
  box->setFocus(Qt::MouseFocusReason);
  EXPECT_GE(CaretOf(box).center().x(), box->width() - kBorder - 4);
}

// The settings-change notice turns the reading order with the language.
TEST_F(ReadingOrderTest, SettingsChangeTurnsTheReadingOrder) {
  const auto form = FormUnder(false);
  toolkit::TEdit* box = form->Edit1;
  toolkit::SetLanguageSupport({.right_to_left = true, .input_method = false});
  QEvent notice(QEvent::LocaleChange);
  QCoreApplication::sendEvent(form.get(), &notice);
  box->setFocus(Qt::MouseFocusReason);
  EXPECT_GE(CaretOf(box).center().x(), box->width() - kBorder - 4);

  toolkit::SetLanguageSupport({.right_to_left = false, .input_method = false});
  QCoreApplication::sendEvent(form.get(), &notice);
  EXPECT_LE(CaretOf(box).center().x(), kBorder + 1);
}

}  // namespace
