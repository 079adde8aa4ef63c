// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <FormatAmount.h>
#include <LoanFormulas.h>

#include <QTest>
#include <random>

#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

struct Inputs {
  QString rate, months, amount;  // amount is the loan for "Payment", the payment for "Loan"
  bool payment;                  // which command
};

// The text a command must show, computed with working values of its own.
QString FreshResult(const Inputs& in) {
  calc::Variant amount = calc::Variant::Text(in.amount.toStdString());
  calc::Variant rate = calc::Variant::Text(in.rate.toStdString());
  calc::Variant months = calc::Variant::Text(in.months.toStdString());
  calc::Variant growth_factor;
  calc::Variant result;
  if (in.payment) {
    calc::ComputePayment(amount, rate, months, growth_factor, result);
  } else {
    calc::ComputeLoanAmount(rate, months, amount, growth_factor, result);
  }
  return QString::fromStdString(calc::FormatAmount(result.NumberValue()));
}

// Every way a command can fail: empty and non-numeric texts, 0/0, ln 0, ln of a negative,
// overflow in the product and in the exponential, a number beyond a double.
const Inputs kFailing[] = {
    {u""_s, u""_s, u""_s, true},          {u"12"_s, u"12"_s, u"abc"_s, true},
    {u"0"_s, u"12"_s, u"10000"_s, true},  {u"0"_s, u"12"_s, u"100"_s, false},
    {u"-1200"_s, u"12"_s, u"5"_s, true},  {u"-1300"_s, u"12"_s, u"5"_s, false},
    {u"12"_s, u"12"_s, u"1e308"_s, true}, {u"1e300"_s, u"1e300"_s, u"5"_s, false},
    {u"12"_s, u"0"_s, u"10000"_s, true},  {u"12"_s, u"1e309"_s, u"1"_s, false},
    {u"12"_s, u"100000"_s, u"1"_s, true},
};

// A failure must leave nothing behind, in the floating-point unit or anywhere else, that changes
// a later valid command.
TEST_F(WindowTest, RandomValidAndFailingCommandsGiveFreshResults) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> cents(1, 100'000'000);
  std::uniform_int_distribution<int> rate_hundredths(1, 3000);
  std::uniform_int_distribution<int> months(-600, 600);
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<size_t> failing(0, std::size(kFailing) - 1);

  std::vector<std::pair<Inputs, QString>> valid;
  while (valid.size() < 60) {
    const int m = months(random);
    if (m == 0) continue;
    Inputs in{QString::number(rate_hundredths(random) / 100.0), QString::number(m),
              QString::number(cents(random) / 100.0, 'f', 2), random() % 2 == 0};
    valid.emplace_back(in, FreshResult(in));
  }

  int valid_runs = 0;
  for (int step = 0; step < 400; ++step) {
    const bool run_valid = pick(random) != 0;
    const Inputs& in = run_valid ? valid[step % valid.size()].first : kFailing[failing(random)];
    Preset(form_->Edit2, in.rate);
    Preset(form_->Edit3, in.months);
    toolkit::TEdit* source = in.payment ? form_->Edit1 : form_->Edit4;
    toolkit::TEdit* target = in.payment ? form_->Edit4 : form_->Edit1;
    Preset(source, in.amount);
    Preset(target, u"unchanged"_s);
    MessageBoxWatcher watcher;
    Click(in.payment ? form_->Button1 : form_->Button3);
    if (run_valid) {
      ++valid_runs;
      ASSERT_TRUE(watcher.Shown().empty()) << "step " << step;
      ASSERT_EQ(target->text(), valid[step % valid.size()].second) << "step " << step;
    } else {
      ASSERT_EQ(watcher.Shown().size(), 1u) << "step " << step;
      ASSERT_EQ(target->text(), u"unchanged") << "step " << step;
    }
  }
  EXPECT_GT(valid_runs, 100);
}

}  // namespace
