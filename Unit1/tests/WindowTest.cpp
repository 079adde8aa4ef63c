// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <LocaleSettings.h>
#include <Scaling.h>
#include <Separators.h>
#include <TApplication.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "EnvironmentScope.h"
#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

using toolkit::MulDiv;

// Checks the calculator window as a user meets it: placement, captions, colours, focus, keyboard
// handling, resizing and language-dependent behaviour. Most tests get a fresh active form from the
// fixture, drive it with simulated keys and clicks, and compare widget state with literal
// expectations. Sizes are declared for a text height of 13 and scaled by the height the form
// measured, so the expectations follow the font in use. Language support and separators are shared
// by the whole process, so tests that change them put them back before ending.
struct DeclaredControl {
  const char* name;
  int left, top, width, height;
};

// The declared layout at a text height of 13. Edit boxes take their height from their font and
// labels their size from their caption, so those are checked apart.
const DeclaredControl kDeclaredLayout[] = {
    {"Label5", 16, 8, 132, 13},   {"Label1", 16, 24, 63, 13},   {"Label2", 20, 60, 35, 13},
    {"Label3", 20, 100, 35, 13},  {"Label4", 16, 140, 41, 13},  {"Edit1", 10, 37, 89, 24},
    {"Edit2", 8, 74, 89, 24},     {"Edit3", 7, 114, 89, 25},    {"Edit4", 7, 153, 89, 26},
    {"Button3", 108, 40, 53, 25}, {"Button2", 108, 84, 43, 25}, {"Button1", 108, 120, 53, 25},
};

TEST_F(WindowTest, EveryControlStandsWhereDeclared) {
  const int measured = form_->MeasuredTextHeight();
  ASSERT_GT(measured, 0);
  const auto scaled = [measured](int value) { return MulDiv(value, measured, 13); };
  EXPECT_EQ(form_->size(), QSize(scaled(173), scaled(202)));
  for (const DeclaredControl& declared : kDeclaredLayout) {
    SCOPED_TRACE(declared.name);
    const auto* control = form_->findChild<QWidget*>(QString::fromLatin1(declared.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->pos(), QPoint(scaled(declared.left), scaled(declared.top)));
    if (const auto* box = qobject_cast<const toolkit::TEdit*>(control)) {
      EXPECT_EQ(control->width(), scaled(declared.width));
      // A line of the box's font measured on "0", and eight one-pixel borders.
      EXPECT_EQ(control->height(),
                QFontMetrics(box->font()).size(Qt::TextSingleLine, u"0"_s).height() + 8);
    } else if (qobject_cast<const toolkit::TLabel*>(control) != nullptr) {
      EXPECT_EQ(control->size(), control->sizeHint());
      // The replacement font must not make a caption much wider than it was designed.
      EXPECT_NEAR(control->width(), scaled(declared.width), scaled(declared.width) / 6 + 2);
    } else {
      EXPECT_EQ(control->size(), QSize(scaled(declared.width), scaled(declared.height)));
      EXPECT_LE(control->fontMetrics().horizontalAdvance(
                    static_cast<const QPushButton*>(control)->text()),
                control->width() - 4);
    }
    EXPECT_TRUE(form_->rect().contains(control->geometry()));
  }
}

// A buddy gives an edit box its accessible name: Qt takes it from the label, as the box has no
// caption of its own. The boxes are expected empty because no command has run yet.
TEST_F(WindowTest, CaptionsHintsAndAccessibleNames) {
  struct Expected {
    QWidget* control;
    const char* text;
    const char* hint;
  };
  const Expected expected[] = {
      {form_->Edit1, "", "Enter Loan Amount"},
      {form_->Edit2, "", "Enter Interest"},
      {form_->Edit3, "", "Enter Months to Pay"},
      {form_->Edit4, "", "Monthly Instalment"},
      {form_->Button1, "Payment", "Compute Principal amount"},
      {form_->Button2, "Reset", "Zero All Boxes"},
      {form_->Button3, "Loan", "Compute Loan amount"},
      {form_->Label1, "Loan Amount", ""},
      {form_->Label2, "Interest", ""},
      {form_->Label3, "Months", ""},
      {form_->Label4, "Payment", ""},
      {form_->Label5, "Zelvo's Loan Calculator", ""},
  };
  EXPECT_EQ(form_->windowTitle(), u"Loan Calculator");
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.control->objectName().toStdString());
    // The caption or content sits in a different class for each kind of control. Just one of the
    // three casts succeeds for each entry, and a control of another kind would compare as an empty
    // text.
    QString text;
    if (auto* box = qobject_cast<QLineEdit*>(e.control)) text = box->text();
    if (auto* button = qobject_cast<QPushButton*>(e.control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(e.control)) text = label->text();
    EXPECT_EQ(text, QString::fromUtf8(e.text));
    EXPECT_EQ(e.control->toolTip(), QString::fromUtf8(e.hint));
  }
  // Labels name their boxes.
  EXPECT_EQ(form_->Label1->buddy(), form_->Edit1);
  EXPECT_EQ(form_->Label2->buddy(), form_->Edit2);
  EXPECT_EQ(form_->Label3->buddy(), form_->Edit3);
  EXPECT_EQ(form_->Label4->buddy(), form_->Edit4);
}

