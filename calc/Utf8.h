// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one UTF-8 reader and writer of the core. Texts are UTF-8 on this platform; the toolkit holds
// them as UTF-16.
namespace calc {

// The character that starts at `p`, in well-formed UTF-8: its length in bytes (1 to 4) with its
// code point in `c`, or 0 where no character starts (a stray continuation byte, a truncated or
// overlong sequence, an encoded surrogate, anything beyond U+10FFFF). Precondition: p < end.
// Example: on "\u202F5" it gives 3 and c = 0x202F.
inline std::size_t DecodeUtf8(const char* p, const char* end, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  const unsigned lead = byte(0);
  std::size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, c = lead & 0x07;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = c << 6 | (byte(i) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// Appends the UTF-8 bytes of the code point `c` (at most U+10FFFF) to `out`. A surrogate's value
// gets the three bytes of the same pattern, which is no UTF-8: DecodeUtf8 refuses them.
void AppendUtf8(char32_t c, std::string& out);
inline std::string EncodeUtf8(char32_t c) {
  std::string utf8;
  AppendUtf8(c, utf8);
  return utf8;
}

// A UTF-16 text, as a box holds it, in UTF-8. Surrogate pairs become their one character. A
// surrogate without its partner stands for no character at all: it keeps its place as the three
// bytes of its value, which DecodeUtf8 and every other UTF-8 reader refuse, so that a text holding
// one is never a number, whatever the rest of it says. Example: u"1\xD800" u"2" gives
// "1\xED\xA0\x80" "2"; u"\xD83D\xDCB0" gives "\U0001F4B0".
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace calc
