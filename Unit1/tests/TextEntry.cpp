// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TextEntry.h"

#include <TEdit.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

const char* NameOf(Entry entry) {
  switch (entry) {
    case Entry::CtrlV: return "CtrlV";
    case Entry::ShiftInsert: return "ShiftInsert";
    case Entry::ContextMenuPaste: return "ContextMenuPaste";
    case Entry::Drop: return "Drop";
    case Entry::InputMethodCommit: return "InputMethodCommit";
  }
  return "?";
}

void Enter(Entry entry, toolkit::TEdit* box, const QString& text) {
  QClipboard* clipboard = QApplication::clipboard();
  switch (entry) {
    case Entry::CtrlV:
      clipboard->setText(text);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      break;
    case Entry::ShiftInsert:
      clipboard->setText(text);
      QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case Entry::ContextMenuPaste: {
      clipboard->setText(text);
      const QPoint inside = box->rect().center();
      QContextMenuEvent request(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
      QApplication::sendEvent(box, &request);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) break;
      // Found by its text, as a user finds it: Qt names the menu's actions only from 6.5 on.
      for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) action->trigger();
      }
      menu->close();
      break;
    }
    case Entry::Drop: {
      QMimeData data;
      data.setText(text);
      const QPointF end(box->width() - 4, box->height() / 2.0);
      QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &enter);
      QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &drop);
      break;
    }
    case Entry::InputMethodCommit: {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(box, &commit);
      break;
    }
  }
}
