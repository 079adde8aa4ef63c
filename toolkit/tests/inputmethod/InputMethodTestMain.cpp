// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QtPlugin>

// Runs the tests with the recording input context linked in statically; both environment variables
// must be set before QApplication reads them.
Q_IMPORT_PLUGIN(RecordingInputContextPlugin)

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_IM_MODULE", "recording");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
