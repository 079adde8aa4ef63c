// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <limits>

#include "LocaleSettings.h"
#include "Scaling.h"
#include "TForm.h"

namespace toolkit {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
  resize(width(), DesiredHeight());
}

int TEdit::DesiredHeight() const {
  return TextHeight(font()) + kBorderHeightsPerEdit * kBorderHeight;
}

void TEdit::SetText(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  // QLineEdit leaves the caret at the end and scrolls a long text there, which hides its first
  // digits: a long amount would be read wrong.
  setCursorPosition(0);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  // The base class already selects all on Tab and Shift+Tab and keeps the caret of a click. Focus
  // coming back from another window leaves the caret and any selection the user made as they were.
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::ActiveWindowFocusReason) {
    const auto* form = qobject_cast<const TForm*>(window());
    if (form != nullptr && form->IsFirstActivation()) selectAll();
  }
  if (property("imeMode").toString() == u"imClose" && SystemLanguageSupport().input_method) {
    CloseInputMethod();
  }
}

void TEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) resize(width(), DesiredHeight());
  if (event->type() == QEvent::LayoutDirectionChange) ApplyReadingOrder();
}

void TEdit::ApplyReadingOrder() {
  // A QLineEdit takes its reading order and alignment from its text, not from its layout
  // direction; the one public way to set them is the direction key (Ctrl with the right or left
  // Shift, where the keyboard has one).
  QKeyEvent key(QEvent::KeyPress,
                layoutDirection() == Qt::RightToLeft ? Qt::Key_Direction_R : Qt::Key_Direction_L,
                Qt::NoModifier);
  QLineEdit::keyPressEvent(&key);
}

void TEdit::CloseInputMethod() {
  setInputMethodHints(inputMethodHints() | Qt::ImhPreferLatin);
  QInputMethod* input_method = QGuiApplication::inputMethod();
  input_method->reset();
  input_method->update(Qt::ImHints);
}

}  // namespace toolkit