TEST_F(WindowTest, FontsAndColours) {
  const auto colour = [](QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); };
  EXPECT_EQ(colour(form_.get(), QPalette::Window), QColor(0, 128, 0));
  // What is painted: the bare client area beside the labels and between the controls.
  const QImage painted = form_->grab().toImage();
  for (const QPoint bare :
       {QPoint(2, 2), QPoint(104, 72), QPoint(form_->width() - 3, form_->height() - 3)}) {
    EXPECT_EQ(painted.pixelColor(bare), QColor(0, 128, 0)) << bare.x() << "," << bare.y();
  }
  EXPECT_EQ(QImage(form_->Label1->grab().toImage()).pixelColor(form_->Label1->width() - 1, 0),
            QColor(0, 128, 0));
  for (QLabel* label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(colour(label, QPalette::Window), QColor(0, 128, 0));
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), form_->font().pixelSize());
  }
  EXPECT_EQ(colour(form_->Label5, QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_TRUE(form_->Label5->font().bold());

  const int measured = form_->MeasuredTextHeight();
  const auto scaled = [measured](int value) { return MulDiv(value, measured, 13); };
  for (toolkit::TEdit* box : {form_->Edit1, form_->Edit2, form_->Edit3}) {
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(box->font().pixelSize(), scaled(13));
  }
  EXPECT_TRUE(form_->Edit4->font().bold());
  EXPECT_EQ(form_->Edit4->font().pixelSize(), scaled(16));
  EXPECT_EQ(colour(form_->Edit4, QPalette::Text), QColor(255, 0, 0));
  // The highlight colour, or the nearest shade of it that reads on the base (DeclarationTest).
  EXPECT_NEAR(colour(form_->Edit1, QPalette::Text).hslHue(),
              QApplication::palette().color(QPalette::Highlight).hslHue(), 2);
  EXPECT_EQ(colour(form_->Edit2, QPalette::Text), QApplication::palette().color(QPalette::Text));
  EXPECT_EQ(colour(form_->Edit1, QPalette::Base), QApplication::palette().color(QPalette::Base));
  EXPECT_FALSE(form_->Button1->font().bold());
  EXPECT_EQ(form_->Button1->font().pixelSize(), scaled(11));
}

TEST_F(WindowTest, FixedSizeWithACloseBoxOnly) {
  const Qt::WindowFlags flags = form_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes are what fix the window: Qt clamps the resize below to them.
  // The wait lets pending events run first, so a size change that arrives late is caught as well.
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  form_->resize(400, 400);
  QTest::qWait(0);
  EXPECT_EQ(form_->size(), form_->minimumSize());
}

TEST_F(WindowTest, FocusStartsInTheLoanAmountBox) {
  EXPECT_EQ(QApplication::focusWidget(), form_->Edit1);
}

// Edit1 appears at both ends of the list, so the last Tab also proves that the cycle wraps. The
// first loop starts at 1 because the focus is already on entry 0.
TEST_F(WindowTest, TabCyclesThroughTheControlsBothWays) {
  const std::vector<QWidget*> cycle = {form_->Edit1,   form_->Edit2,   form_->Edit3,
                                       form_->Edit4,   form_->Button1, form_->Button2,
                                       form_->Button3, form_->Edit1};
  for (size_t i = 1; i < cycle.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cycle[i]) << "after " << i << " Tabs";
  }
  // The decrement happens in the condition, so the body sees 6 down to 0. The focus stands on
  // entry 7, Edit1, and the first Backtab must therefore reach Button3.
  for (size_t i = cycle.size() - 1; i-- > 0;) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), cycle[i]);
  }
}

