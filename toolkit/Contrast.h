// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

namespace toolkit {

// The least contrast a text keeps against what it is drawn on: WCAG 2's level for body text.
inline constexpr double kReadableContrast = 4.5;

// Colours are held to this much more contrast than the text needs: the antialiased strokes of
// small text never show the full colour, and on the screen fall up to 1.5 % short of it.
inline constexpr double kInkHeadroom = 1.05;

// WCAG 2's contrast ratio of two opaque colours, from 1 (equal luminance) to 21 (black and
// white): ContrastRatio(black, white) == 21, ContrastRatio(#308cc6, white) == 3.69.
double ContrastRatio(const QColor& a, const QColor& b);

// `colour` itself where its contrast against `background` reaches `minimum` times kInkHeadroom;
// otherwise the colour of the same hue and saturation whose HSL lightness is nearest to
// `colour`'s, lighter or darker, that does. ReadableOn(#308cc6, white) is a darker blue,
// ReadableOn(#12608a, #3d3d3d) a lighter one, ReadableOn(black, #008000) a light grey, as no
// colour is darker than black. Where no colour has that headroom (on a mid grey), `minimum`
// itself counts; where none reaches even that, the answer is black or white, whichever
// contrasts more.
QColor ReadableOn(const QColor& colour, const QColor& background,
                  double minimum = kReadableContrast);

}  // namespace toolkit
