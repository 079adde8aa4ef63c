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
  const bool input_method = language == QLocale::Chinese || language == QLocale::Japanese ||
                            language == QLocale::Korean;
  return {locale.textDirection() == Qt::RightToLeft, input_method};
}

LanguageSupport SystemLanguageSupport() { return g_language_support; }

void SetLanguageSupport(LanguageSupport support) { g_language_support = support; }

void DetectLanguageSupport() { SetLanguageSupport(LanguageSupportOf(QLocale::system())); }

}  // namespace toolkit
