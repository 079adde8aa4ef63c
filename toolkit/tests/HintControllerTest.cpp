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
  QTRY_COMPARE_WITH_TIMEOUT(hints_.ShownFor(), first_, 1000);
  EXPECT_EQ(QToolTip::text(), u"Enter Loan Amount");
  QTRY_COMPARE_WITH_TIMEOUT(hints_.ShownFor(), nullptr, 2000);
  // Resting on longer brings nothing back until the pointer has left the control.
  QTest::qWait(300);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
}

TEST_F(HintControllerTest, MovingToAnotherHintedControlShowsItsHintAtOnce) {
  PointAt(first_);
  QTRY_COMPARE_WITH_TIMEOUT(hints_.ShownFor(), first_, 1000);
  PointAt(second_);
  QTest::qWait(10);
  EXPECT_EQ(hints_.ShownFor(), second_);
  EXPECT_EQ(QToolTip::text(), u"Compute Loan amount");
}

TEST_F(HintControllerTest, AKeyOrAButtonHidesTheHint) {
  PointAt(first_);
  QTRY_COMPARE_WITH_TIMEOUT(hints_.ShownFor(), first_, 1000);
  QTest::keyClick(first_, Qt::Key_A);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
  QTest::qWait(200);
  EXPECT_EQ(hints_.ShownFor(), nullptr);

  PointAt(second_);
  QTRY_COMPARE_WITH_TIMEOUT(hints_.ShownFor(), second_, 1000);
  QTest::mousePress(second_, Qt::LeftButton);
  EXPECT_EQ(hints_.ShownFor(), nullptr);
  QTest::mouseRelease(second_, Qt::LeftButton);
}

}  // namespace