TEST_F(WindowTest, EnterInABoxComputesNothing) {
  TypeIntoBoxes({u"10000"_s, u"12"_s, u"12"_s});
  MessageBoxWatcher watcher;
  for (toolkit::TEdit* box : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4}) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
  }
  QTest::qWait(0);
  EXPECT_TRUE(watcher.Shown().empty());
  EXPECT_EQ(form_->Edit4->text(), u"");
  EXPECT_EQ(form_->Edit1->text(), u"10000");
}

TEST_F(WindowTest, ArrowKeysMoveBetweenButtonsAndEnterClicks) {
  form_->Button1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->Button1, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), form_->Button2);
  QTest::keyClick(form_->Button2, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form_->Button3);
  QTest::keyClick(form_->Button3, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), form_->Button2);
  QTest::keyClick(form_->Button2, Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), form_->Button1);

  PresetBoxes({u"10000"_s, u"12"_s, u"12"_s});
  QTest::keyClick(form_->Button1, Qt::Key_Return);
  EXPECT_EQ(form_->Edit4->text(), u"888.49");
  form_->Button2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->Button2, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form_->Edit4->text(), u"");
  EXPECT_EQ(form_->Edit1->text(), u"");
}

TEST_F(WindowTest, KeyboardEntrySelectsAllAndAClickPlacesTheCaret) {
  Preset(form_->Edit2, u"12.5"_s);
  form_->Edit1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->Edit1, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form_->Edit2);
  EXPECT_EQ(form_->Edit2->selectedText(), u"12.5");

  Preset(form_->Edit3, u"360"_s);
  QTest::mouseClick(form_->Edit3, Qt::LeftButton, {}, QPoint(2, form_->Edit3->height() / 2));
  ASSERT_EQ(QApplication::focusWidget(), form_->Edit3);
  EXPECT_FALSE(form_->Edit3->hasSelectedText());
}

// The first activation puts the focus into the loan amount box and selects what it holds, as
// entering it from the keyboard does; so does moving into a box by Tab, Shift+Tab or the arrow
// keys of a button.
TEST(KeyboardEntry, SelectsTheWholeTextOfTheBoxEntered) {
  TForm1 form;
  Preset(form.Edit1, u"10,000.02"_s);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_EQ(QApplication::focusWidget(), form.Edit1);
  EXPECT_EQ(form.Edit1->selectedText(), u"10,000.02");

  struct Case {
    const char* name;
    QWidget* from;
    Qt::Key key;
    toolkit::TEdit* entered;
  };
  const Case cases[] = {
      {"Tab", form.Edit1, Qt::Key_Tab, form.Edit2},
      {"Shift+Tab", form.Edit4, Qt::Key_Backtab, form.Edit3},
      {"Left from a button", form.Button1, Qt::Key_Left, form.Edit4},
      {"Right from a button", form.Button3, Qt::Key_Right, form.Edit1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preset(c.entered, u"12.5"_s);
    c.entered->setCursorPosition(2);
    c.from->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(c.from, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), c.entered);
    EXPECT_EQ(c.entered->selectedText(), u"12.5");
  }
}

