// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The reader and the display format against the reference ones, on random texts built from the
// pieces of typed numbers and on random amounts: what the fuzz targets look for, in a fixed,
// short run. LOAN_PROPERTY_SEED=<number> runs another seed; a failure names the one it ran.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "AmountShape.h"
#include "FormatAmount.h"
#include "NumberText.h"
#include "ReferenceNumbers.h"
#include "SeparatorsScope.h"
#include "Utf8.h"

namespace calc {
namespace {

using testing::Quote;
using testing::ReferenceAmountText;
using testing::ReferenceParse;
using testing::Separators;

// Feeds random texts and amounts to the reader and the formatter and reports where they differ
// from the reference code. Each test seeds one generator, and the first shares it with TextMaker,
// so the order of draws is part of the input: adding or moving a draw changes what later
// iterations see under the same seed. One test compares ParseNumber with ReferenceParse. The other
// compares FormatAmount with ReferenceAmountText, then reads the text back and checks it against
// ShownValue. Both loops end early once kMaxReported mismatches have been reported.
constexpr int kIterations = 400'000;
constexpr int kMaxReported = 10;

std::uint64_t Seed() {
  // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0; a value with no number in
  // it runs as seed 0.
  if (const char* seed = std::getenv("LOAN_PROPERTY_SEED")) return std::strtoull(seed, nullptr, 0);
  return 20'240'611;
}

std::string Describe(const std::optional<double>& value) {
  if (!value) return "not a number";
  char text[64];
  // %a gives the exact bits, and 17 significant digits are enough to tell two doubles apart.
  std::snprintf(text, sizeof text, "%a (%.17g)", *value, *value);
  return text;
}

// Unlike ==, this tells 0.0 from -0.0, so a lost or invented sign on a zero counts as a mismatch.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Pair {
  const char* decimal;
  const char* thousands;
};

// Settings users have, and a few that test the look-alike rules against each other.
constexpr Pair kPairs[] = {
    {".", ","},      {",", "."},      {",", "\u00A0"}, {",", "\u202F"},      {".", " "},
    {".", "'"},      {".", "\u2019"}, {".", "\u2009"}, {"\u066B", "\u066C"}, {"\u066B", "."},
    {",", "\u066C"}, {",", "\uFF0C"}, {",", ","},      {".", "."},
};

// Builds texts that are numbers, nearly numbers and slips of them.
class TextMaker {
 public:
  // The generator is held by reference and must outlive the maker.
  explicit TextMaker(std::mt19937_64& random) : random_(random) {}

  std::string Make(const Pair& pair) {
    std::string text;
    Repeat(2, [&] { text += Pick(kBlanks); });
    if (Chance(0.3)) text += Pick(kSigns);
    if (Chance(0.05)) text += Pick(kSigns);
    if (Chance(0.1)) text += Pick(kMarks);
    if (Chance(0.05)) text += Pick(kPercentSigns);  // before the number, as in Turkish
    const char32_t zero = Chance(0.6) ? U'0' : Pick(kZeros);
    const auto digits = [&](int count) {
      std::string run;
      for (int k = 0; k < count; ++k) {
        // Now and then a digit of another script, the next block's zero among them.
        const char32_t script = Chance(0.02) ? Pick(kZeros) : zero;
        run += EncodeUtf8(script + static_cast<char32_t>(Below(10)));
      }
      return run;
    };
    if (Chance(0.9)) {
      const int first = 1 + Below(4);
      std::string integer = digits(first);
      if (Chance(0.2)) integer = EncodeUtf8(zero) + digits(first - 1);  // led by a zero
      text += integer;
      const int groups = Chance(0.5) ? Below(5) : 0;
      for (int g = 0; g < groups; ++g) {
        text += Separator(pair, true);
        text += digits(Chance(0.7) ? 2 + Below(2) : Below(5));
      }
    }
    if (Chance(0.4)) {
      text += Separator(pair, false);
      text += digits(Below(4));
    }
    if (Chance(0.15)) {
      text += Chance(0.5) ? "e" : "E";
      if (Chance(0.4)) text += Pick(kSigns);
      text += digits(Chance(0.9) ? 1 + Below(3) : Below(5));
    }
    Repeat(1, [&] { text += Pick(kBlanks); });
    if (Chance(0.2)) text += Pick(kPercentSigns);
    if (Chance(0.03)) text += Pick(kPercentSigns);
    Repeat(1, [&] { text += Pick(kBlanks); });
    if (Chance(0.15)) Damage(text);
    return text;
  }

