#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "SeparatorsScope.h"

namespace calc {
namespace {

using testing::Separators;

struct Conversion {
  const char* text;
  std::optional<double> expected;  // nullopt: not a number
};

void ExpectConversions(const NumberSeparators& separators, std::initializer_list<Conversion> cases) {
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
  ExpectConversions(Separators(".", ","), {
      {"12", 12.0},
      {"  12\t", 12.0},
      {"+12", 12.0},
      {"-12", -12.0},
      {"-0", -0.0},
      {"1,234.5", 1234.5},
      {"1,234,567.891", 1234567.891},
      {"10,000.02", 10000.02},
      {"1,2,3", 123.0},             // grouping is not checked for threes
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
}

TEST(NumberText, RejectedFormsUnderPointAndComma) {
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
      {"12\n", std::nullopt},
  });
}

TEST(NumberText, AcceptedAndRejectedFormsUnderCommaAndPoint) {
  ExpectConversions(Separators(",", "."), {
      {"1.234,5", 1234.5},
      {"1.234.567,89", 1234567.89},
      {"0,01", 0.01},
      {"-1,5E18", -1.5e18},
      {"12", 12.0},
      {"1,234.5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1.5", 15.0},                 // a thousands separator between digits
  });
}

TEST(NumberText, NoBreakSpaceSeparatorsAlsoAcceptAnOrdinarySpace) {
  for (const char* space : {"\u00A0", "\u202F"}) {
    const std::string grouped = std::string("1") + space + "234" + space + "567,25";
    ExpectConversions(Separators(",", space), {
        {grouped.c_str(), 1234567.25},
        {"1 234 567,25", 1234567.25},
        {" 1 234 ", 1234.0},
        {"1  234", std::nullopt},
        {"1,25 5", std::nullopt},
    });
  }
}

TEST(NumberText, MultiByteSeparatorsMustBeWhole) {
  ExpectConversions(Separators(".", "\u2019"), {  // Swiss apostrophe
      {"1\u2019234.5", 1234.5},
      {"1\xE2\x80" "234.5", std::nullopt},        // a truncated sequence
      {"1'234.5", std::nullopt},
  });
}

TEST(NumberText, SameCharacterForBothSettingsReadsAsDecimal) {
  ExpectConversions(Separators(",", ","), {{"1,5", 1.5}, {"1,234,5", std::nullopt}});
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
