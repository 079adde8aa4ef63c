// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <LengthLimit.h>

#include <QApplication>
#include <QTest>

#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Pastes extreme or malformed text into one box of an otherwise sensible window and presses a
// button. A case must end in one of two ways: the message comes and the result box keeps its old
// text, or no message comes and the exact result appears. A normal payment is then computed on the
// same window to show that nothing lingers. Cases() builds the table, and the parameterised test
// runs once for each entry.
enum class Command { Payment, Loan };

struct HostileCase {
  const char* name;
  Command command;
  int box;  // 1 to 4: the box the hostile text is pasted into
  QString text;
  QString shown;  // what the command writes; empty when it must fail
};

QString Repeated(const char* piece, int times) { return QString::fromUtf8(piece).repeated(times); }

// `head`, then `piece` as often as it fits, then `tail`: as long as a box holds, within a piece.
QString Filled(const char* head, const char* piece, const char* tail) {
  const QString start = QString::fromUtf8(head);
  const QString end = QString::fromUtf8(tail);
  const QString unit = QString::fromUtf8(piece);
  const qsizetype room = toolkit::kLongestText - start.size() - end.size();
  return start + unit.repeated(room / unit.size()) + end;
}

std::vector<HostileCase> Cases() {
  // clang-format off
  return {
      {"FullBoxOfOnesOverflow", Command::Payment, 1, Filled("", "1", ""), {}},
      {"FullBoxOfLeadingZeros", Command::Payment, 1, Filled("", "0", "1"), u"0.09"_s},
      {"FullBoxOfLettersInTheRate", Command::Payment, 2, Filled("", "x", ""), {}},
      {"RateFollowedByAFullBoxOfBlanks", Command::Payment, 2, Filled("12", " ", ""), u"888.49"_s},
      {"FullBoxOfGroupedDigits", Command::Loan, 4, Filled("", "999,", "9"), {}},
      {"FullBoxOfDecimals", Command::Loan, 4, Filled("888.49", "0", ""), u"10,000.02"_s},
      {"HundredsOfDigits", Command::Payment, 1, u"1"_s + Repeated("0", 300),
       u"8.88487886783417E298"_s},
      {"TooManyDigitsForADouble", Command::Payment, 1, Repeated("1234567890", 40), {}},
      {"BeyondTheRangeOfADouble", Command::Payment, 1, u"1e309"_s, {}},
      {"MonthsBeyondTheRange", Command::Payment, 3, u"1e309"_s, {}},
      {"NegativeZero", Command::Payment, 1, u"-0"_s, u"0.00"_s},
      {"NotANumberWord", Command::Payment, 1, u"NaN"_s, {}},
      {"InfinityWord", Command::Payment, 2, u"inf"_s, {}},
      {"InfinitySpelledOut", Command::Loan, 4, u"-Infinity"_s, {}},
      {"Hexadecimal", Command::Payment, 1, u"0x10"_s, {}},
      {"ControlCharacterInside", Command::Payment, 1, u"100\u000100"_s, {}},
      {"TabsAroundAreBlanks", Command::Payment, 1, u"\t10000\t"_s, u"888.49"_s},
      {"RightToLeftMarkAround", Command::Payment, 1, u"\u200F10000"_s, u"888.49"_s},
      {"RightToLeftMarkInside", Command::Payment, 1, u"100\u200F00"_s, {}},
      {"Emoji", Command::Loan, 4, u"888.49\U0001F4B0"_s, {}},
      {"LoneSurrogate", Command::Payment, 3, u"1"_s + QChar(0xD800) + u"2"_s, {}},
      {"ReplacementCharacterOfInvalidUtf8", Command::Payment, 1,
       QString::fromUtf8("10\xff\xfe""000"), {}},
      {"FullwidthDigits", Command::Payment, 1, u"\uFF11\uFF10\uFF10\uFF10\uFF10"_s, u"888.49"_s},
      {"FullwidthAndAsciiDigits", Command::Payment, 1, u"\uFF11" "0000"_s, {}},
  };
  // clang-format on
}

class HostileInputTest : public WindowTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInputTest, ShowsTheMessageOrACorrectResultAndStaysUsable) {
  const HostileCase& c = GetParam();
  toolkit::TEdit* boxes[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4};
  const QString sane[] = {u"10000"_s, u"12"_s, u"12"_s, u"888.49"_s};
  for (int i = 0; i < 4; ++i) Preset(boxes[i], sane[i]);
  PasteInto(boxes[c.box - 1], c.text);
  ASSERT_EQ(boxes[c.box - 1]->text().size(), c.text.size()) << "the paste was cut short";

