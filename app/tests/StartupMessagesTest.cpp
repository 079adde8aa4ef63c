// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartupMessages.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace {

struct CauseCase {
  const char* name;
  std::vector<platform::HeldMessage> held;
  const char* cause;
};

TEST(FatalCause, NamesWhatThePlatformPluginSaidNotTheNoticesBesideIt) {
  const QString fatal = QStringLiteral(
      "This application failed to start because no Qt platform plugin could be initialized. "
      "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: xcb.");
  const platform::HeldMessage locale{
      QtWarningMsg, QString(),
      QStringLiteral("Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is "
                     "not UTF-8.\nQt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" "
                     "instead.")};
  const platform::HeldMessage search{
      QtDebugMsg, QStringLiteral("qt.core.plugin.factoryloader"),
      QStringLiteral("checking directory path \"/usr/lib/qt6/plugins/platforms\" ...")};
  const platform::HeldMessage x{QtWarningMsg, QStringLiteral("qt.qpa.xcb"),
                                QStringLiteral("could not connect to display :9")};
  const platform::HeldMessage found{
      QtInfoMsg, QStringLiteral("qt.qpa.plugin"),
      QStringLiteral(
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.")};
  const platform::HeldMessage missing{
      QtWarningMsg, QStringLiteral("qt.qpa.plugin"),
      QStringLiteral("Could not find the Qt platform plugin \"loan-none\" in \"\"")};
  const platform::HeldMessage libwayland{
      QtWarningMsg, QString(),
      QStringLiteral("error: XDG_RUNTIME_DIR is invalid or not set in the environment.")};
  const platform::HeldMessage no_display{
      QtCriticalMsg, QString(),
      QStringLiteral("Failed to create wl_display (No such file or directory)")};
  const platform::HeldMessage no_display_qt68{
      QtWarningMsg, QString(),
      QStringLiteral("Failed to create wl_display (No such file or directory)")};
  const platform::HeldMessage wayland_found{
      QtInfoMsg, QStringLiteral("qt.qpa.plugin"),
      QStringLiteral(
          "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.")};
  const CauseCase cases[] = {
      {"no Wayland runtime folder",
       {libwayland, no_display, wayland_found},
       "Failed to create wl_display (No such file or directory)"},
      {"no Wayland runtime folder, Qt 6.8, under a locale that is not UTF-8",
       {locale, libwayland, no_display_qt68, wayland_found},
       "Failed to create wl_display (No such file or directory)"},
      {"an X display nobody serves", {x, found}, "could not connect to display :9"},
      {"under a locale that is not UTF-8", {locale, x, found}, "could not connect to display :9"},
      {"with the plugin search logged",
       {search, search, x, found},
       "could not connect to display :9"},
      {"a plugin that is not there",
       {locale, missing},
       "Could not find the Qt platform plugin \"loan-none\""},
      {"only the plugin loader's notice",
       {search, found},
       "Could not load the Qt platform plugin \"xcb\" even though it was found."},
      {"nothing before the fatal message",
       {locale},
       "This application failed to start because no Qt platform plugin could be initialized. "
       "Reinstalling the application may fix this problem."},
  };
  for (const CauseCase& c : cases) {
    EXPECT_EQ(platform::FatalCause(c.held, fatal).toStdString(), c.cause) << c.name;
  }
}

std::vector<QString> g_passed_on;

void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
  g_passed_on.push_back(text);
}

// Held while the application object starts, then passed on, all but Qt's notice about a locale
// whose character set is not UTF-8, which every start under LC_ALL=C would print otherwise.
TEST(ReleaseStartupMessages, PassesOnAllButTheCharacterSetNotice) {
  const QtMessageHandler previous = qInstallMessageHandler(Record);
  platform::HoldStartupMessages("loan", "xcb", false);
  // Qt 6.8's words under LC_ALL=C and under a Latin-1 locale.
  qWarning(
      "Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not UTF-8.\n"
      "Qt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" instead.\n"
      "If this causes problems, reconfigure your locale. See the locale(1) manual\n"
      "for more information.");
  qWarning(
      "Detected locale \"de_DE\" with character encoding \"ISO-8859-1\", which is not UTF-8.\n"
      "Qt depends on a UTF-8 locale, but has failed to switch to one.");
  qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-loan'");
  EXPECT_TRUE(g_passed_on.empty()) << "held until the start is over";
  platform::ReleaseStartupMessages();
  qInstallMessageHandler(previous);
  EXPECT_EQ(g_passed_on, std::vector<QString>{QStringLiteral(
                             "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "
                             "'/tmp/runtime-loan'")});
}

}  // namespace
