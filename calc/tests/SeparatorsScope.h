// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "Separators.h"

namespace calc::testing {

// Sets the process-wide separators for one test and restores the previous ones afterwards.
class SeparatorsScope {
 public:
  SeparatorsScope(std::string_view decimal, std::string_view thousands)
      : saved_(CurrentSeparators()) {
    SetSeparatorSettings(decimal, thousands);
  }
  ~SeparatorsScope() {
    DecimalSeparatorChar = saved_.decimal;
    ThousandsSeparatorChar = saved_.thousands;
  }
  SeparatorsScope(const SeparatorsScope&) = delete;
  SeparatorsScope& operator=(const SeparatorsScope&) = delete;

 private:
  NumberSeparators saved_;
};

inline NumberSeparators Separators(std::string_view decimal, std::string_view thousands) {
  return {*SeparatorChar::FromUtf8(decimal), *SeparatorChar::FromUtf8(thousands)};
}

}  // namespace calc::testing
