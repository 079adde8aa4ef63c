// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "FloatingPointUnit.h"

namespace calc {

// A dynamically typed working value: empty, a 32-bit integer, a real (double) or a text.
//
// Arithmetic changes the left operand in place. When either operand is a text or a real, or the
// operation is a division, both become extended reals (a text is read as a number under the
// process-wide separators at each use), the operation runs in extended precision and the result is
// stored as a real rounded to a double. Example: Text("12") * Text("3") gives the real 36.
// Failures throw CalculationFailure and leave the left operand unchanged.
class Variant {
 public:
  enum class Kind { Empty, Integer, Real, Text };

  Variant() = default;
  static Variant Integer(std::int32_t value);
  static Variant Real(double value);
  static Variant Real(fpu::Extended value);
  static Variant Text(std::string_view value);

  void SetInteger(std::int32_t value);
  void SetReal(double value);
  void SetReal(fpu::Extended value);  // rounds to a double; fails beyond its range
  void SetText(std::string_view value);
  void Clear();  // releases the content; the value becomes empty

  Kind kind() const;
  bool IsEmpty() const { return kind() == Kind::Empty; }
  std::int32_t AsInteger() const;     // precondition: kind() == Kind::Integer
  double AsReal() const;              // precondition: kind() == Kind::Real
  const std::string& AsText() const;  // precondition: kind() == Kind::Text

  // The value as an extended real. A text is converted anew; an empty value is not a number.
  fpu::Extended RealValue() const;
  // The same value as the double it always is: read from a text, exact from an integer.
  double NumberValue() const;

  Variant& Add(const Variant& right);  // two texts join; integers add exactly
  Variant& Subtract(const Variant& right);
  Variant& Multiply(const Variant& right);
  Variant& Divide(const Variant& right);  // always real division

 private:
  std::variant<std::monostate, std::int32_t, double, std::string> content_;
};

// ln of the value's real value, as a real. ln 0 and ln of a negative number fail.
Variant NaturalLog(const Variant& x);
// e to the value's real value, as a real. Fails when the result is beyond the range of a double.
Variant Exponential(const Variant& x);

}  // namespace calc