// Focus coming back from another window selects nothing new and keeps what the user left: the
// caret where it stood, or the part of the text the user had selected.
TEST_F(WindowTest, FocusBackFromAnotherWindowKeepsCaretAndSelection) {
  // A negative length means that the selection is made leftwards, which leaves the caret at its
  // start instead of its end. The expected caret is therefore listed separately.
  struct Case {
    const char* name;
    int selection_start;  // -1: no selection, only the caret at `caret`
    int selection_length;
    int caret;
  };
  const Case cases[] = {
      {"caret in the middle", -1, 0, 2},
      {"caret at the end", -1, 0, 5},
      {"part of the text selected", 1, 3, 4},
      {"selected backwards with Shift+Left", 4, -3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeInto(form_->Edit1, u"10000"_s);
    // The selection is built with Shift and the arrow keys, so the caret ends on the side a user
    // would leave it. For start 4 and length -3, three steps left move the caret from 4 to 1 and
    // select the three characters between.
    form_->Edit1->setCursorPosition(c.selection_start < 0 ? c.caret : c.selection_start);
    for (int i = 0; i < std::abs(c.selection_length); ++i) {
      QTest::keyClick(form_->Edit1, c.selection_length > 0 ? Qt::Key_Right : Qt::Key_Left,
                      Qt::ShiftModifier);
    }
    const QString selected = form_->Edit1->selectedText();
    // Confirms that the selection was really made; otherwise an empty one would match itself after
    // the switch and prove nothing.
    ASSERT_EQ(selected.size(), std::abs(c.selection_length));
    QWidget other;
    other.show();
    other.activateWindow();
    // The form must truly lose activation before it is activated again, or no focus change would
    // take place and the checks below would pass trivially.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(QApplication::focusWidget(), form_->Edit1);
    EXPECT_EQ(form_->Edit1->selectedText(), selected);
    EXPECT_EQ(form_->Edit1->cursorPosition(), c.caret);
    EXPECT_EQ(form_->Edit1->text(), u"10000");
  }
}

// The geometry is taken before maximising, and every later check compares with it. The distances
// from the right edge use QRect::right(), which is one less than left plus width, but the same
// offset is on both sides and cancels out.
TEST_F(WindowTest, MaximisedWindowPlacesBoxesByTheirAnchors) {
  const QSize design = form_->size();
  const QRect edit1 = form_->Edit1->geometry();
  const QRect edit2 = form_->Edit2->geometry();
  const QRect edit4 = form_->Edit4->geometry();
  const QRect button1 = form_->Button1->geometry();
  const QRect label1 = form_->Label1->geometry();
  form_->showMaximized();
  // The window system may apply the maximised size later, so the test waits for the width to grow
  // before reading any position.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form_->size().width() > design.width(); }, 5000));
  const QSize client = form_->size();
  // Right-anchored boxes keep their distance from the right edge and their vertical fraction.
  EXPECT_EQ(client.width() - form_->Edit2->geometry().right(), design.width() - edit2.right());
  EXPECT_EQ(client.width() - form_->Edit4->geometry().right(), design.width() - edit4.right());
  // Fractions are compared with a tolerance of 0.01 because positions are whole pixels and the
  // centre gets rounded.
  EXPECT_NEAR(form_->Edit4->geometry().center().y() / double(client.height()),
              edit4.center().y() / double(design.height()), 0.01);
  // The unanchored box keeps its centre at the same fraction of the client area.
  EXPECT_NEAR(form_->Edit1->geometry().center().x() / double(client.width()),
              edit1.center().x() / double(design.width()), 0.01);
  EXPECT_NEAR(form_->Edit1->geometry().center().y() / double(client.height()),
              edit1.center().y() / double(design.height()), 0.01);
  EXPECT_EQ(form_->Edit1->size(), edit1.size());
  // Everything else keeps its place.
  EXPECT_EQ(form_->Button1->geometry(), button1);
  EXPECT_EQ(form_->Label1->geometry(), label1);
}

// Maximised, the window tells the window manager it may grow to the screen but not shrink below its
// design; restored, it is fixed at its design again, with every control back in its place. Both
// for a window maximised while shown and for one started maximised.
TEST_F(WindowTest, MaximisedWindowMayGrowAndIsFixedAgainWhenRestored) {
  const QSize design = form_->size();
  const QRect edit2 = form_->Edit2->geometry();
  const QSize screen = form_->screen()->availableGeometry().size();
  TForm1 started_maximised;
  started_maximised.setWindowState(Qt::WindowMaximized);
  started_maximised.show();
  form_->showMaximized();
  for (TForm1* form : {form_.get(), &started_maximised}) {
    SCOPED_TRACE(form == form_.get() ? "maximised while shown" : "started maximised");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->width() > design.width(); }, 5000));
    const QWindow* window = form->windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimumSize(), design);
    EXPECT_GE(window->maximumSize().width(), screen.width());
    EXPECT_GE(window->maximumSize().height(), screen.height());
    EXPECT_NE(form->Edit2->geometry(), edit2);

    form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == design; }, 5000));
    EXPECT_EQ(window->minimumSize(), design);
    EXPECT_EQ(window->maximumSize(), design);
    EXPECT_EQ(form->Edit2->geometry(), edit2);
  }
}

