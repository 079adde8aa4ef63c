// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Three texts, split at line feeds, as the amount, the interest rate and the months of both
// instalment computations; an optional fourth line's first byte chooses the separators.
//
// Each computation is run on fresh working values, again, and once more with failure flags left
// pending by someone else. All three must agree to the bit, leave the unit clean, and match a
// step-by-step model of the documented formula wherever that lies within half a cent (or 1e-12)
// of the reference annuity; where it lies farther, they must give the annuity rounded to the
// cent, or fail where the growth factor is 1 or the annuity beyond a double. Where no step can
// underflow or overflow and neither result was replaced so, each computation also undoes the
// other within a few roundings.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalculationFailure.h"
#include "FloatingPointUnit.h"
#include "FuzzSupport.h"
#include "LoanFormulas.h"
#include "NumberText.h"
#include "ReferenceAnnuity.h"
#include "Separators.h"
#include "Variant.h"

namespace {

using calc::FailureReason;
using calc::Variant;
using fuzz::DescribeVariant;
using fuzz::Operation;
using fuzz::Outcome;
using fuzz::SameVariant;

struct Inputs {
  std::string amount;  // the loan amount for the payment, the payment for the loan amount
  std::string interest;
  std::string months;
};

// What a computation leaves: how it ended and its two assigned working values.
struct Result {
  std::optional<FailureReason> failure;
  Variant growth_factor;
  Variant output;
};

std::string DescribeResult(const Result& r) {
  return std::string(r.failure ? std::string("failure ") + fuzz::ReasonName(*r.failure)
                               : std::string("success")) +
         ", growth factor " + DescribeVariant(r.growth_factor) + ", output " +
         DescribeVariant(r.output);
}

bool SameResult(const Result& a, const Result& b) {
  return a.failure == b.failure && SameVariant(a.growth_factor, b.growth_factor) &&
         SameVariant(a.output, b.output);
}

enum class Computation { Payment, LoanAmount };

const char* Name(Computation c) {
  return c == Computation::Payment ? "ComputePayment" : "ComputeLoanAmount";
}

// Runs one computation on fresh working values; the amount may be given as a real instead.
Result Run(Computation computation, const Variant& amount, const Inputs& in) {
  const Variant interest = Variant::Text(in.interest);
  const Variant months = Variant::Text(in.months);
  Result r;
  try {
    if (computation == Computation::Payment) {
      calc::ComputePayment(amount, interest, months, r.growth_factor, r.output);
    } else {
      calc::ComputeLoanAmount(interest, months, amount, r.growth_factor, r.output);
    }
  } catch (const calc::CalculationFailure& failure) {
    r.failure = failure.reason();
  } catch (const std::exception& e) {
    fuzz::Fail(std::string(Name(computation)) + " threw " + e.what() +
               " instead of CalculationFailure");
  } catch (...) {
    fuzz::Fail(std::string(Name(computation)) + " threw something other than CalculationFailure");
  }
  fuzz::RequireCleanUnit(Name(computation));
  return r;
}

template <typename Function>
Outcome OnTheUnit(Function function, double x) {
  try {
    return Outcome::Value(function(x));
  } catch (const calc::CalculationFailure& failure) {
    return Outcome::Failure(failure.reason());
  }
}

// The computation step by step, as its header spells it out: every arithmetic step by the
// reference, ln and exp by the unit's own functions (checked for accuracy on the way).
class Model {
 public:
  Model(Computation computation, std::optional<double> amount, std::optional<double> interest,
        std::optional<double> months)
      : amount_(amount), interest_(interest), months_(months) {
    if (!GrowthFactor()) return;
    if (computation == Computation::Payment) {
      Payment();
    } else {
      LoanAmount();
    }
  }

  Result Expected() const {
    Result r;
    r.failure = failure_;
    if (growth_factor_) r.growth_factor = Variant::Real(*growth_factor_);
    if (output_) r.output = Variant::Real(*output_);
    return r;
  }

