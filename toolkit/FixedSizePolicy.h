// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

class QWidget;

namespace toolkit {

// Keeps a fixed-size top-level window fixed against window managers that offer, or impose, what
// its hints refuse. The window forwards its events to it (Moved, Resized, StateChanged) and calls
// BeforeShow and Shown around showing itself.
//
// - Fix(client) fixes the client area; it grows only while the window is maximised (or full
//   screen on Wayland, where the compositor's size must be taken), at least at that size.
// - Full screen, which some window managers (IceWM) offer for any window, is undone at once and
//   the window returns to where it stood before, also when the window manager moves it there in
//   steps or restores a place of its own afterwards.
// - Sized from outside in its normal state (X11 window managers can), it takes its fixed size
//   back, up to three times in a row: a window manager that insists (a tiling one) is given in to.
// - The place holds wherever the whole frame fits the screen's available area; where it does not,
//   the window moves the least that makes it fit, once, when it is first framed.
// - A minimised Wayland window is shown again at once: the program cannot bring it back, and a
//   compositor without a task list offers no way back at all.
class FixedSizePolicy {
 public:
  explicit FixedSizePolicy(QWidget* window) : window_(window) {}

  void Fix(QSize client);
  QSize FixedClientSize() const { return client_; }

  void BeforeShow();
  void Shown();
  void StateChanged();
  void Moved();
  void Resized();

 private:
  bool IsFixed() const { return client_.isValid(); }
  void ApplySizeConstraints();
  void UndoFullScreen();
  void WatchWaylandState();
  void KeepOnScreen();

  QWidget* window_;
  QSize client_;
  bool watching_state_ = false;
  bool kept_on_screen_ = false;
  int size_restores_ = 0;
  // The window's last frame positions in the normal state, newest last, with where its client
  // area stood then.
  struct Position {
    QPoint frame;
    QPoint client;
  };
  std::vector<Position> recent_positions_;
  // Where the window goes back to after full screen, until it stands there: a window manager
  // may still move it to its own idea of the place while it leaves full screen.
  QPoint return_position_;
  int position_returns_ = 0;
};

}  // namespace toolkit
