// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CaptionBar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace toolkit {
namespace {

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
    if (isDown()) painter.fillRect(rect(), QColor(0x70, 0x70, 0x70));
    painter.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), std::max(1.0, height() / 8.0)));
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
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(TitleFont(window->font()));
  setAccessibleName(window->windowTitle());
  connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
}

namespace {
bool wanted = false;
}

bool CaptionBar::Wanted() {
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
  return QFontMetrics(TitleFont(font)).height() * 7 / 4;
}

void CaptionBar::resizeEvent(QResizeEvent*) {
  const int side = height() * 2 / 3;
  close_->setGeometry(width() - side - (height() - side) / 2, (height() - side) / 2, side, side);
}

bool CaptionBar::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
    setAccessibleName(window()->windowTitle());
  }
  return QWidget::event(event);
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool active = window()->isActiveWindow();
  painter.fillRect(rect(), active ? QColor(0x30, 0x30, 0x30) : QColor(0x5a, 0x5a, 0x5a));
  painter.setPen(QColor(0xf0, 0xf0, 0xf0));
  const QRect text_area(height() / 4, 0, close_->x() - height() / 2, height());
  painter.drawText(text_area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   window()->windowTitle());
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
    window()->windowHandle()->startSystemMove();
  }
}

}  // namespace toolkit
