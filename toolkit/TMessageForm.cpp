// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TMessageForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "CaptionBar.h"
#include "Scaling.h"
#include "TApplication.h"
#include "WindowManagerHints.h"

namespace toolkit {
namespace {

// Shows a modal message box with a plain text and an OK button, and returns to the caller once it
// is closed. ShowMessage chooses the owner window and the caption, runs the box and then puts the
// focus back. The constructor does all measuring and placing, so the layout belongs to the text
// and font it started with. Distances are counted in dialog units, which follow the message font.
// For screen readers, the accessibility factory gives the box an alert role and showEvent raises
// the alert.
constexpr Qt::WindowFlags kMessageFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowCloseButtonHint;

// Returning null for other classes lets Qt go on to its remaining factories.
QAccessibleInterface* AlertFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(TMessageForm::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
  }
  return nullptr;
}

// The caption icon of a box without icon. A null icon would fall back to the application's and a
// transparent one is drawn as a black square by some window managers; an icon that is not null
// but yields no pixmap leaves the window with no icon property at all.
class NoIconEngine : public QIconEngine {
 public:
  void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
  QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return {}; }
  QPixmap scaledPixmap(const QSize&, QIcon::Mode, QIcon::State, qreal) override { return {}; }
  QIconEngine* clone() const override { return new NoIconEngine; }
  bool isNull() override { return false; }
};

QIcon NoIcon() { return QIcon(new NoIconEngine); }

}  // namespace

QSize TMessageForm::DialogBaseUnits(const QFont& font) {
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The base width is the average over all 52 letters: if together they are 364 pixels wide, it is
  // 364 / 52 = 7.
  const int width = QFontMetrics(font).horizontalAdvance(kLetters);
  return {MulDiv(width, 1, static_cast<int>(kLetters.size())), TextHeight(font)};
}

TMessageForm::TMessageForm(const QString& text, const QString& caption, QWidget* owner)
    : QDialog(owner, kMessageFlags),
      text_(new QLabel(text, this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
  static const bool factory_installed = (QAccessible::installFactory(AlertFactory), true);
  Q_UNUSED(factory_installed);

  setWindowTitle(caption);
  setWindowIcon(NoIcon());
  setModal(true);
  setSizeGripEnabled(false);

  const QFont message_font = QApplication::font("QMessageBoxLabel");
  text_->setFont(message_font);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  ok_->setFont(message_font);
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  ok_->installEventFilter(this);

  const QSize base = DialogBaseUnits(message_font);
  const auto dlu_x = [&](int dlu) { return MulDiv(dlu, base.width(), 4); };
  const auto dlu_y = [&](int dlu) { return MulDiv(dlu, base.height(), 8); };

  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  const int wrap_width = screen != nullptr ? screen->geometry().width() / 2 : 640;
  const QFontMetrics metrics(message_font);
  const QRect text_rect =
      metrics.boundingRect(QRect(0, 0, wrap_width, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
  const int button_width =
      std::max(dlu_x(kButtonWidthDlu), metrics.horizontalAdvance(ok_->text()) + dlu_x(8));
  const int button_height = dlu_y(kButtonHeightDlu);

  const int width = std::max(text_rect.width(), button_width) + 2 * dlu_x(kMarginDlu);
  text_->setGeometry(dlu_x(kMarginDlu), dlu_y(kMarginDlu), text_rect.width(), text_rect.height());
  const int button_top = text_->geometry().bottom() + 1 + dlu_y(kSpacingDlu);
  ok_->setGeometry((width - button_width) / 2, button_top, button_width, button_height);
  int height = button_top + button_height + dlu_y(kMarginDlu);
  if (CaptionBar::Wanted()) {
    const int bar = CaptionBar::HeightFor(message_font);
    text_->move(text_->pos() + QPoint(0, bar));
    ok_->move(ok_->pos() + QPoint(0, bar));
    (new CaptionBar(this))->setGeometry(0, 0, width, bar);
    height += bar;
  }
  setFixedSize(width, height);
  ok_->setFocus();
  PlaceOnScreen(owner);
}

void TMessageForm::PlaceOnScreen(QWidget* owner) {
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The frame is not known before the box is shown; the owner's frame is the best guess.
  QMargins frame;
  if (owner != nullptr && owner->isVisible()) {
    const QRect outer = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // An owner's frame top at 100 and client top at 130 give a top margin of 30. Without a visible
    // owner the margins stay zero.
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
  }
  const QSize outer_size = size().grownBy(frame);
  const QPoint centre = screen->geometry().center();
  // move() places a window's frame, so the frame is counted in the size being centred.
  move(centre.x() - outer_size.width() / 2, centre.y() - outer_size.height() / 2);
}

void TMessageForm::setVisible(bool visible) {
  if (visible) RestrictToMoveAndClose(this);
  QDialog::setVisible(visible);
}

void TMessageForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void ShowMessage(const QString& text) {
  QWidget* owner = QApplication::activeWindow();
  // The owner may still be null here; the box then uses the primary screen.
  if (owner == nullptr && Application() != nullptr) owner = Application()->MainForm();
  const QString caption = Application() != nullptr ? Application()->Title() : QString();
  // The platform gives the focus back to the window, not always to the control that had it.
  const QPointer<QWidget> had_focus = QApplication::focusWidget();
  {
    TMessageForm box(text, caption, owner);
    box.exec();
  }
  // exec() runs an event loop in which the control can be deleted; the QPointer is then null and
  // the focus is left alone.
  if (had_focus != nullptr) {
    had_focus->window()->activateWindow();
    had_focus->setFocus(Qt::OtherFocusReason);
  }
}

namespace {

bool IsRepeatedEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

}  // namespace

void TMessageForm::keyPressEvent(QKeyEvent* event) {
  if (IsRepeatedEnter(event)) return;
  QDialog::keyPressEvent(event);
}

bool TMessageForm::eventFilter(QObject* watched, QEvent* event) {
  // The OK button clicks on every Enter it gets, repeats included.
  if (watched == ok_ && IsRepeatedEnter(event)) return true;
  return QDialog::eventFilter(watched, event);
}

}  // namespace toolkit
