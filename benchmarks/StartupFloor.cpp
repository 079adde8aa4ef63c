// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the calculator's start-up: a plain Qt Widgets window with the same title, place,
// fixed client size, fonts and controls (4 line edits, 5 labels, 3 push buttons with the same
// captions and geometry), and nothing else. benchmarks/bench-startup.sh sets the calculator's time
// to its window and its peak memory beside this program's.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>

namespace {

QFont Sans(int points, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

void AddEdit(QWidget* window, QRect geometry, int points) {
  auto* edit = new QLineEdit(window);
  edit->setGeometry(geometry);
  edit->setFont(Sans(points, true));
}

void AddLabel(QWidget* window, QRect geometry, const char* text, bool bold) {
  auto* label = new QLabel(QString::fromUtf8(text), window);
  label->setGeometry(geometry);
  if (bold) label->setFont(Sans(8, true));
}

void AddButton(QWidget* window, QRect geometry, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), window);
  button->setGeometry(geometry);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window.setWindowTitle(QStringLiteral("Loan Calculator"));
  window.setFont(Sans(8, false));
  window.setFixedSize(173, 202);
  window.move(232, 194);

  // The calculator's declared order and geometry.
  AddEdit(&window, {10, 37, 89, 24}, 10);
  AddEdit(&window, {8, 74, 89, 24}, 10);
  AddEdit(&window, {7, 114, 89, 25}, 10);
  AddButton(&window, {108, 120, 53, 25}, "Payment");
  AddButton(&window, {108, 84, 43, 25}, "Reset");
  AddEdit(&window, {7, 153, 89, 26}, 12);
  AddLabel(&window, {16, 24, 63, 13}, "Loan Amount", false);
  AddLabel(&window, {20, 60, 35, 13}, "Interest", false);
  AddLabel(&window, {20, 100, 35, 13}, "Months", false);
  AddLabel(&window, {16, 140, 41, 13}, "Payment", false);
  AddLabel(&window, {16, 8, 132, 13}, "Zelvo's Loan Calculator", true);
  AddButton(&window, {108, 40, 53, 25}, "Loan");

  window.show();
  return QApplication::exec();
}