 private:
  static constexpr const char* kBlanks[] = {" ",      "\t",     "\n",     "\r\n",   "\u00A0",
                                            "\u202F", "\u2009", "\u2007", "\u200E", "\u200F",
                                            "\u061C", "\uFEFF", "\u2028", "\v"};
  static constexpr const char* kSigns[] = {"-", "+", "\u2212", "\u2013", "\uFF0D", "\uFF0B"};
  // What may stand between a sign and the digits: direction marks, as Qt writes some negatives.
  static constexpr const char* kMarks[] = {"\u200E", "\u200F", "\u061C", "\uFEFF", " "};
  static constexpr const char* kPercentSigns[] = {"%", "\u066A", "\uFF05", "\u2030"};
  // 0x1D7D8 is 0x1D7CE + 10, so these two blocks touch: a digit test reaching one code point too
  // far would take the second zero for a ten of the first block.
  static constexpr char32_t kZeros[] = {U'0',   0x0660,  0x06F0,  0x0966,  0x09E6,  0x0E50,
                                        0xFF10, 0x1D7CE, 0x1D7D8, 0x1FBF0, 0x11F50, 0x0BE6};
  // What a separator slip or a stray key may put in its place.
  static constexpr const char* kOtherSeparators[] = {
      ",",      ".",      "'",      " ",      "\u00A0", "\u202F", "\u2009",
      "\u2007", "\u2019", "\u066B", "\u066C", "\uFF0C", "\uFF0E", "\u200E",
      "_",      "\u00B7", "\u3001", "$",      "\u20AC"};

  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  // The standard fixes the output of mt19937_64 but not the method of this distribution, so a seed
  // may give other texts with another standard library.
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  template <typename T, std::size_t N>
  T Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
  template <typename F>
  void Repeat(int most, F add) {
    for (int k = Below(most + 2); k > 0; --k) {
      if (Chance(0.5)) add();
    }
  }

  std::string Separator(const Pair& pair, bool thousands) {
    if (Chance(0.7)) return thousands ? pair.thousands : pair.decimal;
    return Pick(kOtherSeparators);
  }

  // One byte or one character removed, doubled, or replaced by another piece.
  void Damage(std::string& text) {
    if (text.empty()) return;
    const auto at = static_cast<std::size_t>(Below(static_cast<int>(text.size())));
    switch (Below(4)) {
      case 0: text.erase(at, 1); break;
      case 1: text.insert(at, 1, text[at]); break;
      case 2: text.insert(at, Pick(kOtherSeparators)); break;
      default: text.insert(at, EncodeUtf8(static_cast<char32_t>(Below(0x2100)))); break;
    }
  }

