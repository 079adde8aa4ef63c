// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace toolkit {

struct HintTiming {
  std::chrono::milliseconds pause{500};  // the pointer rests this long on a control first
  std::chrono::milliseconds hide{2500};  // a shown hint disappears after this long
};

// Shows a control's hint (its toolTip) as a tooltip for the whole application, replacing Qt's own
// tooltip timing while it exists.
//
// The hint shows once the pointer has been on the control for `pause`, just below the pointer,
// and stays put. It disappears after `hide` and comes back only after the pointer has left the
// control. Moving onto another control with a hint while one is shown shows that hint at once.
// Any key, mouse button or wheel, and moving off the controls, hide it; after a key or button the
// control shows no hint until the pointer has left it.
class HintController : public QObject {
  Q_OBJECT

 public:
  explicit HintController(HintTiming timing = {}, QObject* parent = nullptr);
  ~HintController() override;

  HintTiming Timing() const { return timing_; }
  // The control whose hint is shown now, or null.
  QWidget* ShownFor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Entered(QWidget* control, QPoint global_position);
  void Left(QWidget* control);
  void ShowHint();
  void HideHint();

  HintTiming timing_;
  QTimer pause_timer_;
  QPointer<QWidget> control_;  // the hinted control under the pointer
  QPointer<QWidget> spent_;    // its hint was shown; not again until it is left
  QPointer<QWidget> shown_for_;
  QPoint entry_point_;
};

}  // namespace toolkit
