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

  void AdjustSize();

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace toolkit
