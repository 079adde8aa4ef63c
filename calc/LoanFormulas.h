// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Variant.h"

// The two instalment computations, as fixed sequences of Variant operations. Every operation rounds
// to a double, so the order and grouping of each step are part of the result and must not change.
//
//   GrowthFactor = exp(Months * ln(1 + Interest / 1200))
//   Payment      = ((LoanAmount * Interest) * GrowthFactor) / (1200 * (GrowthFactor - 1))
//   LoanAmount   = (Payment * (1200 * (GrowthFactor - 1))) / (Interest * GrowthFactor)
//
// Nothing is checked before use: a rate of 0 fails as 0/0, a text that is not a number fails where
// it is first read. A failure throws CalculationFailure at the failing step; working values
// assigned before it keep their new contents. Each computation starts by putting the floating-point
// unit in the calculator's state, whatever other code in the process left in it. Example:
// LoanAmount "10000", Interest "12", Months "12" give Payment 888.48788678341...
//
// At very small rates 1 + Interest / 1200 keeps few digits of the rate and GrowthFactor - 1 fewer
// still, so the sequence alone would give 10000 at 1e-12 % over 12 months a payment of 781.87.
// Its result therefore stands, to the bit, only where it lies within half a cent of the annuity
// of the same inputs, or within 1e-12 of it for results too large for half a cent to matter
// (above 5e9); elsewhere the result is the annuity rounded half away from zero to the cent
// (833.33), worked out in extended precision without the cancellation. Where GrowthFactor is
// exactly 1 there (a rate or a term too small to move it) the loan amount fails with
// Cancellation, as the payment fails by dividing by zero. GrowthFactor is the sequence's own.
namespace calc {

// Assigns growth_factor from months and interest.
void ComputeGrowthFactor(const Variant& months, const Variant& interest, Variant& growth_factor);

// Assigns growth_factor, then payment.
void ComputePayment(const Variant& loan_amount, const Variant& interest, const Variant& months,
                    Variant& growth_factor, Variant& payment);

// Assigns growth_factor, then loan_amount.
void ComputeLoanAmount(const Variant& interest, const Variant& months, const Variant& payment,
                       Variant& growth_factor, Variant& loan_amount);

}  // namespace calc
