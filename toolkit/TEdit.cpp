// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TEdit.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtGlobal>
#include <algorithm>
#include <limits>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

#include "HiddenText.h"
#include "LengthLimit.h"
#include "LocaleSettings.h"
#include "Scaling.h"
#include "TForm.h"

namespace toolkit {
namespace {

// QLineEdit's own margin between its contents rectangle and its text, on each side.
constexpr int kTextMargin = 2;

int PixelSizeOf(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

}  // namespace

TEdit::~TEdit() = default;

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), declared_font_(font()) {
  setMaxLength(std::numeric_limits<int>::max());
  LimitLength(this);
  resize(width(), DesiredHeight());
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!showing_written_text_) return;
    showing_written_text_ = false;
    ShowFont(declared_font_);
  });
}

int TEdit::DesiredHeight() const {
  return TextHeight(declared_font_) + kBorderHeightsPerEdit * kBorderHeight;
}

void TEdit::WriteText(const QString& text) {
  if (text == this->text()) return;
  QLineEdit::setText(text);
  showing_written_text_ = true;
  FitWrittenText();
  // QLineEdit leaves the caret at the end and scrolls a long text there, which hides its first
  // digits: a long amount would be read wrong.
  setCursorPosition(0);
  Announce(text);
}

void TEdit::Announce(const QString& text) {
  // The focus stays on the button that was pressed, so a screen reader would say nothing of a
  // result; before Qt 6.8 there is no way to ask it to (docs/numbers.md says how to reach the box).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (text.isEmpty()) return;
  const QString name = accessibleName();
  QAccessibleAnnouncementEvent announcement(
      this, name.isEmpty() ? text : QStringLiteral("%1: %2").arg(name, text));
  QAccessible::updateAccessibility(&announcement);
#else
  Q_UNUSED(text);
#endif
}

void TEdit::FitWrittenText() {
  QFont shown = declared_font_;
  if (!text().isEmpty() && !Fits(shown)) {
    // Never smaller than the window's own text, the labels' size: below it tesseract misreads
    // digits (scripts/measure-legibility.sh), and a narrower width reads worse than a smaller
    // size, so the width stays. What that size cannot hold is shown in part.
    const QFont& window_font = parentWidget() != nullptr ? parentWidget()->font() : declared_font_;
    const int declared = PixelSizeOf(declared_font_);
    const int floor = std::min(declared, PixelSizeOf(window_font));
    for (int size = declared - 1; size >= floor; --size) {
      shown.setPixelSize(size);
      if (Fits(shown)) break;
    }
  }
  ShowFont(shown);
}

void TEdit::ShowFont(const QFont& font) {
  if (font == this->font()) return;
  fitting_ = true;
  setFont(font);
  fitting_ = false;
}

QRect TEdit::TextClip() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
      .marginsRemoved(textMargins());
}

int TEdit::TextRoom() const { return TextClip().width() - 2 * kTextMargin; }

bool TEdit::Fits(const QFont& font) const {
  // QLineEdit scrolls its text unless the text's width, one pixel for the caret and the font's
  // overhangs at both ends fit between its margins.
  const QFontMetrics metrics(font);
  const LaidOutText laid_out(text(), font, Qt::LeftToRight);
  const int used = std::max(0, -metrics.minLeftBearing()) +
                   qRound(laid_out.line.naturalTextWidth()) + 1 +
                   std::max(0, -metrics.minRightBearing());
  return used <= TextRoom();
}

qreal TEdit::CaretX() const {
  // The caret rectangle stands five pixels left of the caret's own position in the text.
  return cursorRect().x() + 5;
}

TEdit::HiddenSides TEdit::Hidden() const { return partly_shown_.Hidden(TextClip(), CaretX()); }

void TEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  partly_shown_.MarkHiddenSides(TextClip(), CaretX());
}

void TEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  if (showing_written_text_) FitWrittenText();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A box the user has left shows its text from the start, as a written one does: scrolled to
  // where the caret was, a long number would show only its last digits, a number of its own.
  // Leaving the window keeps the caret, which coming back finds where it was.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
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
  if (event->type() == QEvent::FontChange && !fitting_) {
    declared_font_ = font();
    resize(width(), DesiredHeight());
    if (showing_written_text_) FitWrittenText();
  }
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
