// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "CaptionBar.h"
#include "ColorNames.h"
#include "DeclaredProperties.h"
#include "LocaleSettings.h"
#include "Scaling.h"
#include "TEdit.h"
#include "TLabel.h"
#include "WindowManagerHints.h"

namespace toolkit {
namespace {

constexpr Qt::WindowFlags kFormFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                       Qt::MSWindowsFixedSizeDialogHint;

std::optional<QColor> DeclaredColor(const QWidget* widget, const char* property) {
  const QVariant declared = widget->property(property);
  if (!declared.isValid()) return std::nullopt;
  return ColorFromName(declared.toString(), QGuiApplication::palette());
}

void ApplyDeclaredColors(QWidget* widget) {
  const std::optional<QColor> background = DeclaredColor(widget, "color");
  const std::optional<QColor> text = DeclaredColor(widget, "fontColor");
  if (!background && !text) return;
  QPalette palette = widget->palette();
  if (background) {
    // An edit box paints its face in the base colour; everything else in the window colour.
    const bool is_edit = qobject_cast<QLineEdit*>(widget) != nullptr;
    palette.setColor(is_edit ? QPalette::Base : QPalette::Window, *background);
  }
  if (text) {
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(role, *text);
    }
  }
  widget->setPalette(palette);
}

void FitEditHeight(QWidget* control) {
  if (auto* edit = qobject_cast<TEdit*>(control))
    edit->resize(edit->width(), edit->DesiredHeight());
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, kFormFlags) {}

void TForm::setVisible(bool visible) {
  // Polished before the native window is created, so that the declared position is the frame's
  // (Qt asks the window manager for static gravity for a window moved once it exists).
  if (visible && !created_) ensurePolished();
  // Before the window is mapped, when the window manager reads the hints.
  if (visible) RestrictToMoveAndClose(this);
  QWidget::setVisible(visible);
  if (visible) WatchWindowState();
}

void TForm::WatchWindowState() {
  if (watching_state_ || windowHandle() == nullptr ||
      !QGuiApplication::platformName().startsWith(u"wayland")) {
    return;
  }
  watching_state_ = true;
  // Qt's own title bar on Wayland offers maximise and minimise whatever the window's flags.
  connect(windowHandle(), &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
      // The compositor's answer must be applied at its size, or it ends the connection; the
      // anchors then place the controls, as for any maximised form.
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (state == Qt::WindowMinimized) {
      // A minimised Wayland window cannot be brought back by the program, and a compositor
      // without a task list offers no way back at all: the window is shown again at once.
      QTimer::singleShot(0, this, [this] {
        windowHandle()->setWindowStates(Qt::WindowNoState);
        hide();
        show();
      });
    }
  });
}

bool TForm::event(QEvent* event) {
  // Counted before the base class runs, because focus enters the form after the activation.
  if (event->type() == QEvent::WindowActivate) ++activations_;
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Polish && !created_) CreateFromDeclaration();
  return handled;
}

void TForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // The window manager's answers to a change of state are not refusals of the fixed size.
    size_restores_ = 0;
    ApplySizeConstraints();
    // Some window managers (IceWM) offer full screen for any window: it is undone at once.
    if (windowState() & Qt::WindowFullScreen) {
      // The window manager moves the window to the screen's corner before it reports the new
      // state, in one or more steps as its frame goes (its client area at the corner in each):
      // the place before those moves is where it stood.
      const QPoint corner = screen() != nullptr ? screen()->geometry().topLeft() : QPoint();
      QPoint stood = pos();
      for (auto it = recent_positions_.rbegin(); it != recent_positions_.rend(); ++it) {
        if (it->client != corner) {
          stood = it->frame;
          break;
        }
      }
      QTimer::singleShot(0, this, [this, stood] {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (windowState() != Qt::WindowNoState) return;
        size_restores_ = 0;
        resize(design_client_);
        return_position_ = stood;
        position_returns_ = 3;
        windowHandle()->setFramePosition(stood);
        // Checked again a little later: a window manager may leave full screen after this and
        // restore a place of its own, without telling Qt of a move first.
        for (const int delay : {200, 600, 1500}) {
          QTimer::singleShot(delay, this, [this, stood] {
            if (windowState() == Qt::WindowNoState && frameGeometry().topLeft() != stood) {
              windowHandle()->setFramePosition(stood);
            }
          });
        }
      });
    }
  }
  if (event->type() == QEvent::LocaleChange && created_) ApplyReadingOrders();
  QWidget::changeEvent(event);
}

void TForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (position_returns_ > 0 && windowState() == Qt::WindowNoState) {
    if (pos() == return_position_) {
      position_returns_ = 0;
    } else {
      --position_returns_;
      const QPoint back = return_position_;
      QTimer::singleShot(0, this, [this, back] {
        if (windowState() == Qt::WindowNoState && pos() != back)
          windowHandle()->setFramePosition(back);
      });
      return;  // not a place of the user's choosing
    }
  }
  KeepOnScreen();
  if (windowState() == Qt::WindowNoState &&
      (recent_positions_.empty() || recent_positions_.back().frame != pos())) {
    constexpr std::size_t kKept = 4;
    if (recent_positions_.size() == kKept) recent_positions_.erase(recent_positions_.begin());
    recent_positions_.push_back({pos(), geometry().topLeft()});
  }
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!created_) return;
  ApplyAnchors();
  KeepOnScreen();
  // A window manager may size a window whatever its hints say (IceWM does for a request from a
  // pager or wmctrl); the fixed layout then comes back at once, as after full screen. Only X11
  // lets a program size its own window.
  // A window manager that insists (a tiling one) is given in to after a few tries, rather than
  // answered for ever.
  constexpr int kRestoreTries = 3;
  if (size() == design_client_) {
    size_restores_ = 0;
  } else if (windowState() == Qt::WindowNoState && size_restores_ < kRestoreTries &&
             QGuiApplication::platformName() == u"xcb") {
    ++size_restores_;
    QTimer::singleShot(0, this, [this] {
      if (windowState() == Qt::WindowNoState && size() != design_client_) resize(design_client_);
    });
  }
}

