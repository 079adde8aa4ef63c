// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Loads the separators as the program does at start-up and prints them, one per line.
#include <LocaleSettings.h>
#include <Separators.h>

#include <cstdio>
#include <string>

int main() {
  toolkit::LoadSeparatorSettings();
  const calc::NumberSeparators separators = calc::CurrentSeparators();
  std::printf("%s\n%s\n", std::string(separators.decimal.utf8()).c_str(),
              std::string(separators.thousands.utf8()).c_str());
  return 0;
}
