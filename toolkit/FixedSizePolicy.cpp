// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FixedSizePolicy.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "WindowManagerHints.h"

namespace toolkit {

void FixedSizePolicy::Fix(QSize client) {
  client_ = client;
  ApplySizeConstraints();
}

void FixedSizePolicy::BeforeShow() {
  // Before the window is mapped, when the window manager reads the hints.
  RestrictToMoveAndClose(window_);
}

void FixedSizePolicy::Shown() { WatchWaylandState(); }

void FixedSizePolicy::WatchWaylandState() {
  QWindow* handle = window_->windowHandle();
  if (watching_state_ || handle == nullptr ||
      !QGuiApplication::platformName().startsWith(u"wayland")) {
    return;
  }
  watching_state_ = true;
  // Qt's own title bar on Wayland offers maximise and minimise whatever the window's flags.
  QObject::connect(handle, &QWindow::windowStateChanged, window_, [this](Qt::WindowState state) {
    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
      // The compositor's answer must be applied at its size, or it ends the connection; the
      // anchors then place the controls, as for any maximised form.
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (state == Qt::WindowMinimized) {
      QTimer::singleShot(0, window_, [this] {
        window_->windowHandle()->setWindowStates(Qt::WindowNoState);
        window_->hide();
        window_->show();
      });
    }
  });
}

void FixedSizePolicy::StateChanged() {
  // The window manager's answers to a change of state are not refusals of the fixed size.
  size_restores_ = 0;
  ApplySizeConstraints();
  if (window_->windowState() & Qt::WindowFullScreen) UndoFullScreen();
}

void FixedSizePolicy::ApplySizeConstraints() {
  if (!IsFixed()) return;
  if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    window_->setMinimumSize(client_);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    window_->setFixedSize(client_);
  }
}

void FixedSizePolicy::UndoFullScreen() {
  // The window manager moves the window to the screen's corner before it reports the new state,
  // in one or more steps as its frame goes (its client area at the corner in each): the place
  // before those moves is where it stood.
  const QScreen* screen = window_->screen();
  const QPoint corner = screen != nullptr ? screen->geometry().topLeft() : QPoint();
  QPoint stood = window_->pos();
  for (auto it = recent_positions_.rbegin(); it != recent_positions_.rend(); ++it) {
    if (it->client != corner) {
      stood = it->frame;
      break;
    }
  }
  QTimer::singleShot(0, window_, [this, stood] {
    window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
    if (window_->windowState() != Qt::WindowNoState) return;
    size_restores_ = 0;
    if (IsFixed()) window_->resize(client_);
    return_position_ = stood;
    position_returns_ = 3;
    window_->windowHandle()->setFramePosition(stood);
    // Checked again a little later: a window manager may leave full screen after this and
    // restore a place of its own, without telling Qt of a move first.
    for (const int delay : {200, 600, 1500}) {
      QTimer::singleShot(delay, window_, [this, stood] {
        if (window_->windowState() == Qt::WindowNoState &&
            window_->frameGeometry().topLeft() != stood) {
          window_->windowHandle()->setFramePosition(stood);
        }
      });
    }
  });
}

void FixedSizePolicy::Moved() {
  const bool normal = window_->windowState() == Qt::WindowNoState;
  if (position_returns_ > 0 && normal) {
    if (window_->pos() == return_position_) {
      position_returns_ = 0;
    } else {
      --position_returns_;
      const QPoint back = return_position_;
      QTimer::singleShot(0, window_, [this, back] {
        if (window_->windowState() == Qt::WindowNoState && window_->pos() != back)
          window_->windowHandle()->setFramePosition(back);
      });
      return;  // not a place of the user's choosing
    }
  }
  KeepOnScreen();
  if (normal && (recent_positions_.empty() || recent_positions_.back().frame != window_->pos())) {
    constexpr std::size_t kKept = 4;
    if (recent_positions_.size() == kKept) recent_positions_.erase(recent_positions_.begin());
    recent_positions_.push_back({window_->pos(), window_->geometry().topLeft()});
  }
}

void FixedSizePolicy::Resized() {
  KeepOnScreen();
  // A window manager may size a window whatever its hints say (IceWM does for a request from a
  // pager or wmctrl); the fixed layout then comes back at once, as after full screen. Only X11
  // lets a program size its own window.
  constexpr int kRestoreTries = 3;
  if (!IsFixed()) return;
  if (window_->size() == client_) {
    size_restores_ = 0;
  } else if (window_->windowState() == Qt::WindowNoState && size_restores_ < kRestoreTries &&
             QGuiApplication::platformName() == u"xcb") {
    ++size_restores_;
    QTimer::singleShot(0, window_, [this] {
      if (window_->windowState() == Qt::WindowNoState && window_->size() != client_)
        window_->resize(client_);
    });
  }
}

void FixedSizePolicy::KeepOnScreen() {
  // Once, as soon as the window manager has framed the window: only then is the frame's size
  // known. The place stays wherever the whole frame fits the screen's free area.
  if (kept_on_screen_ || !window_->isVisible() || window_->windowState() != Qt::WindowNoState ||
      window_->frameGeometry() == window_->geometry() || window_->screen() == nullptr) {
    return;
  }
  kept_on_screen_ = true;
  const QRect frame = window_->frameGeometry();
  const QRect free = window_->screen()->availableGeometry();
  // The least move that brings the frame inside; a frame larger than the screen keeps its title
  // bar and left edge on it.
  const auto fit = [](int start, int length, int free_start, int free_length) {
    return std::max(free_start, std::min(start, free_start + free_length - length));
  };
  // At a fractional scale Qt's logical frame can be a device pixel smaller than the real one.
  const qreal ratio = window_->devicePixelRatioF();
  const int slack = qFuzzyCompare(ratio, std::round(ratio)) ? 0 : 1;
  const QPoint fitted(fit(frame.x(), frame.width() + slack, free.x(), free.width()),
                      fit(frame.y(), frame.height() + slack, free.y(), free.height()));
  if (fitted != frame.topLeft()) window_->move(fitted);
}

}  // namespace toolkit