void TForm::KeepOnScreen() {
  // Once, as soon as the window manager has framed the window: only then is the frame's size
  // known. The declared place stays wherever the whole frame fits the screen's free area.
  if (kept_on_screen_ || !isVisible() || windowState() != Qt::WindowNoState ||
      frameGeometry() == geometry() || screen() == nullptr) {
    return;
  }
  kept_on_screen_ = true;
  const QRect frame = frameGeometry();
  const QRect free = screen()->availableGeometry();
  // The least move that brings the frame inside; a frame larger than the screen keeps its title
  // bar and left edge on it.
  const auto fit = [](int start, int length, int free_start, int free_length) {
    return std::max(free_start, std::min(start, free_start + free_length - length));
  };
  // At a fractional scale Qt's logical frame can be a device pixel smaller than the real one.
  const qreal ratio = devicePixelRatioF();
  const int slack = qFuzzyCompare(ratio, std::round(ratio)) ? 0 : 1;
  const QPoint fitted(fit(frame.x(), frame.width() + slack, free.x(), free.width()),
                      fit(frame.y(), frame.height() + slack, free.y(), free.height()));
  if (fitted != frame.topLeft()) move(fitted);
}

std::vector<QWidget*> TForm::Controls() const {
  std::vector<QWidget*> controls;
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && child != caption_) controls.push_back(child);
  }
  return controls;
}

void TForm::CreateFromDeclaration() {
  created_ = true;
  WarnAboutUnreadableDeclarations(*this);
  ConvertFontsToPixels();
  ApplyDeclaredColors(this);
  for (QWidget* control : Controls()) {
    ApplyDeclaredColors(control);
    FitEditHeight(control);
    if (auto* label = qobject_cast<TLabel*>(control)) label->SizeToText();
  }
  design_client_ = size();
  measured_text_height_ = TextHeight(font());
  if (measured_text_height_ != kDesignTextHeight) ScaleControls(measured_text_height_);

  for (QWidget* control : Controls()) {
    const QVariant declared = control->property("anchors");
    const Anchors anchors = declared.isValid() ? Anchors::Parse(declared.toString()) : Anchors{};
    placements_.push_back({control, control->geometry(), anchors});
  }
  if (CaptionBar::Wanted()) AddCaptionBar();
  ApplyReadingOrders();
  ApplySizeConstraints();
  const QVariant position = property("position");
  if (position.isValid()) {
    // Declared in device pixels: the same place on the screen at any display scaling.
    const qreal ratio = screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
    const QPoint device = position.toPoint();
    move(qRound(device.x() / ratio), qRound(device.y() / ratio));
  }
}

void TForm::ConvertFontsToPixels() {
  QFont form_font = font();
  if (form_font.pointSizeF() > 0) {
    form_font.setPixelSize(PointsToPixels(form_font.pointSizeF(), logicalDpiY()));
    setFont(form_font);
  }
  // A control still in points after that has a size of its own; the form's density step above
  // is not applied to it, the text-height scaling below is.
  for (QWidget* control : Controls()) {
    QFont own = control->font();
    if (own.pointSizeF() <= 0) continue;
    own.setPixelSize(PointsToPixels(own.pointSizeF(), kDesignDpi));
    control->setFont(own);
    own_font_controls_.push_back(control);
  }
}

void TForm::ScaleControls(int measured) {
  const auto scale = [measured](int value) { return MulDiv(value, measured, kDesignTextHeight); };
  for (QWidget* control : own_font_controls_) {
    QFont own = control->font();
    own.setPixelSize(scale(own.pixelSize()));
    control->setFont(own);
  }
  for (QWidget* control : Controls()) {
    const QRect r = control->geometry();
    control->setGeometry(scale(r.x()), scale(r.y()), scale(r.width()), scale(r.height()));
    FitEditHeight(control);
    if (auto* label = qobject_cast<TLabel*>(control)) label->SizeToText();
  }
  design_client_ = QSize(scale(design_client_.width()), scale(design_client_.height()));
  resize(design_client_);
}

void TForm::ApplyReadingOrders() {
  for (QWidget* control : Controls()) {
    const QString mode = control->property("biDiMode").toString();
    if (mode == u"bdRightToLeft") {
      control->setLayoutDirection(SystemLanguageSupport().right_to_left ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
    } else if (mode == u"bdLeftToRight") {
      control->setLayoutDirection(Qt::LeftToRight);
    }
  }
}

void TForm::ApplySizeConstraints() {
  if (!created_) return;
  // A maximised form is the one way the client area grows; the anchors then place the controls.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    setMinimumSize(design_client_);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(design_client_);
  }
}

void TForm::AddCaptionBar() {
  // The declared client area stays whole below the bar: the controls move down by its height.
  const int height = CaptionBar::HeightFor(font());
  for (Placement& placement : placements_) {
    placement.design.translate(0, height);
    placement.control->move(placement.control->pos() + QPoint(0, height));
  }
  design_client_.rheight() += height;
  caption_ = new CaptionBar(this);
  caption_->setGeometry(0, 0, design_client_.width(), height);
  resize(design_client_);
}

void TForm::ApplyAnchors() {
  if (caption_ != nullptr) caption_->setGeometry(0, 0, width(), caption_->height());
  for (const Placement& placement : placements_) {
    placement.control->setGeometry(
        AnchoredGeometry(placement.design, design_client_, size(), placement.anchors));
  }
}

}  // namespace toolkit
