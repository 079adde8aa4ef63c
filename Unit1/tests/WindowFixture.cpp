// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"

#include <Separators.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <iterator>
#include <utility>

// Drives the calculator window in tests and catches the message boxes its commands raise. A box
// runs its own event loop and blocks the click that opened it, so a timer polls from inside that
// loop, records the box, and dismisses it; only then does the click return and the test read the
// record. Around each test the fixture builds one form and puts the settings and values kept
// outside it back to a known state.
MessageBoxWatcher::MessageBoxWatcher(Dismiss dismiss, Inspect inspect)
    : dismiss_(dismiss), inspect_(std::move(inspect)), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
  timer_->start(5);
}

MessageBoxWatcher::~MessageBoxWatcher() = default;

void MessageBoxWatcher::Poll() {
  auto* box = qobject_cast<toolkit::TMessageForm*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible() || box->property("seen").toBool()) return;
  // Marked before inspecting and dismissing, because either may run events and let the timer enter
  // here again with the same box still modal. Without the mark one box could be counted twice.
  box->setProperty("seen", true);
  ShownMessage shown;
  shown.text = box->TextLabel()->text();
  shown.caption = box->windowTitle();
  for (const QPushButton* button : box->findChildren<QPushButton*>()) {
    shown.buttons << button->text();
    if (button->isDefault() && button->text() == u"OK") shown.default_button_is_ok = true;
  }
  for (const QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) ++shown.labels_with_picture;
  }
  shown_.push_back(shown);
  if (inspect_) inspect_(box);
  switch (dismiss_) {
    case Dismiss::Enter: QTest::keyClick(box, Qt::Key_Return); break;
    case Dismiss::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
    case Dismiss::Space: QTest::keyClick(box->OkButton(), Qt::Key_Space); break;
    case Dismiss::Click: QTest::mouseClick(box->OkButton(), Qt::LeftButton); break;
    case Dismiss::CloseRequest: box->close(); break;
  }
}

void WindowTest::SetUp() {
  calc::SetSeparatorSettings(".", ",");
  // The working values live outside the form, so a new form alone would still see the previous
  // test's figures.
  ResetWorkingValues();
  form_ = std::make_unique<TForm1>();
  Form1 = form_.get();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

void WindowTest::TearDown() {
  // Cleared before the form is destroyed, so the global pointer never dangles.
  Form1 = nullptr;
  form_.reset();
  calc::SetSeparatorSettings(".", ",");
}

void WindowTest::ResetWorkingValues() {
  for (calc::Variant* value : {&LoanAmount, &Interest, &Months, &Payment, &GrowthFactor}) {
    value->Clear();
  }
}

void WindowTest::TypeInto(toolkit::TEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  // Typing an empty text sends no keys and would leave the selected old text in place, so it is
  // deleted explicitly.
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(box, text);
  }
}

void WindowTest::PasteInto(toolkit::TEdit* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void WindowTest::FillBoxes(std::initializer_list<QString> texts,
                           void (*fill)(toolkit::TEdit* box, const QString& text)) const {
  toolkit::TEdit* const boxes[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4};
  ASSERT_LE(texts.size(), std::size(boxes));
  auto box = std::begin(boxes);
  for (const QString& text : texts) fill(*box++, text);
}

void WindowTest::TypeIntoBoxes(std::initializer_list<QString> texts) const {
  FillBoxes(texts, TypeInto);
}

void WindowTest::PresetBoxes(std::initializer_list<QString> texts) const {
  FillBoxes(texts, Preset);
}

void WindowTest::TypeAndClick(std::initializer_list<QString> texts, QWidget* button) const {
  TypeIntoBoxes(texts);
  Click(button);
}

void WindowTest::Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

void WindowTest::PressSpaceOn(QWidget* button) {
  button->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
}
