// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReferenceNumbers.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace calc::testing {
namespace {

using namespace std::string_view_literals;

// Reads and writes numbers a second time by plain, slow means, as the measure for the production
// code. ReferenceParse resolves the separators and their look-alikes, decodes and trims the text,
// walks it once from left to right, and hands a canonical ASCII form to strtod.
// ReferenceAmountText takes 18 digits from printf and does the remaining rounding on decimal
// digits and integers, without floating point. ICU decides what a digit is. A printf result of
// unexpected form aborts the process, since no comparison would mean anything after that.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "\n*** reference failed: %s\n\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

// Returns -1 for anything but a decimal digit. Digits added to Unicode after the version in
// kDigitsUnicodeMajor and kDigitsUnicodeMinor count as none, so the answer does not depend on how
// new the installed ICU is.
int DecimalDigitValue(char32_t c) {
  const auto code_point = static_cast<UChar32>(c);
  if (u_charType(code_point) != U_DECIMAL_DIGIT_NUMBER) return -1;
  UVersionInfo age;
  u_charAge(code_point, age);
  if (age[0] > kDigitsUnicodeMajor ||
      (age[0] == kDigitsUnicodeMajor && age[1] > kDigitsUnicodeMinor)) {
    return -1;
  }
  return u_charDigitValue(code_point);
}

bool IsOneUtf8Character(std::string_view utf8) {
  if (utf8.empty()) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  std::size_t length;
  std::uint32_t code_point;
  if (lead < 0x80) {
    length = 1;
    code_point = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return false;
  }
  // An exact match, so a second character or a cut-off sequence is refused before the loop reads
  // the following bytes.
  if (utf8.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) != 0x80) return false;
    code_point = code_point << 6 | (byte & 0x3F);
  }
  // The smallest code point that needs each length, indexed by length. C0 AE decodes to 0x2E,
  // below the 0x80 of two-byte forms, and is refused as overlong.
  constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < kShortest[length]) return false;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
  // NUL is no character here; DecodeUtf8 lets it through on its own.
  return code_point != 0 && code_point <= 0x10FFFF;
}

namespace {

// The code points of `utf8`, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
  std::u32string decoded;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || i + length > utf8.size()) return std::nullopt;
    const std::string_view one = utf8.substr(i, length);
    // The sv suffix keeps the NUL in the literal, which would otherwise compare as empty. A
    // decoded NUL matches nothing in the grammar, so the parse refuses it later.
    if (one != "\0"sv && !IsOneUtf8Character(one)) return std::nullopt;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    decoded += code_point;
    i += length;
  }
  return decoded;
}

// Requires well-formed, non-empty text, which a separator is; anything else would dereference
// nothing.
char32_t OnlyCodePoint(std::string_view utf8) { return (*DecodeUtf8(utf8))[0]; }

bool IsSpace(char32_t c) {
  return c == U' ' || c == 0xA0 || c == 0x202F || c == 0x2009 || c == 0x2007;
}

bool IsBlankCodePoint(char32_t c) {
  return IsSpace(c) || c == U'\t' || c == U'\r' || c == U'\n' || c == 0x200E || c == 0x200F ||
         c == 0x061C || c == 0xFEFF;
}

bool IsMinus(char32_t c) { return c == U'-' || c == 0x2212; }
bool IsFullwidthSign(char32_t c) { return c == 0xFF0D || c == 0xFF0B; }
bool IsDirectionMark(char32_t c) { return c == 0x200E || c == 0x200F || c == 0x061C; }
bool IsPercent(char32_t c) { return c == U'%' || c == 0x066A; }

// A digit's value and the block of ten it belongs to; nothing for any other character.
struct DigitOf {
  int value;
  char32_t zero;
};
std::optional<DigitOf> Digit(char32_t c) {
  const int value = DecimalDigitValue(c);
  if (value < 0) return std::nullopt;
  // U+0663 has the value 3, so its block starts at U+0660; comparing `zero` tells whether two
  // digits belong to the same script.
  return DigitOf{value, c - static_cast<char32_t>(value)};
}

// Groups of a grouped integer, first to last: 1-3 digits then threes, or 1-2, twos, and three.
bool WellGrouped(const std::vector<std::size_t>& groups) {
  // A plain run of digits may have any length, and ".5" has no group at all; returning here also
  // keeps groups[0] below valid.
  if (groups.size() < 2) return true;
  // "1,234,567" gives the groups 1, 3, 3 and is western; "12,34,567" gives 2, 2, 3 and is Indian.
  // "12,345" fits both.
  const bool western =
      groups[0] >= 1 && groups[0] <= 3 &&
      std::all_of(groups.begin() + 1, groups.end(), [](std::size_t g) { return g == 3; });
  const bool indian =
      groups[0] >= 1 && groups[0] <= 2 && groups.back() == 3 &&
      std::all_of(groups.begin() + 1, groups.end() - 1, [](std::size_t g) { return g == 2; });
  return western || indian;
}

}  // namespace

