// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A box holds texts up to a length: what would make it longer is refused whole, whichever way
// it comes, and the longest text it holds is computed like any other.

#include <LengthLimit.h>

#include <QApplication>
#include <QTest>

#include "TextEntry.h"
#include "WindowFixture.h"

using namespace Qt::StringLiterals;
using toolkit::kLongestText;

namespace {

// What the user sees of a box and what Ctrl+Z and its redo would do.
struct Seen {
  QString text;
  int caret;
  QString selected;
  bool undo;
  bool redo;
};

Seen SeenIn(const toolkit::TEdit* box) {
  return {box->text(), box->cursorPosition(), box->selectedText(), box->isUndoAvailable(),
          box->isRedoAvailable()};
}

void ExpectUnchanged(const toolkit::TEdit* box, const Seen& before) {
  const Seen after = SeenIn(box);
  EXPECT_EQ(after.text.size(), before.text.size());
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(after.caret, before.caret);
  EXPECT_EQ(after.selected, before.selected);
  EXPECT_EQ(after.undo, before.undo);
  EXPECT_EQ(after.redo, before.redo);
}

class LongTextEntryTest : public WindowTest, public testing::WithParamInterface<Entry> {};

TEST_P(LongTextEntryTest, RefusesWholeWhatTheBoxCannotHold) {
  toolkit::TEdit* box = form_->Edit2;
  struct Case {
    const char* name;
    qsizetype length;
    bool selected;  // the box's text is selected, so that the new text would replace it
  };
  const Case cases[] = {
      {"OneCharacterMoreThanABoxHolds", kLongestText + 1, false},
      {"OneCharacterMoreOverASelection", kLongestText + 1, true},
      {"Megabytes", 3 << 20, false},
      {"FitsAloneButNotBesideTheText", kLongestText - 4, false},
  };
  for (const Case& c : cases) {
    // A drag places the caret where the pointer is before anything is dropped.
    if (c.selected && GetParam() == Entry::Drop) continue;
    SCOPED_TRACE(c.name);
    Preset(box, u"10000"_s);
    if (c.selected) box->selectAll();
    const Seen before = SeenIn(box);
    Enter(GetParam(), box, QString(c.length, u'0'));
    ExpectUnchanged(box, before);
  }
}

TEST_P(LongTextEntryTest, TakesInTheLongestTextWhole) {
  toolkit::TEdit* box = form_->Edit2;
  Preset(box, u"10000"_s);
  const QString rest(kLongestText - 5, u'0');
  Enter(GetParam(), box, rest);
  EXPECT_EQ(box->text().size(), kLongestText);
  EXPECT_EQ(box->text(), u"10000"_s + rest);
}

INSTANTIATE_TEST_SUITE_P(LongText, LongTextEntryTest, testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST_F(WindowTest, TypingIntoAFullBoxChangesNothingAndTypingOverItWorks) {
  toolkit::TEdit* box = form_->Edit3;
  const QString full(kLongestText, u'1');
  Preset(box, full);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_2);
  EXPECT_EQ(box->text(), full);
  EXPECT_FALSE(box->isUndoAvailable());

  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_2);
  EXPECT_EQ(box->text(), full.left(kLongestText - 1) + u"2"_s);

  box->selectAll();
  QTest::keyClick(box, Qt::Key_7);
  EXPECT_EQ(box->text(), u"7"_s);
}

TEST_F(WindowTest, UndoAndRedoBringBackOnlyWhatTheBoxHeld) {
  toolkit::TEdit* box = form_->Edit1;
  const QString longest = u"10000."_s + QString(kLongestText - 6, u'0');
  Preset(box, u"10000"_s);
  box->selectAll();
  Enter(Entry::CtrlV, box, longest);
  ASSERT_EQ(box->text(), longest);
  Enter(Entry::CtrlV, box, QString(3 << 20, u'0'));
  ASSERT_EQ(box->text(), longest);

  QTest::keySequence(box, QKeySequence::Undo);
  EXPECT_EQ(box->text(), u"10000"_s);
  QTest::keySequence(box, QKeySequence::Redo);
  EXPECT_EQ(box->text(), longest);
  EXPECT_FALSE(box->isRedoAvailable()) << "the refused paste left a step to redo";
}

TEST_F(WindowTest, CommandsComputeWithTheLongestTextABoxHolds) {
  struct Case {
    const char* name;
    toolkit::TEdit* box;
    QString text;
    QPushButton* button;
    toolkit::TEdit* written;
    QString shown;
  };
  const Case cases[] = {
      {"Payment", form_->Edit1, u"10000."_s + QString(kLongestText - 6, u'0'), form_->Button1,
       form_->Edit4, u"888.49"_s},
      {"Loan", form_->Edit4, u"888.49"_s + QString(kLongestText - 6, u'0'), form_->Button3,
       form_->Edit1, u"10,000.02"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresetBoxes({u"10000"_s, u"12"_s, u"12"_s, u"888.49"_s});
    PasteInto(c.box, c.text);
    ASSERT_EQ(c.box->text().size(), kLongestText);
    Preset(c.written, u"before"_s);
    MessageBoxWatcher none;
    Click(c.button);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_EQ(c.written->text(), c.shown);
  }
}

}  // namespace
