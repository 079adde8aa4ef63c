// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TLabel.h"

#include <QEvent>

namespace toolkit {

TLabel::TLabel(QWidget* parent) : QLabel(parent) { setAutoFillBackground(true); }

void TLabel::SizeToText() { resize(sizeHint()); }

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) SizeToText();
}

}  // namespace toolkit