// The setting is changed before a second form is built, since the fixture's form was already
// created under the earlier one. Only Edit1 may turn right to left; the other controls checked
// must stay as they are.
TEST_F(WindowTest, LoanAmountBoxReadsRightToLeftOnlyForRightToLeftLanguages) {
  EXPECT_EQ(form_->Edit1->layoutDirection(), Qt::LeftToRight);
  const toolkit::LanguageSupport saved = toolkit::SystemLanguageSupport();
  toolkit::SetLanguageSupport({.right_to_left = true, .input_method = false});
  TForm1 hebrew_form;
  hebrew_form.show();
  EXPECT_EQ(hebrew_form.Edit1->layoutDirection(), Qt::RightToLeft);
  for (QWidget* other :
       {static_cast<QWidget*>(hebrew_form.Edit2), static_cast<QWidget*>(hebrew_form.Edit4),
        static_cast<QWidget*>(hebrew_form.Button1)}) {
    EXPECT_EQ(other->layoutDirection(), Qt::LeftToRight);
  }
  // Restored by hand, so the checks above must not return early: an ASSERT failing there would
  // skip this line and leave later tests with right-to-left support.
  toolkit::SetLanguageSupport(saved);
}

TEST(ApplicationTitle, DerivedFromTheExecutableName) {
  const std::pair<const char*, const char*> cases[] = {
      {"LOAN.EXE", "Loan"},
      {"My.Calc.exe", "My"},
      {"C:\\Program Files\\Zelvo\\LOAN.EXE", "Loan"},
      // The first character keeps its case, so the installed executable gives "loan".
      {"/usr/bin/loan", "loan"},
      {"/opt/x.y/LoanCalc", "Loancalc"},
      {"Loan", "Loan"},
      {"", ""},
      // Letters beyond the first plane count as one character each (Deseret capital and small
      // long I, U+10400 and U+10428).
      {"/usr/bin/\U00010400\U00010400.BIN", "\U00010400\U00010428"},
      {"/opt/\u00C4PFEL\U00010400", "\u00C4pfel\U00010428"},
      {"\U00010428OAN.EXE", "\U00010428oan"},
  };
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(toolkit::TApplication::TitleFromExecutablePath(QString::fromUtf8(path)),
              QString::fromUtf8(title))
        << path;
  }
}

}  // namespace

