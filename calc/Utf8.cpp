// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Utf8.h"

namespace calc {
namespace {

bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// How many UTF-8 bytes the unit at `i` and the units it belongs with take; `units` says how many
// UTF-16 units that is.
std::size_t EncodedLength(std::u16string_view text, std::size_t i, std::size_t& units) {
  const char16_t unit = text[i];
  units = 1;
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  if (IsLeadSurrogate(unit) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
    units = 2;
    return 4;
  }
  return 3;  // also a lone surrogate
}

}  // namespace

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
  } else {
    if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    }
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

std::string Utf8FromUtf16(std::u16string_view text) {
  // Pasted texts run to hundreds of megabytes: the size first, so that the text is written once,
  // and runs of ASCII, nearly all of any number, byte by byte.
  std::size_t size = 0;
  for (std::size_t i = 0, units; i < text.size(); i += units) size += EncodedLength(text, i, units);
  std::string utf8(size, '\0');
  char* out = utf8.data();
  std::string other;
  for (std::size_t i = 0, units; i < text.size(); i += units) {
    if (text[i] < 0x80) {
      *out++ = static_cast<char>(text[i]);
      units = 1;
      continue;
    }
    EncodedLength(text, i, units);
    const char32_t c = units == 2 ? 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) +
                                        (char32_t{text[i + 1]} - 0xDC00)
                                  : text[i];
    other.clear();
    AppendUtf8(c, other);
    for (const char byte : other) *out++ = byte;
  }
  return utf8;
}

}  // namespace calc
