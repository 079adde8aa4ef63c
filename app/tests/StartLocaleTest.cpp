// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <algorithm>
#include <utility>

namespace {

// What the probe prints: the reading at start-up, after a notice, and the context menu.
struct Start {
  QString reading;
  QString after_notice;
  QString window;
  QString texts;
  QStringList menu;
};

Start StartUnder(const QStringList& variables) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    environment.remove(QString::fromLatin1(name));
  }
  for (const QString& variable : variables) {
    environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess probe;
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(START_PROBE), QStringList{});
  if (!probe.waitForFinished(20000) || probe.exitCode() != 0) return {};
  QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n');
  if (lines.size() < 4) return {};
  Start start;
  start.reading = lines.takeFirst();
  start.after_notice = lines.takeFirst();
  start.window = lines.takeFirst();
  start.texts = lines.takeFirst();
  lines.removeAll(QString());
  start.menu = lines;
  return start;
}

// The start and a settings-change notice read the environment alike: the separators from the
// numbers category, the reading order of the Loan Amount box from the language.
TEST(StartLocale, StartAndNoticeReadEachCategoryAlike) {
  struct Case {
    QStringList variables;
    const char* reading;
  };
  const Case cases[] = {
      {{"LANG=he_IL.UTF-8", "LC_NUMERIC=en_US.UTF-8"}, "rtl . ,"},
      {{"LANG=en_US.UTF-8", "LC_MESSAGES=he_IL.UTF-8"}, "rtl . ,"},
      {{"LANG=he_IL.UTF-8", "LC_MESSAGES=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}, "ltr , ."},
      {{"LC_ALL=he_IL.UTF-8", "LC_MESSAGES=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}, "rtl . ,"},
      {{"LANG=de_DE.UTF-8", "LANGUAGE=he_IL:de"}, "rtl , ."},
      {{"LANG=C.UTF-8", "LANGUAGE=he_IL"}, "ltr . ,"},
  };
  for (const Case& c : cases) {
    const Start start = StartUnder(c.variables);
    EXPECT_EQ(start.reading.toStdString(), c.reading) << c.variables.join(u' ').toStdString();
    EXPECT_EQ(start.after_notice.toStdString(), c.reading)
        << "after a notice, " << c.variables.join(u' ').toStdString();
  }
}

// Qt's own texts in the user's language, where Qt's translations are installed (Debian's
// qt6-translations-l10n); the window's own texts and its reading order as declared.
TEST(StartLocale, QtsOwnTextsFollowTheLanguageTheWindowsDoNot) {
  const Start c_locale = StartUnder({"LANG=C.UTF-8"});
  ASSERT_TRUE(c_locale.menu.contains(QStringLiteral("Select All\tCtrl+A")))
      << c_locale.menu.join(u'|').toStdString();
  EXPECT_EQ(c_locale.window.toStdString(), "window ltr");
  const std::pair<const char*, const char*> languages[] = {
      {"de", "LANG=de_DE.UTF-8"}, {"fr", "LANG=fr_FR.UTF-8"}, {"he", "LANG=he_IL.UTF-8"}};
  for (const auto& [language, lang] : languages) {
    // The words the installed translation has, so that a Qt that words it anew still passes.
    QTranslator translation;
    ASSERT_TRUE(translation.load(QStringLiteral("qtbase_") + QString::fromLatin1(language),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's translations are not installed (Debian package qt6-translations-l10n)";
    const QString select_all = translation.translate("QLineEdit", "Select All");
    ASSERT_FALSE(select_all.isEmpty() || select_all == u"Select All") << language;
    const Start start = StartUnder({QString::fromLatin1(lang)});
    EXPECT_TRUE(std::any_of(start.menu.cbegin(), start.menu.cend(),
                            [&](const QString& entry) { return entry.startsWith(select_all); }))
        << lang << ": " << start.menu.join(u'|').toStdString();
    EXPECT_EQ(start.texts.toStdString(), c_locale.texts.toStdString()) << lang;
    EXPECT_EQ(start.window.toStdString(), "window ltr") << lang;
  }
}

}  // namespace
