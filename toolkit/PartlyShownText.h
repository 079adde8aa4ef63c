// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <memory>

#include "HiddenText.h"

class QLineEdit;

namespace toolkit {

// Whether part of a box's text is hidden on its left or right side.
struct HiddenSides {
  bool left = false;
  bool right = false;
};

// What a line edit shows of a text wider than it: which sides hide part of the text, and the
// arrows that mark those sides, painted on the box over its own painting so that no glyph, and
// where the text has separators no group, is cut at the arrow or the edge. `clip` is the rectangle
// the box draws its text in, `caret` the x of its caret there.
class PartlyShownText {
 public:
  explicit PartlyShownText(QLineEdit& box);
  ~PartlyShownText();

  HiddenSides Hidden(QRect clip, qreal caret) const;
  void MarkHiddenSides(QRect clip, qreal caret);

 private:
  // The box's text laid out, kept while text, font and direction stay the same: a pasted text
  // may be megabytes long, and the box is painted at every blink of its caret.
  struct Layout {
    Layout(const QString& text, const QFont& font, Qt::LayoutDirection direction)
        : text(text), font(font), direction(direction), laid_out(text, font, direction) {}
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    LaidOutText laid_out;
  };
  const LaidOutText& LaidOut() const;
  // Where the line's start stands in the box.
  qreal TextOrigin(qreal caret) const;

  QLineEdit& box_;
  mutable std::unique_ptr<Layout> layout_;
};

}  // namespace toolkit
