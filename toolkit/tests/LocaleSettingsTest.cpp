// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <LocaleSettings.h>
#include <Separators.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "EnvironmentScope.h"

using namespace Qt::StringLiterals;

namespace {

// Checks how number separators follow from a locale, and how that locale is chosen from the
// environment. Explicit locales are loaded in this process; this helper copies the shared
// separators and then resets them to "." and ",", so one load does not affect the next. Start-up
// loading is checked in a child process that prints its result. The variable-order test changes
// this process's environment through EnvironmentScope, which puts the old values back when it goes
// out of scope.
std::pair<std::string, std::string> LoadedFrom(const QLocale& locale) {
  toolkit::LoadSeparatorSettings(locale);
  const calc::NumberSeparators loaded = calc::CurrentSeparators();
  calc::SetSeparatorSettings(".", ",");
  return {std::string(loaded.decimal.utf8()), std::string(loaded.thousands.utf8())};
}

struct LocaleCase {
  const char* environment_locale;
  QLocale locale;  // what the name means to Qt
};

// The characters themselves are Qt's locale data, which changes between Qt versions (Swiss
// German groups with U+2019 in Qt 6.4 and 6.8, with "'" in 6.11), so they are asked of the Qt
// under test: what is checked here is that the program takes them from the environment.
// The program, given the separators, accepts the other of the two Swiss forms (NumberText).
const LocaleCase kLocales[] = {
    {"en_US.UTF-8", QLocale(QLocale::English, QLocale::UnitedStates)},
    {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
    {"fr_FR.UTF-8", QLocale(QLocale::French, QLocale::France)},
    {"de_CH.UTF-8", QLocale(QLocale::German, QLocale::Switzerland)},
    {"C", QLocale::c()},
    {"POSIX", QLocale::c()},
};

// The program reads the locale from the environment at start-up, so each case is a fresh process.
TEST(LoadSeparatorSettings, ReadsTheEnvironmentsLocale) {
  for (const LocaleCase& c : kLocales) {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
      SCOPED_TRACE(testing::Message() << variable << "=" << c.environment_locale);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      for (const char* clear : {"LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE"}) {
        environment.remove(QString::fromLatin1(clear));
      }
      environment.insert(QString::fromLatin1(variable), QString::fromLatin1(c.environment_locale));
      QProcess probe;
      probe.setProcessEnvironment(environment);
      probe.start(QStringLiteral(SEPARATOR_PROBE), QStringList{});
      ASSERT_TRUE(probe.waitForFinished(10000));
      ASSERT_EQ(probe.exitCode(), 0);
      const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n');
      ASSERT_GE(lines.size(), 2);
      EXPECT_EQ(lines[0].toStdString(), c.locale.decimalPoint().toStdString());
      EXPECT_EQ(lines[1].toStdString(), c.locale.groupSeparator().toStdString());
    }
  }
}

TEST(LoadSeparatorSettings, TakesBothCharactersOfALocale) {
  EXPECT_EQ(LoadedFrom(QLocale(QLocale::German, QLocale::Germany)),
            std::make_pair(std::string(","), std::string(".")));
  EXPECT_EQ(LoadedFrom(QLocale::c()), std::make_pair(std::string("."), std::string(",")));
  EXPECT_EQ(LoadedFrom(QLocale(QLocale::French, QLocale::France)),
            std::make_pair(std::string(","), std::string("\u202F")));
}

TEST(NumericLocaleFromEnvironment, FollowsTheVariablesInQtsOrder) {
  struct Case {
    const char* lc_all;  // null: unset
    const char* lc_numeric;
    const char* lang;
    QLocale expected;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
      {nullptr, "fr_FR.UTF-8", "en_US.UTF-8", QLocale(QLocale::French, QLocale::France)},
      {"", "fr_FR.UTF-8", "en_US.UTF-8", QLocale(QLocale::French, QLocale::France)},
      {nullptr, nullptr, "de_CH.UTF-8", QLocale(QLocale::German, QLocale::Switzerland)},
      {nullptr, nullptr, nullptr, QLocale::c()},
      {"", "", "", QLocale::c()},
      {"POSIX", nullptr, "de_DE.UTF-8", QLocale::c()},
      {"C.UTF-8", nullptr, "de_DE.UTF-8", QLocale::c()},
  };
  const auto shown = [](const char* value) { return value ? value : "(unset)"; };
  EnvironmentScope environment;
  for (const Case& c : cases) {
    environment.Set("LC_ALL", c.lc_all);
    environment.Set("LC_NUMERIC", c.lc_numeric);
    environment.Set("LANG", c.lang);
    EXPECT_EQ(toolkit::NumericLocaleFromEnvironment(), c.expected)
        << shown(c.lc_all) << " / " << shown(c.lc_numeric) << " / " << shown(c.lang);
  }
}

// The language category, as gettext reads it: LC_MESSAGES in place of LC_NUMERIC, and LANGUAGE
// before them unless they name the C locale.
TEST(LanguageFromEnvironment, FollowsTheLanguageCategory) {
  struct Case {
    const char* lc_all;  // null: unset
    const char* lc_messages;
    const char* lang;
    const char* language;
    QLocale expected;
  };
  const QLocale hebrew(QLocale::Hebrew, QLocale::Israel);
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  const Case cases[] = {
      {nullptr, nullptr, "he_IL.UTF-8", nullptr, hebrew},
      {nullptr, "he_IL.UTF-8", "en_US.UTF-8", nullptr, hebrew},
      {nullptr, "en_US.UTF-8", "he_IL.UTF-8", nullptr, american},
      {"he_IL.UTF-8", "en_US.UTF-8", "en_US.UTF-8", nullptr, hebrew},
      {"", "", "he_IL.UTF-8", "", hebrew},
      {nullptr, nullptr, "en_US.UTF-8", "he_IL:en_US", hebrew},
      {nullptr, nullptr, "en_US.UTF-8", "de", QLocale(QLocale::German, QLocale::Germany)},
      {nullptr, nullptr, "C", "he_IL", QLocale::c()},
      {nullptr, nullptr, "C.UTF-8", "he_IL", QLocale::c()},
      {"POSIX", nullptr, "en_US.UTF-8", "he_IL", QLocale::c()},
      {nullptr, nullptr, nullptr, "he_IL", QLocale::c()},
  };
  const auto shown = [](const char* value) { return value ? value : "(unset)"; };
  EnvironmentScope environment;
  for (const Case& c : cases) {
    environment.Set("LC_ALL", c.lc_all);
    environment.Set("LC_MESSAGES", c.lc_messages);
    environment.Set("LANG", c.lang);
    environment.Set("LANGUAGE", c.language);
    EXPECT_EQ(toolkit::LanguageFromEnvironment(), c.expected)
        << shown(c.lc_all) << " / " << shown(c.lc_messages) << " / " << shown(c.lang) << " / "
        << shown(c.language);
  }
}

TEST(EnvironmentScope, PutsBackUnsetVariablesAsUnset) {
  const char* const name = "LOAN_TEST_VARIABLE";
  qunsetenv(name);
  qputenv("LOAN_TEST_KEPT", "kept");
  {
    EnvironmentScope environment;
    environment.Set(name, "changed");
    // A second Set must not overwrite the remembered state: on leaving the scope the variable has
    // to be unset again, not "changed".
    environment.Set(name, "twice");
    environment.Set("LOAN_TEST_KEPT", nullptr);
    EXPECT_EQ(qgetenv(name), "twice");
    EXPECT_FALSE(qEnvironmentVariableIsSet("LOAN_TEST_KEPT"));
  }
  EXPECT_FALSE(qEnvironmentVariableIsSet(name));
  EXPECT_EQ(qgetenv("LOAN_TEST_KEPT"), "kept");
  qunsetenv("LOAN_TEST_KEPT");
}

TEST(LanguageSupport, DetectedFromTheLanguage) {
  using toolkit::LanguageSupport;
  using toolkit::LanguageSupportOf;
  // The first flag is right-to-left writing, the second typing through an input method; no
  // language here has both.
  EXPECT_EQ(LanguageSupportOf(QLocale(u"he_IL"_s)), (LanguageSupport{true, false}));
  EXPECT_EQ(LanguageSupportOf(QLocale(u"ar_EG"_s)), (LanguageSupport{true, false}));
  EXPECT_EQ(LanguageSupportOf(QLocale(u"ja_JP"_s)), (LanguageSupport{false, true}));
  EXPECT_EQ(LanguageSupportOf(QLocale(u"zh_CN"_s)), (LanguageSupport{false, true}));
  EXPECT_EQ(LanguageSupportOf(QLocale(u"ko_KR"_s)), (LanguageSupport{false, true}));
  EXPECT_EQ(LanguageSupportOf(QLocale(u"en_US"_s)), (LanguageSupport{false, false}));
  EXPECT_EQ(LanguageSupportOf(QLocale::c()), (LanguageSupport{false, false}));
}

}  // namespace
