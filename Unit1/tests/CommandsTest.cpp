// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <Separators.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdint>
#include <optional>

#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the calculator window as a user would and checks what its boxes, focus and message box
// show. The main test is table-driven: a case sets the separators and runs its steps in order on
// one window, where a step may type into the boxes, presses a button and then compares all four
// texts. Separate tests look at the working values after a failure, the ways of closing the
// message box and its layout. Where LOAN_X87_ARITHMETIC is defined, another repeats commands under
// changed floating-point control words.
enum class Command { Payment, Loan, Reset };
enum class Press { Click, Space };

struct Boxes {
  QString loan_amount, interest, months, payment;
  friend bool operator==(const Boxes&, const Boxes&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints [10000 | 12 |
// 12 | 888.49] instead of raw bytes.
void PrintTo(const Boxes& boxes, std::ostream* out) {
  *out << '[' << boxes.loan_amount.toStdString() << " | " << boxes.interest.toStdString() << " | "
       << boxes.months.toStdString() << " | " << boxes.payment.toStdString() << ']';
}

// One command of a case: what the user types first (nullopt leaves a box as it stands), then the
// button, then what the boxes must show and whether the message came.
struct Step {
  std::optional<Boxes> typed;
  Command command;
  // All four texts are compared, inputs included, so a step also lists the boxes its command must
  // leave alone.
  Boxes shown;
  bool fails = false;
  Press press = Press::Click;
  Dismiss dismiss = Dismiss::Enter;
};

struct CommandCase {
  const char* name;
  std::pair<const char*, const char*> separators;  // decimal, thousands
  std::vector<Step> steps;
};

void PrintTo(const CommandCase& test_case, std::ostream* out) { *out << test_case.name; }

// Its null strings match the empty texts of cleared boxes, as QString compares null and empty as
// equal. It stands before kCases, which copies it while being initialised.
const Boxes kEmpty{};

// clang-format off
const CommandCase kCases[] = {
    {"AllBoxesEmptyFailsBothWays",
     {".", ","},
     {{kEmpty, Command::Payment, kEmpty, true, Press::Click, Dismiss::Enter},
      {kEmpty, Command::Loan, kEmpty, true, Press::Space, Dismiss::Escape}}},
    {"PaymentOfTenThousandOverAYear",
     {".", ","},
     {{Boxes{"10000", "12", "12", ""}, Command::Payment, {"10000", "12", "12", "888.49"}}}},
    {"PaymentIgnoresWhatThePaymentBoxHeld",
     {".", ","},
     {{Boxes{"10000", "12", "12", "junk"}, Command::Payment, {"10000", "12", "12", "888.49"}}}},
    {"LoanIgnoresWhatTheLoanBoxHeld",
     {".", ","},
     {{Boxes{"junk", "12", "12", "888.49"}, Command::Loan, {"10,000.02", "12", "12", "888.49"}}}},
    {"RoundTripReadsTheGroupedTextBack",
     {".", ","},
     {{Boxes{"", "12", "12", "888.49"}, Command::Loan, {"10,000.02", "12", "12", "888.49"}},
      {std::nullopt, Command::Payment, {"10,000.02", "12", "12", "888.49"}}}},
    {"RoundTripUnderCommaDecimals",
     {",", "."},
     {{Boxes{"10000", "12", "12", ""}, Command::Payment, {"10000", "12", "12", "888,49"}},
      {std::nullopt, Command::Loan, {"10.000,02", "12", "12", "888,49"}},
      {std::nullopt, Command::Payment, {"10.000,02", "12", "12", "888,49"}}}},
    {"DecimalCommaInputUnderCommaDecimals",
     {",", "."},
     {{Boxes{"1.000.000", "7,5", "360", ""}, Command::Payment,
       {"1.000.000", "7,5", "360", "6.992,15"}}}},
    {"GroupedInput",
     {".", ","},
     {{Boxes{"1,000,000", "7.5", "360", ""}, Command::Payment,
       {"1,000,000", "7.5", "360", "6,992.15"}}}},
    {"ZeroInterestFailsBothWays",
     {".", ","},
     {{Boxes{"10000", "0", "12", "1"}, Command::Payment, {"10000", "0", "12", "1"}, true},
      {std::nullopt, Command::Loan, {"10000", "0", "12", "1"}, true, Press::Click,
       Dismiss::Escape}}},
    {"ZeroMonthsGivesNoLoan",
     {".", ","},
     {{Boxes{"5", "12", "0", "100"}, Command::Loan, {"0.00", "12", "0", "100"}}}},
    {"ZeroMonthsHasNoPayment",
     {".", ","},
     {{Boxes{"10000", "12", "0", "7"}, Command::Payment, {"10000", "12", "0", "7"}, true}}},
    {"NegativeMonthsPayBack",
     {".", ","},
     {{Boxes{"10000", "12", "-12", ""}, Command::Payment, {"10000", "12", "-12", "-788.49"}}}},
    {"ResetEmptiesEveryBox",
     {".", ","},
     {{Boxes{"a", "b", "c", "d"}, Command::Reset, kEmpty},
      {std::nullopt, Command::Reset, kEmpty, false, Press::Space}}},
    {"FailuresLeaveNothingBehind",
     {".", ","},
     {{Boxes{"1e308", "1e308", "12", ""}, Command::Payment, {"1e308", "1e308", "12", ""}, true},
      {Boxes{"", "x", "12", "5"}, Command::Loan, {"", "x", "12", "5"}, true},
      {Boxes{"10000", "12", "12", ""}, Command::Payment, {"10000", "12", "12", "888.49"}}}},
    {"HugeAmountShowsScientific",
     {".", ","},
     {{Boxes{"1e20", "12", "12", ""}, Command::Payment,
       {"1e20", "12", "12", "8.88487886783417E18"}}}},
};
// clang-format on

class CommandsTest : public WindowTest, public testing::WithParamInterface<CommandCase> {
 protected:
  Boxes Shown() const {
    return {form_->Edit1->text(), form_->Edit2->text(), form_->Edit3->text(), form_->Edit4->text()};
  }

  QWidget* ButtonOf(Command command) const {
    switch (command) {
      case Command::Payment: return form_->Button1;
      case Command::Loan: return form_->Button3;
      case Command::Reset: return form_->Button2;
    }
    return nullptr;
  }
};

TEST_P(CommandsTest, ShowsResultOrTheOneMessage) {
  const CommandCase& test_case = GetParam();
  calc::SetSeparatorSettings(test_case.separators.first, test_case.separators.second);
  int step_number = 0;
  for (const Step& step : test_case.steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++step_number);
    if (step.typed) {
      const Boxes& typed = *step.typed;
      TypeIntoBoxes({typed.loan_amount, typed.interest, typed.months, typed.payment});
    }
    QWidget* button = ButtonOf(step.command);
    {
      MessageBoxWatcher watcher(step.dismiss);
      if (step.press == Press::Click) {
        Click(button);
      } else {
        PressSpaceOn(button);
      }
      QTest::qWait(0);
      ASSERT_EQ(watcher.Shown().size(), step.fails ? 1u : 0u);
      if (step.fails) {
        const ShownMessage& message = watcher.Shown().front();
        EXPECT_EQ(message.text, u"Please Fill the Boxes!");
        EXPECT_EQ(message.caption, u"Unit1_tests");  // the title this program's file name gives
        EXPECT_EQ(message.buttons, QStringList{u"OK"_s});
        EXPECT_TRUE(message.default_button_is_ok);
        EXPECT_EQ(message.labels_with_picture, 0);
      }
    }
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), button);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command that fails after assigning some working values keeps those assignments.
TEST_F(WindowTest, FailedPaymentKeepsTheTextsItCopied) {
  MessageBoxWatcher watcher;
  TypeAndClick({u"10000"_s, u"abc"_s, u"12"_s}, form_->Button1);
  ASSERT_EQ(watcher.Shown().size(), 1u);
  EXPECT_EQ(LoanAmount.AsText(), "10000");
  EXPECT_EQ(Interest.AsText(), "abc");
  EXPECT_EQ(Months.AsText(), "12");
  EXPECT_TRUE(Payment.IsEmpty());
}

TEST_F(WindowTest, MessageBoxClosesByEveryWayOfDismissing) {
  for (Dismiss dismiss :
       {Dismiss::Enter, Dismiss::Escape, Dismiss::Space, Dismiss::Click, Dismiss::CloseRequest}) {
    MessageBoxWatcher watcher(dismiss);
    Click(form_->Button3);
    EXPECT_EQ(watcher.Shown().size(), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(WindowTest, MessageBoxFitsItsTextAndStandsCentredOnTheScreen) {
  // Filled in while the message box is open, as the click returns only after it has closed.
  QRect box_geometry;
  QRect text_geometry;
  QRect button_geometry;
  bool modal = false;
  MessageBoxWatcher watcher(Dismiss::Enter, [&](toolkit::TMessageForm* box) {
    box_geometry = box->geometry();
    text_geometry = box->TextLabel()->geometry();
    button_geometry = box->OkButton()->geometry();
    modal = box->isModal();
  });
  Click(form_->Button1);
  ASSERT_EQ(watcher.Shown().size(), 1u);
  EXPECT_TRUE(modal);
  ASSERT_FALSE(box_geometry.isEmpty());
  const QRect screen = form_->screen()->geometry();
  EXPECT_LE(std::abs(box_geometry.center().x() - screen.center().x()), 8);
  EXPECT_LE(std::abs(box_geometry.center().y() - screen.center().y()), 30);
  EXPECT_LT(box_geometry.width(), screen.width() / 2);
  EXPECT_GT(button_geometry.top(), text_geometry.bottom());
  // The button's position is relative to the box, not the screen, so it is compared with half the
  // box's width: in a box 200 wide, its centre must lie between 99 and 101.
  EXPECT_LE(std::abs(button_geometry.center().x() - box_geometry.width() / 2), 1);
  EXPECT_GE(button_geometry.width(), text_geometry.height() * 2);
}

}  // namespace

#if defined(LOAN_X87_ARITHMETIC)
namespace {

// Other code in the process (a plugin, a driver) may load its own x87 control word between two
// commands; the commands show the same amounts and the same message as ever.
TEST_F(WindowTest, AForeignControlWordBetweenCommandsChangesNothingShown) {
  const auto load_control_word = [](std::uint16_t control_word) {
    asm volatile("fldcw %0" : : "m"(control_word));
  };
  // An amount large enough that every digit shown depends on the full precision.
  TypeAndClick({u"1000000000000000"_s, u"12"_s, u"12"_s}, form_->Button1);
  const QString clean = form_->Edit4->text();
  ASSERT_EQ(clean.size(), 21) << clean.toStdString();  // "88,848,788,678,341.6x"

  struct Case {
    const char* name;
    std::uint16_t control_word;
  };
  const Case cases[] = {
      {"single precision", 0x007F},
      {"rounding up", 0x0B7F},
      {"rounding toward zero", 0x0F7F},
      {"every exception unmasked", 0x0340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preset(form_->Edit4, QString());
    load_control_word(c.control_word);
    Click(form_->Button1);
    EXPECT_EQ(form_->Edit4->text(), clean);

    MessageBoxWatcher watcher;
    TypeInto(form_->Edit2, u"0"_s);
    load_control_word(c.control_word);
    Click(form_->Button1);  // 0 / 0: the message, not a trap
    EXPECT_EQ(watcher.Shown().size(), 1u);
    EXPECT_EQ(form_->Edit4->text(), clean);
    TypeInto(form_->Edit2, u"12"_s);
  }
  calc::fpu::Reset();
}

}  // namespace
#endif
