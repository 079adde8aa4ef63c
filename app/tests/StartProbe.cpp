// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts as the program does, on the platform QT_QPA_PLATFORM names, and prints what the
// environment's locale made of the window: the Loan Amount box's reading order and the
// separators, at start-up and again after a settings-change notice, one line each
// ("rtl . ," or "ltr , ."), and the text of the box's context menu, one entry a line.
#include <Separators.h>
#include <TApplication.h>

#include <QAction>
#include <QEvent>
#include <QMenu>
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
  const std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) std::printf("%s\n", action->text().toUtf8().constData());
  }
  return 0;
}
