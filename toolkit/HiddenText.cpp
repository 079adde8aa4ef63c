// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HiddenText.h"

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <algorithm>
#include <optional>

namespace toolkit {

LaidOutText::LaidOutText(const QString& text, const QFont& font, Qt::LayoutDirection direction)
    : layout(text, font) {
  QTextOption option = layout.textOption();
  option.setTextDirection(direction);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  line = layout.createLine();
  layout.endLayout();
}

bool IsCutPoint(const QString& text, qsizetype position) {
  if (position <= 0 || position >= text.size()) return false;
  switch (text[position].category()) {
    case QChar::Punctuation_Other:       // . , ' ٫ ٬
    case QChar::Punctuation_FinalQuote:  // ’
    case QChar::Punctuation_InitialQuote:
    case QChar::Separator_Space:  // the narrow no-break space of fr_FR
      return true;
    default: return false;
  }
}

bool IsGroupStartInDigits(const QString& text, qsizetype position) {
  qsizetype start = 0;
  while (start < text.size() && !text[start].isDigit()) ++start;
  qsizetype end = start;
  while (end < text.size() && text[end].isDigit()) ++end;
  return position > start && position < end && (end - position) % 3 == 0;
}

namespace {

std::optional<InkExtent> InkOfRange(const LaidOutText& laid_out, int from, int length) {
  std::optional<InkExtent> ink;
  for (const QGlyphRun& run : laid_out.layout.glyphRuns(from, length)) {
    // The run's own bounding rectangle is made of advances; the raw font knows the outlines.
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      const QRectF bounds = font.boundingRect(glyphs[i]).translated(positions[i]);
      if (bounds.width() <= 0) continue;
      if (!ink) ink = InkExtent{bounds.left(), bounds.right()};
      ink->left = std::min(ink->left, bounds.left());
      ink->right = std::max(ink->right, bounds.right());
    }
  }
  return ink;
}

}  // namespace

InkExtent InkOf(const LaidOutText& laid_out) {
  // Only the characters at both ends can reach past the advances; a pasted text may be long.
  constexpr int kEnd = 3;
  const int length = laid_out.layout.text().size();
  const QRectF advances = laid_out.line.naturalTextRect();
  InkExtent ink{advances.left(), advances.right()};
  std::optional<InkExtent> ends = InkOfRange(laid_out, 0, std::min(kEnd, length));
  if (length > kEnd) {
    if (const auto last = InkOfRange(laid_out, length - kEnd, kEnd)) {
      ends = ends ? InkExtent{std::min(ends->left, last->left), std::max(ends->right, last->right)}
                  : *last;
    }
  }
  if (!ends) return ink;
  // Between the ends lie only glyphs within their advances, unless reading orders are mixed.
  const bool mixed = laid_out.layout.text().isRightToLeft() !=
                     (laid_out.layout.textOption().textDirection() == Qt::RightToLeft);
  return mixed ? InkExtent{std::min(ink.left, ends->left), std::max(ink.right, ends->right)}
               : *ends;
}

InkExtent InkOfCharacter(const LaidOutText& laid_out, int position) {
  const qreal x = laid_out.line.cursorToX(position);
  return InkOfRange(laid_out, position, 1).value_or(InkExtent{x, x});
}

Cut CutWithin(const LaidOutText& laid_out, qreal origin, qreal limit, qreal far, bool from_left) {
  // Character boundaries lie in visual order along a number, so a binary search finds the one
  // nearest to `limit` on the side of the shown text.
  const QTextLine& line = laid_out.line;
  const QString text = laid_out.layout.text();
  const auto x = [&](int position) { return origin + line.cursorToX(position); };
  const int length = static_cast<int>(text.size());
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
  if (!inside(low)) return {low, limit};
  // Towards the shown side, within the box, the nearest boundary where a separator begins and
  // the glyph shown beside it, which may reach over the boundary, still ends inside `limit`.
  const int inward = run_at_end ? 1 : -1;
  const auto within_box = [&](int position) {
    return from_left ? x(position) <= far : x(position) >= far;
  };
  const auto ink_inside = [&](int position) {
    const int beside = run_at_end ? position : position - 1;
    if (beside < 0 || beside >= length) return true;
    const InkExtent ink = InkOfCharacter(laid_out, beside);
    return from_left ? origin + ink.left >= limit : origin + ink.right <= limit;
  };
  std::optional<int> boundary;
  std::optional<int> group_start;
  for (int position = low; position >= 0 && position <= length && within_box(position);
       position += inward) {
    if (!ink_inside(position)) continue;
    if (IsCutPoint(text, position)) return {position, x(position)};
    if (!group_start && IsGroupStartInDigits(text, position)) group_start = position;
    if (!boundary) boundary = position;
  }
  const int position = group_start.value_or(boundary.value_or(low));
  return {position, x(position)};
}

int HiddenMarkWidth(int cap_height) { return std::max(3, cap_height * 2 / 3); }

void DrawHiddenMark(QPainter& painter, qreal tip, int direction, int baseline, int cap_height,
                    const QColor& colour) {
  const qreal inner = tip - direction * (HiddenMarkWidth(cap_height) - 1);
  const QPointF arrow[] = {{tip + direction * 0.5, baseline - cap_height / 2.0},
                           {inner - direction * 0.5, qreal(baseline - cap_height)},
                           {inner - direction * 0.5, qreal(baseline)}};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(arrow, 3);
  painter.restore();
}

}  // namespace toolkit
