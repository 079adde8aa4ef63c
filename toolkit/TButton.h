// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

namespace toolkit {

// A push button that is never a default button. With the focus, Enter and Space click it, once
// for each press however long the key is held, and the arrow keys move the focus to the previous
// (Left, Up) or next (Right, Down) control in tab order.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace toolkit
