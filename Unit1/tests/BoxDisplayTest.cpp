// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the boxes show of their text: a result wider than its box from its first digit, and the
// loan amount box reading right to left where the user's language does.
#include <LocaleSettings.h>
#include <Scaling.h>
#include <Separators.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <optional>

#include "InkMask.h"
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

// What a box shows inside its border, read from its pixels. The caret is kept out of it by
// leaving the focus elsewhere.
ink::InkMask InkShownBy(toolkit::TEdit* box) {
  const QImage image = box->grab().toImage();
  const int border = qRound(kBorder * image.devicePixelRatio());
  return ink::InkMaskOf(image, box->palette().color(QPalette::Base),
                        image.rect().adjusted(border, border, -border, -border));
}

// The whole of `text` drawn on its own in `font`, at the box's pixel density and reading order.
ink::InkMask InkOfWholeText(toolkit::TEdit* box, const QString& text, const QFont& font) {
  const qreal ratio = box->devicePixelRatioF();
  const QFontMetrics metrics(font);
  QImage image(QSize(metrics.horizontalAdvance(text) + 40, metrics.height() + 20) * ratio,
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  const QColor base = box->palette().color(QPalette::Base);
  image.fill(base);
  {
    QPainter painter(&image);
    painter.setLayoutDirection(box->layoutDirection());
    painter.setFont(font);
    painter.setPen(box->palette().color(QPalette::Text));
    painter.drawText(QPoint(20, 10 + metrics.ascent()), text);
  }
  return ink::InkMaskOf(image, base, image.rect());
}

// The box shows `text` whole, glyph for glyph as the font draws it: no character cut off, none
// scrolled away, nothing drawn over it.
void ExpectShowsWhole(toolkit::TEdit* box, const QString& text, const QFont& font) {
  const ink::InkMask shown = InkShownBy(box);
  const ink::InkMask whole = InkOfWholeText(box, text, font);
  ASSERT_FALSE(whole.bounds.isEmpty());
  ASSERT_EQ(shown.bounds.size(), whole.bounds.size())
      << "the box shows ink " << shown.bounds.width() << " wide and " << shown.bounds.height()
      << " high, the whole text is " << whole.bounds.width() << " by " << whole.bounds.height();
  // Glyphs drawn at another fraction of a pixel differ in an edge pixel here and there.
  EXPECT_LE(ink::DifferingPixels(shown.mask, whole.mask),
            whole.bounds.width() * whole.bounds.height() / 20);
}

enum class Command { Payment, Loan };

struct WideResult {
  const char* name;
  const char* locale;
  Command command;
  // Inputs and the expected result with "." and "," standing for the locale's decimal and
  // thousands separators.
  QString loan_amount, interest, months, payment;
  QString shown;
};

QString InSeparatorsOf(QString text, const calc::NumberSeparators& separators) {
  const QString decimal = QString::fromUtf8(separators.decimal.utf8());
  const QString thousands = QString::fromUtf8(separators.thousands.utf8());
  return text.replace(u'.', u'\x1').replace(u',', thousands).replace(u'\x1', decimal);
}

// Results of 12, 14 and 19 characters: wider than their box in its declared font.
// clang-format off
#define WIDE_RESULTS(locale, tag)                                                              \
  {tag "TwelveCharacters", locale, Command::Payment, u"617283.945"_s, u"1200"_s, u"1"_s, {}, \
   u"1,234,567.89"_s},                                                                         \
  {tag "FourteenCharacters", locale, Command::Loan, {}, u"1200"_s, u"1"_s, u"600000047.60"_s, \
   u"300,000,023.80"_s},                                                                       \
  {tag "NineteenCharacters", locale, Command::Payment, u"4442439433917085000"_s, u"1200"_s,  \
   u"1"_s, {}, u"8.88487886783417E18"_s}
const WideResult kWideResults[] = {
    WIDE_RESULTS("C", "C"), WIDE_RESULTS("de_DE", "German"), WIDE_RESULTS("fr_FR", "French"),
    WIDE_RESULTS("ar_EG", "Arabic"), WIDE_RESULTS("he_IL", "Hebrew"),
};
#undef WIDE_RESULTS
// clang-format on

void PrintTo(const WideResult& c, std::ostream* out) { *out << c.name; }

// A window made as the program makes it under the case's locale: its separators and, for
// ar_EG, the loan amount box reading right to left.
class WideResultTest : public WindowTest, public testing::WithParamInterface<WideResult> {
 protected:
  void SetUp() override {
    saved_ = toolkit::SystemLanguageSupport();
    WindowTest::SetUp();
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    toolkit::LoadSeparatorSettings(locale);
    toolkit::SetLanguageSupport(toolkit::LanguageSupportOf(locale));
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  void TearDown() override {
    WindowTest::TearDown();
    toolkit::SetLanguageSupport(saved_);
  }

  toolkit::LanguageSupport saved_;
};

TEST_P(WideResultTest, IsShownWholeInItsBox) {
  const WideResult& c = GetParam();
  const calc::NumberSeparators separators = calc::CurrentSeparators();
  // Pasted: QTest types only what a Latin keyboard has.
  PasteInto(form_->Edit1, InSeparatorsOf(c.loan_amount, separators));
  PasteInto(form_->Edit2, c.interest);
  PasteInto(form_->Edit3, c.months);
  PasteInto(form_->Edit4, InSeparatorsOf(c.payment, separators));
  toolkit::TEdit* box = c.command == Command::Payment ? form_->Edit4 : form_->Edit1;
  const int height = box->height();
  {
    MessageBoxWatcher watcher;
    Click(c.command == Command::Payment ? form_->Button1 : form_->Button3);
    ASSERT_TRUE(watcher.Shown().empty());
  }
  const QString shown = InSeparatorsOf(c.shown, separators);
  ASSERT_EQ(box->text(), shown);
  const bool right_to_left =
      std::string_view(c.locale) == "ar_EG" || std::string_view(c.locale) == "he_IL";
  ASSERT_EQ(box->layoutDirection(),
            right_to_left && box == form_->Edit1 ? Qt::RightToLeft : Qt::LeftToRight);
  // In the box's own font the whole text takes more room than the box has: it would be cut.
  const ink::InkMask declared = InkOfWholeText(box, shown, box->DeclaredFont());
  ASSERT_GT(declared.bounds.width(), InkShownBy(box).bounds.width() + 2);

  ExpectShowsWhole(box, shown, box->font());
  EXPECT_EQ(box->height(), height) << "the box keeps the height of its declared font";
  // Still readable: no smaller than four fifths of the labels' text, judged on the digits' ink.
  const QFont labels = form_->Label1->font();
  QFont floor = labels;
  floor.setPixelSize(toolkit::MulDiv(labels.pixelSize(), 4, 5));
  EXPECT_GE(InkShownBy(box).bounds.height(), InkOfWholeText(box, shown, floor).bounds.height());

  // Typed into by hand, the box shows its declared font again.
  TypeInto(box, u"5"_s);
  form_->Button2->setFocus(Qt::TabFocusReason);
  ExpectShowsWhole(box, u"5"_s, box->DeclaredFont());
}

INSTANTIATE_TEST_SUITE_P(WideResults, WideResultTest, testing::ValuesIn(kWideResults),
                         [](const auto& info) { return std::string(info.param.name); });

// A result that fits is drawn exactly as before, in the box's declared font.
TEST_F(WindowTest, ResultThatFitsKeepsTheDeclaredFont) {
  TypeInto(form_->Edit1, u"10000"_s);
  TypeInto(form_->Edit2, u"12"_s);
  TypeInto(form_->Edit3, u"12"_s);
  Click(form_->Button1);
  ASSERT_EQ(form_->Edit4->text(), u"888.49");
  ExpectShowsWhole(form_->Edit4, u"888.49"_s, form_->Edit4->DeclaredFont());
  Click(form_->Button3);
  ASSERT_EQ(form_->Edit1->text(), u"10,000.02");
  ExpectShowsWhole(form_->Edit1, u"10,000.02"_s, form_->Edit1->DeclaredFont());
}

// A command writing the text the user typed by hand changes nothing on the screen: the typed
// text keeps the declared font, even where it is too wide for it.
TEST_F(WindowTest, WrittenResultEqualToTheTypedTextChangesNothingShown) {
  TypeInto(form_->Edit1, u"617283.945"_s);
  TypeInto(form_->Edit2, u"1200"_s);
  TypeInto(form_->Edit3, u"1"_s);
  TypeInto(form_->Edit4, u"1,234,567.89"_s);
  form_->Edit4->setCursorPosition(0);
  form_->Button1->setFocus(Qt::TabFocusReason);
  const QImage before = form_->Edit4->grab().toImage();
  Click(form_->Button1);
  ASSERT_EQ(form_->Edit4->text(), u"1,234,567.89");
  EXPECT_EQ(form_->Edit4->grab().toImage(), before);
}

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

  Preset(box, u"10000"_s);
  form->Edit2->setFocus(Qt::TabFocusReason);  // no caret in the box
  const Ink ink = InkOf(box);
  ASSERT_FALSE(ink.Empty());
  const int text_width = QFontMetrics(box->font()).horizontalAdvance(u"10000"_s);
  EXPECT_GE(ink.right, box->width() - kBorder - 4);
  EXPECT_GE(ink.left, box->width() - kBorder - 4 - text_width - 2);

  // Read right to left: the sign of "-12" stands at the left end, where the text ends.
  Preset(box, u"-12"_s);
  box->setFocus(Qt::MouseFocusReason);
  box->setCursorPosition(0);
  const int before_sign = CaretOf(box).center().x();
  box->setCursorPosition(3);
  EXPECT_LT(CaretOf(box).center().x(), before_sign);

  // The others read from the left as always.
  for (toolkit::TEdit* other : {form->Edit2, form->Edit3, form->Edit4}) {
    Preset(other, u"10000"_s);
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
    Preset(box, u"10000"_s);
    form->Button1->setFocus(Qt::TabFocusReason);
    EXPECT_LE(InkOf(box).left, kBorder + 2) << box->objectName().toStdString();
  }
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
