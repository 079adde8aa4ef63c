// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <LocaleSettings.h>
#include <TEdit.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "RecordingInputContext.h"

namespace {

// The last input hints the input method heard of, or "" if none.
QString LastHints(const QStringList& log) {
  for (auto line = log.crbegin(); line != log.crend(); ++line) {
    if (line->startsWith(u"hints")) return *line;
  }
  return {};
}

// A box declared with imeMode imClose closes the input method each time it is entered, where the
// user's language is typed through one: the composition in progress is dropped and Latin input
// asked for. Elsewhere, and in other boxes, the input method hears nothing of the kind.
TEST(InputMethod, ClosedEachTimeTheBoxThatAsksForItIsEntered) {
  QWidget window;
  auto* closed = new toolkit::TEdit(&window);
  closed->setProperty("imeMode", QStringLiteral("imClose"));
  auto* other = new toolkit::TEdit(&window);
  other->move(0, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const toolkit::LanguageSupport saved = toolkit::SystemLanguageSupport();

  struct Case {
    const char* name;
    bool input_method_language;
    toolkit::TEdit* entered;
    bool closes;
  };
  const Case cases[] = {
      {"language without input method", false, closed, false},
      {"input method language", true, closed, true},
      {"input method language, entered again", true, closed, true},
      {"input method language, another box", true, other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit::SetLanguageSupport({.right_to_left = false, .input_method = c.input_method_language});
    (c.entered == closed ? other : closed)->setFocus(Qt::TabFocusReason);
    recording_input_method::ClearLog();
    c.entered->setFocus(Qt::TabFocusReason);
    const QStringList log = recording_input_method::Log();
    EXPECT_EQ(log.count(QStringLiteral("reset")), c.closes ? 1 : 0)
        << log.join(u", ").toStdString();
    EXPECT_EQ(LastHints(log), c.closes ? u"hints latin" : u"hints any")
        << log.join(u", ").toStdString();
  }
  toolkit::SetLanguageSupport(saved);
}

}  // namespace