std::optional<double> ReferenceParse(std::string_view text, const NumberSeparators& separators) {
  const char32_t decimal = OnlyCodePoint(separators.decimal.utf8());
  const char32_t thousands = OnlyCodePoint(separators.thousands.utf8());
  const bool grouping = decimal != thousands;
  // The look-alikes of separators a keyboard may lack; never the other separator.
  std::vector<char32_t> decimals = {decimal};
  char32_t decimal_alike = 0;
  if (decimal == 0x066B) decimal_alike = U'.';
  if (decimal == U'.') decimal_alike = 0xFF0E;
  if (decimal == U',') decimal_alike = 0xFF0C;
  if (decimal_alike != 0 && !(grouping && decimal_alike == thousands)) {
    decimals.push_back(decimal_alike);
  }
  const auto is_decimal = [&](char32_t c) {
    return std::find(decimals.begin(), decimals.end(), c) != decimals.end();
  };
  std::vector<char32_t> thousands_forms;
  if (grouping) {
    thousands_forms = {thousands};
    if (IsSpace(thousands))
      thousands_forms.insert(thousands_forms.end(), {U' ', 0xA0, 0x202F, 0x2009, 0x2007});
    if (thousands == 0x2019) thousands_forms.push_back(U'\'');
    if (thousands == U'\'') thousands_forms.push_back(0x2019);
    if (thousands == 0x066C) thousands_forms.push_back(U',');
    if (thousands == U',') thousands_forms.push_back(0xFF0C);
    if (thousands == U'.') thousands_forms.push_back(0xFF0E);
    std::erase_if(thousands_forms, [&](char32_t c) { return c != thousands && is_decimal(c); });
  }
  const auto is_thousands = [&](char32_t c) {
    return std::find(thousands_forms.begin(), thousands_forms.end(), c) != thousands_forms.end();
  };

  const std::optional<std::u32string> decoded = DecodeUtf8(text);
  if (!decoded) return std::nullopt;
  std::size_t begin = 0;
  std::size_t end = decoded->size();
  while (begin < end && IsBlankCodePoint((*decoded)[begin])) ++begin;
  while (end > begin && IsBlankCodePoint((*decoded)[end - 1])) --end;
  // One percent sign at the end, with blanks before it or not, is decoration.
  const bool percent_after = end > begin && IsPercent((*decoded)[end - 1]);
  if (percent_after) {
    --end;
    while (end > begin && IsBlankCodePoint((*decoded)[end - 1])) --end;
  }
  const std::u32string s = decoded->substr(begin, end - begin);

  std::size_t i = 0;
  char32_t zero = 0;  // the digits' block, fixed by the first digit
  const auto digit_at = [&](std::size_t k) {
    if (k >= s.size()) return false;
    const std::optional<DigitOf> digit = Digit(s[k]);
    return digit && (zero == 0 || digit->zero == zero);
  };
  // Appends the digits from i on to `into`, in ASCII.
  const auto take_digits = [&](std::string& into) {
    std::size_t count = 0;
    while (digit_at(i)) {
      const DigitOf digit = *Digit(s[i++]);
      zero = digit.zero;
      into += static_cast<char>('0' + digit.value);
      ++count;
    }
    return count;
  };

  bool negative = false;
  if (i < s.size() && (IsMinus(s[i]) || s[i] == U'+' || IsFullwidthSign(s[i]))) {
    if (IsFullwidthSign(s[i])) zero = 0xFF10;  // full-width digits only
    negative = IsMinus(s[i]) || s[i] == 0xFF0D;
    ++i;
    while (i < s.size() && IsDirectionMark(s[i])) ++i;
  }
  // Or the percent sign before the number, after its sign; then none at the end.
  if (i < s.size() && IsPercent(s[i])) {
    if (percent_after) return std::nullopt;
    ++i;
    while (i < s.size() && IsBlankCodePoint(s[i])) ++i;
  }
  std::string integer;
  std::vector<std::size_t> groups;
  if (const std::size_t first = take_digits(integer); first > 0) {
    groups.push_back(first);
    while (i + 1 < s.size() && is_thousands(s[i]) && digit_at(i + 1)) {
      ++i;
      groups.push_back(take_digits(integer));
    }
  }
  if (!WellGrouped(groups)) return std::nullopt;
  if (groups.size() >= 2 && integer[0] == '0') return std::nullopt;  // no grouping starts with 0
  std::string fraction;
  if (i < s.size() && is_decimal(s[i])) {
    ++i;
    take_digits(fraction);
  }
  if (integer.empty() && fraction.empty()) return std::nullopt;
  bool exponent_negative = false;
  std::string exponent_digits;
  if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
    ++i;
    if (i < s.size() && (IsMinus(s[i]) || s[i] == U'+')) exponent_negative = IsMinus(s[i++]);
    take_digits(exponent_digits);
    if (exponent_digits.empty()) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  const std::string canonical =
      std::string(negative ? "-" : "") + (integer.empty() ? "0" : integer) + "." +
      (fraction.empty() ? "0" : fraction) + "e" + (exponent_negative ? "-" : "") +
      (exponent_digits.empty() ? "0" : exponent_digits);
  const double value = std::strtod(canonical.c_str(), nullptr);
  if (!std::isinf(value)) return value;

  // Beyond the largest double. The largest double is shown rounded up to 15 digits, as
  // 1.79769313486232E308, so everything below 1.797693134862325E308 still reads as it.
  // With the significant digits sd and the value 0.sd x 10^magnitude:
  long long exponent = 0;
  for (const char d : exponent_digits) {
    exponent = std::min(exponent * 10 + (d - '0'), 1'000'000'000'000LL);
  }
  if (exponent_negative) exponent = -exponent;
  const std::string digits = integer + fraction;
  const std::size_t lead = digits.find_first_not_of('0');
  const long long magnitude =
      static_cast<long long>(integer.size()) - static_cast<long long>(lead) + exponent;
  std::string significant = digits.substr(lead);
  significant.erase(significant.find_last_not_of('0') + 1);
  if (magnitude != 309 || !(significant < std::string("1797693134862325"))) return std::nullopt;
  const double largest = std::numeric_limits<double>::max();
  return negative ? -largest : largest;
}

