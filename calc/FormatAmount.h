#pragma once

#include <string>

#include "FloatingPointUnit.h"
#include "Separators.h"

namespace calc {

// The display text of an amount, in the picture "#,##0.00" under the given separators.
//
// |v| is first rounded to 18 significant digits (exactly, ties to even); the two decimals are then
// rounded half away from zero on those digits: 0.125 -> "0.13", 999.995 -> "1,000.00", 2.675 ->
// "2.67" (the double is 2.67499999999999982...). Amounts that round to zero show "0.00" with no
// sign. From 10^18 on the text is scientific with at most 15 significant digits, rounded half away
// from zero on the 18 digits and without grouping: 1.5e18 -> "1.5E18". v must be finite.
std::string FormatAmount(fpu::Extended amount, const NumberSeparators& separators);

// The same under the process-wide separators.
std::string FormatAmount(fpu::Extended amount);

}  // namespace calc
