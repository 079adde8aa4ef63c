// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <Anchors.h>
#include <ColorNames.h>
#include <Scaling.h>
#include <TButton.h>
#include <TEdit.h>
#include <TForm.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

using toolkit::Anchors;

// Checks the toolkit's layout arithmetic, anchor parsing, control placement and colour lookup
// against worked values. The tests call the toolkit directly, share no state and may run in any
// order. Anchors literals give left, top, right and bottom in that order.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(toolkit::MulDiv(37, 15, 13), 43);
  EXPECT_EQ(toolkit::MulDiv(13, 15, 13), 15);
  EXPECT_EQ(toolkit::MulDiv(1, 1, 2), 1);
  // Halves go away from zero on both sides: -33 / 2 is -16.5 and gives -17, where adding a half
  // and flooring would give -16.
  EXPECT_EQ(toolkit::MulDiv(-11, 3, 2), -17);
  EXPECT_EQ(toolkit::MulDiv(173, 16, 13), 213);
  EXPECT_EQ(toolkit::PointsToPixels(8, 96), 11);
  EXPECT_EQ(toolkit::PointsToPixels(10, 96), 13);
  EXPECT_EQ(toolkit::PointsToPixels(12, 96), 16);
  EXPECT_EQ(toolkit::PointsToPixels(8, 144), 16);
}

TEST(Anchors, ParsesDeclaredSets) {
  EXPECT_EQ(Anchors::Parse(u"akRight"), (Anchors{false, false, true, false}));
  // A default-constructed set means left and top; an empty declaration, checked next, means no
  // anchors instead.
  EXPECT_EQ(Anchors::Parse(u"[akLeft, akTop]"), Anchors{});
  EXPECT_EQ(Anchors::Parse(u""), Anchors::None());
  EXPECT_EQ(Anchors::Parse(u"[akLeft,akRight,akBogus]"), (Anchors{true, false, true, false}));
}

TEST(Anchors, TellWhetherEveryNameWasKnown) {
  // clang-format off
  const struct {
    const char16_t* declared;
    bool known;
  } cases[] = {
      {u"", true},
      {u"[akLeft, akTop, akRight, akBottom]", true},
      {u"akRight", true},
      {u"[akLeft,akRight,akBogus]", false},
      {u"akright", false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.declared).toStdString());
    // Starts as the opposite of the expected answer, so a Parse that never writes the flag fails.
    bool ok = !c.known;
    Anchors::Parse(c.declared, &ok);
    EXPECT_EQ(ok, c.known);
  }
}

TEST(Anchors, PlaceControlsInAGrownClientArea) {
  const QSize design(173, 202);
  const QSize grown(800, 600);
  struct Case {
    QRect declared;
    Anchors anchors;
    QRect expected;
  };
  const Case cases[] = {
      // Right only: moves with the right edge; vertically centred at the same fraction.
      {{7, 153, 89, 26}, {false, false, true, false}, {634, 480, 89, 26}},
      // None: the centre keeps its fraction both ways.
      {{10, 37, 89, 24}, Anchors::None(), {208, 134, 89, 24}},
      // Left and top: stays.
      {{108, 40, 53, 25}, Anchors{}, {108, 40, 53, 25}},
      // Left and right: stretches.
      {{10, 10, 100, 20}, {true, true, true, false}, {10, 10, 727, 20}},
  };
  for (const Case& c : cases) {
    // In the first case x keeps its distance to the right edge, 7 + (800 - 173) = 634. The
    // vertical centre 166 becomes 166 * 600 / 202 = 493, and less half the height that is 480.
    EXPECT_EQ(toolkit::AnchoredGeometry(c.declared, design, grown, c.anchors), c.expected);
  }
  // The design size itself changes nothing, whatever the anchors.
  for (const Case& c : cases) {
    EXPECT_EQ(toolkit::AnchoredGeometry(c.declared, design, design, c.anchors), c.declared);
  }
}

TEST(ColorNames, FixedSystemAndHexColours) {
  QPalette system;
  // An unlikely colour, so the clHighlight check passes only if the lookup reads the palette it
  // was given.
  system.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
  EXPECT_EQ(toolkit::ColorFromName(u"clGreen", system), QColor(0, 128, 0));
  EXPECT_EQ(toolkit::ColorFromName(u"clYellow", system), QColor(255, 255, 0));
  EXPECT_EQ(toolkit::ColorFromName(u"clRed", system), QColor(255, 0, 0));
  EXPECT_EQ(toolkit::ColorFromName(u"clHighlight", system), QColor(1, 2, 3));
  EXPECT_EQ(toolkit::ColorFromName(u"#102030", system), QColor(16, 32, 48));
  EXPECT_EQ(toolkit::ColorFromName(u"clNoSuchColour", system), std::nullopt);
  EXPECT_EQ(toolkit::ColorFromName(u"#zz", system), std::nullopt);
}

// A form declared in a larger font than the design's 8 points: its text is taller than the 13
// pixels the layout was drawn for, so every place and size grows with it, as it does on a screen
// of more than 96 dpi (which the offscreen platform never reports).
TEST(FormScaling, ALargerDeclaredFontScalesTheWholeLayout) {
  toolkit::TForm form;
  QFont declared = form.font();
  declared.setPointSize(12);
  form.setFont(declared);
  form.resize(173, 202);
  auto* button = new toolkit::TButton(&form);
  button->setGeometry(108, 120, 53, 25);
  QFont own = button->font();
  own.setPointSize(9);
  button->setFont(own);
  auto* box = new toolkit::TEdit(&form);
  box->setGeometry(10, 37, 89, 24);
  form.ensurePolished();

  const int measured = form.MeasuredTextHeight();
  ASSERT_EQ(measured, toolkit::TextHeight(form.font()));
  ASSERT_GT(measured, toolkit::TForm::kDesignTextHeight);
  const auto scaled = [measured](int value) {
    return toolkit::MulDiv(value, measured, toolkit::TForm::kDesignTextHeight);
  };
  EXPECT_EQ(form.size(), QSize(scaled(173), scaled(202)));
  EXPECT_EQ(button->geometry(), QRect(scaled(108), scaled(120), scaled(53), scaled(25)));
  // 9 points are 12 pixels at 96 dpi, then grown with the layout.
  EXPECT_EQ(button->font().pixelSize(), scaled(12));
  EXPECT_EQ(box->pos(), QPoint(scaled(10), scaled(37)));
  EXPECT_EQ(box->width(), scaled(89));
  EXPECT_EQ(box->height(), QFontMetrics(box->font()).size(Qt::TextSingleLine, u"0"_s).height() + 8);
}

}  // namespace
