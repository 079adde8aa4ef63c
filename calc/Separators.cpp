// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Separators.h"

namespace calc {
namespace {

// Length of the UTF-8 sequence that starts with `lead`, or 0 when it cannot start one.
int Utf8SequenceLength(unsigned char lead) {
  // Bytes 0x80-0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
  // leads above 0xF4 would pass U+10FFFF; all of these fall through to 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Expects a non-empty `s` whose size already matches its lead byte; FromUtf8 checks both first,
// and the indexing here relies on it. NUL is refused although it is valid UTF-8.
bool IsWellFormedCharacter(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  for (std::size_t i = 1; i < s.size(); ++i) {
    if ((byte(i) & 0xC0) != 0x80) return false;
  }
  if (s.size() == 3) {
    if (byte(0) == 0xE0 && byte(1) < 0xA0) return false;   // overlong
    if (byte(0) == 0xED && byte(1) >= 0xA0) return false;  // surrogate
  }
  if (s.size() == 4) {
    if (byte(0) == 0xF0 && byte(1) < 0x90) return false;   // overlong
    if (byte(0) == 0xF4 && byte(1) >= 0x90) return false;  // beyond U+10FFFF
  }
  return s[0] != '\0';
}

}  // namespace

std::optional<SeparatorChar> SeparatorChar::FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const int length = Utf8SequenceLength(static_cast<unsigned char>(utf8[0]));
  // Comparing with the whole size rejects a cut-off sequence as well as extra characters: E2 80
  // needs 3 bytes but has 2, and "ab" needs 1 but has 2.
  if (length == 0 || static_cast<std::size_t>(length) != utf8.size()) return std::nullopt;
  if (!IsWellFormedCharacter(utf8)) return std::nullopt;
  SeparatorChar c;
  for (std::size_t i = 0; i < utf8.size(); ++i) c.bytes_[i] = utf8[i];
  c.size_ = static_cast<std::uint8_t>(utf8.size());
  return c;
}

NumberSeparators NumberSeparators::Defaults() {
  // Each literal is a single ASCII character, so FromUtf8 returns a value and the dereference is
  // valid.
  return {*SeparatorChar::FromUtf8("."), *SeparatorChar::FromUtf8(",")};
}

SeparatorChar DecimalSeparatorChar = NumberSeparators::Defaults().decimal;
SeparatorChar ThousandsSeparatorChar = NumberSeparators::Defaults().thousands;

void SetSeparatorSettings(std::string_view decimal, std::string_view thousands) {
  const NumberSeparators defaults = NumberSeparators::Defaults();
  // The two settings fall back independently: decimal "ab" with thousands "'" gives "." and "'".
  ThousandsSeparatorChar = SeparatorChar::FromUtf8(thousands).value_or(defaults.thousands);
  DecimalSeparatorChar = SeparatorChar::FromUtf8(decimal).value_or(defaults.decimal);
}

}  // namespace calc