  toolkit::TEdit* written = c.command == Command::Payment ? form_->Edit4 : form_->Edit1;
  Preset(written, u"before"_s);
  {
    MessageBoxWatcher watcher;
    Click(c.command == Command::Payment ? form_->Button1 : form_->Button3);
    EXPECT_EQ(watcher.Shown().size(), c.shown.isEmpty() ? 1u : 0u);
  }
  EXPECT_EQ(written->text(), c.shown.isEmpty() ? u"before"_s : c.shown);
  if (written != boxes[c.box - 1]) {
    EXPECT_EQ(boxes[c.box - 1]->text().size(), c.text.size());
  }

  // The window still works normally afterwards.
  for (int i = 0; i < 3; ++i) Preset(boxes[i], sane[i]);
  MessageBoxWatcher none;
  Click(form_->Button1);
  EXPECT_TRUE(none.Shown().empty());
  EXPECT_EQ(form_->Edit4->text(), u"888.49");
}

INSTANTIATE_TEST_SUITE_P(HostileInput, HostileInputTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Megabytes never reach a box: each paste below would change the command's outcome if the box
// took it in (a tiny amount, the message), and the command reads what the box held before.
TEST_F(WindowTest, MegabytesPastedAreRefusedAndTheCommandsGoOn) {
  constexpr int kMegabytes = 3 << 20;
  struct Case {
    const char* name;
    int box;
    QString text;
    Command command;
    QString shown;
  };
  const Case cases[] = {
      {"LeadingZerosOfATinyAmount", 1, Repeated("0", kMegabytes) + u"1"_s, Command::Payment,
       u"888.49"_s},
      {"LettersInTheRate", 2, Repeated("x", kMegabytes), Command::Payment, u"888.49"_s},
      {"OnesInTheMonths", 3, Repeated("1", kMegabytes), Command::Payment, u"888.49"_s},
      {"GroupedDigitsInThePayment", 4, Repeated("999,", kMegabytes / 4) + u"9"_s, Command::Loan,
       u"10,000.02"_s},
  };
  toolkit::TEdit* boxes[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4};
  const QString sane[] = {u"10000"_s, u"12"_s, u"12"_s, u"888.49"_s};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; ++i) Preset(boxes[i], sane[i]);
    PasteInto(boxes[c.box - 1], c.text);
    EXPECT_EQ(boxes[c.box - 1]->text(), sane[c.box - 1]);

    toolkit::TEdit* written = c.command == Command::Payment ? form_->Edit4 : form_->Edit1;
    Preset(written, u"before"_s);
    MessageBoxWatcher none;
    Click(c.command == Command::Payment ? form_->Button1 : form_->Button3);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_EQ(written->text(), c.shown);
  }
}

}  // namespace

namespace {

// The text a command copies into a working value is the core's own UTF-8 of the box's text, the
// same as Qt's for every text that is UTF-16, and for a lone surrogate the bytes that no reader
// takes for a character, whatever the installed Qt's transcoding makes of one.
struct CopiedCase {
  const char* name;
  QString months;
  std::string copied;
  bool computed;
};

void PrintTo(const CopiedCase& c, std::ostream* out) { *out << c.name; }

class CopiedTextTest : public WindowTest, public testing::WithParamInterface<CopiedCase> {};

TEST_P(CopiedTextTest, CommandCopiesTheBoxTextAsUtf8) {
  const CopiedCase& c = GetParam();
  PresetBoxes({u"10000"_s, u"12"_s, c.months, u"before"_s});
  ASSERT_EQ(form_->Edit3->text(), c.months);
  {
    MessageBoxWatcher watcher;
    Click(form_->Button1);
    EXPECT_EQ(watcher.Shown().size(), c.computed ? 0u : 1u);
  }
  ASSERT_EQ(Months.kind(), calc::Variant::Kind::Text);
  EXPECT_EQ(Months.AsText(), c.copied);
  if (c.computed) {
    EXPECT_EQ(Months.AsText(), c.months.toStdString());
  }
  EXPECT_EQ(form_->Edit4->text(), c.computed ? u"888.49"_s : u"before"_s);
}

// clang-format off
const CopiedCase kCopiedCases[] = {
    {"Ascii", u"12"_s, "12", true},
    {"FullwidthDigits", u"\uFF11\uFF12"_s, "\uFF11\uFF12", true},
    {"MarksAndSpaces", u"\u200F12\u202F"_s, "\u200F12\u202F", true},
    {"LoneLeadSurrogate", u"1"_s + QChar(0xD800) + u"2"_s, "1\xED\xA0\x80" "2", false},
    {"LoneTrailSurrogate", QChar(0xDC00) + u"12"_s, "\xED\xB0\x80" "12", false},
    {"SurrogatePairIsOneCharacter", u"12\U0001F4B0"_s, "12\U0001F4B0", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(BoxText, CopiedTextTest, testing::ValuesIn(kCopiedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
