// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PartlyShownText.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace toolkit {

PartlyShownText::PartlyShownText(QLineEdit& box) : box_(box) {}

PartlyShownText::~PartlyShownText() = default;

const LaidOutText& PartlyShownText::LaidOut() const {
  const QString text = box_.text();
  const Qt::LayoutDirection direction =
      box_.layoutDirection() == Qt::RightToLeft || text.isRightToLeft() ? Qt::RightToLeft
                                                                        : Qt::LeftToRight;
  if (layout_ == nullptr || layout_->text != text || layout_->font != box_.font() ||
      layout_->direction != direction) {
    layout_.reset();  // the old layout's memory goes before the new one is made
    layout_ = std::make_unique<Layout>(text, box_.font(), direction);
  }
  return layout_->laid_out;
}

qreal PartlyShownText::TextOrigin(qreal caret) const {
  return caret - LaidOut().line.cursorToX(box_.cursorPosition());
}

HiddenSides PartlyShownText::Hidden(QRect clip, qreal caret) const {
  if (box_.text().isEmpty()) return {};
  const InkExtent ink = InkOf(LaidOut());
  const qreal origin = TextOrigin(caret);
  // A glyph's outline may end a little inside a pixel that antialiasing leaves blank.
  const qreal slack = 0.25 / box_.devicePixelRatioF();
  return {.left = origin + ink.left<clip.left() - slack, .right = origin + ink.right> clip.right() +
                  1 + slack};
}

void PartlyShownText::MarkHiddenSides(QRect clip, qreal caret) {
  const HiddenSides hidden = Hidden(clip, caret);
  if (!hidden.left && !hidden.right) return;
  // At each side where the text goes on, an arrow pointing out of the box, and nothing between
  // it and the edge of what is shown: no character cut by the box's edge or the arrow, and,
  // where the text has separators, no group cut either.
  const QFontMetrics metrics = box_.fontMetrics();
  const int height = metrics.capHeight();
  const int width = HiddenMarkWidth(height);
  constexpr int kGap = 2;
  const int baseline = clip.y() + (clip.height() - metrics.height() + 1) / 2 + metrics.ascent();
  const LaidOutText& laid_out = LaidOut();
  const qreal origin = TextOrigin(caret);
  const qreal ratio = box_.devicePixelRatioF();
  const int length = static_cast<int>(box_.text().size());
  const bool increasing = laid_out.line.cursorToX(length) >= laid_out.line.cursorToX(0);
  const QPalette& palette = box_.palette();
  // The shown text lies between the two arrows' places.
  const int left_tip = clip.left() + 1;
  const int right_tip = clip.right() - 1;
  const qreal left_limit = hidden.left ? left_tip + (width - 1) + kGap : clip.left();
  const qreal right_limit = hidden.right ? right_tip - (width - 1) - kGap : clip.right() + 1;
  QPainter painter(&box_);
  const auto mark = [&](int tip, int direction) {
    const bool from_left = direction < 0;
    const Cut cut = CutWithin(laid_out, origin, from_left ? left_limit : right_limit,
                              from_left ? right_limit : left_limit, from_left);
    // Where the caret stands in the arrow's place, it wins.
    if (box_.hasFocus() && (caret - cut.x) * direction >= 0) return;
    // Everything beyond the cut is covered; the shown glyph beside it, which may reach over
    // the cut by its bearing, is drawn again where the cover went over it.
    const int shown = increasing == (direction > 0) ? cut.position - 1 : cut.position;
    const qreal from =
        direction > 0 ? std::floor(cut.x * ratio) / ratio : std::ceil(cut.x * ratio) / ratio;
    const qreal edge = direction > 0 ? clip.right() + 1 : clip.left();
    const QRectF cover(QPointF(std::min(edge, from), clip.top()),
                       QPointF(std::max(edge, from), clip.bottom() + 1));
    painter.fillRect(cover, palette.color(QPalette::Base));
    if (shown >= 0 && shown < length) {
      painter.save();
      painter.setClipRect(cover);
      painter.setPen(palette.color(QPalette::Text));
      for (const QGlyphRun& run : laid_out.layout.glyphRuns(shown, 1))
        painter.drawGlyphRun(QPointF(origin, baseline - laid_out.line.ascent()), run);
      painter.restore();
    }
    DrawHiddenMark(painter, tip, direction, baseline, height, palette.color(QPalette::Text));
  };
  if (hidden.left) mark(left_tip, -1);
  if (hidden.right) mark(right_tip, +1);
}

}  // namespace toolkit
