// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <Contrast.h>
#include <DeclaredProperties.h>
#include <PaletteScope.h>
#include <TextContrast.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QPoint>
#include <QStyle>
#include <QTest>
#include <functional>
#include <string>

#include "Unit1.h"

namespace {

// Unit1.ui declares the window's colours, place, anchors, reading orders and input method as
// properties that uic copies without knowing them; a misspelt name or value would silently do
// nothing.
TEST(Declaration, EveryDeclaredPropertyOfTheWindowIsUnderstood) {
  TForm1 form;
  // A few of the declarations, so that an empty report cannot come from declaring nothing.
  EXPECT_EQ(form.property("position").toPoint(), QPoint(232, 194));
  EXPECT_EQ(form.property("color").toString(), u"clGreen");
  EXPECT_EQ(form.Edit1->property("imeMode").toString(), u"imClose");
  EXPECT_EQ(form.Edit1->property("biDiMode").toString(), u"bdRightToLeft");
  EXPECT_EQ(form.Edit2->property("anchors").toString(), u"akRight");

  EXPECT_EQ(toolkit::UnreadableDeclarations(form), QStringList());
}

// Desktop palettes: Qt's own light one, qt6ct's "darker" (a highlight of #12608a on a base of
// #3d3d3d, 1.59:1), KDE's Breeze Dark and a high-contrast one.
struct Scheme {
  const char* name;
  std::function<QPalette()> palette;
};

void PrintTo(const Scheme& scheme, std::ostream* out) { *out << scheme.name; }

QPalette Palette(QRgb window, QRgb window_text, QRgb base, QRgb text, QRgb button, QRgb button_text,
                 QRgb highlight, QRgb highlighted_text) {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor::fromRgb(window));
  palette.setColor(QPalette::WindowText, QColor::fromRgb(window_text));
  palette.setColor(QPalette::Base, QColor::fromRgb(base));
  palette.setColor(QPalette::Text, QColor::fromRgb(text));
  palette.setColor(QPalette::Button, QColor::fromRgb(button));
  palette.setColor(QPalette::ButtonText, QColor::fromRgb(button_text));
  palette.setColor(QPalette::Highlight, QColor::fromRgb(highlight));
  palette.setColor(QPalette::HighlightedText, QColor::fromRgb(highlighted_text));
  return palette;
}

const Scheme kSchemes[] = {
    {"light", [] { return QApplication::style()->standardPalette(); }},
    {"darker",
     [] {
       return Palette(0x222020, 0xffffff, 0x3d3d3d, 0xffffff, 0x424245, 0xffffff, 0x12608a,
                      0xf9f9f9);
     }},
    {"breeze_dark",
     [] {
       return Palette(0x31363b, 0xeff0f1, 0x232629, 0xeff0f1, 0x31363b, 0xeff0f1, 0x3daee9,
                      0xeff0f1);
     }},
    {"high_contrast",
     [] {
       return Palette(0x000000, 0xffffff, 0x000000, 0xffffff, 0x000000, 0xffffff, 0x1aebff,
                      0x000000);
     }},
};

// The window with a text in every box, shown.
struct FilledWindow {
  FilledWindow() {
    form.Edit1->QLineEdit::setText(QStringLiteral("10000"));
    form.Edit2->QLineEdit::setText(QStringLiteral("12"));
    form.Edit3->QLineEdit::setText(QStringLiteral("12"));
    form.Edit4->QLineEdit::setText(QStringLiteral("888.49"));
    form.show();
    form.activateWindow();
  }
  // Each text's area in the window: a label whole, a box or button inside its frame, where a
  // focus frame in the highlight colour may be drawn.
  std::vector<std::pair<QWidget*, QRect>> Areas() const {
    std::vector<std::pair<QWidget*, QRect>> areas;
    for (QWidget* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5})
      areas.emplace_back(label, label->geometry());
    for (QWidget* box : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
      areas.emplace_back(box, box->geometry().adjusted(3, 3, -3, -3));
    for (QWidget* button : {form.Button1, form.Button2, form.Button3})
      areas.emplace_back(button, button->geometry().adjusted(4, 4, -4, -4));
    return areas;
  }
  QImage Picture() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  TForm1 form;
};

