// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <DeclaredProperties.h>
#include <gtest/gtest.h>

#include <QPoint>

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

}  // namespace
