// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Any finite double as an amount: the display text against a reference, its shape, and reading it
// back. Input: eight bytes of the double's bit pattern, then a byte choosing the separators.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "FormatAmount.h"
#include "FuzzSupport.h"
#include "Separators.h"

namespace {

void CheckAmount(double amount, const fuzz::SeparatorPair& pair) {
  const calc::NumberSeparators separators = fuzz::MakeSeparators(pair);
  fuzz::CheckAmountText(amount, separators);

  calc::SetSeparatorSettings(pair.decimal, pair.thousands);
  const std::string process_wide = calc::FormatAmount(amount);
  const std::string explicit_pair = calc::FormatAmount(amount, separators);
  FUZZ_REQUIRE(process_wide == explicit_pair,
               "FormatAmount(" + fuzz::Describe(amount) +
                   ") under the process-wide separators gave " + fuzz::Quote(process_wide) +
                   ", with them passed in " + fuzz::Quote(explicit_pair));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double amount;
  std::memcpy(&amount, data, sizeof amount);
  if (!std::isfinite(amount)) return 0;
  const std::size_t choice = size > sizeof amount ? data[sizeof amount] : 0;
  const fuzz::SeparatorPair& pair = fuzz::kSeparatorPairs[choice % fuzz::kSeparatorPairCount];

  // The neighbours come cheap and put every rounding tie the fuzzer reaches between two inputs.
  constexpr double kLargest = std::numeric_limits<double>::max();
  CheckAmount(amount, pair);
  if (amount < kLargest) CheckAmount(std::nextafter(amount, kLargest), pair);
  if (amount > -kLargest) CheckAmount(std::nextafter(amount, -kLargest), pair);
  return 0;
}
