// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>

#include "CaptionBar.h"
#include "DeclaredColors.h"
#include "DeclaredProperties.h"
#include "FixedSizePolicy.h"
#include "LocaleSettings.h"
#include "Scaling.h"
#include "TEdit.h"
#include "TLabel.h"

namespace toolkit {
namespace {

constexpr Qt::WindowFlags kFormFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                       Qt::MSWindowsFixedSizeDialogHint;

void FitEditHeight(QWidget* control) {
  if (auto* edit = qobject_cast<TEdit*>(control))
    edit->resize(edit->width(), edit->DesiredHeight());
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, kFormFlags), fixed_size_(this) {}

void TForm::setVisible(bool visible) {
  // Polished before the native window is created, so that the declared position is the frame's
  // (Qt asks the window manager for static gravity for a window moved once it exists).
  if (visible && !created_) ensurePolished();
  if (visible) fixed_size_.BeforeShow();
  QWidget::setVisible(visible);
  if (visible) fixed_size_.Shown();
}

bool TForm::event(QEvent* event) {
  // Counted before the base class runs, because focus enters the form after the activation.
  if (event->type() == QEvent::WindowActivate) ++activations_;
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Polish && !created_) CreateFromDeclaration();
  return handled;
}

void TForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) fixed_size_.StateChanged();
  if (event->type() == QEvent::LocaleChange && created_) ApplyReadingOrders();
  switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange: ColorsMayHaveChanged(); break;
    default: break;
  }
  QWidget::changeEvent(event);
}

void TForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  fixed_size_.Moved();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!created_) return;
  ApplyAnchors();
  fixed_size_.Resized();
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
  ApplyColors();
  for (QWidget* control : Controls()) {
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
  fixed_size_.Fix(design_client_);
  const QVariant position = property("position");
  if (position.isValid()) {
    // Declared in device pixels: the same place on the screen at any display scaling.
    const qreal ratio = screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
    const QPoint device = position.toPoint();
    move(qRound(device.x() / ratio), qRound(device.y() / ratio));
  }
}

void TForm::ApplyColors() {
  applying_colors_ = true;
  ApplyDeclaredColors(*this, Controls(), QGuiApplication::palette());
  applying_colors_ = false;
}

void TForm::ColorsMayHaveChanged() {
  // A new colour scheme comes as a new style, palette and theme, in that order or another, and
  // may reset the controls' palettes on its way: the colours are taken again once it is all
  // done.
  if (!created_ || applying_colors_ || colors_pending_) return;
  colors_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    colors_pending_ = false;
    ApplyColors();
  });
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
