// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LocaleSettings.h"

#include <Separators.h>

#include <QString>
#include <QStringView>
#include <initializer_list>

namespace toolkit {
namespace {

LanguageSupport g_language_support;

// The value of the first of `variables` that is set and not empty; "C" where none is. QLocale
// reads "de_DE.UTF-8" and "sr_RS@latin"; it takes "C", "POSIX" and any name it does not know as
// the C locale.
QString FirstSet(std::initializer_list<const char*> variables) {
  for (const char* variable : variables) {
    QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return QStringLiteral("C");
}

}  // namespace

void LoadSeparatorSettings(const QLocale& locale) {
  calc::SetSeparatorSettings(locale.decimalPoint().toStdString(),
                             locale.groupSeparator().toStdString());
}

void LoadSeparatorSettings() { LoadSeparatorSettings(NumericLocaleFromEnvironment()); }

LanguageSupport LanguageSupportOf(const QLocale& locale) {
  const QLocale::Language language = locale.language();
  const bool input_method =
      language == QLocale::Chinese || language == QLocale::Japanese || language == QLocale::Korean;
  return {locale.textDirection() == Qt::RightToLeft, input_method};
}

LanguageSupport SystemLanguageSupport() { return g_language_support; }

void SetLanguageSupport(LanguageSupport support) { g_language_support = support; }

void DetectLanguageSupport() { DetectLanguageSupport(LanguageFromEnvironment()); }

void DetectLanguageSupport(const QLocale& locale) { SetLanguageSupport(LanguageSupportOf(locale)); }

QLocale NumericLocaleFromEnvironment() {
  return QLocale(FirstSet({"LC_ALL", "LC_NUMERIC", "LANG"}));
}

QLocale LanguageFromEnvironment() {
  const QString messages = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  const QStringView base = QStringView(messages).left(messages.indexOf(u'.'));
  // gettext's rule: LANGUAGE is for a user who chose a language, not for the C locale.
  if (!messages.isEmpty() && base != u"C" && base != u"POSIX") {
    const QString first = qEnvironmentVariable("LANGUAGE").section(u':', 0, 0);
    if (!first.isEmpty()) return QLocale(first);
  }
  return QLocale(messages);
}

}  // namespace toolkit
