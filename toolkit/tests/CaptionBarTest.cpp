// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The title bar a window draws itself on Wayland compositors that draw none.
#include "CaptionBar.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

namespace {

struct Titled {
  const char* title;
  int width;  // the window's width in pixels
};

class CaptionBarTitle : public ::testing::TestWithParam<Titled> {};

// The whole title stands left of the close box: Qt's own decoration had room for "Loan Calc"
// and "loar" in the same widths.
TEST_P(CaptionBarTitle, FitsWholeBesideTheCloseBox) {
  QWidget window;
  QFont font = window.font();
  font.setPixelSize(11);
  window.setFont(font);
  window.setWindowTitle(QString::fromUtf8(GetParam().title));
  window.resize(GetParam().width, 240);
  toolkit::CaptionBar bar(&window);
  bar.setGeometry(0, 0, GetParam().width, toolkit::CaptionBar::HeightFor(window.font()));
  window.show();
  const int title_width = QFontMetrics(bar.font()).horizontalAdvance(window.windowTitle());
  EXPECT_LE(bar.height() / 4 + title_width, bar.CloseBox()->x() - bar.height() / 4)
      << "title " << title_width << " px wide, close box at " << bar.CloseBox()->x();
  // The close box sits at the right end, inside the bar.
  EXPECT_LT(bar.CloseBox()->geometry().right(), GetParam().width);
  EXPECT_GE(bar.CloseBox()->geometry().right(), GetParam().width - bar.height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionBarTitle,
                         ::testing::Values(Titled{"Loan Calculator", 173}, Titled{"loan", 169}));

TEST(CaptionBar, CloseBoxClosesTheWindowAndTakesNoFocus) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Loan Calculator"));
  auto* bar = new toolkit::CaptionBar(&window);
  bar->setGeometry(0, 0, 173, toolkit::CaptionBar::HeightFor(window.font()));
  window.show();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(bar->CloseBox()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(bar->CloseBox()->accessibleName(), QStringLiteral("Close"));
  bar->CloseBox()->click();
  EXPECT_FALSE(window.isVisible());
}

TEST(CaptionBar, GrowsWithTheWindowsText) {
  QFont small;
  small.setPixelSize(11);
  QFont large;
  large.setPixelSize(22);
  EXPECT_GT(toolkit::CaptionBar::HeightFor(large), toolkit::CaptionBar::HeightFor(small) * 3 / 2);
}

TEST(CaptionBar, IsNotWantedOffWayland) {
  toolkit::CaptionBar::SetWanted(true);
  EXPECT_FALSE(toolkit::CaptionBar::Wanted());  // the tests run on the offscreen platform
  toolkit::CaptionBar::SetWanted(false);
}

}  // namespace
