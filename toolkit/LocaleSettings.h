// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>

namespace toolkit {

// Reads the decimal and thousands separators of `locale` into the process-wide separators that
// amounts are written and read with. A separator that is not exactly one character keeps its
// default ("." or ","). Example: under de_DE the decimal separator becomes "," and the thousands
// separator ".".
void LoadSeparatorSettings(const QLocale& locale);
// The same for the user's locale; run at start-up and on every settings-change notice.
void LoadSeparatorSettings();

// The locale the environment names now, read in Qt's order for numbers: LC_ALL, LC_NUMERIC, LANG.
// Qt reads the system locale once per process on Linux, so a settings-change notice needs this
// to see a changed setting. Example: LC_ALL=de_DE.UTF-8 gives QLocale("de_DE").
QLocale UserLocaleFromEnvironment();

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
// Detects the support of the user's locale; run at start-up and on every settings-change notice.
void DetectLanguageSupport();
void DetectLanguageSupport(const QLocale& locale);

}  // namespace toolkit
