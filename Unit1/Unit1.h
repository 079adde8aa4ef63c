// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <LoanFormulas.h>
#include <TButton.h>
#include <TEdit.h>
#include <TForm.h>
#include <TLabel.h>
#include <Variant.h>

#include "ui_Unit1.h"

// The calculator window. Its controls, their places and looks come from Unit1.ui; the class adds
// only the three click handlers, connected in the constructor. The Ui base supplies the control
// members in declared order: Edit1, Edit2, Edit3, Button1, Button2, Edit4, Label1 .. Label5,
// Button3.
class TForm1 : public toolkit::TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  void Button1Click();  // "Payment": Edit1, Edit2, Edit3 -> Edit4
  void Button2Click();  // "Reset": empties the four boxes
  void Button3Click();  // "Loan": Edit2, Edit3, Edit4 -> Edit1
};

// The one window, set by the application when it creates it.
extern TForm1* Form1;

// The calculator's inputs and results. They outlive every command and are released at exit in
// the reverse of this order: GrowthFactor, Payment, Months, Interest, LoanAmount.
extern calc::Variant LoanAmount;
extern calc::Variant Interest;
extern calc::Variant Months;
extern calc::Variant Payment;
extern calc::Variant GrowthFactor;
