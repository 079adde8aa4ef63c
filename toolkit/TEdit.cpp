// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TEdit.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtGlobal>
#include <algorithm>
#include <limits>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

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

// The text laid out as QLineEdit lays out its own, so that positions in it match its caret's.
struct LaidOutText {
  LaidOutText(const QString& text, const QFont& font, Qt::LayoutDirection direction)
      : layout(text, font) {
    QTextOption option = layout.textOption();
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
  }
  QTextLayout layout;
  QTextLine line;
};

}  // namespace

struct TEdit::Layout {
  Layout(const QString& text, const QFont& font, Qt::LayoutDirection direction)
      : text(text), font(font), direction(direction), laid_out(text, font, direction) {}
  QString text;
  QFont font;
  Qt::LayoutDirection direction;
  LaidOutText laid_out;
};

TEdit::~TEdit() = default;

const TEdit::Layout& TEdit::LaidOut() const {
  const Qt::LayoutDirection direction =
      layoutDirection() == Qt::RightToLeft || text().isRightToLeft() ? Qt::RightToLeft
                                                                     : Qt::LeftToRight;
  if (layout_ == nullptr || layout_->text != text() || layout_->font != font() ||
      layout_->direction != direction) {
    layout_.reset();  // the old layout's memory goes before the new one is made
    layout_ = std::make_unique<Layout>(text(), font(), direction);
  }
  return *layout_;
}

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
  // result; before Qt 6.8 there is no way to ask it to (the README says how to reach the box).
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
    // Never smaller than most of the window's own text, the labels' size.
    const QFont& window_font = parentWidget() != nullptr ? parentWidget()->font() : declared_font_;
    const int declared = PixelSizeOf(declared_font_);
    const int floor = std::min(declared, std::max(1, MulDiv(PixelSizeOf(window_font), 4, 5)));
    bool fits = false;
    for (int size = declared - 1; size >= floor && !fits; --size) {
      shown.setPixelSize(size);
      fits = Fits(shown);
    }
    constexpr int kStretchStep = 5;
    for (int stretch = 100 - kStretchStep; stretch >= QFont::Condensed && !fits;
         stretch -= kStretchStep) {
      shown.setStretch(stretch);
      fits = Fits(shown);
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

qreal TEdit::TextOrigin() const {
  // The caret rectangle stands five pixels left of the caret's own position in the text.
  return cursorRect().x() + 5 - LaidOut().laid_out.line.cursorToX(cursorPosition());
}

TEdit::HiddenSides TEdit::Hidden() const {
  if (text().isEmpty()) return {};
  const QRectF drawn = LaidOut().laid_out.line.naturalTextRect().translated(TextOrigin(), 0);
  const QRect clip = TextClip();
  return {.left = drawn.left() < clip.left() - 1, .right = drawn.right() > clip.right() + 2};
}

qreal TEdit::BoundaryWithin(qreal limit, bool from_left) const {
  // Character boundaries lie in visual order along a number, so a binary search finds the one
  // nearest to `limit` on the side of the visible text.
  const QTextLine& line = LaidOut().laid_out.line;
  const qreal origin = TextOrigin();
  const auto x = [&](int position) { return origin + line.cursorToX(position); };
  const int length = static_cast<int>(text().size());
  const bool increasing = x(length) >= x(0);
  // The positions where the boundary stands inside `limit`, as a run at one end of 0..length.
  const auto inside = [&](int position) {
    return from_left ? x(position) >= limit : x(position) <= limit;
  };
  const bool run_at_end = increasing == from_left;
  int low = 0;
  int high = length;
  while (low < high) {
    const int middle = low + (high - low + (run_at_end ? 0 : 1)) / 2;
    if (inside(middle)) {
      run_at_end ? high = middle : low = middle;
    } else {
      run_at_end ? low = middle + 1 : high = middle - 1;
    }
  }
  return inside(low) ? x(low) : limit;
}

void TEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  const HiddenSides hidden = Hidden();
  if (!hidden.left && !hidden.right) return;
  // A solid arrow as tall as a digit, pointing out of the box at each side where the text goes
  // on, and nothing of a character cut by the box's edge or the arrow between them.
  const QRect clip = TextClip();
  const QFontMetrics metrics = fontMetrics();
  const int height = metrics.capHeight();
  const int width = std::max(3, height * 2 / 3);
  constexpr int kGap = 2;
  const int baseline = clip.y() + (clip.height() - metrics.height() + 1) / 2 + metrics.ascent();
  const qreal caret = cursorRect().x() + 5;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const auto mark = [&](int outer, int direction) {
    const int inner = outer - direction * (width - 1);
    const qreal text_starts = BoundaryWithin(inner - direction * kGap, direction < 0);
    // Where the caret stands in the arrow's place, it wins.
    if (hasFocus() && (caret - text_starts) * direction >= 0) return;
    const qreal edge = direction > 0 ? clip.right() + 1 : clip.left();
    // The glyph that starts at the boundary may overhang it by its bearing; one pixel is kept.
    const qreal clear_to = text_starts - direction * 1.0;
    painter.fillRect(QRectF(QPointF(std::min(edge, clear_to), clip.top()),
                            QPointF(std::max(edge, clear_to), clip.bottom() + 1)),
                     palette().color(QPalette::Base));
    const QPointF arrow[] = {{outer + direction * 0.5, baseline - height / 2.0},
                             {inner - direction * 0.5, qreal(baseline - height)},
                             {inner - direction * 0.5, qreal(baseline)}};
    painter.setBrush(palette().color(QPalette::Text));
    painter.drawPolygon(arrow, 3);
  };
  if (hidden.left) mark(clip.left() + 1, -1);
  if (hidden.right) mark(clip.right() - 1, +1);
}

void TEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  if (showing_written_text_) FitWrittenText();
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
