// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include <FormatAmount.h>
#include <TMessageForm.h>
#include <Utf8.h>

#include <string>

TForm1* Form1 = nullptr;

// Defined together so that their destruction order at exit is fixed.
calc::Variant LoanAmount;
calc::Variant Interest;
calc::Variant Months;
calc::Variant Payment;
calc::Variant GrowthFactor;

namespace {

const QString kFillTheBoxes = QStringLiteral("Please Fill the Boxes!");

// The box's text as the core's UTF-8, converted by the core itself: what Qt's transcoding makes
// of a lone surrogate differs between versions ("?" in Qt 6.4; under Qt 6.11 "1", U+D800, "2"
// read as 12). A text holding one is no number, whichever Qt runs.
std::string TextOf(const toolkit::TEdit* box) {
  const QString text = box->text();
  return calc::Utf8FromUtf16(
      {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
}

QString AmountText(const calc::Variant& amount) {
  return QString::fromStdString(calc::FormatAmount(amount.NumberValue()));
}

// Runs one computing command. Whatever fails inside, a bad number or a lack of memory, ends the
// command with the one message; the exception is finished with before the message box runs its
// own event loop, so nothing of it reaches Qt.
template <class Command>
void RunGuarded(Command command) {
  bool failed = false;
  try {
    command();
  } catch (...) {
    failed = true;
  }
  if (failed) toolkit::ShowMessage(kFillTheBoxes);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : toolkit::TForm(parent) {
  setupUi(this);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::Button1Click() {
  RunGuarded([this] {
    LoanAmount.SetText(TextOf(Edit1));
    Interest.SetText(TextOf(Edit2));
    Months.SetText(TextOf(Edit3));
    calc::ComputePayment(LoanAmount, Interest, Months, GrowthFactor, Payment);
    Edit4->WriteText(AmountText(Payment));
  });
}

void TForm1::Button2Click() {
  Edit1->EraseText();
  Edit2->EraseText();
  Edit3->EraseText();
  Edit4->EraseText();
}

void TForm1::Button3Click() {
  RunGuarded([this] {
    Interest.SetText(TextOf(Edit2));
    Months.SetText(TextOf(Edit3));
    Payment.SetText(TextOf(Edit4));
    calc::ComputeLoanAmount(Interest, Months, Payment, GrowthFactor, LoanAmount);
    Edit1->WriteText(AmountText(LoanAmount));
  });
}
