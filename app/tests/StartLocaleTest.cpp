// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

// What the probe prints: the reading at start-up, after a notice, and the context menu.
struct Start {
  QString reading;
  QString after_notice;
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
  if (lines.size() < 2) return {};
  const QString reading = lines.takeFirst();
  const QString after_notice = lines.takeFirst();
  lines.removeAll(QString());
  return {reading, after_notice, lines};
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

}  // namespace
