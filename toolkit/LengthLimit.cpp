// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LengthLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>

namespace toolkit {
namespace {

// The box's validator judges every edit by the text it would leave. QLineEdit calls it only
// after it has inserted the text, with an undo step for every character, and then takes the
// text out again; so a pasted, dropped or committed text that is too long by itself is measured
// first, by a filter of the box's events, and never reaches the box.
class LengthLimit final : public QValidator {
 public:
  LengthLimit(QLineEdit* box, qsizetype longest) : QValidator(box), box_(box), longest_(longest) {
    box->setValidator(this);
    box->installEventFilter(this);
    connect(box, &QLineEdit::inputRejected, this, &QApplication::beep);
  }

  State validate(QString& text, int& /*position*/) const override {
    return text.size() > longest_ ? Invalid : Acceptable;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || box_->isReadOnly()) return false;
    switch (event->type()) {
      case QEvent::KeyPress: return PasteKeyTooLong(*static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonRelease: return MiddleClickTooLong(*static_cast<QMouseEvent*>(event));
      case QEvent::ContextMenu:
        ShowContextMenu(*static_cast<QContextMenuEvent*>(event));
        return true;
      case QEvent::Drop: return RefuseDrop(*static_cast<QDropEvent*>(event));
      case QEvent::InputMethod: return RefuseCommit(*static_cast<QInputMethodEvent*>(event));
      default: return false;
    }
  }

 private:
  bool TooLong(const QString& text) const {
    if (text.size() <= longest_) return false;
    QApplication::beep();
    return true;
  }

  bool ClipboardTooLong(QClipboard::Mode mode) const {
    return TooLong(QGuiApplication::clipboard()->text(mode));
  }

  bool PasteKeyTooLong(const QKeyEvent& key) const {
    if (!key.matches(QKeySequence::Paste)) return false;
    // As in QLineEdit: under X11's key bindings Ctrl+Shift+Insert pastes the selection.
    const bool selection =
        key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return ClipboardTooLong(selection ? QClipboard::Selection : QClipboard::Clipboard);
  }

  bool MiddleClickTooLong(const QMouseEvent& click) const {
    return click.button() == Qt::MiddleButton &&
           QGuiApplication::clipboard()->supportsSelection() &&
           ClipboardTooLong(QClipboard::Selection);
  }

  // QLineEdit's own menu, shown as QLineEdit shows it, with its Paste measured like the keys'.
  // The action is found by its text: Qt names the menu's actions only from 6.5 on.
  void ShowContextMenu(const QContextMenuEvent& event) {
    QMenu* menu = box_->createStandardContextMenu();
    for (QAction* paste : menu->actions()) {
      if (paste->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
      paste->disconnect(box_);
      connect(paste, &QAction::triggered, box_, [this] {
        if (!ClipboardTooLong(QClipboard::Clipboard)) box_->paste();
      });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.globalPos());
  }

  bool RefuseDrop(QDropEvent& drop) {
    if (!TooLong(drop.mimeData()->text())) return false;
    drop.setDropAction(Qt::IgnoreAction);
    drop.ignore();
    // The caret that followed the drag goes, as when a drag leaves.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(box_, &leave);
    return true;
  }

  // The composition goes on; only the committed text is refused.
  bool RefuseCommit(const QInputMethodEvent& event) {
    if (!TooLong(event.commitString())) return false;
    QInputMethodEvent without_commit(event.preeditString(), event.attributes());
    QCoreApplication::sendEvent(box_, &without_commit);
    return true;
  }

  QLineEdit* box_;
  qsizetype longest_;
};

}  // namespace

void LimitLength(QLineEdit* box, qsizetype longest) { new LengthLimit(box, longest); }

}  // namespace toolkit
