// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CaptionBar.h"

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

#include "Contrast.h"

namespace toolkit {
namespace {

// Paints a window's title bar and close box and turns pointer presses on the bar into window
// moves. LookOf derives both colours from the application palette at each paint, and the bar and
// its button share it, so they have to be repainted together when activation changes. Text size,
// bar height and button size all follow from the window's font. A drag is first offered to the
// platform; only if that declines does the bar remember the grab point and move the window itself.
struct Look {
  QColor face;
  QColor title;
};

QColor Mix(const QColor& a, const QColor& b, double share_of_b) {
  // A share of 0 gives a, 1 gives b; a quarter of the way from 0 to 255 is 63.75, rounded to 64.
  const auto mix = [share_of_b](int x, int y) { return qRound(x + (y - x) * share_of_b); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// The desktop's colours, not the window's: a form declares its own background, which a title
// bar must not take.
Look LookOf(bool active) {
  const QPalette desktop = QApplication::palette();
  const QColor window = desktop.color(QPalette::Active, QPalette::Window);
  const QColor text = desktop.color(QPalette::Active, QPalette::WindowText);
  // An inactive title is dimmed, but no further than it stays readable.
  if (!active) return {window, ReadableOn(Mix(text, window, 0.55), window)};
  // As header bars do: a shade darker than the window under a light theme, lighter under a dark.
  const bool dark = window.lightness() < text.lightness();
  const QColor face = dark ? window.lighter(140) : window.darker(115);
  return {face, ReadableOn(text, face)};
}

class CloseButton : public QAbstractButton {
 public:
  explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setText(QStringLiteral("Close"));
    setAccessibleName(QStringLiteral("Close"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = LookOf(window()->isActiveWindow());
    if (isDown()) painter.fillRect(rect(), Mix(look.face, look.title, 0.25));
    // The stroke grows with the box, 2 pixels at a height of 16, but never gets thinner than one
    // pixel.
    painter.setPen(QPen(look.title, std::max(1.0, height() / 8.0)));
    const QRectF mark =
        QRectF(rect()).adjusted(width() / 4.0, height() / 4.0, -width() / 4.0, -height() / 4.0);
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.topRight(), mark.bottomLeft());
  }
};

}  // namespace

CaptionBar::CaptionBar(QWidget* window) : QWidget(window), close_(new CloseButton(this)) {
  setObjectName(QStringLiteral("CaptionBar"));
  setFocusPolicy(Qt::NoFocus);
  // Tells Qt not to clear the background first, so paintEvent has to fill the whole bar.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(TitleFont(window->font()));
  setAccessibleName(window->windowTitle());
  connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
  // Owned by the window, so it is deleted with the window and not with the bar.
  auto* close_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
  connect(close_key, &QShortcut::activated, window, &QWidget::close);
}

namespace {
// Shared by the whole process; Wanted() stays false until SetWanted(true).
bool wanted = false;
}

bool CaptionBar::Wanted() {
  // A prefix test, so that variants such as wayland-egl count too.
  return wanted && QGuiApplication::platformName().startsWith(u"wayland");
}
void CaptionBar::SetWanted(bool want) { wanted = want; }

QFont CaptionBar::TitleFont(const QFont& font) {
  QFont title = QGuiApplication::font();
  title.setBold(true);
  // The window's own text size, so that the title scales with the layout.
  if (font.pixelSize() > 0) title.setPixelSize(font.pixelSize());
  return title;
}

int CaptionBar::HeightFor(const QFont& font) {
  // Measures the same bold font the bar paints with. Multiplying before dividing keeps the
  // fraction: a text height of 16 gives 28.
  return QFontMetrics(TitleFont(font)).height() * 7 / 4;
}

void CaptionBar::resizeEvent(QResizeEvent*) {
  // The gap at the right equals the one above: in a bar 300 by 28 the side is 18 and the gap 5, so
  // the box stands at x 277.
  const int side = height() * 2 / 3;
  close_->setGeometry(width() - side - (height() - side) / 2, (height() - side) / 2, side, side);
}

bool CaptionBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
    // The accessible name is a copy of the title, so it is taken afresh when the bar is shown or
    // gets another parent.
    case QEvent::Show: setAccessibleName(window()->windowTitle()); break;
    // Qt repaints on activation only what has a different inactive palette.
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      update();
      close_->update();
      break;
    default: break;
  }
  // Passed on in every case, since QWidget's handler dispatches to the paint, mouse and resize
  // handlers below.
  return QWidget::event(event);
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Look look = LookOf(window()->isActiveWindow());
  painter.fillRect(rect(), look.face);
  painter.setPen(look.title);
  const QString title = window()->windowTitle();
  const int margin = height() / 4;
  const int right = close_->x() - margin;
  const QFontMetrics metrics(font());
  // With a margin of 7 and a right limit of 270 in a 300-pixel bar, a 250-pixel title starts at 20
  // instead of 25. One of 400 starts at the margin and is elided to 263.
  const int text_width = metrics.horizontalAdvance(title);
  // Centred on the whole bar, pushed left only as far as the close box needs.
  const int left = std::max(margin, std::min((width() - text_width) / 2, right - text_width));
  painter.drawText(QRect(left, 0, right - left, height()),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   metrics.elidedText(title, Qt::ElideRight, right - left));
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QWindow* handle = window()->windowHandle();
  // Once the platform has taken over the move, grabbed_at_ stays empty and mouseMoveEvent does
  // nothing.
  if (handle != nullptr && handle->startSystemMove()) return;
  grabbed_at_ = event->globalPosition().toPoint() - window()->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  // The button is tested as well as the grab, so a release that never reached the bar does not
  // leave the window following the pointer.
  if (grabbed_at_ && (event->buttons() & Qt::LeftButton)) {
    window()->move(event->globalPosition().toPoint() - *grabbed_at_);
  }
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grabbed_at_.reset();
}

}  // namespace toolkit