namespace {

// The settings-change notice re-reads the user's separators and language support, and re-reads
// them again once the environment is back as it was.
TEST_F(WindowTest, LocaleChangeNoticeRereadsTheUsersConventions) {
  // One event object serves for all the notices. sendEvent delivers it before returning, so the
  // settings can be read on the next line.
  QEvent notice(QEvent::LocaleChange);
  // The fixture has set point and comma explicitly, which need not match the environment. This
  // first notice loads the environment's own conventions, so that the values saved next are what
  // the last notice should bring back.
  QCoreApplication::sendEvent(qApp, &notice);
  const calc::NumberSeparators original = calc::CurrentSeparators();
  const toolkit::LanguageSupport original_support = toolkit::SystemLanguageSupport();

  EnvironmentScope environment;
  environment.Set("LC_ALL", "de_DE.UTF-8");
  QCoreApplication::sendEvent(qApp, &notice);
  const calc::NumberSeparators german = calc::CurrentSeparators();
  environment.Set("LC_ALL", "en_US.UTF-8");
  QCoreApplication::sendEvent(qApp, &notice);
  const calc::NumberSeparators american = calc::CurrentSeparators();
  environment.Set("LC_ALL", "he_IL.UTF-8");
  QCoreApplication::sendEvent(qApp, &notice);
  const toolkit::LanguageSupport hebrew = toolkit::SystemLanguageSupport();
  // The environment must be back before the final notice, because the notice reads whatever is set
  // at that moment.
  environment.Restore();
  QCoreApplication::sendEvent(qApp, &notice);

  EXPECT_EQ(german.decimal.utf8(), ",");
  EXPECT_EQ(german.thousands.utf8(), ".");
  EXPECT_EQ(american.decimal.utf8(), ".");
  EXPECT_EQ(american.thousands.utf8(), ",");
  EXPECT_TRUE(hebrew.right_to_left);
  EXPECT_EQ(calc::CurrentSeparators().decimal, original.decimal);
  EXPECT_EQ(calc::CurrentSeparators().thousands, original.thousands);
  EXPECT_EQ(toolkit::SystemLanguageSupport(), original_support);
}

}  // namespace

namespace {

// Hints belong to the application object and not to a form, so the test asks there: half a second
// of pause and 2.5 seconds until a hint hides. The assertions come first because the timing is
// read through the pointers they guard.
TEST_F(WindowTest, HintsAreOnWithTheirTimingForTheWholeApplication) {
  const toolkit::TApplication* application = toolkit::Application();
  ASSERT_NE(application, nullptr);
  ASSERT_TRUE(application->ShowHint());
  EXPECT_EQ(application->Hints()->Timing().pause, std::chrono::milliseconds(500));
  EXPECT_EQ(application->Hints()->Timing().hide, std::chrono::milliseconds(2500));
}

// The loan amount box switches the input method off each time it gets the focus, and only where
// the user's language is typed through one; the other boxes leave it alone.
TEST_F(WindowTest, LoanAmountBoxClosesTheInputMethodOnlyForInputMethodLanguages) {
  const toolkit::LanguageSupport saved = toolkit::SystemLanguageSupport();
  // The Latin preference among the input method hints is the visible sign that the box has turned
  // the input method off.
  const auto latin_preferred = [](const QWidget* box) {
    return bool(box->inputMethodHints() & Qt::ImhPreferLatin);
  };
  // Edit1 already holds the focus when the test starts, and focusing it again would send no event.
  // Moving to Edit2 first makes the return a real focus change; the same detour is needed again
  // after the setting changes.
  form_->Edit2->setFocus(Qt::TabFocusReason);
  form_->Edit1->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(latin_preferred(form_->Edit1));

  toolkit::SetLanguageSupport({.right_to_left = false, .input_method = true});
  form_->Edit2->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(latin_preferred(form_->Edit2));
  form_->Edit1->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(latin_preferred(form_->Edit1));
  toolkit::SetLanguageSupport(saved);
}

}  // namespace
