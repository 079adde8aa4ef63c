// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace toolkit {

// The title bar a window draws itself where nobody else does: on a Wayland compositor without
// server-side decorations, where Qt's own decoration would offer minimise and maximise boxes
// and cut a small window's title. It shows the window's title, whole, and a close box; dragging
// it moves the window through the compositor. It stands at the top of its window, above the
// declared client area. The close box is a button named "Close", pressed by pointer or through
// accessibility tools; it takes no keyboard focus.
class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  explicit CaptionBar(QWidget* window);

  // True when windows must draw their own title bar on Wayland: the platform choice switched
  // Qt's decoration off (SetWanted) on a compositor that draws none.
  static bool Wanted();
  static void SetWanted(bool wanted);
  // The bar's height for the window's font.
  static int HeightFor(const QFont& font);
  static QFont TitleFont(const QFont& font);

  QAbstractButton* CloseBox() const { return close_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QAbstractButton* close_;
};

}  // namespace toolkit
