// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace toolkit {

// An opaque caption painted in its parent's colour that sizes itself to its text, keeping its
// left and top edges (so its alignment shows no effect).
class TLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);

  // Resizes the label to its text's size hint, keeping its left and top edges.
  void SizeToText();

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace toolkit
