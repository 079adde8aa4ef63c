// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <Contrast.h>
#include <gtest/gtest.h>

#include <QColor>
#include <ostream>

namespace {

using toolkit::ContrastRatio;
using toolkit::kInkHeadroom;
using toolkit::kReadableContrast;
using toolkit::ReadableOn;

QColor Hex(const char* name) { return QColor::fromString(QLatin1StringView(name)); }

struct Pair {
  const char* text;
  const char* face;
  double ratio;
};

void PrintTo(const Pair& pair, std::ostream* out) { *out << pair.text << " on " << pair.face; }

class ContrastRatioOf : public ::testing::TestWithParam<Pair> {};

// WCAG 2's figures for the pairs the window meets, either way round.
TEST_P(ContrastRatioOf, IsWcagsRatio) {
  EXPECT_NEAR(ContrastRatio(Hex(GetParam().text), Hex(GetParam().face)), GetParam().ratio, 0.005);
  EXPECT_NEAR(ContrastRatio(Hex(GetParam().face), Hex(GetParam().text)), GetParam().ratio, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastRatioOf,
    ::testing::Values(Pair{"#000000", "#ffffff", 21.0}, Pair{"#777777", "#777777", 1.0},
                      Pair{"#308cc6", "#ffffff", 3.69}, Pair{"#12608a", "#3d3d3d", 1.59},
                      Pair{"#ff0000", "#3d3d3d", 2.72}, Pair{"#ff0000", "#ffffff", 4.00},
                      Pair{"#000000", "#008000", 4.09}, Pair{"#ffff00", "#008000", 4.78}));

enum class Way { Kept, Darker, Lighter };

struct Shading {
  const char* colour;
  const char* background;
  Way way;
};

void PrintTo(const Shading& shading, std::ostream* out) {
  *out << shading.colour << " on " << shading.background;
}

class ReadableShade : public ::testing::TestWithParam<Shading> {};

// A readable colour stays exactly itself; an unreadable one becomes the nearest readable shade of
// it: the same hue and saturation, lighter or darker, whichever is nearer, and no nearer shade
// would do.
TEST_P(ReadableShade, IsTheColourOrItsNearestReadableShade) {
  const QColor colour = Hex(GetParam().colour);
  const QColor background = Hex(GetParam().background);
  const QColor shade = ReadableOn(colour, background);
  EXPECT_GE(ContrastRatio(shade, background), kReadableContrast * kInkHeadroom)
      << qPrintable(shade.name());
  if (GetParam().way == Way::Kept) {
    EXPECT_EQ(shade, colour) << qPrintable(shade.name());
    return;
  }
  const QColor hsl = colour.toHsl();
  const QColor shade_hsl = shade.toHsl();
  if (hsl.hslSaturation() > 0) {
    EXPECT_NEAR(shade_hsl.hslHue(), hsl.hslHue(), 2) << qPrintable(shade.name());
    EXPECT_NEAR(shade_hsl.hslSaturation(), hsl.hslSaturation(), 3) << qPrintable(shade.name());
  }
  const int step = GetParam().way == Way::Darker ? -1 : 1;
  EXPECT_EQ((shade_hsl.lightness() - hsl.lightness()) * step > 0, true)
      << qPrintable(shade.name()) << " is not " << (step < 0 ? "darker" : "lighter");
  const QColor nearer =
      QColor::fromHsl(shade_hsl.hslHue(), shade_hsl.hslSaturation(), shade_hsl.lightness() - step);
  EXPECT_LT(ContrastRatio(nearer, background), kReadableContrast * kInkHeadroom)
      << qPrintable(nearer.name()) << " would have done, nearer to " << GetParam().colour;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ReadableShade,
    ::testing::Values(Shading{"#000000", "#ffffff", Way::Kept},
                      // Readable with the headroom for antialiased strokes (4.95:1): kept.
                      Shading{"#707070", "#ffffff", Way::Kept},
                      // 4.54:1 as a colour, but its thin strokes show less: darkened.
                      Shading{"#767676", "#ffffff", Way::Darker},
                      // The light palette's highlight as text on white.
                      Shading{"#308cc6", "#ffffff", Way::Darker},
                      // qt6ct's "darker" highlight on its base: lighter is the only way out.
                      Shading{"#12608a", "#3d3d3d", Way::Lighter},
                      // Black on the window's green: nothing is darker than black.
                      Shading{"#000000", "#008000", Way::Lighter},
                      // A base under the fixed red: white can only darken.
                      Shading{"#ffffff", "#ff0000", Way::Darker},
                      Shading{"#3d3d3d", "#ff0000", Way::Darker},
                      // A dark palette's light grey text on the green, 3.89:1.
                      Shading{"#e0e0e0", "#008000", Way::Lighter}));

// Asked for more than any colour can give, the answer is the one of black and white that comes
// nearest.
TEST(ReadableShade, BeyondReachIsBlackOrWhite) {
  EXPECT_EQ(ReadableOn(Hex("#308cc6"), Hex("#ffffff"), 30.0), QColor(Qt::black));
  EXPECT_EQ(ReadableOn(Hex("#308cc6"), Hex("#000000"), 30.0), QColor(Qt::white));
}

}  // namespace
