// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Separators.h"

#include <gtest/gtest.h>

#include "SeparatorsScope.h"

namespace calc {
namespace {

// Pins down which texts can serve as a separator and what the process-wide separators become when
// a setting cannot: one well-formed UTF-8 character is accepted, and an unusable setting gives "."
// for decimals and "," for thousands.
TEST(SeparatorChar, IsExactlyOneWellFormedCharacter) {
  struct Case {
    const char* utf8;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {
      {".", true},         {",", true},           {" ", true},
      {"\u00A0", true},    {"\u202F", true},      {"\u2019", true},
      {"\U0001F4B0", true},
      {"", false},         {"..", false},         {"''", false},
      {"\xC2", false},     {"\xC2\xA0\xA0", false}, {"\xA0", false},
      {"\xC0\xAE", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(SeparatorChar::FromUtf8(c.utf8).has_value(), c.accepted) << '"' << c.utf8 << '"';
  }
  // The explicit length matters: a view made from the literal alone would stop at the NUL and test
  // the empty text again.
  EXPECT_FALSE(SeparatorChar::FromUtf8(std::string_view("\0", 1)).has_value());
}

TEST(SeparatorSettings, UnreadableSettingsLeaveTheDefaults) {
  testing::SeparatorsScope scope(",", ".");
  EXPECT_EQ(DecimalSeparatorChar.utf8(), ",");
  EXPECT_EQ(ThousandsSeparatorChar.utf8(), ".");
  // The scope set the reverse of the defaults first, so merely keeping the old values would fail
  // here.
  SetSeparatorSettings("", "''");
  EXPECT_EQ(DecimalSeparatorChar.utf8(), ".");
  EXPECT_EQ(ThousandsSeparatorChar.utf8(), ",");
  SetSeparatorSettings(",", "\u202F");
  EXPECT_EQ(CurrentSeparators().thousands.utf8(), "\u202F");
  EXPECT_EQ(CurrentSeparators().decimal.utf8(), ",");
}

}  // namespace
}  // namespace calc