 private:
  // A step that reads a text which is not a number fails there, before any arithmetic.
  std::optional<double> Read(const std::optional<double>& text_value) {
    if (!text_value) failure_ = FailureReason::NotANumber;
    return text_value;
  }
  std::optional<double> Step(const Outcome& outcome) {
    if (outcome.failed) {
      failure_ = outcome.reason;
      return std::nullopt;
    }
    return outcome.value;
  }
  std::optional<double> Arithmetic(Operation operation, double left, double right) {
    return Step(fuzz::ReferenceOperation(operation, left, right));
  }

  bool GrowthFactor() {
    const auto interest = Read(interest_);
    if (!interest) return false;
    const auto rate = Arithmetic(Operation::Divide, *interest, 1200);
    if (!rate) return false;
    const auto base = Arithmetic(Operation::Add, 1, *rate);
    if (!base) return false;
    const Outcome log = OnTheUnit(calc::fpu::NaturalLog, *base);
    fuzz::CheckNaturalLog(*base, log);
    const auto ln = Step(log);
    if (!ln) return false;
    const auto months = Read(months_);
    if (!months) return false;
    const auto power = Arithmetic(Operation::Multiply, *months, *ln);
    if (!power) return false;
    const Outcome exp = OnTheUnit(calc::fpu::Exponential, *power);
    fuzz::CheckExponential(*power, exp);
    growth_factor_ = Step(exp);
    return growth_factor_.has_value();
  }

  std::optional<double> MonthlyRateDenominator() {
    const auto less_one = Arithmetic(Operation::Subtract, *growth_factor_, 1);
    if (!less_one) return std::nullopt;
    return Arithmetic(Operation::Multiply, 1200, *less_one);
  }

  void Payment() {
    const auto amount = Read(amount_);
    if (!amount) return;
    const auto a = Arithmetic(Operation::Multiply, *amount, *interest_);
    if (!a) return;
    const auto b = Arithmetic(Operation::Multiply, *a, *growth_factor_);
    if (!b) return;
    const auto denominator = MonthlyRateDenominator();
    if (!denominator) return;
    output_ = Arithmetic(Operation::Divide, *b, *denominator);
  }

  void LoanAmount() {
    const auto denominator = MonthlyRateDenominator();
    if (!denominator) return;
    const auto payment = Read(amount_);
    if (!payment) return;
    const auto a = Arithmetic(Operation::Multiply, *payment, *denominator);
    if (!a) return;
    const auto f = Arithmetic(Operation::Multiply, *interest_, *growth_factor_);
    if (!f) return;
    output_ = Arithmetic(Operation::Divide, *a, *f);
  }

