// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Variant.h"

#include <limits>

#include "CalculationFailure.h"
#include "NumberText.h"

namespace calc {
namespace {

enum class Operation { Add, Subtract, Multiply, Divide };

double Evaluate(Operation operation, double left, double right) {
  switch (operation) {
    case Operation::Add: return fpu::Add(left, right);
    case Operation::Subtract: return fpu::Subtract(left, right);
    case Operation::Multiply: return fpu::Multiply(left, right);
    case Operation::Divide: return fpu::Divide(left, right);
  }
  // Reached only when `operation` holds a value outside the four enumerators.
  throw CalculationFailure(FailureReason::InvalidOperation);
}

// Integer arithmetic for integer operands; a result beyond 32 bits becomes a real, as no 64-bit
// integer kind exists here.
void ApplyToIntegers(Operation operation, std::int32_t left, std::int32_t right, Variant& result) {
  // Widening first keeps the arithmetic itself from overflowing: the largest product, -2^31 times
  // -2^31, is 2^62 and fits in 64 bits.
  const std::int64_t l = left;
  const std::int64_t r = right;
  // Apply sends Divide to Evaluate instead, so the last branch can only be Multiply.
  const std::int64_t value = operation == Operation::Add        ? l + r
                             : operation == Operation::Subtract ? l - r
                                                                : l * r;
  if (value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max()) {
    result.SetInteger(static_cast<std::int32_t>(value));
  } else {
    // For example, 2147483647 + 1 gives 2147483648, which is stored as a real.
    result.SetReal(static_cast<fpu::Extended>(value));
  }
}

// Picks the arithmetic from the kinds of both operands, and the order of the tests matters. Two
// texts are joined before either could be read as a number, so "1" + "2" is "12", while text "1"
// plus integer 2 is the real 3. Integers 7 / 2 skip the integer path and give 3.5.
void Apply(Operation operation, Variant& left, const Variant& right) {
  using Kind = Variant::Kind;
  if (operation == Operation::Add && left.kind() == Kind::Text && right.kind() == Kind::Text) {
    left.SetText(left.AsText() + right.AsText());
    return;
  }
  if (operation != Operation::Divide && left.kind() == Kind::Integer &&
      right.kind() == Kind::Integer) {
    // The operands are passed by value, so storing the result in `left` cannot alter them, even
    // when `right` is the same object.
    ApplyToIntegers(operation, left.AsInteger(), right.AsInteger(), left);
    return;
  }
  // Both operands are read before anything is stored, so a failure leaves `left` as it was.
  const double result = Evaluate(operation, left.NumberValue(), right.NumberValue());
  left.SetReal(result);
}

}  // namespace

Variant Variant::Integer(std::int32_t value) {
  Variant v;
  v.SetInteger(value);
  return v;
}

Variant Variant::Real(double value) {
  Variant v;
  v.SetReal(value);
  return v;
}

Variant Variant::Real(fpu::Extended value) {
  Variant v;
  v.SetReal(value);
  return v;
}

Variant Variant::Text(std::string_view value) {
  Variant v;
  v.SetText(value);
  return v;
}

void Variant::SetInteger(std::int32_t value) { content_ = value; }
void Variant::SetReal(double value) { content_ = value; }
// Rounding comes before the assignment, so a value beyond the range of a double throws and the old
// content stays.
void Variant::SetReal(fpu::Extended value) { content_ = fpu::RoundToDouble(value); }
void Variant::SetText(std::string_view value) { content_ = std::string(value); }
void Variant::Clear() { content_ = std::monostate{}; }

// The cast relies on Kind listing its enumerators in the same order as the alternatives of
// `content_`; change both together.
Variant::Kind Variant::kind() const { return static_cast<Kind>(content_.index()); }
// On the wrong kind std::get throws std::bad_variant_access, not CalculationFailure.
std::int32_t Variant::AsInteger() const { return std::get<std::int32_t>(content_); }
double Variant::AsReal() const { return std::get<double>(content_); }
const std::string& Variant::AsText() const { return std::get<std::string>(content_); }

fpu::Extended Variant::RealValue() const { return NumberValue(); }

double Variant::NumberValue() const {
  switch (kind()) {
    case Kind::Integer: return AsInteger();
    case Kind::Real: return AsReal();
    case Kind::Text: {
      double number;
      if (ReadNumber(AsText(), CurrentSeparators(), number)) return number;
      break;
    }
    case Kind::Empty: break;
  }
  // An empty value and an unreadable text both end here. The unit is reset before the throw, so
  // this failure leaves no state behind for the next computation.
  fpu::Reset();
  throw CalculationFailure(FailureReason::NotANumber);
}

// Returns the changed object itself, so calls chain from left to right: a.Add(b).Multiply(c)
// leaves (a + b) * c in `a`.
Variant& Variant::Add(const Variant& right) {
  Apply(Operation::Add, *this, right);
  return *this;
}
Variant& Variant::Subtract(const Variant& right) {
  Apply(Operation::Subtract, *this, right);
  return *this;
}
Variant& Variant::Multiply(const Variant& right) {
  Apply(Operation::Multiply, *this, right);
  return *this;
}
Variant& Variant::Divide(const Variant& right) {
  Apply(Operation::Divide, *this, right);
  return *this;
}

// NumberValue runs first, so an empty or unreadable `x` throws before any logarithm is taken; `x`
// itself is not changed.
Variant NaturalLog(const Variant& x) { return Variant::Real(fpu::NaturalLog(x.NumberValue())); }
Variant Exponential(const Variant& x) { return Variant::Real(fpu::Exponential(x.NumberValue())); }

}  // namespace calc
