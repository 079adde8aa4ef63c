// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calc {

// One Unicode character, held as its UTF-8 bytes. Texts are UTF-8 on this platform, so a
// separator such as the narrow no-break space U+202F takes three bytes but is still one character.
class SeparatorChar {
 public:
  // The character in `utf8`, or nothing when it is empty, more than one character or not UTF-8.
  static std::optional<SeparatorChar> FromUtf8(std::string_view utf8);

  std::string_view utf8() const { return {bytes_, size_}; }
  friend bool operator==(const SeparatorChar& a, const SeparatorChar& b) {
    return a.utf8() == b.utf8();
  }

 private:
  SeparatorChar() = default;
  char bytes_[4] = {};
  std::uint8_t size_ = 0;
};

struct NumberSeparators {
  SeparatorChar decimal;
  SeparatorChar thousands;

  static NumberSeparators Defaults();  // "." and ","
};

// The user's separators, process-wide; rewritten only when the user's settings are (re)read.
extern SeparatorChar DecimalSeparatorChar;
extern SeparatorChar ThousandsSeparatorChar;

inline NumberSeparators CurrentSeparators() {
  return {DecimalSeparatorChar, ThousandsSeparatorChar};
}

// Sets both process-wide separators. A setting that is not exactly one character is unreadable and
// leaves that separator's default ("." or ",") in force.
void SetSeparatorSettings(std::string_view decimal, std::string_view thousands);

}  // namespace calc
