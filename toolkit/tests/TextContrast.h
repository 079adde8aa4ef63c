// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Contrast.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <map>

// The contrast of a text as it is drawn, read from the pixels of an area: the face is the
// commonest colour, the text the colour that contrasts most with it (the glyphs' full ink; their
// antialiased edges lie in between).
struct TextOnFace {
  QColor text;
  QColor face;
  double ratio = 1.0;
};

inline TextOnFace MeasureText(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
  }
  TextOnFace found;
  int most = 0;
  for (const auto& [rgb, count] : counts) {
    if (count > most) {
      most = count;
      found.face = QColor::fromRgb(rgb);
    }
  }
  found.text = found.face;
  for (const auto& [rgb, count] : counts) {
    const double ratio = toolkit::ContrastRatio(QColor::fromRgb(rgb), found.face);
    if (ratio > found.ratio) {
      found.ratio = ratio;
      found.text = QColor::fromRgb(rgb);
    }
  }
  return found;
}
