#pragma once

#include <optional>
#include <string_view>

#include "Separators.h"

namespace calc {

// Reads a number typed in the user's conventions; the result is the nearest double.
//
// Accepted: blanks (space, tab) around it, an optional leading "+" or "-", digits in which the
// thousands separator may stand between two integer digits, an optional decimal separator (at
// least one digit in all), and an optional exponent ("e" or "E", optional sign, digits). Where the
// thousands separator is a no-break space (U+00A0 or U+202F) an ordinary space is taken for it.
// A number too small for a double reads as zero of its sign.
// Rejected (nullopt): anything else, including an empty or blank text, a lone sign or separator,
// infinity and NaN words, hexadecimal, and numbers beyond the range of a double.
// Example: ParseNumber("1,234.5", {".", ","}) == 1234.5. Linear in the length of the text.
std::optional<double> ParseNumber(std::string_view text, const NumberSeparators& separators);

}  // namespace calc
