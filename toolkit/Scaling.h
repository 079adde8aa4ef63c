// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QFont;

namespace toolkit {

// value * numerator / denominator rounded to the nearest integer, halves away from zero, as the
// declared layout is scaled: MulDiv(37, 15, 13) == 43, MulDiv(-11, 3, 2) == -17.
int MulDiv(int value, int numerator, int denominator);

// Whole pixels of a point size at `dpi`, rounded like MulDiv: 8 pt at 96 dpi -> 11 px,
// 10 pt -> 13 px, 12 pt -> 16 px.
int PointsToPixels(qreal points, int dpi);

// The line height of `font` measured on the text "0": the unit the layout was declared in.
int TextHeight(const QFont& font);

}  // namespace toolkit
