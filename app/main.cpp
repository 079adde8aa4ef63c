// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own share of start-up and shutdown. The platform plugin is chosen first; the
// application object then brings up the platform (floating-point control word, the user's
// separators, language support, title, icon, hints); the working values of Unit1 are released
// after it, when the process exits.
#include <CaptionBar.h>
#include <TApplication.h>

#include <cstdlib>

#include "CommandLine.h"
#include "PlatformStart.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  if (const auto status = app::AnswerCommandLine(argc, argv)) return *status;
  if (!platform::Prepare(argc, argv)) return EXIT_FAILURE;
  // The Wayland app id and the X11 desktop-file hint: shells match it to the desktop entry.
  toolkit::TApplication::setDesktopFileName(QStringLiteral(LOAN_APP_ID));
  toolkit::TApplication application(argc, argv);
  platform::Started();
  toolkit::CaptionBar::SetWanted(platform::OwnTitleBar());
  application.CreateForm(Form1);
  const int exit_code = application.Run();
  // The window is destroyed by now. On Wayland the application object is left standing, as Qt's
  // Wayland teardown (6.4) can hang for good under load: stopping its event thread may leave a
  // read that the main thread prepared neither done nor cancelled, and the frame thread then
  // waits in wl_display_read_events while ~QWaylandDisplay waits for it. exit() still releases
  // the working values with the other static objects, in their order, and runs the sanitizers'
  // leak check. On X11 the teardown stays: it hands a copied result to the clipboard manager.
  if (toolkit::TApplication::platformName().startsWith(u"wayland")) std::exit(exit_code);
  return exit_code;
}
