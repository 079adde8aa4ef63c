// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Contrast.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace toolkit {
namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

QColor AtLightness(const QColor& colour, int lightness) {
  const QColor hsl = colour.toHsl();
  return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
}

// The lightness nearest to `from`, stepping towards `to` (0 or 255), at which `colour` reaches
// `minimum` against `background`; none if even `to` does not. Luminance grows with lightness at
// a fixed hue and saturation, so the answer is found by halving.
std::optional<int> NearestReadable(const QColor& colour, const QColor& background, double minimum,
                                   int from, int to) {
  const auto readable = [&](int lightness) {
    return ContrastRatio(AtLightness(colour, lightness), background) >= minimum;
  };
  if (!readable(to)) return std::nullopt;
  int unreadable = from;  // invariant: `unreadable` fails, `to` passes
  int passes = to;
  while (std::abs(passes - unreadable) > 1) {
    const int middle = (unreadable + passes) / 2;
    (readable(middle) ? passes : unreadable) = middle;
  }
  return passes;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double minimum) {
  const double ratio = ContrastRatio(colour, background);
  const int lightness = colour.toHsl().lightness();
  const auto nearest = [&](double target) -> std::optional<QColor> {
    const std::optional<int> darker = NearestReadable(colour, background, target, lightness, 0);
    const std::optional<int> lighter = NearestReadable(colour, background, target, lightness, 255);
    if (darker && (!lighter || lightness - *darker <= *lighter - lightness))
      return AtLightness(colour, *darker);
    if (lighter) return AtLightness(colour, *lighter);
    return std::nullopt;
  };
  const double wanted = minimum * kInkHeadroom;
  if (ratio >= wanted) return colour.toRgb();
  if (const std::optional<QColor> shade = nearest(wanted)) return *shade;
  // Near a mid grey no colour has the headroom; `minimum` is what counts then.
  if (ratio >= minimum) return colour.toRgb();
  if (const std::optional<QColor> shade = nearest(minimum)) return *shade;
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

}  // namespace toolkit
