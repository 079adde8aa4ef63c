// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ReferenceNumbers.h"

namespace calc {
namespace {

using testing::Quote;

struct Encoding {
  char32_t code_point;
  std::string_view utf8;
};

// The first and last code point of each length, written out byte by byte.
constexpr Encoding kEncodings[] = {
    {0x00, std::string_view("\x00", 1)},
    {0x7F, "\x7F"},
    {0x80, "\xC2\x80"},
    {0x7FF, "\xDF\xBF"},
    {0x800, "\xE0\xA0\x80"},
    {0xD7FF, "\xED\x9F\xBF"},
    {0xE000, "\xEE\x80\x80"},
    {0xFFFF, "\xEF\xBF\xBF"},
    {0x10000, "\xF0\x90\x80\x80"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
};

TEST(Utf8, EncodesEachLengthAndDecodesItBack) {
  for (const Encoding& e : kEncodings) {
    EXPECT_EQ(EncodeUtf8(e.code_point), e.utf8) << std::hex << unsigned(e.code_point);
    char32_t c = 0;
    EXPECT_EQ(DecodeUtf8(e.utf8.data(), e.utf8.data() + e.utf8.size(), c), e.utf8.size());
    EXPECT_EQ(c, e.code_point);
  }
}

TEST(Utf8, EveryCodePointRoundTripsAndNoSurrogateDecodes) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const std::string utf8 = EncodeUtf8(c);
    char32_t decoded = 0;
    const std::size_t length = DecodeUtf8(utf8.data(), utf8.data() + utf8.size(), decoded);
    if (c >= 0xD800 && c <= 0xDFFF) {
      ASSERT_EQ(length, 0u) << std::hex << unsigned(c);
      ASSERT_EQ(utf8.size(), 3u);
    } else {
      ASSERT_EQ(length, utf8.size()) << std::hex << unsigned(c);
      ASSERT_EQ(decoded, c);
    }
  }
}

TEST(Utf8, RefusesWhatStartsNoCharacter) {
  for (const std::string_view bad : {
           std::string_view("\x80"),  // a continuation byte alone
           std::string_view("\xBF"),
           std::string_view("\xC0\x80"),  // overlong forms
           std::string_view("\xC1\xBF"), std::string_view("\xE0\x9F\xBF"),
           std::string_view("\xF0\x8F\xBF\xBF"),
           std::string_view("\xED\xA0\x80"),  // surrogates
           std::string_view("\xED\xBF\xBF"),
           std::string_view("\xF4\x90\x80\x80"),  // beyond U+10FFFF
           std::string_view("\xF8\x88\x80\x80"), std::string_view("\xFF"),
           std::string_view("\xE2\x80"),  // truncated
           std::string_view("\xF0\x9F\x92"),
           std::string_view("\xC3("),  // a lead byte before ASCII
       }) {
    char32_t c;
    EXPECT_EQ(DecodeUtf8(bad.data(), bad.data() + bad.size(), c), 0u) << Quote(bad);
  }
}

struct FromUtf16 {
  const char* name;
  std::u16string_view utf16;
  std::string_view utf8;
};

const FromUtf16 kFromUtf16[] = {
    {"Empty", u"", ""},
    {"Ascii", u"10,000.02", "10,000.02"},
    {"TwoAndThreeBytes", u"\u00A0\u066B\u202F\uFF11", "\u00A0\u066B\u202F\uFF11"},
    {"SurrogatePair", u"\U0001D7CF\U0001F4B0", "\U0001D7CF\U0001F4B0"},
    {"LoneLeadSurrogate",
     u"1\xD800"
     u"2",
     "1\xED\xA0\x80"
     "2"},
    {"LoneTrailSurrogate",
     u"1\xDC00"
     u"2",
     "1\xED\xB0\x80"
     "2"},
    {"LeadSurrogateAtTheEnd", u"12\xDBFF", "12\xED\xAF\xBF"},
    {"PairInTheWrongOrder", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
    {"TwoLeadsThenATrail", u"\xD83D\xD83D\xDCB0", "\xED\xA0\xBD\U0001F4B0"},
};

class Utf16Conversion : public ::testing::TestWithParam<FromUtf16> {};

TEST_P(Utf16Conversion, GivesUtf8AndKeepsALoneSurrogateAsNoCharacter) {
  const FromUtf16& c = GetParam();
  EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << Quote(Utf8FromUtf16(c.utf16));
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf16Conversion, ::testing::ValuesIn(kFromUtf16),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calc