std::string Describe(const QWidget* control, const TextOnFace& seen) {
  return control->objectName().toStdString() + ": " + seen.text.name().toStdString() + " on " +
         seen.face.name().toStdString() + ", " + std::to_string(seen.ratio) + ":1";
}

class DeclaredColours : public ::testing::TestWithParam<Scheme> {};

// Every text, as drawn, stands out at least 4.5:1 from its face; the fixed colours show as
// declared and a system colour that is readable as it is shows unchanged.
TEST_P(DeclaredColours, EveryTextIsReadableAndTheFixedColoursStay) {
  const QPalette system = GetParam().palette();
  const PaletteScope scope(system);
  FilledWindow window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
  window.form.Button1->setFocus();
  const QImage picture = window.Picture();
  for (const auto& [control, area] : window.Areas()) {
    const TextOnFace seen = MeasureText(picture, area);
    EXPECT_GE(seen.ratio, toolkit::kReadableContrast) << Describe(control, seen);
  }
  const QColor green(0, 128, 0);
  for (QWidget* label : {window.form.Label1, window.form.Label2, window.form.Label3,
                         window.form.Label4, window.form.Label5}) {
    EXPECT_EQ(MeasureText(picture, label->geometry()).face, green)
        << qPrintable(label->objectName());
  }
  EXPECT_EQ(MeasureText(picture, window.form.Label5->geometry()).text, QColor(255, 255, 0));
  const QRect result = window.form.Edit4->geometry().adjusted(3, 3, -3, -3);
  EXPECT_EQ(MeasureText(picture, result).text, QColor(255, 0, 0));
  const TextOnFace interest =
      MeasureText(picture, window.form.Edit2->geometry().adjusted(3, 3, -3, -3));
  EXPECT_EQ(interest.face, system.color(QPalette::Base)) << Describe(window.form.Edit2, interest);
  EXPECT_EQ(interest.text, system.color(QPalette::Text)) << Describe(window.form.Edit2, interest);
}

// A selected result reads on the highlight as well.
TEST_P(DeclaredColours, ASelectedTextIsReadable) {
  const QPalette system = GetParam().palette();
  const PaletteScope scope(system);
  FilledWindow window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
  toolkit::TEdit* box = window.form.Edit4;
  box->setFocus();
  box->selectAll();
  ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
  // The selection covers the text only: the area is kept to the first characters' width.
  const int width = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("888.4"));
  const QRect box_area = box->geometry().adjusted(3, 3, -3, -3);
  const QRect selected(box_area.topLeft(), QSize(width, box_area.height()));
  const TextOnFace seen = MeasureText(window.Picture(), selected);
  EXPECT_EQ(seen.face, system.color(QPalette::Highlight)) << Describe(box, seen);
  EXPECT_GE(seen.ratio, toolkit::kReadableContrast) << Describe(box, seen);
}

INSTANTIATE_TEST_SUITE_P(Schemes, DeclaredColours, ::testing::ValuesIn(kSchemes),
                         [](const auto& info) { return std::string(info.param.name); });

// A new colour scheme while the window is shown: its texts are readable on the new faces.
TEST(DeclaredColours, FollowTheDesktopsPaletteAtRunTime) {
  const PaletteScope scope(kSchemes[0].palette());
  FilledWindow window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
  window.form.Button1->setFocus();
  const QPalette dark = kSchemes[1].palette();
  QApplication::setPalette(dark);
  const QRect amount = window.form.Edit1->geometry().adjusted(3, 3, -3, -3);
  TextOnFace seen;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    seen = MeasureText(window.Picture(), amount);
    return seen.face == dark.color(QPalette::Base) && seen.ratio >= toolkit::kReadableContrast;
  })) << Describe(window.form.Edit1, seen);
  for (const auto& [control, area] : window.Areas()) {
    const TextOnFace now = MeasureText(window.Picture(), area);
    EXPECT_GE(now.ratio, toolkit::kReadableContrast) << Describe(control, now);
  }
}

}  // namespace