  std::mt19937_64& random_;
};

TEST(ReferenceProperty, TextsReadAsTheReferenceReadsThem) {
  const std::uint64_t seed = Seed();
  SCOPED_TRACE("LOAN_PROPERTY_SEED=" + std::to_string(seed));
  std::mt19937_64 random(seed);
  TextMaker maker(random);
  int reported = 0;
  int numbers = 0;
  for (int i = 0; i < kIterations && reported < kMaxReported; ++i) {
    const Pair& pair = kPairs[random() % std::size(kPairs)];
    const NumberSeparators separators = Separators(pair.decimal, pair.thousands);
    const std::string text = maker.Make(pair);
    const std::optional<double> read = ParseNumber(text, separators);
    const std::optional<double> expected = ReferenceParse(text, separators);
    numbers += expected.has_value();
    // Either only one of the two read a number, or both did with different bits. The order keeps
    // both dereferences valid: the second part runs only when the two agree on having a value.
    if (read.has_value() != expected.has_value() || (read && !SameBits(*read, *expected))) {
      ++reported;
      ADD_FAILURE() << Quote(text) << " under " << Quote(pair.decimal) << "/"
                    << Quote(pair.thousands) << " read as " << Describe(read) << ", expected "
                    << Describe(expected);
    }
  }
  // A maker whose texts were nearly all refused, or all read, would test little.
  EXPECT_GT(numbers, kIterations / 5);
  // The count must lie strictly between 80,000 and 320,000. When the loop stopped early on
  // mismatches, the lower bound can fail as a mere consequence.
  EXPECT_LT(numbers, kIterations * 4 / 5);
}

// Random bit patterns, round amounts and neighbours of cent ties.
double RandomAmount(std::mt19937_64& random) {
  switch (random() % 3) {
    case 0: {
      // Draws again on infinities and NaN. Random bits spread evenly over the exponents, so these
      // amounts are mostly huge or tiny.
      for (;;) {
        const std::uint64_t bits = random();
        double amount;
        std::memcpy(&amount, &bits, sizeof amount);
        if (std::isfinite(amount)) return amount;
      }
    }
    case 1: {
      // Up to 99,999,999,999 cents, scaled by 1 to 10^15, reaches amounts on both sides of 10^18,
      // where the display turns scientific. Zero cents with the minus sign gives -0.0.
      const double cents = static_cast<double>(random() % 100'000'000'000ULL);
      const double scale = std::pow(10.0, static_cast<double>(random() % 16));
      return (random() % 2 ? -1 : 1) * cents / 100 * scale;
    }
    default: {
      // For example 12 + 0.005 + 0.34 is about 12.345; the next double on either side shows
      // whether rounding to cents goes the right way.
      const double tie = static_cast<double>(random() % 10'000'000) + 0.005 +
                         static_cast<double>(random() % 100) / 100;
      return random() % 2 ? std::nextafter(tie, 0.0) : std::nextafter(tie, 1e300);
    }
  }
}

TEST(ReferenceProperty, AmountsShowAsTheReferenceShowsThemAndReadBack) {
  const std::uint64_t seed = Seed();
  SCOPED_TRACE("LOAN_PROPERTY_SEED=" + std::to_string(seed));
  std::mt19937_64 random(seed);
  int reported = 0;
  for (int i = 0; i < kIterations && reported < kMaxReported; ++i) {
    const Pair& pair = kPairs[random() % std::size(kPairs)];
    if (std::string_view(pair.decimal) == pair.thousands) continue;  // not shown back alike
    const NumberSeparators separators = Separators(pair.decimal, pair.thousands);
    const double amount = RandomAmount(random);
    const std::string text = FormatAmount(amount, separators);
    const std::string expected = ReferenceAmountText(amount, separators);
    const std::optional<double> read = ParseNumber(text, separators);
    // The text is compared with what it shows, not with `amount`, because the display rounds:
    // 12.345678 shown as 12.35 can only read back as 12.35.
    const std::optional<double> shown =
        read ? std::optional(testing::ShownValue(text, separators)) : std::nullopt;
    if (text != expected || !read || !SameBits(*read, *shown)) {
      ++reported;
      ADD_FAILURE() << Describe(amount) << " under " << Quote(pair.decimal) << "/"
                    << Quote(pair.thousands) << " shown as " << Quote(text) << ", expected "
                    << Quote(expected) << ", read back as " << Describe(read);
    }
  }
}

}  // namespace
}  // namespace calc
