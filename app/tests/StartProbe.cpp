// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts as the program does, on the platform QT_QPA_PLATFORM names, and prints what the
// environment's locale made of the window, one line each:
//   the Loan Amount box's reading order and the separators at start-up ("rtl . ," or "ltr , ."),
//   the same after a settings-change notice,
//   the window's reading order ("window ltr"),
//   the window's own texts: its title, and each control's text and hint,
//   and the Loan Amount box's context menu, one entry a line.
#include <Separators.h>
#include <TApplication.h>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <memory>
#include <string>

#include "Unit1.h"

namespace {

void PrintReading() {
  const calc::NumberSeparators separators = calc::CurrentSeparators();
  std::printf("%s %s %s\n", Form1->Edit1->layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr",
              std::string(separators.decimal.utf8()).c_str(),
              std::string(separators.thousands.utf8()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  toolkit::TApplication application(argc, argv);
  application.CreateForm(Form1);
  Form1->show();
  PrintReading();
  QEvent notice(QEvent::LocaleChange);
  QCoreApplication::sendEvent(&application, &notice);
  PrintReading();
  std::printf("window %s\n", Form1->layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
  QStringList texts{Form1->windowTitle()};
  for (const QWidget* control : Form1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QString text = control->property("text").toString();
    texts << control->objectName() + u'=' + text + u'/' + control->toolTip();
  }
  std::printf("%s\n", texts.join(u'|').toUtf8().constData());
  const std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) std::printf("%s\n", action->text().toUtf8().constData());
  }
  return 0;
}
