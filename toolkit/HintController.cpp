// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HintController.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QToolTip>

namespace toolkit {

HintController::HintController(HintTiming timing, QObject* parent)
    : QObject(parent), timing_(timing) {
  pause_timer_.setSingleShot(true);
  // Never early, as a coarse timer may be by 5 %.
  pause_timer_.setTimerType(Qt::PreciseTimer);
  connect(&pause_timer_, &QTimer::timeout, this, &HintController::ShowHint);
  qApp->installEventFilter(this);
}

HintController::~HintController() {
  qApp->removeEventFilter(this);
  HideHint();
}

QWidget* HintController::ShownFor() const {
  return QToolTip::isVisible() ? shown_for_.data() : nullptr;
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: return true;  // Qt's own tooltips would show with their own timing
    case QEvent::Enter:
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->toolTip().isEmpty()) {
        // Qt's own Enter events carry the pointer's place; one sent as a plain QEvent does not.
        const auto* enter = dynamic_cast<const QEnterEvent*>(event);
        Entered(widget, enter != nullptr ? enter->globalPosition().toPoint() : QCursor::pos());
      }
      break;
    case QEvent::Leave:
      if (watched == control_) Left(control_);
      break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      pause_timer_.stop();
      HideHint();
      break;
    default: break;
  }
  return false;
}

void HintController::Entered(QWidget* control, QPoint global_position) {
  if (control == control_) return;
  const bool showing = ShownFor() != nullptr;
  control_ = control;
  spent_ = nullptr;
  entry_point_ = global_position;
  if (showing) {
    pause_timer_.stop();
    ShowHint();
  } else {
    pause_timer_.start(timing_.pause);
  }
}

void HintController::Left(QWidget* control) {
  pause_timer_.stop();
  control_ = nullptr;
  spent_ = nullptr;
  // Qt sends the Enter of a neighbouring control right after this Leave; only when none came is
  // the pointer off the controls.
  QTimer::singleShot(0, this, [this, control] {
    if (control_ == nullptr && shown_for_ == control) HideHint();
  });
}

void HintController::ShowHint() {
  if (control_ == nullptr || control_ == spent_) return;
  // Where the pointer rests now, if the platform knows; else where it came onto the control.
  QPoint pointer = QCursor::pos();
  if (!QRect(control_->mapToGlobal(QPoint(0, 0)), control_->size()).contains(pointer)) {
    pointer = entry_point_;
  }
  QToolTip::showText(pointer, control_->toolTip(), control_, control_->rect(),
                     static_cast<int>(timing_.hide.count()));
  shown_for_ = control_;
  spent_ = control_;
}

void HintController::HideHint() {
  if (shown_for_ != nullptr) QToolTip::hideText();
  shown_for_ = nullptr;
}

}  // namespace toolkit
