// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QSize>

class QLabel;
class QPushButton;

namespace toolkit {

// A message box: the text, one "OK" button that is both the default (Enter) and the cancel button
// (Esc), no icon and no sound. The box is fitted to its text, wrapped at half the screen width,
// in dialog units of the message font: margins of 8, 10 between text and button, the button
// 50 by 14 (wider when its caption needs it). It is a transient of its owner window and, where the
// platform lets a program place windows (X11), stands centred on the owner's screen; it can be
// moved and closed, nothing else.
// Accessibility tools are told it is an alert. A held Enter dismisses it once, with its first
// press: the key's repeats do nothing.
class TMessageForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMarginDlu = 8;
  static constexpr int kSpacingDlu = 10;
  static constexpr int kButtonWidthDlu = 50;
  static constexpr int kButtonHeightDlu = 14;

  TMessageForm(const QString& text, const QString& caption, QWidget* owner);

  QLabel* TextLabel() const { return text_; }
  QPushButton* OkButton() const { return ok_; }

  // Horizontal and vertical dialog base units of `font` in pixels: the average width of the
  // Latin letters and the text height. A dialog unit is a quarter and an eighth of them.
  static QSize DialogBaseUnits(const QFont& font);

  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceOnScreen(QWidget* owner);

  QLabel* text_;
  QPushButton* ok_;
};

// Shows `text` in a modal message box captioned with the application's title and returns when the
// user has dismissed it; the focus then returns to where it was.
void ShowMessage(const QString& text);

}  // namespace toolkit
