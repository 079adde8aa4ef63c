// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The title bar a window draws itself on Wayland compositors that draw none.
#include "CaptionBar.h"

#include <Contrast.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "PaletteScope.h"

namespace {

// What the window really shows: the offscreen platform's screen grab reads the window's last
// flushed picture, so a bar that was not repainted shows its old look.
QImage Shown(toolkit::CaptionBar& bar) {
  QWidget* window = bar.window();
  return window->screen()
      ->grabWindow(window->winId(), bar.x(), bar.y(), bar.width(), bar.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Waits until the shown bar is what it paints now.
bool ShownAsPainted(toolkit::CaptionBar& bar) {
  return QTest::qWaitFor([&] {
    const QImage now = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !now.isNull() && Shown(bar) == now;
  });
}

bool Activate(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
}

int Lightness(QRgb pixel) { return QColor(pixel).lightness(); }

// The title's ink: the columns and rows left of the close box that stand out of the bar's face.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  int contrast = 0;  // the largest lightness difference from the face
  double ratio = 1;  // the largest contrast ratio to the face
};

Ink TitleInk(const QImage& image, int close_box_x) {
  Ink ink;
  const int face = Lightness(image.pixel(1, 1));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < close_box_x; ++x) {
      const int difference = std::abs(Lightness(image.pixel(x, y)) - face);
      ink.contrast = std::max(ink.contrast, difference);
      ink.ratio = std::max(ink.ratio,
                           toolkit::ContrastRatio(image.pixelColor(x, y), image.pixelColor(1, 1)));
      if (difference < 40) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

// A window as the forms make it: its own font size and its own (green) background, which the
// bar must not take.
struct BarredWindow {
  explicit BarredWindow(int width, const char* title = "Loan Calculator", int font_pixels = 11) {
    QFont font = window.font();
    font.setPixelSize(font_pixels);
    window.setFont(font);
    QPalette green = window.palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    window.setPalette(green);
    window.setWindowTitle(QString::fromUtf8(title));
    bar = new toolkit::CaptionBar(&window);
    bar->setGeometry(0, 0, width, toolkit::CaptionBar::HeightFor(window.font()));
    window.resize(width, bar->height() + 200);
  }
  QWidget window;
  toolkit::CaptionBar* bar;
};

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

struct Theme {
  const char* name;
  QColor window;
  QColor text;
  bool dark;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

class CaptionBarLook : public ::testing::TestWithParam<Theme> {};

// The bar shows which window is active, and is repainted whenever that changes, in the
// desktop's light or dark colours.
TEST_P(CaptionBarLook, ShowsActivationInTheDesktopsColours) {
  QPalette palette;
  palette.setColor(QPalette::Window, GetParam().window);
  palette.setColor(QPalette::WindowText, GetParam().text);
  const PaletteScope scope(palette);
  BarredWindow form(173);
  QWidget other;
  other.resize(100, 100);
  form.window.show();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  ASSERT_TRUE(Activate(form.window));
  ASSERT_TRUE(ShownAsPainted(*form.bar)) << "not repainted when the window became active";
  const QImage active = Shown(*form.bar);
  ASSERT_TRUE(Activate(other));
  ASSERT_TRUE(ShownAsPainted(*form.bar)) << "not repainted when the window became inactive";
  const QImage inactive = Shown(*form.bar);
  ASSERT_TRUE(Activate(form.window));
  ASSERT_TRUE(ShownAsPainted(*form.bar)) << "not repainted when the window became active again";
  EXPECT_EQ(Shown(*form.bar), active);

  const QColor active_face = active.pixelColor(1, 1);
  const QColor inactive_face = inactive.pixelColor(1, 1);
  EXPECT_GE(std::abs(active_face.lightness() - inactive_face.lightness()), 12)
      << "active " << qPrintable(active_face.name()) << ", inactive "
      << qPrintable(inactive_face.name());
  for (const QColor& face : {active_face, inactive_face}) {
    EXPECT_LT(face.hslSaturation(), 30) << "the window's own colour: " << qPrintable(face.name());
    if (GetParam().dark) {
      EXPECT_LT(face.lightness(), 100) << qPrintable(face.name());
    } else {
      EXPECT_GT(face.lightness(), 170) << qPrintable(face.name());
    }
  }
  const Ink active_title = TitleInk(active, form.bar->CloseBox()->x());
  const Ink inactive_title = TitleInk(inactive, form.bar->CloseBox()->x());
  EXPECT_GE(active_title.contrast, 120);
  EXPECT_GE(inactive_title.contrast, 40) << "the inactive title must stay readable";
  EXPECT_GE(inactive_title.ratio, toolkit::kReadableContrast);
  EXPECT_GT(active_title.contrast, inactive_title.contrast + 30);
}

INSTANTIATE_TEST_SUITE_P(
    Themes, CaptionBarLook,
    ::testing::Values(Theme{"light", QColor(239, 239, 239), QColor(0, 0, 0), false},
                      Theme{"dark", QColor(42, 42, 42), QColor(238, 238, 238), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching the desktop between light and dark repaints the bar of a window already shown.
TEST(CaptionBar, FollowsTheDesktopFromLightToDark) {
  QPalette light;
  light.setColor(QPalette::Window, QColor(239, 239, 239));
  light.setColor(QPalette::WindowText, QColor(0, 0, 0));
  const PaletteScope scope(light);
  BarredWindow form(173);
  form.window.show();
  ASSERT_TRUE(Activate(form.window));
  ASSERT_TRUE(ShownAsPainted(*form.bar));
  EXPECT_GT(Shown(*form.bar).pixelColor(1, 1).lightness(), 170);
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(42, 42, 42));
  dark.setColor(QPalette::WindowText, QColor(238, 238, 238));
  QApplication::setPalette(dark);
  ASSERT_TRUE(ShownAsPainted(*form.bar)) << "not repainted when the desktop turned dark";
  EXPECT_LT(Shown(*form.bar).pixelColor(1, 1).lightness(), 100);
}

struct Placed {
  const char* title;
  int width;
};

void PrintTo(const Placed& placed, std::ostream* out) {
  *out << '"' << placed.title << "\" in " << placed.width << " px";
}

class CaptionBarPlacement : public ::testing::TestWithParam<Placed> {};

// As GNOME and weston place titles: centred on the whole bar where there is room, otherwise as
// near the middle as the close box allows; with air above and below, in a bar no taller than two
// lines of its text.
TEST_P(CaptionBarPlacement, CentresTheTitleWithRoomAroundIt) {
  for (const int font_pixels : {11, 22}) {
    BarredWindow form(GetParam().width, GetParam().title, font_pixels);
    form.window.show();
    ASSERT_TRUE(Activate(form.window));
    ASSERT_TRUE(ShownAsPainted(*form.bar));
    const QImage image = Shown(*form.bar);
    const QRect close_box = form.bar->CloseBox()->geometry();
    const Ink ink = TitleInk(image, close_box.x());
    ASSERT_GE(ink.left, 0) << "no title drawn";
    const int line = QFontMetrics(form.bar->font()).height();
    const int text_width =
        QFontMetrics(form.bar->font()).horizontalAdvance(form.window.windowTitle());
    const int centred_left = (form.bar->width() - text_width) / 2;
    if (centred_left + text_width < close_box.x() - form.bar->height() / 4) {
      EXPECT_LE(std::abs(ink.left - (form.bar->width() - 1 - ink.right)), 3)
          << font_pixels << " px: ink from " << ink.left << " to " << ink.right << " in "
          << form.bar->width();
    } else {
      EXPECT_LT(ink.right, close_box.x() - 1) << font_pixels << " px";
      EXPECT_GT(ink.left, 1) << font_pixels << " px";
    }
    EXPECT_GE(ink.top, line * 2 / 5) << font_pixels << " px";
    EXPECT_GE(image.height() - 1 - ink.bottom, line * 2 / 5) << font_pixels << " px";
    EXPECT_LE(form.bar->height(), 2 * line) << font_pixels << " px";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionBarPlacement,
                         ::testing::Values(Placed{"Loan", 300}, Placed{"Loan Calculator", 173},
                                           Placed{"loan", 169}));

// A square box at the right end, as far from the bar's edges on the top, right and bottom, big
// enough for a pointer, with its mark drawn in the title's colour.
TEST(CaptionBar, CloseBoxIsASquareAtTheRightEnd) {
  BarredWindow form(173, "Loan Calculator", 22);
  form.window.show();
  ASSERT_TRUE(Activate(form.window));
  ASSERT_TRUE(ShownAsPainted(*form.bar));
  const QRect box = form.bar->CloseBox()->geometry();
  const int bar_height = form.bar->height();
  EXPECT_EQ(box.width(), box.height());
  EXPECT_LE(std::abs(box.top() - (bar_height - 1 - box.bottom())), 1) << box.top();
  EXPECT_LE(std::abs(box.top() - (form.bar->width() - 1 - box.right())), 1) << box.top();
  EXPECT_GE(box.height() * 10, bar_height * 6) << box.height() << " in a bar of " << bar_height;
  EXPECT_LE(box.height() * 10, bar_height * 8) << box.height() << " in a bar of " << bar_height;
  const QImage image = Shown(*form.bar);
  const int face = Lightness(image.pixel(1, 1));
  int marked = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      if (std::abs(Lightness(image.pixel(x, y)) - face) > 100) ++marked;
    }
  }
  EXPECT_GT(marked, box.width()) << "no mark in the close box";
}

QPoint Corner(const QWidget& window) { return window.windowHandle()->framePosition(); }

void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
  const QPointF local = widget->mapFromGlobal(QPointF(global));
  QMouseEvent event(type, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Where the platform cannot move windows itself (the compositor does on Wayland), the program
// moves the window with the pointer, and stops when the button is let go.
TEST(CaptionBar, DraggingItMovesTheWindow) {
  BarredWindow form(173);
  form.window.move(100, 100);
  form.window.show();
  ASSERT_TRUE(Activate(form.window));
  const QPoint start = Corner(form.window);
  const QPoint grab = form.bar->mapToGlobal(QPoint(20, form.bar->height() / 2));
  SendMouse(form.bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
  SendMouse(form.bar, QEvent::MouseMove, grab + QPoint(10, 5), Qt::LeftButton);
  SendMouse(form.bar, QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Corner(form.window) == start + QPoint(30, 20); }))
      << "the window's corner is at " << Corner(form.window).x() << "," << Corner(form.window).y();
  SendMouse(form.bar, QEvent::MouseButtonRelease, grab + QPoint(30, 20), Qt::NoButton);
  SendMouse(form.bar, QEvent::MouseMove, grab + QPoint(60, 60), Qt::NoButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Corner(form.window), start + QPoint(30, 20)) << "moved after the button was let go";
}

// No compositor that leaves the title bar to the program closes its window on Alt+F4.
TEST(CaptionBar, AltF4ClosesTheWindow) {
  BarredWindow form(173);
  form.window.show();
  ASSERT_TRUE(Activate(form.window));
  QTest::keyClick(&form.window, Qt::Key_F4, Qt::AltModifier);
  EXPECT_FALSE(form.window.isVisible());
}

TEST(CaptionBar, IsNotWantedOffWayland) {
  toolkit::CaptionBar::SetWanted(true);
  EXPECT_FALSE(toolkit::CaptionBar::Wanted());  // the tests run on the offscreen platform
  toolkit::CaptionBar::SetWanted(false);
}

}  // namespace