  std::optional<double> amount_, interest_, months_;
  std::optional<FailureReason> failure_;
  std::optional<double> growth_factor_, output_;
};

std::string DescribeInputs(Computation computation, const Inputs& in) {
  return std::string(Name(computation)) + " with amount " + fuzz::Quote(in.amount) + ", interest " +
         fuzz::Quote(in.interest) + ", months " + fuzz::Quote(in.months) + " under " +
         fuzz::Quote(calc::DecimalSeparatorChar.utf8()) + "/" +
         fuzz::Quote(calc::ThousandsSeparatorChar.utf8());
}

// The annuity's tolerance, and a margin either side of it within which the program's and the
// reference's annuities, each worked out to a long double's last digits, may judge differently.
constexpr long double kHalfCent = 0.005L;
constexpr long double kRelativeTolerance = 1e-12L;
constexpr long double kMargin = 0.02L;

// Whether `actual` is the reference annuity rounded half away from zero to the cent: a whole
// number of cents, as the nearest double, at most half a cent from the annuity; or, beyond the
// cents a double holds, the annuity to a few units in its last place.
bool IsTheAnnuityToTheCent(double actual, long double annuity) {
  const long double cents = annuity * 100;
  if (std::fabs(cents) >= 0x1p53L)
    return std::fabs(actual - annuity) <= std::fabs(annuity) * 0x1p-50L;
  const long double whole = std::round(static_cast<long double>(actual) * 100);
  return fuzz::SameBits(actual, static_cast<double>(whole) / 100) &&
         std::fabs(whole - cents) <= 0.5L + std::fabs(cents) * 1e-15L;
}

// What the computation may give where the sequence step by step gives `formula`.
void CheckAgainstTheAnnuity(Computation computation, const Result& actual, const Result& formula,
                            const std::optional<double>& amount,
                            const std::optional<double>& interest,
                            const std::optional<double>& months,
                            const std::function<std::string()>& what) {
  const auto gave = [&] {
    return what() + " gave " + DescribeResult(actual) + ", the formula step by step " +
           DescribeResult(formula);
  };
  if (formula.failure || *amount == 0) {
    FUZZ_REQUIRE(SameResult(actual, formula), gave());
    return;
  }
  FUZZ_REQUIRE(SameVariant(actual.growth_factor, formula.growth_factor), gave());
  const double result = formula.output.AsReal();
  const long double annuity = computation == Computation::Payment
                                  ? calc::testing::ReferencePayment(*amount, *interest, *months)
                                  : calc::testing::ReferenceLoanAmount(*amount, *interest, *months);
  const long double tolerance =
      std::max(kHalfCent, kRelativeTolerance * std::min<long double>(std::fabs(annuity), DBL_MAX));
  const long double off = std::fabs(result - annuity);
  const auto annuity_text = [&] {
    return gave() + "; the annuity is " + fuzz::Describe(static_cast<double>(annuity));
  };

  const bool kept = !actual.failure && SameVariant(actual.output, formula.output);
  if (off <= tolerance * (1 - kMargin)) {
    FUZZ_REQUIRE(kept, annuity_text() + ", near enough to keep the formula's result");
    return;
  }
  bool replaced;
  if (formula.growth_factor.AsReal() == 1) {
    replaced = actual.failure == FailureReason::Cancellation;
  } else if (std::fabs(annuity) > DBL_MAX * (1 - 1e-15L)) {
    replaced = actual.failure == FailureReason::Overflow ||
               (!actual.failure && std::fabs(annuity) <= DBL_MAX * (1 + 1e-15L) &&
                std::fabs(actual.output.AsReal()) == DBL_MAX);
  } else {
    replaced = !actual.failure && IsTheAnnuityToTheCent(actual.output.AsReal(), annuity);
  }
  if (off < tolerance * (1 + kMargin)) {
    FUZZ_REQUIRE(kept || replaced, annuity_text() + ", at the edge of the tolerance");
  } else {
    FUZZ_REQUIRE(replaced, annuity_text() + ", too far to keep the formula's result");
  }
}

Result CheckComputation(Computation computation, const Inputs& in, Result& formula) {
  const auto what = [&] { return DescribeInputs(computation, in); };
  const Variant amount = Variant::Text(in.amount);
  const Result first = Run(computation, amount, in);
  const Result second = Run(computation, amount, in);
  FUZZ_REQUIRE(SameResult(first, second),
               what() + " gave " + DescribeResult(first) + ", then " + DescribeResult(second));

  fuzz::LeaveStaleFailureFlags();
#if defined(LOAN_X87_ARITHMETIC)
  constexpr std::uint16_t kFailureFlags = calc::fpu::kFailureFlags;
  FUZZ_REQUIRE((calc::fpu::ReadState().status_word & kFailureFlags) == kFailureFlags,
               "the failure flags could not be left pending");
#endif
  const Result stale = Run(computation, amount, in);
  FUZZ_REQUIRE(SameResult(first, stale), what() + " gave " + DescribeResult(first) +
                                             ", but with stale flags " + DescribeResult(stale));

  FUZZ_REQUIRE(first.failure || (first.output.kind() == Variant::Kind::Real &&
                                 std::isfinite(first.output.AsReal()) &&
                                 first.growth_factor.kind() == Variant::Kind::Real &&
                                 std::isfinite(first.growth_factor.AsReal())),
               what() + " gave " + DescribeResult(first));

  const calc::NumberSeparators separators = calc::CurrentSeparators();
  const std::optional<double> amount_value = calc::ParseNumber(in.amount, separators);
  const std::optional<double> interest_value = calc::ParseNumber(in.interest, separators);
  const std::optional<double> months_value = calc::ParseNumber(in.months, separators);
  formula = Model(computation, amount_value, interest_value, months_value).Expected();
  CheckAgainstTheAnnuity(computation, first, formula, amount_value, interest_value, months_value,
                         what);
  // The model used the unit too, and its references the C library's long double functions.
  calc::fpu::Reset();
  return first;
}

// Where every intermediate is a normal double far from overflow, each step rounds once (twice,
// through the 80-bit format), and the growth factor and the denominator are the same in both
// computations; going there and back multiplies by six roundings' worth at most.
bool Moderate(long double x) {
  x = std::fabs(x);
  return x >= 1e-300L && x <= 1e300L;
}

void CheckThereAndBack(Computation computation, const Inputs& in, const Result& there,
                       const Result& formula) {
  // A result replaced by the annuity to the cent undoes the other only to the cent.
  if (there.failure || !SameResult(there, formula)) return;
  const std::optional<double> start = calc::ParseNumber(in.amount, calc::CurrentSeparators());
  const std::optional<double> interest = calc::ParseNumber(in.interest, calc::CurrentSeparators());
  const long double l = *start;
  const long double i = *interest;
  const long double g = there.growth_factor.AsReal();
  const long double d = 1200 * (g - 1);
  const long double out = there.output.AsReal();
  const bool moderate = computation == Computation::Payment
                            ? Moderate(l) && Moderate(l * i) && Moderate(l * i * g) &&
                                  Moderate(d) && Moderate(out) && Moderate(out * d) &&
                                  Moderate(i * g)
                            : Moderate(l) && Moderate(l * d) && Moderate(i * g) && Moderate(out) &&
                                  Moderate(out * i) && Moderate(out * i * g) && Moderate(d);
  if (!moderate || !Moderate(i) || !Moderate(g)) return;

  const Computation back =
      computation == Computation::Payment ? Computation::LoanAmount : Computation::Payment;
  const Result again = Run(back, Variant::Real(there.output.AsReal()), in);
  const Result back_formula = Model(back, there.output.AsReal(), interest,
                                    calc::ParseNumber(in.months, calc::CurrentSeparators()))
                                  .Expected();
  if (!SameResult(again, back_formula)) return;
  const auto what = [&] {
    return DescribeInputs(computation, in) + " gave " + DescribeResult(there) + ", and back " +
           DescribeResult(again);
  };
  FUZZ_REQUIRE(!again.failure && again.output.kind() == Variant::Kind::Real, what());
  FUZZ_REQUIRE(fuzz::SameBits(again.growth_factor.AsReal(), there.growth_factor.AsReal()), what());
  FUZZ_REQUIRE(std::fabs(again.output.AsReal() - l) <= std::fabs(l) * 0x1p-50L, what());
}

std::vector<std::string_view> SplitLines(std::string_view input) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = input.find('\n');
    lines.push_back(input.substr(0, end));
    if (end == std::string_view::npos) return lines;
    input.remove_prefix(end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  calc::fpu::Reset();
  const std::vector<std::string_view> lines =
      SplitLines({reinterpret_cast<const char*>(data), size});
  const auto line = [&](std::size_t k) { return std::string(k < lines.size() ? lines[k] : ""); };
  const Inputs in{line(0), line(1), line(2)};
  const std::string choice = line(3);
  const fuzz::SeparatorPair& pair =
      fuzz::kSeparatorPairs[choice.empty() ? 0
                                           : static_cast<unsigned char>(choice[0]) %
                                                 fuzz::kSeparatorPairCount];
  calc::SetSeparatorSettings(pair.decimal, pair.thousands);

  for (const Computation computation : {Computation::Payment, Computation::LoanAmount}) {
    Result formula;
    const Result result = CheckComputation(computation, in, formula);
    CheckThereAndBack(computation, in, result, formula);
  }
  return 0;
}
