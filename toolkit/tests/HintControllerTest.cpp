// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <HintController.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

using namespace std::chrono_literals;

// Short timings keep the test quick; the rules are the same at 500 and 2,500 ms.
class HintControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.resize(300, 100);
    first_ = new QLineEdit(&window_);
    first_->setGeometry(10, 10, 100, 24);
    first_->setToolTip(QStringLiteral("Enter Loan Amount"));
    second_ = new QPushButton(QStringLiteral("Loan"), &window_);
    second_->setGeometry(150, 10, 60, 24);
    second_->setToolTip(QStringLiteral("Compute Loan amount"));
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  void TearDown() override { QToolTip::hideText(); }

  static void PointAt(QWidget* control) { QTest::mouseMove(control, control->rect().center()); }

  // Whether the hint of `control` (or none, for null) is shown within `timeout`. Qt's QTRY macros
  // report to QTestLib, not to this test, so they cannot fail it.
  bool ShownWithin(QWidget* control, std::chrono::milliseconds timeout) const {
    return QTest::qWaitFor([&] { return hints_.ShownFor() == control; },
                           static_cast<int>(timeout.count()));
  }

  toolkit::HintTiming timing_{100ms, 400ms};
  toolkit::HintController hints_{timing_};
  QWidget window_;
  QLineEdit* first_ = nullptr;
  QPushButton* second_ = nullptr;
};

TEST_F(HintControllerTest, ShowsAfterThePauseAndHidesAfterItsTime) {
  PointAt(first_);
  QTest::qWait(40);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
  ASSERT_TRUE(ShownWithin(first_, 1000ms));
  EXPECT_EQ(QToolTip::text(), u"Enter Loan Amount");
  ASSERT_TRUE(ShownWithin(nullptr, 2000ms));
  // Resting on longer brings nothing back until the pointer has left the control.
  QTest::qWait(300);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
}

TEST_F(HintControllerTest, MovingToAnotherHintedControlShowsItsHintAtOnce) {
  PointAt(first_);
  ASSERT_TRUE(ShownWithin(first_, 1000ms));
  PointAt(second_);
  QTest::qWait(10);
  EXPECT_EQ(hints_.ShownFor(), second_);
  EXPECT_EQ(QToolTip::text(), u"Compute Loan amount");
}

TEST_F(HintControllerTest, LeavingAllControlsHidesTheHint) {
  PointAt(first_);
  ASSERT_TRUE(ShownWithin(first_, 1000ms));
  // Onto the window's bare background, well inside the hint's 400 ms.
  QTest::mouseMove(&window_, QPoint(250, 80));
  ASSERT_TRUE(ShownWithin(nullptr, 250ms));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));  // Qt's fade-out
}

TEST_F(HintControllerTest, AKeyOrAButtonHidesTheHint) {
  PointAt(first_);
  ASSERT_TRUE(ShownWithin(first_, 1000ms));
  QTest::keyClick(first_, Qt::Key_A);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
  QTest::qWait(200);
  EXPECT_EQ(hints_.ShownFor(), nullptr);

  PointAt(second_);
  ASSERT_TRUE(ShownWithin(second_, 1000ms));
  QTest::mousePress(second_, Qt::LeftButton);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
  QTest::mouseRelease(second_, Qt::LeftButton);
}

}  // namespace
