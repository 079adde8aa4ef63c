// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <TEdit.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "InkMask.h"

// What a box shows of its text, read from its pixels as a reader reads it.
namespace shown {

// The columns of the box's face inside its frame (a pixel at the sides, two at the top and
// bottom, where its corners are), each with its count of pixels in the text's
// colour (which the arrows share), or -1 where they do not form one unbroken run, as in the
// middle of most digits.
inline std::vector<int> InkColumns(const QImage& image, const QColor& text, int border) {
  std::vector<int> columns;
  for (int x = border / 2; x < image.width() - border / 2; ++x) {
    int count = 0;
    int runs = 0;
    bool in_run = false;
    for (int y = border; y < image.height() - border; ++y) {
      const bool inked = ink::Distance(image.pixelColor(x, y), text) < 200;
      count += inked;
      runs += inked && !in_run;
      in_run = inked;
    }
    columns.push_back(runs > 1 ? -1 : count);
  }
  return columns;
}

// The number of columns the arrow at that end of `columns` takes, with the two empty ones that
// part it from the text, or 0 where there is none: ink in unbroken columns that starts at a
// tip a pixel or two high and grows towards the text to nearly a digit's height, where it ends.
inline int ArrowAtEnd(std::vector<int> columns, bool at_right, int digit_height) {
  if (at_right) std::reverse(columns.begin(), columns.end());
  auto it = std::find_if(columns.begin(), columns.end(), [](int c) { return c != 0; });
  if (it == columns.end() || *it < 0 || *it > 3) return 0;
  int widest = 0;
  for (; it != columns.end() && *it != 0; ++it) {
    if (*it < 0 || *it + 1 < widest) return 0;
    widest = std::max(widest, *it);
  }
  if (widest < digit_height * 2 / 3 || *(it - 1) + 1 < widest) return 0;
  if (it + 2 > columns.end() || *it != 0 || *(it + 1) != 0) return 0;
  return static_cast<int>(it + 2 - columns.begin());
}

constexpr int kBorder = 2;

inline int DigitHeight(const toolkit::TEdit* box) {
  return qRound(QFontMetrics(box->font()).capHeight() * box->devicePixelRatioF());
}

inline bool EndsInArrow(toolkit::TEdit* box, bool at_right) {
  const QImage image = box->grab().toImage();
  const int border = qRound(kBorder * image.devicePixelRatio());
  return ArrowAtEnd(InkColumns(image, box->palette().color(QPalette::Text), border), at_right,
                    DigitHeight(box)) > 0;
}

// `text` drawn whole on its own in `font`, at the box's pixel density, its start `fraction` of
// a pixel right of a pixel's edge. Left to right unless told: a number, and any part of one,
// reads so in a right-to-left line too, where a part on its own would not (",999" puts its
// comma at the end).
inline ink::InkMask InkOfText(const toolkit::TEdit* box, const QString& text, const QFont& font,
                              qreal fraction = 0, Qt::LayoutDirection direction = Qt::LeftToRight) {
  const qreal ratio = box->devicePixelRatioF();
  const QFontMetrics metrics(font);
  QImage image(QSize(metrics.horizontalAdvance(text) + 40, metrics.height() + 20) * ratio,
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  const QColor base = box->palette().color(QPalette::Base);
  image.fill(base);
  {
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setFont(font);
    painter.setPen(box->palette().color(QPalette::Text));
    painter.drawText(QPointF(20 + fraction, 10 + metrics.ascent()), text);
  }
  return ink::InkMaskOf(image, base, image.rect());
}

inline bool SameInk(const ink::InkMask& a, const ink::InkMask& b) {
  // Glyphs drawn at another fraction of a pixel differ in an edge pixel here and there.
  return a.bounds.size() == b.bounds.size() &&
         ink::DifferingPixels(a.mask, b.mask) <= b.bounds.width() * b.bounds.height() / 20;
}

// Which part of `text` the box shows between its arrows: the longest start (or, with
// `from_end`, end) of the text that, drawn whole in the box's font, has the very ink the box
// shows. Empty where none has: a glyph is cut, or something else is drawn.
inline QString ShownPart(toolkit::TEdit* box, const QString& text, bool from_end = false) {
  const QImage image = box->grab().toImage();
  const int border = qRound(kBorder * image.devicePixelRatio());
  const std::vector<int> columns = InkColumns(image, box->palette().color(QPalette::Text), border);
  const int left = border / 2 + ArrowAtEnd(columns, false, DigitHeight(box));
  const int right = image.width() - border / 2 - ArrowAtEnd(columns, true, DigitHeight(box));
  const ink::InkMask shown =
      ink::InkMaskOf(image, box->palette().color(QPalette::Base),
                     QRect(left, border, right - left, image.height() - 2 * border));
  for (qsizetype length = text.size(); length > 0; --length) {
    // An end of the text may start at any fraction of a pixel, where the hidden start leaves it.
    const auto same_as = [&](const QString& part) {
      for (int eighths = 0; eighths < (from_end ? 8 : 1); ++eighths) {
        if (SameInk(shown, InkOfText(box, part, box->font(), eighths / 8.0))) return true;
      }
      return false;
    };
    QString part = from_end ? text.right(length) : text.left(length);
    if (same_as(part)) {
      // Characters without ink at the cut (a space) leave the same ink: the shortest is shown.
      while (part.size() > 1) {
        const QString shorter = from_end ? part.right(part.size() - 1) : part.left(part.size() - 1);
        if (!same_as(shorter)) break;
        part = shorter;
      }
      return part;
    }
  }
  return {};
}

}  // namespace shown
