// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Separators.h"

#include "Utf8.h"

namespace calc {

std::optional<SeparatorChar> SeparatorChar::FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  char32_t code_point;
  const std::size_t length = DecodeUtf8(utf8.data(), utf8.data() + utf8.size(), code_point);
  if (length == 0 || length != utf8.size() || code_point == 0) return std::nullopt;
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
