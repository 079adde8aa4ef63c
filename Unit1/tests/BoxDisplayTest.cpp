// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the boxes show of their text: a result wider than its box whole where a legible size
// holds it, from its first digit up to a separator where none does, and the loan amount box
// reading right to left where the user's language does.
#include <HiddenText.h>
#include <LocaleSettings.h>
#include <Scaling.h>
#include <Separators.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <optional>

#include "InkMask.h"
#include "ShownText.h"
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
  return shown::InkOfText(box, text, font, 0, box->layoutDirection());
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

// Results of 12 to 26 characters: wider than their box in its declared font.
// clang-format off
#define WIDE_RESULTS(locale, tag)                                                              \
  {tag "TwelveCharacters", locale, Command::Payment, u"617283.945"_s, u"1200"_s, u"1"_s, {}, \
   u"1,234,567.89"_s},                                                                         \
  {tag "FourteenCharacters", locale, Command::Loan, {}, u"1200"_s, u"1"_s, u"600000047.60"_s, \
   u"300,000,023.80"_s},                                                                       \
  {tag "NineteenCharacters", locale, Command::Payment, u"4442439433917085000"_s, u"1200"_s,  \
   u"1"_s, {}, u"8.88487886783417E18"_s},                                                      \
  {tag "TwentyFourCharacters", locale, Command::Payment, u"100000000000000000"_s, u"12"_s,   \
   u"12"_s, {}, u"8,884,878,867,834,166.00"_s},                                                \
  {tag "TwentySixCharacters", locale, Command::Loan, {}, u"12"_s, u"12"_s,                    \
   u"10000000000000000"_s, u"112,550,774,734,846,368.00"_s}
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

// Shown whole where a size no smaller than the labels' text holds it; otherwise in that size
// from its first digit up to where a separator begins, an arrow at the right, and never smaller.
TEST_P(WideResultTest, IsShownWholeOrFromItsStartUpToASeparator) {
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
  EXPECT_EQ(box->height(), height) << "the box keeps the height of its declared font";
  const int labels = form_->Label1->font().pixelSize();
  EXPECT_GE(box->font().pixelSize(), labels) << "smaller than the labels' text";
  EXPECT_EQ(box->font().stretch(), box->DeclaredFont().stretch()) << "narrowed";

  const QString part = shown::ShownPart(box, shown);
  ASSERT_FALSE(part.isEmpty()) << "the box shows no whole start of the text";
  if (part == shown) {
    EXPECT_FALSE(box->Hidden().left || box->Hidden().right);
    EXPECT_FALSE(shown::EndsInArrow(box, true));
  } else {
    EXPECT_EQ(box->font().pixelSize(), labels) << "shown in part at a size that holds more";
    EXPECT_TRUE(toolkit::IsCutPoint(shown, part.size()))
        << "cut inside a group: " << part.toStdString();
    EXPECT_TRUE(shown::EndsInArrow(box, true)) << part.toStdString();
    EXPECT_TRUE(box->Hidden().right);
  }
  EXPECT_FALSE(shown::EndsInArrow(box, false));
  if (c.shown.size() <= 12) {
    EXPECT_EQ(part, shown) << "a short result is shown in part";
  }

  // Typed into by hand, the box shows its declared font again.
  TypeInto(box, u"5"_s);
  form_->Button2->setFocus(Qt::TabFocusReason);
  ExpectShowsWhole(box, u"5"_s, box->DeclaredFont());
}

// A number typed too long for its box shows its first digits, not its last, once the user has
// left the box with Tab or a command has run; copying it still gives all of it.
TEST_F(WindowTest, TypedNumberTooLongShowsItsStartOnceLeft) {
  const QString typed = u"31415926535897932384"_s;
  TypeInto(form_->Edit1, typed);
  QTest::keyClick(form_->Edit1, Qt::Key_Tab);
  ASSERT_TRUE(form_->Edit2->hasFocus());
  EXPECT_TRUE(shown::ShownPart(form_->Edit1, typed).startsWith(u"3141592"));
  EXPECT_TRUE(shown::EndsInArrow(form_->Edit1, true));
  EXPECT_FALSE(shown::EndsInArrow(form_->Edit1, false));

  TypeInto(form_->Edit2, u"12"_s);
  TypeInto(form_->Edit3, u"12"_s);
  TypeInto(form_->Edit4, typed);
  Click(form_->Button3);
  EXPECT_TRUE(shown::ShownPart(form_->Edit4, typed).startsWith(u"3141592"));
  EXPECT_FALSE(shown::EndsInArrow(form_->Edit4, false));
  form_->Edit4->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->Edit4, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), typed);
}

INSTANTIATE_TEST_SUITE_P(WideResults, WideResultTest, testing::ValuesIn(kWideResults),
                         [](const auto& info) { return std::string(info.param.name); });

// A result that fits is drawn exactly as before, in the box's declared font.
TEST_F(WindowTest, ResultThatFitsKeepsTheDeclaredFont) {
  TypeAndClick({u"10000"_s, u"12"_s, u"12"_s}, form_->Button1);
  ASSERT_EQ(form_->Edit4->text(), u"888.49");
  ExpectShowsWhole(form_->Edit4, u"888.49"_s, form_->Edit4->DeclaredFont());
  Click(form_->Button3);
  ASSERT_EQ(form_->Edit1->text(), u"10,000.02");
  ExpectShowsWhole(form_->Edit1, u"10,000.02"_s, form_->Edit1->DeclaredFont());
}

// A command writing the text the user typed by hand changes nothing on the screen: the typed
// text keeps the declared font, even where it is too wide for it.
TEST_F(WindowTest, WrittenResultEqualToTheTypedTextChangesNothingShown) {
  TypeIntoBoxes({u"617283.945"_s, u"1200"_s, u"1"_s, u"1,234,567.89"_s});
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
  TypeIntoBoxes({u"10000"_s, u"12"_s, u"12"_s, u"1234"_s});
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
