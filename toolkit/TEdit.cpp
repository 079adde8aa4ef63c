#include "TEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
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
  if (text != this->text()) setText(text);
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
}

void TEdit::CloseInputMethod() {
  setInputMethodHints(inputMethodHints() | Qt::ImhPreferLatin);
  QInputMethod* input_method = QGuiApplication::inputMethod();
  input_method->reset();
  input_method->update(Qt::ImHints);
}

}  // namespace toolkit
