// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers as users type and paste them, through the window: the slips of a separator that must
// give the message rather than a wrong figure, and the forms that must read as the number shown.
#include <Separators.h>

#include <QApplication>
#include <QTest>

#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

enum class Command { Payment, Loan };
enum class Entry { Typed, Pasted };

struct TypedCase {
  const char* name;
  std::pair<const char*, const char*> separators;  // decimal, thousands
  Entry entry;
  QString loan_amount, interest, months, payment;
  Command command;
  QString shown;  // what the command writes; empty: the message, and no box changes
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

constexpr std::pair<const char*, const char*> kPoint{".", ","};
constexpr std::pair<const char*, const char*> kComma{",", "."};
constexpr std::pair<const char*, const char*> kSwiss{".", "\u2019"};
constexpr std::pair<const char*, const char*> kArabic{"\u066B", "\u066C"};
constexpr std::pair<const char*, const char*> kFrench{",", "\u202F"};   // Qt's fr_FR
constexpr std::pair<const char*, const char*> kRussian{",", "\u00A0"};  // Qt's ru_RU

// clang-format off
const TypedCase kCases[] = {
    // A separator slip is not a number.
    {"CommaForAPointInTheRate", kPoint, Entry::Typed, u"10000"_s, u"1,5"_s, u"12"_s, {},
     Command::Payment, {}},
    {"CommaForAPointInTheMonths", kPoint, Entry::Typed, u"10000"_s, u"12"_s, u"1,2"_s, {},
     Command::Payment, {}},
    {"PointForACommaInTheRate", kComma, Entry::Typed, u"10000"_s, u"12.5"_s, u"12"_s, {},
     Command::Payment, {}},
    {"PointForACommaInTheAmount", kComma, Entry::Typed, u"10000.50"_s, u"12"_s, u"12"_s, {},
     Command::Payment, {}},
    {"MiscountedGroupInThePayment", kPoint, Entry::Typed, {}, u"12"_s, u"12"_s, u"8,88.49"_s,
     Command::Loan, {}},
    // What the same users mean.
    {"DecimalCommaInTheRate", kComma, Entry::Typed, u"10000"_s, u"12,5"_s, u"12"_s, {},
     Command::Payment, u"890,83"_s},
    {"GroupedAmount", kComma, Entry::Typed, u"10.000"_s, u"12,5"_s, u"12"_s, {},
     Command::Payment, u"890,83"_s},
    {"IndianGrouping", kPoint, Entry::Typed, u"1,00,000"_s, u"12"_s, u"12"_s, {},
     Command::Payment, u"8,884.88"_s},
    {"ApostropheForTheSwissOne", kSwiss, Entry::Typed, u"10'000"_s, u"12"_s, u"12"_s, {},
     Command::Payment, u"888.49"_s},
    {"ArabicIndicDigits", kArabic, Entry::Typed, u"\u0661\u0660\u0660\u0660\u0660"_s,
     u"\u0661\u0662"_s, u"\u0661\u0662"_s, {}, Command::Payment, u"888\u066B49"_s},
    {"ArabicIndicDigitsGrouped", kArabic, Entry::Typed, {}, u"\u0661\u0662"_s,
     u"\u0661\u0662"_s, u"\u0668\u0668\u0668\u066B\u0664\u0669"_s, Command::Loan,
     u"10\u066C000\u066B02"_s},
    {"ArabicResultReadBack", kArabic, Entry::Typed, u"10\u066C000\u066B02"_s, u"12"_s, u"12"_s,
     {}, Command::Payment, u"888\u066B49"_s},
    // No grouped number starts with 0: the message, and the earlier result stays.
    {"ZeroLedGroupInTheRate", kPoint, Entry::Typed, u"10000"_s, u"0,125"_s, u"12"_s,
     u"888.49"_s, Command::Payment, {}},
    {"TwoZerosBeforeAGroup", kPoint, Entry::Typed, u"00,125"_s, u"12"_s, u"12"_s,
     u"888.49"_s, Command::Payment, {}},
    {"ZeroLedMillions", kPoint, Entry::Typed, u"0,000,001"_s, u"12"_s, u"12"_s, u"888.49"_s,
     Command::Payment, {}},
    {"ZeroLedAmount", kPoint, Entry::Typed, u"042,664"_s, u"12"_s, u"12"_s, u"888.49"_s,
     Command::Payment, {}},
    {"ZeroLedIndianGrouping", kPoint, Entry::Typed, u"10,000.02"_s, u"12"_s, u"12"_s,
     u"0,12,345"_s, Command::Loan, {}},
    {"ZeroLedGroupUnderADecimalComma", kComma, Entry::Typed, u"10000"_s, u"0.125"_s, u"12"_s,
     u"888,49"_s, Command::Payment, {}},
    {"DecimalCommaBeforeTheEighth", kComma, Entry::Typed, u"10000"_s, u"0,125"_s, u"12"_s,
     u"888,49"_s, Command::Payment, u"833,90"_s},
    {"DecimalPointBeforeTheEighth", kPoint, Entry::Typed, u"10000"_s, u"0.125"_s, u"12"_s, {},
     Command::Payment, u"833.90"_s},
    // Forms that are pasted from typeset text or typed through input methods.
    {"MinusSignInTheAmount", kPoint, Entry::Pasted, u"\u221210,000"_s, u"12"_s, u"12"_s, {},
     Command::Payment, u"-888.49"_s},
    {"DirectionMarksAroundTheNumbers", kPoint, Entry::Pasted, u"\u200F10,000\u200F"_s,
     u"\u061C12\u200E"_s, u"\uFEFF12"_s, {}, Command::Payment, u"888.49"_s},
    {"FullwidthDigitsFromAnInputMethod", kPoint, Entry::Typed, u"\uFF11\uFF10\uFF10\uFF10\uFF10"_s,
     u"\uFF11\uFF12"_s, u"\uFF11\uFF12"_s, {}, Command::Payment, u"888.49"_s},
    {"FullwidthSeparators", kPoint, Entry::Typed,
     u"\uFF11\uFF10\uFF0C\uFF10\uFF10\uFF10\uFF0E\uFF10\uFF10"_s, u"\uFF11\uFF12"_s,
     u"12"_s, {}, Command::Payment, u"888.49"_s},
    {"FullwidthDecimalComma", kComma, Entry::Typed, u"10000"_s, u"\uFF10\uFF0C\uFF11\uFF12\uFF15"_s,
     u"12"_s, {}, Command::Payment, u"833,90"_s},
    {"DevanagariDigits", kPoint, Entry::Typed, u"\u0967\u0966,\u0966\u0966\u0966"_s,
     u"\u0967\u0968"_s, u"\u0967\u0968"_s, {}, Command::Payment, u"888.49"_s},
    {"ThaiDigits", kPoint, Entry::Typed, u"\u0E51\u0E50\u0E50\u0E50\u0E50"_s,
     u"\u0E51\u0E52"_s, u"\u0E51\u0E52"_s, {}, Command::Payment, u"888.49"_s},
    {"DigitsOfTwoScriptsInANumber", kPoint, Entry::Typed, u"10000"_s, u"\u09671"_s, u"12"_s,
     u"888.49"_s, Command::Payment, {}},
    {"NoBreakSpaceUnderFrench", kFrench, Entry::Typed, u"10\u00A0000"_s, u"12"_s, u"12"_s,
     {}, Command::Payment, u"888,49"_s},
    {"SpaceAndThinSpaceUnderFrench", kFrench, Entry::Typed, u"1\u2009000 000"_s, u"12"_s,
     u"12"_s, {}, Command::Payment, u"88\u202F848,79"_s},
    {"FrenchResultWrittenAndReadBack", kFrench, Entry::Typed, {}, u"12"_s, u"12"_s,
     u"888,49"_s, Command::Loan, u"10\u202F000,02"_s},
    {"FrenchResultReadBack", kFrench, Entry::Typed, u"10\u202F000,02"_s, u"12"_s, u"12"_s, {},
     Command::Payment, u"888,49"_s},
    {"NarrowNoBreakSpaceUnderRussian", kRussian, Entry::Typed, u"10\u202F000"_s, u"12"_s,
     u"12"_s, {}, Command::Payment, u"888,49"_s},
    {"ZeroLedGroupUnderRussian", kRussian, Entry::Typed, u"0 125"_s, u"12"_s, u"12"_s,
     u"888,49"_s, Command::Payment, {}},
    {"PercentSignAfterTheRate", kPoint, Entry::Typed, u"10000"_s, u"12%"_s, u"12"_s, {},
     Command::Payment, u"888.49"_s},
    {"PercentSignAfterABlank", kFrench, Entry::Typed, u"10000"_s, u"12\u202F%"_s, u"12"_s, {},
     Command::Payment, u"888,49"_s},
    {"ArabicPercentSign", kArabic, Entry::Typed, u"\u0661\u0660\u0660\u0660\u0660"_s,
     u"\u0661\u0662\u066A"_s, u"\u0661\u0662"_s, {}, Command::Payment, u"888\u066B49"_s},
    {"PercentSignBeforeTheRateAsInTurkish", kComma, Entry::Typed, u"10000"_s, u"%12"_s, u"12"_s,
     {}, Command::Payment, u"888,49"_s},
    // Qt's own negative numbers under ps_AF, ps_PK, pa_PK, ks_IN, lrc_IQ and mzn_IR.
    {"MarksAroundTheSignAsQtWritesThem", kArabic, Entry::Pasted, u"10000"_s, u"12"_s,
     u"\u200E-\u200E\u06F1\u06F2"_s, {}, Command::Payment, u"-788\u066B49"_s},
    {"FullwidthMinusFromAnInputMethod", kPoint, Entry::Typed, u"10000"_s, u"12"_s,
     u"\uFF0D\uFF11\uFF12"_s, {}, Command::Payment, u"-788.49"_s},
    {"CurrencySignStaysRefused", kPoint, Entry::Typed, u"$10,000"_s, u"12"_s, u"12"_s,
     u"888.49"_s, Command::Payment, {}},
    {"EuroSignStaysRefused", kComma, Entry::Typed, u"10.000 \u20AC"_s, u"12"_s, u"12"_s,
     u"888,49"_s, Command::Payment, {}},
    // Lines copied from a spreadsheet cell or a terminal keep their line end in the box.
    {"PastedWithALineFeed", kPoint, Entry::Pasted, u"1,234,567.89\n"_s, u"12\n"_s, u"12\n"_s,
     {}, Command::Payment, u"109,689.86"_s},
    {"PastedWithCarriageReturnAndLineFeed", kPoint, Entry::Pasted, {}, u"\r\n12\r\n"_s,
     u"12\r\n"_s, u"888.49\r\n"_s, Command::Loan, u"10,000.02"_s},
    {"PastedWithNoBreakSpaces", kComma, Entry::Pasted, u"\u00A010.000\u00A0"_s, u"12\u202F"_s,
     u"12"_s, {}, Command::Payment, u"888,49"_s},
    {"PastedTwoLines", kPoint, Entry::Pasted, u"10000\n12"_s, u"12"_s, u"12"_s, {},
     Command::Payment, {}},
};
// clang-format on

class TypedNumbersTest : public WindowTest, public testing::WithParamInterface<TypedCase> {
 protected:
  // As TypeInto, for any characters: QTest has keys for ASCII only, so the others come as the
  // text of a key it does not know, as a keyboard layout or input method sends them.
  static void TypeAnyInto(toolkit::TEdit* box, const QString& text) {
    TypeInto(box, {});
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(box, c.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
};

TEST_P(TypedNumbersTest, GiveTheNumberMeantOrTheMessage) {
  const TypedCase& c = GetParam();
  calc::SetSeparatorSettings(c.separators.first, c.separators.second);
  toolkit::TEdit* boxes[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4};
  const QString texts[] = {c.loan_amount, c.interest, c.months, c.payment};
  for (int i = 0; i < 4; ++i) {
    if (c.entry == Entry::Pasted && !texts[i].isEmpty()) {
      PasteInto(boxes[i], texts[i]);
    } else {
      TypeAnyInto(boxes[i], texts[i]);
    }
    // The box keeps everything, line ends included; the reading decides.
    ASSERT_EQ(boxes[i]->text(), texts[i]);
  }
  {
    MessageBoxWatcher watcher;
    Click(c.command == Command::Payment ? form_->Button1 : form_->Button3);
    QTest::qWait(0);
    ASSERT_EQ(watcher.Shown().size(), c.shown.isEmpty() ? 1u : 0u);
    if (c.shown.isEmpty()) {
      EXPECT_EQ(watcher.Shown().front().text, u"Please Fill the Boxes!");
    }
  }
  const int written = c.command == Command::Payment ? 3 : 0;
  for (int i = 0; i < 4; ++i) {
    const QString expected = i == written && !c.shown.isEmpty() ? c.shown : texts[i];
    EXPECT_EQ(boxes[i]->text(), expected) << "box " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(TypedNumbers, TypedNumbersTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
