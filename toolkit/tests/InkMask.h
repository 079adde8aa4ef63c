// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>

// What a test reads from the pixels of a control: its ink.
namespace ink {

inline int Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
         std::abs(a.blue() - b.blue());
}

// The ink of a picture: where it differs clearly from its background, as a black-and-white
// mask cut to the ink's bounding box, in device pixels.
struct InkMask {
  QRect bounds;
  QImage mask;
};

inline InkMask InkMaskOf(const QImage& image, const QColor& base, const QRect& area) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int distance = Distance(c, base);
      if (distance > 192) bounds |= QRect(x, y, 1, 1);
    }
  }
  InkMask found{bounds, QImage(bounds.size(), QImage::Format_Mono)};
  found.mask.fill(0);
  for (int y = 0; y < bounds.height(); ++y) {
    for (int x = 0; x < bounds.width(); ++x) {
      const QColor c = image.pixelColor(bounds.x() + x, bounds.y() + y);
      const int distance = Distance(c, base);
      found.mask.setPixel(x, y, distance > 192 ? 1 : 0);
    }
  }
  return found;
}

// How many pixels of two masks of the same size differ.
inline int DifferingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixelIndex(x, y) != b.pixelIndex(x, y);
  }
  return differing;
}

}  // namespace ink
