// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>

namespace toolkit {

// The user's conventions are read from the environment as it is now, each from its own
// category, at start-up and on every settings-change notice alike (Qt reads the system locale
// once per process on Linux, so a notice would not see a changed setting through it):
//   - numbers, and so the separators, from LC_ALL, LC_NUMERIC, LANG, the first one set;
//   - the language, and so the language support and Qt's translations, from LC_ALL,
//     LC_MESSAGES, LANG, where LANGUAGE, gettext's list of languages, comes first unless that
//     names the C locale.
// A user of LANG=he_IL.UTF-8 with LC_NUMERIC=en_US.UTF-8 writes numbers as in the US and reads
// Hebrew, as every other program of theirs has it.

// Reads the decimal and thousands separators of `locale` into the process-wide separators that
// amounts are written and read with. A separator that is not exactly one character keeps its
// default ("." or ","). Example: under de_DE the decimal separator becomes "," and the thousands
// separator ".".
void LoadSeparatorSettings(const QLocale& locale);
// The same for the user's numbers locale; run at start-up and on every settings-change notice.
void LoadSeparatorSettings();

// The locale the environment names for numbers now: LC_ALL, LC_NUMERIC, LANG.
// Example: LC_ALL=de_DE.UTF-8 gives QLocale("de_DE").
QLocale NumericLocaleFromEnvironment();

// The language the environment names now: the first entry of LANGUAGE, unless LC_ALL,
// LC_MESSAGES, LANG (the first one set) name C or POSIX or are all unset, otherwise that
// locale. Example: LANG=en_US.UTF-8 LC_MESSAGES=he_IL.UTF-8 gives QLocale("he_IL").
QLocale LanguageFromEnvironment();

// What the user's language needs of text boxes that ask for it.
struct LanguageSupport {
  bool right_to_left = false;  // the language is written right to left (Arabic, Hebrew, ...)
  bool input_method = false;   // the language is typed through an input method (CJK)

  friend bool operator==(const LanguageSupport&, const LanguageSupport&) = default;
};

// Example: LanguageSupportOf(QLocale("he_IL")) == {true, false}; "ja_JP" gives {false, true}.
LanguageSupport LanguageSupportOf(const QLocale& locale);

// The support detected last, process-wide; none until DetectLanguageSupport() runs.
LanguageSupport SystemLanguageSupport();
void SetLanguageSupport(LanguageSupport support);
// Detects the support of the user's language; run at start-up and on every settings-change
// notice.
void DetectLanguageSupport();
void DetectLanguageSupport(const QLocale& locale);

}  // namespace toolkit
