// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormatAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "AmountShape.h"
#include "NumberText.h"
#include "SeparatorsScope.h"

namespace calc {
namespace {

using testing::Separators;

struct Shown {
  double amount;
  const char* text;
};

// Each amount is the double nearest the number written.
const Shown kPointAndComma[] = {
    {0.0, "0.00"},
    {-0.0, "0.00"},
    {0.004, "0.00"},
    {-0.004, "0.00"},
    {0.005, "0.01"},
    {-0.005, "-0.01"},
    {0.125, "0.13"},
    {0.375, "0.38"},
    {2.5, "2.50"},
    {2.675, "2.67"},
    {1.005, "1.00"},
    {1000.005, "1,000.01"},
    {999.995, "1,000.00"},
    {1234567.005, "1,234,567.00"},
    {1234567.125, "1,234,567.13"},
    {-12345.678, "-12,345.68"},
    {100, "100.00"},
    {1000, "1,000.00"},
    {1e15 + 0.125, "1,000,000,000,000,000.12"},
    {1e15 + 0.375, "1,000,000,000,000,000.38"},
    {999999999999999872.0, "999,999,999,999,999,872.00"},
    {1e18, "1E18"},
    {-1.5e18, "-1.5E18"},
    {1999999999999999744.0, "2E18"},
    {123456789012345678901.0, "1.23456789012346E20"},
    {1.7976931348623157e308, "1.79769313486232E308"},
    {-1.7976931348623157e308, "-1.79769313486232E308"},
    {4.9e-324, "0.00"},
    {-4.9e-324, "0.00"},
    {888.48788678341668, "888.49"},
    {-788.48788678341612, "-788.49"},
    {10000.023784416364, "10,000.02"},
    {0.0049999999999999999, "0.01"},  // the double of 0.005 itself: R is 0.00500000000000000010
    {99.995, "100.00"},  // the double is 99.99499999999999744...: R is 99.9949999999999974
};

TEST(FormatAmount, EdgeCasesUnderPointAndComma) {
  const NumberSeparators separators = Separators(".", ",");
  for (const Shown& c : kPointAndComma) {
    EXPECT_EQ(FormatAmount(c.amount, separators), c.text) << std::hexfloat << c.amount;
  }
}

TEST(FormatAmount, OtherSeparators) {
  EXPECT_EQ(FormatAmount(1234567.891, Separators(",", ".")), "1.234.567,89");
  EXPECT_EQ(FormatAmount(-1.5e18, Separators(",", ".")), "-1,5E18");
  EXPECT_EQ(FormatAmount(0.0, Separators(",", ".")), "0,00");
  EXPECT_EQ(FormatAmount(1234567.891, Separators(".", " ")), "1 234 567.89");
  EXPECT_EQ(FormatAmount(1234567.891, Separators(",", "\u202F")), "1\u202F234\u202F567,89");
  EXPECT_EQ(FormatAmount(-1e21, Separators(",", "\u202F")), "-1E21");
  EXPECT_EQ(FormatAmount(1234.5, Separators("\u066B", "\u066C")), "1\u066C234\u066B50");
}

// Amounts arrive as the doubles they are kept in; a long double, which could lie beyond the range
// of a double (1e400L) and would turn into an infinity on the way in, is refused at compile time.
template <class Amount>
concept Formattable = requires(Amount amount, const NumberSeparators& separators) {
  FormatAmount(amount);
  FormatAmount(amount, separators);
};
static_assert(Formattable<double>);
static_assert(!Formattable<long double>);

TEST(FormatAmount, UsesTheProcessWideSeparatorsAtTheMomentOfTheCall) {
  {
    testing::SeparatorsScope scope(",", ".");
    EXPECT_EQ(FormatAmount(1234.5), "1.234,50");
  }
  {
    testing::SeparatorsScope scope(".", "''");  // two characters: the default stays
    EXPECT_EQ(FormatAmount(1234.5), "1,234.50");
  }
}

// --- Property: every text has the picture's or the scientific shape and reads back as the value
// --- it shows, under several separator pairs.

using calc::testing::HasPictureShape;
using calc::testing::HasScientificShape;
using calc::testing::ShownValue;

std::vector<double> SampleAmounts() {
  std::mt19937_64 random(20261222);
  std::vector<double> amounts;
  for (int i = 0; i < 4000; ++i) {  // random bit patterns, finite only
    double v;
    const std::uint64_t bits = random();
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) amounts.push_back(v);
  }
  std::uniform_int_distribution<std::int64_t> cents(0, 100'000'000'000'000);
  for (int i = 0; i < 4000; ++i) {  // near two-decimal ties
    const double tie = (static_cast<double>(cents(random)) + 0.5) / 100;
    amounts.push_back(tie);
    amounts.push_back(-std::nextafter(tie, 0.0));
    amounts.push_back(std::nextafter(tie, 1e300));
  }
  std::uniform_real_distribution<double> exponent(15, 19);
  for (int i = 0; i < 4000; ++i) amounts.push_back(std::pow(10.0, exponent(random)));
  // Where rounding to 18 digits and then to 15 moves furthest, and next to the largest double.
  amounts.push_back(0x1.26686c13833bfp+621);
  for (double v = std::numeric_limits<double>::max(), i = 0; i < 8;
       ++i, v = std::nextafter(v, 0.0)) {
    amounts.push_back(v);
    amounts.push_back(-v);
  }
  for (double v = 1e18, w = 1e18; amounts.size() < 14000;
       v = std::nextafter(v, 0.0), w = std::nextafter(w, 1e300)) {
    amounts.push_back(v);
    amounts.push_back(-w);
  }
  return amounts;
}

class FormatAmountProperty : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
};

TEST_P(FormatAmountProperty, ShapeAndReadBack) {
  const NumberSeparators separators = Separators(GetParam().first, GetParam().second);
  for (const double v : SampleAmounts()) {
    const std::string text = FormatAmount(v, separators);
    const bool is_scientific = std::fabs(v) >= 1e18;
    ASSERT_TRUE(is_scientific ? HasScientificShape(text, separators)
                              : HasPictureShape(text, separators))
        << text << " for " << std::hexfloat << v;
    ASSERT_NE(text.rfind("-0" + std::string(separators.decimal.utf8()) + "00", 0), 0u) << text;

    const std::optional<double> read = ParseNumber(text, separators);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(*read, ShownValue(text, separators)) << text;
    const double error = std::fabs(*read - v);
    if (is_scientific) {
      // Half a unit in the 15th digit, after the value was rounded to 18 digits first.
      ASSERT_LE(error, std::fabs(v) * (5e-15 + 5e-18) + std::fabs(*read) * 0x1p-53)
          << text << " for " << std::hexfloat << v;
    } else {
      ASSERT_LE(error, 0.005 + std::fabs(v) * 1e-17 + 2 * std::fabs(*read) * 0x1p-53)
          << text << " for " << std::hexfloat << v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SeparatorPairs, FormatAmountProperty,
                         ::testing::Values(std::pair{".", ","}, std::pair{",", "."},
                                           std::pair{",", "\u00A0"}, std::pair{",", "\u202F"},
                                           std::pair{".", "\u2019"}, std::pair{".", " "},
                                           std::pair{"\u066B", "\u066C"}),
                         [](const auto& info) { return "Pair" + std::to_string(info.index); });

}  // namespace
}  // namespace calc
