// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <Contrast.h>
#include <DeclaredColors.h>
#include <TButton.h>
#include <TEdit.h>
#include <TLabel.h>
#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>

namespace {

using toolkit::ApplyDeclaredColors;
using toolkit::ContrastRatio;

// A light desktop: black on white boxes, the highlight of Qt's own palette.
QPalette Light() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Button, QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

struct Form {
  QWidget form;
  toolkit::TLabel* label = new toolkit::TLabel(&form);
  toolkit::TEdit* edit = new toolkit::TEdit(&form);
  toolkit::TButton* button = new toolkit::TButton(&form);
  void Apply(const QPalette& system) { ApplyDeclaredColors(form, {label, edit, button}, system); }
};

QColor Text(const QWidget* widget) { return widget->palette().color(QPalette::Text); }

// What a control inherits and what it keeps of its own: a label stands on the form's face and
// takes its text colour; a box and a button keep the desktop's faces.
TEST(DeclaredColors, ControlsTakeTheFormsTextAndOnlyLabelsItsFace) {
  Form f;
  f.form.setProperty("color", QStringLiteral("clNavy"));
  f.form.setProperty("fontColor", QStringLiteral("clWhite"));
  f.Apply(Light());
  EXPECT_EQ(f.label->palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_EQ(f.label->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(f.edit->palette().color(QPalette::Text), QColor(Qt::white));
  // White on the white base would vanish: the base darkens, the declared white stays.
  const QColor base = f.edit->palette().color(QPalette::Base);
  EXPECT_GE(ContrastRatio(base, Qt::white), toolkit::kReadableContrast) << qPrintable(base.name());
  EXPECT_EQ(f.button->palette().color(QPalette::ButtonText), QColor(Qt::white));
  EXPECT_GE(ContrastRatio(f.button->palette().color(QPalette::Button), Qt::white),
            toolkit::kReadableContrast);
}

// Two fixed colours are the declaration's choice and stay, readable or not.
TEST(DeclaredColors, TwoFixedColoursStayAsDeclared) {
  Form f;
  f.form.setProperty("color", QStringLiteral("clGreen"));
  f.label->setProperty("fontColor", QStringLiteral("clLime"));
  f.Apply(Light());
  EXPECT_EQ(f.label->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  EXPECT_EQ(f.label->palette().color(QPalette::Window), QColor(0, 128, 0));
}

// A system text colour that reads as it is stays exactly the desktop's; applied again under
// another palette, the colours come from that one.
TEST(DeclaredColors, AReadableSystemColourIsKeptAndFollowsANewPalette) {
  Form f;
  f.edit->setProperty("fontColor", QStringLiteral("clWindowText"));
  f.Apply(Light());
  EXPECT_EQ(Text(f.edit), QColor(Qt::black));
  QPalette dark = Light();
  dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
  dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
  f.Apply(dark);
  EXPECT_EQ(Text(f.edit), QColor(0xe0, 0xe0, 0xe0));
  EXPECT_EQ(f.edit->palette().color(QPalette::Base), QColor(0x3d, 0x3d, 0x3d));
}

// The selection's text keeps its contrast against the highlight, in the active and the inactive
// window alike.
TEST(DeclaredColors, SelectedTextIsReadableOnTheHighlight) {
  Form f;
  QPalette system = Light();
  system.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xdd, 0xdd, 0xdd));
  system.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0xcc, 0xcc, 0xcc));
  f.Apply(system);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QPalette& seen = f.edit->palette();
    EXPECT_GE(ContrastRatio(seen.color(group, QPalette::HighlightedText),
                            seen.color(group, QPalette::Highlight)),
              toolkit::kReadableContrast)
        << "group " << group;
  }
}

}  // namespace
