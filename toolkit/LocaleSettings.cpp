// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LocaleSettings.h"

#include <Separators.h>

namespace toolkit {
namespace {

LanguageSupport g_language_support;

}  // namespace

void LoadSeparatorSettings(const QLocale& locale) {
  calc::SetSeparatorSettings(locale.decimalPoint().toStdString(),
                             locale.groupSeparator().toStdString());
}

void LoadSeparatorSettings() { LoadSeparatorSettings(QLocale::system()); }

LanguageSupport LanguageSupportOf(const QLocale& locale) {
  const QLocale::Language language = locale.language();
  const bool input_method =
      language == QLocale::Chinese || language == QLocale::Japanese || language == QLocale::Korean;
  return {locale.textDirection() == Qt::RightToLeft, input_method};
}

LanguageSupport SystemLanguageSupport() { return g_language_support; }

void SetLanguageSupport(LanguageSupport support) { g_language_support = support; }

void DetectLanguageSupport() { DetectLanguageSupport(QLocale::system()); }

void DetectLanguageSupport(const QLocale& locale) { SetLanguageSupport(LanguageSupportOf(locale)); }

QLocale UserLocaleFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const QString name = qEnvironmentVariable(variable);
    // QLocale reads "de_DE.UTF-8" and "sr_RS@latin"; it takes "C", "POSIX" and any name it
    // does not know as the C locale.
    if (!name.isEmpty()) return QLocale(name);
  }
  return QLocale::c();
}

}  // namespace toolkit
