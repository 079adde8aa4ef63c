// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <optional>

namespace toolkit {

// The title bar a window draws itself where nobody else does: on a Wayland compositor without
// server-side decorations, where Qt's own decoration would offer minimise and maximise boxes
// and cut a small window's title. It shows the window's title, whole and centred as GNOME and
// weston place titles, and a close box; dragging it moves the window through the compositor
// (or by the program itself where the platform cannot). It stands at the top of its window,
// above the declared client area. The close box is a button named "Close", pressed by pointer
// or through accessibility tools; it takes no keyboard focus. Alt+F4 closes the window, since
// no compositor that leaves the title bar to the program does.
//
// Its colours are the desktop's (the application palette, not the window's own), light or dark
// as that palette is: an active window's bar is a shade off the window colour with the title in
// the text colour, an inactive one's is the window colour with the title faded.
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
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QAbstractButton* close_;
  // Where the pointer grabbed the window, relative to its corner, while the program moves it.
  std::optional<QPoint> grabbed_at_;
};

}  // namespace toolkit
