// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <HintController.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Short pauses keep the test quick; the rules are the same at 500 and 2,500 ms. The hint's own
// time is long unless a test is about it, so that a hint gone within a test's deadline was hidden
// by what the test did, not by its time running out.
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
    // Off the controls, so that each test enters its first control afresh.
    QTest::mouseMove(&window_, kBare);
  }

  void TearDown() override {
    hints_.reset();
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
  }

  static void PointAt(QWidget* control) { QTest::mouseMove(control, control->rect().center()); }

  // Whether the tooltip on screen shows `text` (or no tooltip is on screen, for an empty text)
  // within `timeout`. Qt's QTRY macros report to QTestLib, not to this test, so they cannot fail
  // it.
  static bool ShowsWithin(const QString& text, std::chrono::milliseconds timeout) {
    return QTest::qWaitFor([&] { return Showing() == text; }, static_cast<int>(timeout.count()));
  }
  static QString Showing() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }
  // The tooltip's own window, as Qt names it.
  static const QWidget* Tip() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == u"qtooltip_label" && widget->isVisible()) return widget;
    }
    return nullptr;
  }

  static constexpr QPoint kBare{250, 80};  // the window's bare background
  const QString first_hint_ = QStringLiteral("Enter Loan Amount");
  const QString second_hint_ = QStringLiteral("Compute Loan amount");
  std::unique_ptr<toolkit::HintController> hints_ =
      std::make_unique<toolkit::HintController>(toolkit::HintTiming{100ms, 20s});
  QWidget window_;
  QLineEdit* first_ = nullptr;
  QPushButton* second_ = nullptr;
};

TEST_F(HintControllerTest, ShowsAfterThePauseAndHidesAfterItsTime) {
  hints_ = std::make_unique<toolkit::HintController>(toolkit::HintTiming{100ms, 400ms});
  // Timed from before the pointer arrives: however slow the machine, a hint seen sooner than the
  // pause came too early.
  QElapsedTimer since_arrival;
  since_arrival.start();
  PointAt(first_);
  ASSERT_TRUE(ShowsWithin(first_hint_, 1000ms));
  EXPECT_GE(since_arrival.elapsed(), 100) << "shown before the pause was over";
  EXPECT_EQ(hints_->ShownFor(), first_);
  // Placed once just below the pointer, whatever the pointer does afterwards on the control.
  const QWidget* tip = Tip();
  ASSERT_NE(tip, nullptr);
  const QPoint pointer = first_->mapToGlobal(first_->rect().center());
  const QPoint placed = tip->pos();
  EXPECT_GT(placed.y(), pointer.y());
  EXPECT_LT(placed.y(), pointer.y() + 32);
  EXPECT_NEAR(placed.x(), pointer.x(), 8);
  QTest::mouseMove(first_, first_->rect().center() + QPoint(30, 0));
  EXPECT_EQ(tip->pos(), placed);

  ASSERT_TRUE(ShowsWithin(QString(), 2000ms));
  // Resting on longer brings nothing back until the pointer has left the control, then it does.
  EXPECT_FALSE(ShowsWithin(first_hint_, 400ms));
  QTest::mouseMove(&window_, kBare);
  PointAt(first_);
  EXPECT_TRUE(ShowsWithin(first_hint_, 1000ms));
}

TEST_F(HintControllerTest, MovingToAnotherHintedControlShowsItsHintAtOnce) {
  PointAt(first_);
  ASSERT_TRUE(ShowsWithin(first_hint_, 1000ms));
  PointAt(second_);
  EXPECT_EQ(Showing(), second_hint_);
  EXPECT_EQ(hints_->ShownFor(), second_);
}

TEST_F(HintControllerTest, LeavingAllControlsHidesTheHint) {
  PointAt(first_);
  ASSERT_TRUE(ShowsWithin(first_hint_, 1000ms));
  QTest::mouseMove(&window_, kBare);
  EXPECT_TRUE(ShowsWithin(QString(), 1500ms));  // Qt fades a hidden tooltip out over 300 ms
}

// A key, a mouse button or the wheel hides a shown hint, and one still waiting for its pause never
// shows; either way the control shows no hint until the pointer has left it.
TEST_F(HintControllerTest, AKeyAButtonOrTheWheelHidesTheHint) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> act;
  };
  const Case cases[] = {
      {"key", [](QWidget* control) { QTest::keyClick(control, Qt::Key_A); }},
      {"mouse button",
       [](QWidget* control) {
         QTest::mousePress(control, Qt::LeftButton, {}, control->rect().center());
         QTest::mouseRelease(control, Qt::LeftButton, {}, control->rect().center());
       }},
      {"wheel",
       [](QWidget* control) {
         const QPointF at = control->rect().center();
         QWheelEvent wheel(at, control->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(control, &wheel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* control = first_;
    const QString hint = control->toolTip();
    PointAt(control);
    ASSERT_TRUE(ShowsWithin(hint, 1000ms));
    c.act(control);
    EXPECT_TRUE(ShowsWithin(QString(), 1500ms)) << "shown";
    EXPECT_FALSE(ShowsWithin(hint, 400ms));
    QTest::mouseMove(&window_, kBare);

    PointAt(control);
    c.act(control);
    EXPECT_FALSE(ShowsWithin(hint, 400ms)) << "during the pause";
    QTest::mouseMove(&window_, kBare);
  }
}

// An Enter event that is not Qt's own, with no pointer place in it (a plain QEvent, as a test or
// an accessibility tool may send), counts as the pointer's arrival where the pointer is.
TEST_F(HintControllerTest, APlainEnterEventShowsTheHintAfterThePause) {
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(first_, &enter);
  EXPECT_TRUE(ShowsWithin(first_hint_, 1000ms));
  EXPECT_EQ(hints_->ShownFor(), first_);
}

// Switching hints off (at shutdown) takes a shown hint away with it.
TEST_F(HintControllerTest, EndingTheHintsHidesTheHintShown) {
  PointAt(first_);
  ASSERT_TRUE(ShowsWithin(first_hint_, 1000ms));
  hints_.reset();
  EXPECT_TRUE(ShowsWithin(QString(), 1500ms));
}

}  // namespace
