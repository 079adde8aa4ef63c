// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Scaling.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>

namespace toolkit {

// Does the rounding and measuring behind layout scaling. MulDiv multiplies in long double, so
// value * numerator cannot overflow an int before the division; the denominator must not be zero.
int MulDiv(int value, int numerator, int denominator) {
  const long double exact = static_cast<long double>(value) * numerator / denominator;
  return static_cast<int>(std::lround(exact));
}

int PointsToPixels(qreal points, int dpi) {
  constexpr int kPointsPerInch = 72;
  return static_cast<int>(std::lround(points * dpi / kPointsPerInch));
}

int TextHeight(const QFont& font) {
  return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("0")).height();
}

}  // namespace toolkit