std::string ReferenceAmountText(double amount, const calc::NumberSeparators& separators) {
  const std::string decimal(separators.decimal.utf8());
  const std::string thousands(separators.thousands.utf8());
  const std::string zero = "0" + decimal + "00";
  // True for -0.0 as well, so a zero never shows a sign.
  if (amount == 0) return zero;
  const std::string sign = std::signbit(amount) ? "-" : "";

  // glibc's printf gives the exactly rounded 18 significant digits, ties to even.
  char printed[40];
  std::snprintf(printed, sizeof printed, "%.17e", std::fabs(amount));
  // The expected form is one digit, ".", 17 digits, then "e" at index 19 and the signed exponent
  // from index 20. Infinity and NaN print as words and fail here.
  if (printed[1] != '.' || printed[19] != 'e')
    Fail(std::string("unexpected printf form ") + printed);
  std::string digits(1, printed[0]);
  digits.append(printed + 2, 17);
  int exponent = std::atoi(printed + 20);

  if (exponent >= 18) {
    std::string shown = digits.substr(0, 15);
    // Rounds to 15 digits by the 16th alone, half away from zero. Trailing nines turn into zeros
    // and carry to the left; if all 15 are nines, the text becomes 1 followed by zeros and the
    // exponent goes up by one.
    if (digits[15] >= '5') {
      std::size_t k = shown.size();
      while (k > 0 && shown[k - 1] == '9') shown[--k] = '0';
      if (k == 0) {
        shown[0] = '1';  // the rest are zeros now
        ++exponent;
      } else {
        ++shown[k - 1];
      }
    }
    // Drops trailing zeros but keeps the first digit, so 1e20 shows as "1E20" without a decimal
    // separator and 1.5e20 as "1.5E20" with "." for decimals.
    shown.erase(std::max<std::size_t>(1, shown.find_last_not_of('0') + 1));
    std::string text = sign + shown[0];
    if (shown.size() > 1) text += decimal + shown.substr(1);
    return text + "E" + std::to_string(exponent);
  }

  // The 18 digits as an integer N stand for N x 10^(exponent - 17); in cents that is
  // N x 10^(exponent - 15), rounded half away from zero on its first dropped digit.
  const std::uint64_t n = std::strtoull(digits.c_str(), nullptr, 10);
  const int shift = exponent - 15;
  // The exponent is at most 17 here, so `shift` can be 2 and N grow to 20 digits, more than 64
  // bits hold.
  unsigned __int128 cents = n;
  if (shift >= 0) {
    for (int k = 0; k < shift; ++k) cents *= 10;
  } else if (-shift >= 19) {
    cents = 0;  // the first dropped digit is a leading zero of N
  } else {
    unsigned __int128 scale = 1;
    for (int k = 1; k < -shift; ++k) scale *= 10;
    // 12.345 prints as 1.23450000000000006e+01, so 14 digits are dropped. The first of them is 5,
    // and 1234 cents become 1235.
    const unsigned first_dropped = static_cast<unsigned>((n / scale) % 10);
    cents = n / (scale * 10) + (first_dropped >= 5 ? 1 : 0);
  }
  // Checked after rounding, so -0.004 shows as zero without a sign.
  if (cents == 0) return zero;

  const std::string whole = std::to_string(static_cast<std::uint64_t>(cents / 100));
  const unsigned hundredths = static_cast<unsigned>(cents % 100);
  std::string text = sign;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    text += whole[k];
    const std::size_t remaining = whole.size() - k - 1;
    // A separator follows whenever a multiple of three digits remains: in 1234567 after the 1,
    // with six left, and after the 4, with three left.
    if (remaining > 0 && remaining % 3 == 0) text += thousands;
  }
  text += decimal;
  text += static_cast<char>('0' + hundredths / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text;
}

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Escaping by byte keeps malformed UTF-8 and invisible blanks readable in a failure message;
    // escaping the quote and the backslash too keeps the result unambiguous.
    if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace calc::testing
