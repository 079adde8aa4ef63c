// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormatAmount.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

namespace calc {
namespace {

constexpr int kSignificantDigits = 18;        // the one rounding that looks at the exact value
constexpr int kScientificDigits = 15;         // significant digits shown from 10^18 on
constexpr int kFirstScientificExponent = 18;  // amounts of 10^18 and more are shown scientific
constexpr int kDecimals = 2;

// |v| rounded to kSignificantDigits, ties to even: digits d[0..17] with value d0.d1...d17 x 10^e.
struct SignificantDigits {
  std::array<char, kSignificantDigits> digit;
  int exponent;
};

SignificantDigits RoundToSignificantDigits(double magnitude) {
  // "d.ddddddddddddddddde+XXX": exactly rounded by the standard library.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  SignificantDigits r{};
  r.digit[0] = text[0];
  for (int k = 1; k < kSignificantDigits; ++k) r.digit[k] = text[k + 1];
  const char* p = text + kSignificantDigits + 2;  // past "d.", the other digits and the "e"
  const bool negative_exponent = *p++ == '-';
  int exponent = 0;
  std::from_chars(p, result.ptr, exponent);
  r.exponent = negative_exponent ? -exponent : exponent;
  return r;
}

// Adds one unit at `digits[last]`, carrying towards digits[0]; true if the carry ran off the front.
template <std::size_t N>
bool IncrementWithCarry(std::array<char, N>& digits, std::size_t last) {
  for (std::size_t i = last + 1; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

std::string ZeroText(const NumberSeparators& separators) {
  std::string text = "0";
  text.append(separators.decimal.utf8());
  text.append("00");
  return text;
}

std::string Scientific(bool negative, SignificantDigits r, const NumberSeparators& separators) {
  std::array<char, kScientificDigits> digits;
  for (int k = 0; k < kScientificDigits; ++k) digits[k] = r.digit[k];
  int exponent = r.exponent;
  if (r.digit[kScientificDigits] >= '5' && IncrementWithCarry(digits, kScientificDigits - 1)) {
    digits.fill('0');
    digits[0] = '1';
    ++exponent;
  }
  int count = kScientificDigits;
  while (count > 1 && digits[count - 1] == '0') --count;

  std::string text;
  if (negative) text.push_back('-');
  text.push_back(digits[0]);
  if (count > 1) {
    text.append(separators.decimal.utf8());
    text.append(digits.data() + 1, count - 1);
  }
  text.push_back('E');
  char exponent_text[8];
  const auto end = std::to_chars(exponent_text, exponent_text + sizeof exponent_text, exponent).ptr;
  text.append(exponent_text, end);
  return text;
}

// Places 18 (the carry) down to -2; slot i holds the digit of 10^(kTopPlace - i).
constexpr int kTopPlace = kFirstScientificExponent;
constexpr int kSlots = kTopPlace + kDecimals + 1;
constexpr int SlotOf(int place) { return kTopPlace - place; }

std::string Fixed(bool negative, const SignificantDigits& r, const NumberSeparators& separators) {
  std::array<char, kSlots> slot;
  slot.fill('0');
  char first_cut_digit = '0';
  for (int k = 0; k < kSignificantDigits; ++k) {
    const int place = r.exponent - k;
    if (place >= -kDecimals) {
      slot[SlotOf(place)] = r.digit[k];
    } else if (place == -kDecimals - 1) {
      first_cut_digit = r.digit[k];
    }
  }
  // Half away from zero, judged on the 18 digits alone.
  if (first_cut_digit >= '5') IncrementWithCarry(slot, SlotOf(-kDecimals));

  int first = 0;
  while (first < SlotOf(0) && slot[first] == '0') ++first;
  const bool all_zero = first == SlotOf(0) && slot[SlotOf(0)] == '0' && slot[SlotOf(-1)] == '0' &&
                        slot[SlotOf(-2)] == '0';
  if (all_zero) return ZeroText(separators);

  std::string text;
  text.reserve(32);
  if (negative) text.push_back('-');
  for (int i = first; i <= SlotOf(0); ++i) {
    text.push_back(slot[i]);
    const int place = kTopPlace - i;
    if (place > 0 && place % 3 == 0) text.append(separators.thousands.utf8());
  }
  text.append(separators.decimal.utf8());
  text.push_back(slot[SlotOf(-1)]);
  text.push_back(slot[SlotOf(-2)]);
  return text;
}

}  // namespace

std::string FormatAmount(double v, const NumberSeparators& separators) {
  assert(std::isfinite(v));
  if (v == 0) return ZeroText(separators);
  const bool negative = std::signbit(v);
  const SignificantDigits r = RoundToSignificantDigits(std::fabs(v));
  if (r.exponent >= kFirstScientificExponent) return Scientific(negative, r, separators);
  return Fixed(negative, r, separators);
}

std::string FormatAmount(double amount) { return FormatAmount(amount, CurrentSeparators()); }

}  // namespace calc
