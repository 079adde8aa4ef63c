// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "Separators.h"

// Checks of amount display texts, shared by the unit tests and the fuzz targets.
namespace calc::testing {

// -?(0|[1-9][0-9]{0,2}(T[0-9]{3})*)D[0-9]{2}, with T and D the thousands and decimal separators.
bool HasPictureShape(std::string_view text, const NumberSeparators& separators);
// -?[1-9](D[0-9]{0,13}[1-9])?E(18..308)
bool HasScientificShape(std::string_view text, const NumberSeparators& separators);
// What an amount text shows, read by the C library once the separators are taken out. The
// largest texts lie just above the largest double and show it, as the conversion reads them.
double ShownValue(std::string_view text, const NumberSeparators& separators);

}  // namespace calc::testing
