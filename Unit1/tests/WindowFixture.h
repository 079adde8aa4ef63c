// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <TMessageForm.h>
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Unit1.h"

// Leaves `text` in `box` as the box's own content, without the keyboard and without what a
// command's write does (font fitting, caret, announcement).
inline void Preset(toolkit::TEdit* box, const QString& text) { box->QLineEdit::setText(text); }

// What a message box showed while a command ran.
struct ShownMessage {
  QString text;
  QString caption;
  QStringList buttons;
  int labels_with_picture = 0;  // an icon would be a label showing a pixmap
  bool default_button_is_ok = false;
};

enum class Dismiss { Enter, Escape, Space, Click, CloseRequest };

// Collects the message boxes that appear while it lives and dismisses each one as told. `inspect`
// sees each box first; the box is dismissed afterwards even when an assertion in it fails.
class MessageBoxWatcher {
 public:
  using Inspect = std::function<void(toolkit::TMessageForm* box)>;

  explicit MessageBoxWatcher(Dismiss dismiss = Dismiss::Enter, Inspect inspect = {});
  ~MessageBoxWatcher();

  const std::vector<ShownMessage>& Shown() const { return shown_; }

 private:
  void Poll();

  Dismiss dismiss_;
  Inspect inspect_;
  std::unique_ptr<QTimer> timer_;
  std::vector<ShownMessage> shown_;
};

// A fresh calculator window, shown and active, with clean working values and default separators.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Types `text` into `box` as a user does: click into it, select everything, type over it.
  static void TypeInto(toolkit::TEdit* box, const QString& text);
  // Puts `text` into `box` through the clipboard, as a paste.
  static void PasteInto(toolkit::TEdit* box, const QString& text);
  // Types `texts` into the boxes in the window's order (loan amount, interest, months, payment),
  // one text a box from the first on, each as TypeInto does; the boxes after them keep theirs.
  void TypeIntoBoxes(std::initializer_list<QString> texts) const;
  // Leaves `texts` in the boxes in the same order as Preset does.
  void PresetBoxes(std::initializer_list<QString> texts) const;
  // Types `texts` as TypeIntoBoxes does, then clicks `button`.
  void TypeAndClick(std::initializer_list<QString> texts, QWidget* button) const;
  static void Click(QWidget* button);
  static void PressSpaceOn(QWidget* button);
  static void ResetWorkingValues();

  std::unique_ptr<TForm1> form_;

 private:
  void FillBoxes(std::initializer_list<QString> texts,
                 void (*fill)(toolkit::TEdit* box, const QString& text)) const;
};
