// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTextLayout>
#include <QTextLine>

class QPainter;
class QColor;
class QRectF;

namespace toolkit {

// A text on one line, laid out as QLineEdit lays out its own, so that positions in it match
// its caret's.
struct LaidOutText {
  LaidOutText(const QString& text, const QFont& font, Qt::LayoutDirection direction);
  QTextLayout layout;
  QTextLine line;
};

// Whether a box that cannot show all of `text` may end what it shows at `position` (or begin
// it there): where a separator of digit groups or of decimals begins, so that every group
// shown is whole. "1,234,567.89" may be cut at 1, 5 and 9 ("1,234,567"), never inside "567"
// nor before the "E" of "8.88487886783417E18"; signs and direction marks are no separators.
bool IsCutPoint(const QString& text, qsizetype position);

// Where a group of three would begin, counted from its end, in the leading run of digits of a
// number typed without group separators: "600000047.60" at 3 and 6. A box that has no
// separator to cut at cuts there, so that what it shows keeps its groups whole all the same.
bool IsGroupStartInDigits(const QString& text, qsizetype position);

// The horizontal extent of the ink of all of `laid_out`'s text, in the line's coordinates: its
// glyphs' outlines at both ends, not their advances, which a bearing may exceed or fall short of.
struct InkExtent {
  qreal left = 0;
  qreal right = 0;
};
InkExtent InkOf(const LaidOutText& laid_out);
// The same for the one character at `position`.
InkExtent InkOfCharacter(const LaidOutText& laid_out, int position);

// Where what a box shows of `laid_out` ends at a side where the rest is hidden: the character
// boundary nearest to `limit` on the shown side, or, where there is one within the shown part,
// the nearest there at which IsCutPoint allows a cut, else IsGroupStartInDigits. `origin` is the
// line's place in the box; `far` the box's other edge, beyond which no cut is looked for. Returns
// the boundary's position in the text and its x in the box.
struct Cut {
  int position = 0;
  qreal x = 0;
};
Cut CutWithin(const LaidOutText& laid_out, qreal origin, qreal limit, qreal far, bool from_left);

// A solid arrow as tall as a digit, its tip at `tip` pointing out of the box (direction -1: to
// the left, +1: to the right), standing on `baseline`.
void DrawHiddenMark(QPainter& painter, qreal tip, int direction, int baseline, int cap_height,
                    const QColor& colour);
// The width an arrow of that height takes.
int HiddenMarkWidth(int cap_height);

}  // namespace toolkit
