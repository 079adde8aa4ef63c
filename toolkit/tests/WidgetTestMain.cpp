// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The main of the widget tests. The window's tests share one toolkit::TApplication, as the
// program does (LOAN_TESTS_IN_TAPPLICATION); the toolkit's own tests a bare QApplication, so that
// no hints or forms of the application object stand in the way of the parts they test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#ifdef LOAN_TESTS_IN_TAPPLICATION
#include <TApplication.h>
using TestApplication = toolkit::TApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs the binary at build time, where there may be no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without XDG_RUNTIME_DIR Qt makes $TMPDIR/runtime-$USER and leaves it behind: each run gets a
  // private one instead, removed when the run ends.
  std::optional<QTemporaryDir> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime.emplace(QDir::tempPath() + QStringLiteral("/loan-test-runtime-XXXXXX"));
    if (runtime->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
  }
  TestApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
