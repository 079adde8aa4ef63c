// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "ReferenceNumbers.h"
#include "SeparatorsScope.h"
#include "Utf8.h"

namespace calc {
namespace {

using testing::Separators;

struct Conversion {
  const char* text;
  std::optional<double> expected;  // nullopt: not a number
};

void ExpectConversions(const NumberSeparators& separators,
                       std::initializer_list<Conversion> cases) {
  for (const Conversion& c : cases) {
    const std::optional<double> actual = ParseNumber(c.text, separators);
    if (!c.expected) {
      EXPECT_FALSE(actual.has_value()) << '"' << c.text << "\" read as " << actual.value_or(0);
      continue;
    }
    ASSERT_TRUE(actual.has_value()) << '"' << c.text << "\" rejected";
    EXPECT_EQ(*actual, *c.expected) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(*actual), std::signbit(*c.expected)) << '"' << c.text << '"';
  }
}

TEST(NumberText, AcceptedFormsUnderPointAndComma) {
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      {"12", 12.0},
      {"  12\t", 12.0},
      {"+12", 12.0},
      {"-12", -12.0},
      {"-0", -0.0},
      {"1,234.5", 1234.5},
      {"1,234,567.891", 1234567.891},
      {"10,000.02", 10000.02},
      {"0.01", 0.01},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1.5E18", 1.5e18},
      {"-1.5e-3", -0.0015},
      {"2.5e+2", 250.0},
      {"007", 7.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.79769313486232E308", 1.7976931348623157e308},   // the largest double as shown
      {"-1.797693134862324999e308", -1.7976931348623157e308},
      {"4.9e-324", 0x0.0000000000001p-1022},
      {"1e-400", 0.0},              // below the smallest denormal: zero, not a failure
      {"-1e-400", -0.0},
      {"0e999999999", 0.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
  });
  // clang-format on
}

TEST(NumberText, RejectedFormsUnderPointAndComma) {
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {",", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"NaN", std::nullopt},
      {"0x1A", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.234,5", std::nullopt},     // thousands separator after the decimal separator
      {",123", std::nullopt},
      {"123,", std::nullopt},
      {"1,,234", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1 234", std::nullopt},       // a blank is not this locale's separator
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"1e5.5", std::nullopt},
      {"1e309", std::nullopt},        // beyond the range of a double
      {"1.797693134862325e308", std::nullopt},
      {"17976931348623251e292", std::nullopt},
      {"-1.8e308", std::nullopt},
      {"1e400", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, AcceptedAndRejectedFormsUnderCommaAndPoint) {
  // clang-format off
  ExpectConversions(Separators(",", "."), {
      {"1.234,5", 1234.5},
      {"1.234.567,89", 1234567.89},
      {"0,01", 0.01},
      {"-1,5E18", -1.5e18},
      {"12", 12.0},
      {"1,234.5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1.5", std::nullopt},         // a decimal point typed out of habit, not a group
      {"12.5", std::nullopt},
      {"10000.50", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, NoBreakSpaceSeparatorsAlsoAcceptAnOrdinarySpace) {
  for (const char* space : {"\u00A0", "\u202F"}) {
    const std::string grouped = std::string("1") + space + "234" + space + "567,25";
    // clang-format off
    ExpectConversions(Separators(",", space), {
        {grouped.c_str(), 1234567.25},
        {"1 234 567,25", 1234567.25},
        {" 1 234 ", 1234.0},
        {"1  234", std::nullopt},
        {"1,25 5", std::nullopt},
    });
    // clang-format on
  }
}

TEST(NumberText, MultiByteSeparatorsMustBeWhole) {
  ExpectConversions(Separators(".", "\u2019"),
                    {
                        // Swiss apostrophe
                        {"1\u2019234.5", 1234.5},
                        {"1\xE2\x80"
                         "234.5",
                         std::nullopt},  // a truncated sequence
                        {"1\xE2\x80\x98"
                         "234.5",
                         std::nullopt},  // U+2018, the opening quotation mark
                    });
}

TEST(NumberText, SameCharacterForBothSettingsReadsAsDecimal) {
  ExpectConversions(Separators(",", ","), {{"1,5", 1.5}, {"1,234,5", std::nullopt}});
}

// A grouping written with "G" for the thousands separator and "D" for the decimal separator, so
// that one table serves every pair of separators.
struct Grouping {
  const char* pattern;
  std::optional<double> expected;
};

// clang-format off
const Grouping kGroupings[] = {
    // Western grouping: 1 to 3 digits, then groups of exactly 3.
    {"1G234", 1234.0},
    {"12G345", 12345.0},
    {"123G456", 123456.0},
    {"1G234G567", 1234567.0},
    {"1G234G567D89", 1234567.89},
    {"-12G345D6", -12345.6},
    {"+1G000", 1000.0},
    {"1G234e3", 1234000.0},
    {"1G000G000G000G000G000", 1e15},
    // Indian grouping: 1 or 2 digits, then groups of 2, the last of 3.
    {"1G23G456", 123456.0},
    {"12G34G567", 1234567.0},
    {"1G23G45G678D9", 12345678.9},
    {"12G34G56G78G901", 12345678901.0},
    // No separator at all: read as it stands, whatever its length.
    {"1234567D5", 1234567.5},
    {"12D5", 12.5},
    // Ill-formed: a slip of the decimal separator or a miscounted group.
    {"1G5", std::nullopt},
    {"12G5", std::nullopt},
    {"1G50", std::nullopt},
    {"10000G50", std::nullopt},
    {"1G2345", std::nullopt},
    {"1234G567", std::nullopt},
    {"12G345G67", std::nullopt},
    {"1G234G5678", std::nullopt},
    {"1G23G456G789", std::nullopt},   // Indian, then western
    {"123G45G678", std::nullopt},     // Indian groups after three digits
    {"1G23", std::nullopt},
    {"1G23G45", std::nullopt},        // Indian without the last three
    {"1G2G3", std::nullopt},
    {"1G234D5G678", std::nullopt},
    {"1GG234", std::nullopt},
    // A separator at either end; where it is a blank, it is one around the number.
    {"G123", std::nullopt},
    {"123G", std::nullopt},
    {"1G234G", std::nullopt},
    {"1G23e3", std::nullopt},
    // No well grouped number starts with 0: a slip of the decimal separator, or a miscount.
    {"0G125", std::nullopt},
    {"00G125", std::nullopt},
    {"0G000G001", std::nullopt},
    {"042G664", std::nullopt},
    {"-0G125", std::nullopt},
    {"0G000", std::nullopt},
    {"0G12G345", std::nullopt},       // Indian
    {"00D125", 0.125},                // no grouping: leading zeros as typed
    {"0D125", 0.125},
};
// clang-format on

struct SeparatorsAsTyped {
  const char* name;
  const char* decimal;  // the setting
  const char* thousands;
  const char* typed_decimal;  // what stands in the text
  const char* typed_thousands;
};

// clang-format off
const SeparatorsAsTyped kTypedSeparators[] = {
    {"point and comma", ".", ",", ".", ","},
    {"comma and point", ",", ".", ",", "."},
    {"no-break space", ",", "\u00A0", ",", "\u00A0"},
    {"no-break space typed as a space", ",", "\u00A0", ",", " "},
    {"narrow no-break space", ",", "\u202F", ",", "\u202F"},
    {"narrow no-break space typed as a space", ",", "\u202F", ",", " "},
    {"space", ".", " ", ".", " "},
    {"Swiss apostrophe", ".", "\u2019", ".", "\u2019"},
    {"Swiss apostrophe typed as an ASCII one", ".", "\u2019", ".", "'"},
    {"ASCII apostrophe", ".", "'", ".", "'"},
    {"ASCII apostrophe typed as the Swiss one", ".", "'", ".", "\u2019"},
    {"Arabic separators", "\u066B", "\u066C", "\u066B", "\u066C"},
    {"Arabic separators typed as a point and a comma", "\u066B", "\u066C", ".", ","},
    {"full-width point and comma", ".", ",", "\uFF0E", "\uFF0C"},
    {"full-width comma and point", ",", ".", "\uFF0C", "\uFF0E"},
    {"no-break space typed as a narrow one", ",", "\u00A0", ",", "\u202F"},
    {"narrow no-break space typed as a thin one", ",", "\u202F", ",", "\u2009"},
    {"narrow no-break space typed as a figure space", ",", "\u202F", ",", "\u2007"},
    {"space typed as a no-break one", ".", " ", ".", "\u00A0"},
};
// clang-format on

std::string Substitute(const char* pattern, const SeparatorsAsTyped& typed) {
  std::string text;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == 'G') {
      text += typed.typed_thousands;
    } else if (*p == 'D') {
      text += typed.typed_decimal;
    } else {
      text += *p;
    }
  }
  return text;
}

TEST(NumberText, GroupingMustBeWellFormedUnderEverySeparator) {
  for (const SeparatorsAsTyped& typed : kTypedSeparators) {
    SCOPED_TRACE(typed.name);
    const NumberSeparators separators = Separators(typed.decimal, typed.thousands);
    for (const Grouping& grouping : kGroupings) {
      const std::string_view pattern = grouping.pattern;
      const std::string_view blanks[] = {" ", "\u00A0", "\u202F", "\u2009", "\u2007"};
      const bool blank_separator = std::find(std::begin(blanks), std::end(blanks),
                                             typed.typed_thousands) != std::end(blanks);
      if (blank_separator && (pattern.front() == 'G' || pattern.back() == 'G')) continue;
      const std::string text = Substitute(grouping.pattern, typed);
      EXPECT_EQ(ParseNumber(text, separators), grouping.expected)
          << '"' << text << "\" (" << grouping.pattern << ')';
    }
  }
}

TEST(NumberText, LookAlikesCountOnlyForTheSeparatorTheyResemble) {
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      {"1'234", std::nullopt},
      {"1\u2019234", std::nullopt},
      {"1\u00A0234", std::nullopt},
      {"1\u066C234", std::nullopt},
      {"1\u066B5", std::nullopt},
  });
  ExpectConversions(Separators(".", "'"), {
      {"1\u2019234'567.5", 1234567.5},
      {"1\u20195", std::nullopt},
  });
  ExpectConversions(Separators(".", "\u2019"), {
      {"1'234\u2019567.5", 1234567.5},
      {"1'5", std::nullopt},
      {"1`234", std::nullopt},
  });
  // clang-format on
  ExpectConversions(Separators(",", "\u00A0"),
                    {{"1\u202F234", 1234.0}, {"1\u200E234", std::nullopt}});
  ExpectConversions(Separators(".", ","), {{"1\uFF0E234", 1.234}, {"1\uFF0C5", std::nullopt}});
  // A full-width form counts for "," or "." only, and never for the other setting.
  ExpectConversions(Separators("\u066B", "\u066C"), {{"1\uFF0E5", std::nullopt}});
  ExpectConversions(Separators(",", "\uFF0C"), {{"1\uFF0C234,5", 1234.5}, {"1,234", 1.234}});
  // clang-format off
  ExpectConversions(Separators("\u066B", "\u066C"), {
      {"1.5", 1.5},
      {"1,5", std::nullopt},
      {"1,234.5", 1234.5},
      {"1.234,5", std::nullopt},
  });
  // clang-format on
  // A look-alike never takes the place of the other setting.
  ExpectConversions(Separators("\u066B", "."), {{"1.234", 1234.0}, {"1.5", std::nullopt}});
  ExpectConversions(Separators(",", "\u066C"), {{"1,5", 1.5}, {"1\u066C234,5", 1234.5}});
}

TEST(NumberText, LineEndsAndNoBreakSpacesAroundTheNumberAreBlanks) {
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      {"1,234,567.89\n", 1234567.89},
      {"1,234,567.89\r\n", 1234567.89},
      {"\r\n12\r\n", 12.0},
      {"12\n\n\n", 12.0},
      {"\t 12 \r", 12.0},
      {"\u00A012\u00A0", 12.0},
      {"\u202F12\u202F", 12.0},
      {" \u00A0\u202F\n-12.5\n\u202F\u00A0 ", -12.5},
      {"12\n", 12.0},
      {"1\n234", std::nullopt},
      {"1,\n234", std::nullopt},
      {"1\u00A0234", std::nullopt},
      {"12\v", std::nullopt},
      {"\f12", std::nullopt},
      {"12\x85", std::nullopt},
      {"\u200712\u2009", 12.0},       // figure and thin spaces
      {"\n", std::nullopt},
      {"\u00A0\u202F", std::nullopt},
      {"\xC2", std::nullopt},
      {"12\xE2\x80", std::nullopt},
  });
  // clang-format on
  // clang-format off
  ExpectConversions(Separators(",", "\u00A0"), {
      {"\u00A01\u00A0234\u00A0", 1234.0},
      {"1\u00A0234,5\n", 1234.5},
      {"1\u00A0\u00A0234", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, ArabicIndicDigitsReadAsTheirDigits) {
  // clang-format off
  ExpectConversions(Separators("\u066B", "\u066C"), {
      {"\u0661\u0660\u0660\u0660\u0660", 10000.0},
      {"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", 123456789.0},
      {"\u0661\u0660\u066C\u0660\u0660\u0660\u066B\u0660\u0662", 10000.02},
      {"\u0661\u0662\u066C\u0663\u0664\u066C\u0665\u0666\u0667", 1234567.0},
      {"\u0661\u0662.\u0665", 12.5},
      {"\u0661,\u0662\u0663\u0664", 1234.0},
      {"-\u0661\u066B\u0665e\u0663", -1500.0},
      {"-\u0660", -0.0},
      {"10\u066C000\u066B02", 10000.02},   // as FormatAmount writes it
      {"\u06F1\u06F2\u066B\u06F5", 12.5},    // Eastern Arabic-Indic, as in Persian
      {"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9", 123456789.0},
      {"\u0661\u066C\u0665", std::nullopt},
      {"\u0661\u0660\u066C\u0660\u0660", std::nullopt},
      {"\u06612", std::nullopt},             // one number, one kind of digits
      {"1\u0662", std::nullopt},
      {"\u0661\u06F2", std::nullopt},
      {"\u0661e3", std::nullopt},
      {"\u066A", std::nullopt},              // the Arabic percent sign, next to the digits
      {"\u0661\u066A", 1.0},               // ... after them, as decoration
      {"\u06FA", std::nullopt},
      {"\u065F", std::nullopt},
      {"\u0661\xD9", std::nullopt},          // a truncated sequence
      // Negative numbers as Qt writes them for ps_AF, ps_PK, pa_PK, ks_IN, lrc_IQ and mzn_IR,
      // with a mark on each side of the sign, and for fa_IR and ar_EG.
      {"\u200E-\u200E\u06F1\u066C\u06F2\u06F3\u06F4\u066C\u06F5\u06F6\u06F7\u066B\u06F5",
       -1234567.5},
      {"\u200E-\u200E\u06F1\u06F2\u066B\u06F5", -12.5},
      {"\u200E\u2212\u06F1\u06F2\u066B\u06F5", -12.5},
      {"\u061C-\u0661\u0662\u066B\u0665", -12.5},
      {"\u200E-\u200E\u06F1\u066C\u06F2\u06F3", std::nullopt},
  });
  // clang-format on
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      {"\u0661\u0662\u0663\u0664", 1234.0},
      {"\u0661,\u0662\u0663\u0664.\u0665", 1234.5},
      {"\u06F1\u06F0", 10.0},
      {"\u0661,\u0665", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, TurkishPercentSignBeforeTheNumber) {
  // clang-format off
  ExpectConversions(Separators(",", "."), {
      {"%12", 12.0},
      {"%12,5", 12.5},
      {"-%1.234,5", -1234.5},
      {"%1,234", 1.234},
      {"%1,2,3", std::nullopt},
      {"%12.5", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, PastedSignsMarksAndPercentSigns) {
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      // The minus sign of typeset text and spreadsheets, also in the exponent.
      {"\u221210000", -10000.0},
      {"\u22121,234.5", -1234.5},
      {"\u22120", -0.0},
      {"1e\u22123", 0.001},
      {"\u2212\u22121", std::nullopt},
      {"+\u22121", std::nullopt},
      {"\u2212+5", std::nullopt},
      {"-+5", std::nullopt},
      {"12\u2212", std::nullopt},
      {"\u2013" "12", std::nullopt},      // an en dash is no minus sign
      // Direction marks stand where a blank may: around the number and before a percent sign.
      {"\u200F12\u200F", 12.0},
      {"\u200E-12.5\u200E", -12.5},
      {"\u061C-\u0661\u0662", -12.0},      // the Arabic negative sign as locales write it
      {"\uFEFF12", 12.0},
      {"\u200E\u2212" "5", -5.0},
      {"-\u200E12", -12.0},                 // also after the sign, as Qt writes ps_AF's negatives
      {"\u200E-\u200E12", -12.0},
      {"+\u200F\u061C12", 12.0},
      {"\u2212\u200E" "5", -5.0},
      {"1\u200E2", std::nullopt},
      {"-\uFEFF12", std::nullopt},          // a byte order mark is no direction mark
      {"- 12", std::nullopt},               // nor is a space, there
      {"-\u200E", std::nullopt},
      {"\u200E-\u200E-12", std::nullopt},
      {"1e-\u200E3", std::nullopt},         // nor after the exponent's sign
      {"1\u200E,234", std::nullopt},
      {"\u200E", std::nullopt},
      // A trailing percent sign, the box being "Interest %", after a blank or not.
      {"12%", 12.0},
      {"12 %", 12.0},
      {"12\u00A0%", 12.0},
      {"12\u202F%\n", 12.0},
      {"12.5%", 12.5},
      {"\u0661\u0662\u066A\u061C", 12.0},  // the Arabic percent sign as locales write it
      {"12 \u066A", 12.0},
      {"1,234%", 1234.0},
      {"1e1%", 10.0},
      {"-0.5 %", -0.5},
      // Or before the number, as Turkish writes it, after a blank or not; once in all.
      {"%12", 12.0},
      {"-%12", -12.0},
      {"% 12.5", 12.5},
      {"\u066A\u0661\u0662", 12.0},
      {" %12 ", 12.0},
      {"%12%", std::nullopt},
      {"%%12", std::nullopt},
      {"%-12", std::nullopt},               // the sign comes first
      {"12% 3", std::nullopt},
      {"1%2", std::nullopt},
      {"12%%", std::nullopt},
      {"12 % %", std::nullopt},
      {"12%3", std::nullopt},
      {"%", std::nullopt},
      {" % ", std::nullopt},
      {"-%", std::nullopt},
      {"12\uFF05", std::nullopt},         // the full-width percent sign is not one of them
      {"12\u2030", std::nullopt},         // nor is per mille
      // Currency signs stay refused, before or after.
      {"$12", std::nullopt},
      {"12 \u20AC", std::nullopt},
      {"\u20B91,234", std::nullopt},
      {"\u00A512", std::nullopt},
      {"12 USD", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, EveryDecimalDigitScriptReadsAsItsDigits) {
  // clang-format off
  ExpectConversions(Separators(".", ","), {
      {"\uFF11\uFF10\uFF10\uFF10\uFF10", 10000.0},          // full-width, as input methods type
      {"\uFF11\uFF0C\uFF12\uFF13\uFF14\uFF0E\uFF15", 1234.5},
      {"\uFF11,\uFF12\uFF13\uFF14.\uFF15", 1234.5},
      {"1\uFF0C234\uFF0E5", 1234.5},
      {"\uFF11\uFF12e\uFF13", 12000.0},
      {"\u0967\u0968\u0969\u096A", 1234.0},                // Devanagari
      {"\u0967,\u0968\u0969\u096A.\u096B", 1234.5},
      {"\u0967,\u0966\u0966,\u0966\u0966\u0966", 100000.0},  // grouped the Indian way
      {"\u09E7\u09E8", 12.0},                              // Bengali
      {"\u0E51\u0E52.\u0E55", 12.5},                       // Thai
      {"\u0BE7\u0BE8", 12.0},                              // Tamil
      {"\u1041\u1042", 12.0},                              // Myanmar
      {"\U0001D7CF\U0001D7D0", 12.0},                      // mathematical bold, four bytes each
      {"\U0001FBF1\U0001FBF2", 12.0},                      // segmented
      {"\uFF0D\uFF11\uFF12", -12.0},                       // and the full-width signs
      {"\uFF0B\uFF11\uFF12\uFF0E\uFF15", 12.5},
      {"\uFF0D\uFF10", -0.0},
      {"\uFF0D\uFF0E\uFF15", -0.5},
      {"\uFF0D\uFF11e\uFF13", -1000.0},
      {"\uFF0D" "12", std::nullopt},                       // with full-width digits only
      {"\uFF0D\u0661\u0662", std::nullopt},
      {"\uFF0D\uFF11e3", std::nullopt},
      {"1e\uFF0D3", std::nullopt},                         // not in the exponent
      {"\uFF0D-\uFF11", std::nullopt},
      {"-\uFF0D\uFF11", std::nullopt},
      {"\uFF0D", std::nullopt},
      {"\uFF10\uFF0C\uFF11\uFF12\uFF15", std::nullopt},    // zero-led in any script
      {"\uFF11\uFF12\uFF0C\uFF15", std::nullopt},
      {"\u0967" "2", std::nullopt},                        // one script in a number
      {"\u0967\u09E8", std::nullopt},
      {"\uFF11" "2", std::nullopt},
      {"\U0001D7D7\U0001D7D8", std::nullopt},              // bold nine, double-struck zero
      {"\u0967\u0968e3", std::nullopt},
      {"\u00B2", std::nullopt},                            // superscripts are no decimal digits
      {"\u2460", std::nullopt},                            // nor is a circled one
      {"\u00BD", std::nullopt},
      {"\u4E00\u4E8C", std::nullopt},                      // nor are CJK numerals
      {"\xF0\x9D\x9F", std::nullopt},                      // a truncated sequence
      {"\xE0\x80\xB1", std::nullopt},                      // an overlong "1"
      {"\xC0\xB1", std::nullopt},
      // The bytes a lone surrogate's value would take are no character: never a number.
      {"1\xED\xA0\x80" "2", std::nullopt},
      {"12\xED\xB0\x80", std::nullopt},
      {"\xED\xA0\x80", std::nullopt},
      {"\xED\xA0\xBD\xED\xB3\x91", std::nullopt},          // a pair written apart
  });
  ExpectConversions(Separators(",", "."), {
      {"\uFF11\uFF0E\uFF12\uFF13\uFF14\uFF0C\uFF15", 1234.5},
      {"\uFF11\uFF12\uFF0C\uFF15", 12.5},
      {"\uFF10\uFF0E\uFF11\uFF12\uFF15", std::nullopt},
  });
  // clang-format on
}

TEST(NumberText, TheDigitsAreUnicodesDecimalDigits) {
  // Every character alone against ICU's general category Nd, up to the version the reader knows.
  const NumberSeparators separators = Separators(".", ",");
  int digits = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const int value = testing::DecimalDigitValue(c);
    digits += value >= 0;
    const std::optional<double> expected = value >= 0 ? std::optional<double>(value) : std::nullopt;
    ASSERT_EQ(ParseNumber(EncodeUtf8(c), separators), expected) << "U+" << std::hex << unsigned(c);
    // The nine and the zero after it: one script, or two neighbouring ones.
    if (value == 9 && testing::DecimalDigitValue(c + 1) == 0) {
      const std::string nine_zero = EncodeUtf8(c) + EncodeUtf8(c + 1);
      EXPECT_EQ(ParseNumber(nine_zero, separators), std::nullopt)
          << "U+" << std::hex << unsigned(c);
    }
  }
  EXPECT_EQ(digits, 680);  // 68 scripts of ten in Unicode 15.0
}

TEST(NumberText, SpacesAreInterchangeableWhereTheSeparatorIsOne) {
  // As fr_FR (U+202F) and ru_RU (U+00A0) have it in Qt, and a plain space where the setting is one.
  for (const char* setting : {"\u202F", "\u00A0", " ", "\u2009", "\u2007"}) {
    SCOPED_TRACE(setting);
    // clang-format off
    ExpectConversions(Separators(",", setting), {
        {"1 234 567,5", 1234567.5},
        {"1\u00A0234\u202F567,5", 1234567.5},
        {"1\u2009234\u2007567", 1234567.0},
        {"\u2007-1\u202F234\u2009", -1234.0},
        {"1\u2009\u2009234", std::nullopt},
        {"1\t234", std::nullopt},
        {"1\u200E234", std::nullopt},
        {"0\u202F125", std::nullopt},
        {"12 %", 12.0},
    });
    // clang-format on
  }
  // Elsewhere a space is only a blank around the number.
  for (const char* space : {" ", "\u00A0", "\u202F", "\u2009", "\u2007"}) {
    const std::string grouped = std::string("1") + space + "234";
    ExpectConversions(Separators(".", ","), {{grouped.c_str(), std::nullopt}});
  }
  // A space-like decimal separator is never taken for a group's.
  ExpectConversions(Separators("\u2009", " "), {{"1\u20095", 1.5}, {"1 234\u20095", 1234.5}});
}

TEST(NumberText, TextsWithoutSeparatorsReadAsBefore) {
  // The inline path for short digit strings and the full reader agree.
  const NumberSeparators separators = Separators(".", ",");
  for (const char* text : {"0", "7", "12", "999999999", "1000000000", "0012", "12345678901234"}) {
    double inline_value = -1;
    ASSERT_TRUE(ReadNumber(text, separators, inline_value)) << text;
    EXPECT_EQ(detail::ParseFullNumber(text, separators), inline_value) << text;
  }
}

TEST(NumberText, TiesAndLongDigitStringsRoundCorrectly) {
  // Halfway between 1 and the next double, then a nonzero digit a million places later.
  const std::string above_tie =
      "1.00000000000000011102230246251565404236316680908203125" + std::string(1'000'000, '0') + "1";
  EXPECT_EQ(ParseNumber(above_tie, Separators(".", ",")), 0x1.0000000000001p0);
  const std::string exact_tie = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(ParseNumber(exact_tie, Separators(".", ",")), 1.0);
}

TEST(NumberText, MegabyteTextsConvertOrFail) {
  const NumberSeparators separators = Separators(".", ",");
  EXPECT_EQ(ParseNumber(std::string(4'000'000, '7'), separators), std::nullopt);
  EXPECT_EQ(ParseNumber("0." + std::string(4'000'000, '0') + "1", separators), 0.0);
  EXPECT_EQ(ParseNumber(std::string(4'000'000, '0') + "12", separators), 12.0);
  EXPECT_EQ(ParseNumber(std::string(4'000'000, ' ') + "x", separators), std::nullopt);
  EXPECT_EQ(ParseNumber("1e" + std::string(4'000'000, '9'), separators), std::nullopt);
  EXPECT_EQ(ParseNumber("1e-" + std::string(4'000'000, '9'), separators), 0.0);
  std::string grouped = "1";
  for (int i = 0; i < 1'000'000; ++i) grouped += ",000";
  EXPECT_EQ(ParseNumber(grouped, separators), std::nullopt);
}

}  // namespace
}  // namespace calc
