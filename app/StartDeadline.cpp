// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartDeadline.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

class Deadline {
 public:
  ~Deadline() { End(); }

  void Arm(std::chrono::milliseconds deadline, std::function<void()> expired) {
    End();
    const std::lock_guard lock(mutex_);
    running_ = true;
    thread_ = std::thread(
        [this, until = std::chrono::steady_clock::now() + deadline, expired = std::move(expired)] {
          std::unique_lock wait(mutex_);
          if (ended_.wait_until(wait, until, [this] { return !running_; })) return;
          // Still under the lock: a window shown meanwhile waits for the exit.
          expired();
          running_ = false;
        });
  }

  void End() {
    {
      const std::lock_guard lock(mutex_);
      running_ = false;
    }
    ended_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool Running() {
    const std::lock_guard lock(mutex_);
    return running_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool running_ = false;
  std::thread thread_;
};

Deadline& TheDeadline() {
  static Deadline deadline;
  return deadline;
}

// On the application object, so that it sees the windows' events before they do. Exposed or
// minimised, the window is there. A window manager may also keep it unmapped, on a workspace not
// shown, and then neither comes: a round trip to the window system once the window is shown
// tells a server that answers from one that does not.
class FirstWindowWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (watched->isWindowType() &&
        (type == QEvent::Expose || type == QEvent::WindowStateChange || type == QEvent::Show)) {
      const auto* window = static_cast<QWindow*>(watched);
      if (window->isExposed() || (window->windowStates() & Qt::WindowMinimized)) {
        Done();
      } else if (type == QEvent::Show && !asked_) {
        asked_ = true;
        // From the event loop: the window is being shown now.
        QMetaObject::invokeMethod(
            this,
            [watch = QPointer(this)] {
              if (watch == nullptr || watch->done_) return;
              // It runs the events meanwhile, the watch's deletion among them.
              QGuiApplication::sync();
              if (watch != nullptr) watch->Done();
            },
            Qt::QueuedConnection);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Done() {
    if (done_) return;
    done_ = true;
    TheDeadline().End();
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
  }

  bool asked_ = false;
  bool done_ = false;
};

}  // namespace

void ArmStartDeadline(std::chrono::milliseconds deadline, std::function<void()> expired) {
  TheDeadline().Arm(deadline, std::move(expired));
}

void WatchForTheFirstWindow() {
  // One watch, for the deadline armed last.
  static QPointer<FirstWindowWatch> watch;
  delete watch;
  if (!TheDeadline().Running()) return;
  QCoreApplication* application = QCoreApplication::instance();
  watch = new FirstWindowWatch(application);
  application->installEventFilter(watch);
}

bool StartDeadlineRunning() { return TheDeadline().Running(); }

}  // namespace platform
