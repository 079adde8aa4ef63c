// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

namespace toolkit {

// A single-line edit box without a length limit or input filter, with a sunken border.
//
// Its layout direction is its reading order: right to left, the text stands at the right edge and
// reads from there, as does the caret of an empty box.
//
// Entering it from the keyboard (Tab, Shift+Tab, arrow keys from a button) or by the form's first
// activation selects its whole text; a click places the caret; focus coming back from another
// window selects nothing new and keeps the caret and any selection the user made. Its height
// follows its font: the font's text height plus eight border heights, whatever height it was
// declared with.
//
// The dynamic property "imeMode" = "imClose" closes the input method each time the box gets the
// focus, where the user's language is typed through one; Qt offers no open/closed switch, so the
// box asks the input method for Latin input and drops any composition in progress.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kBorderHeight = 1;
  static constexpr int kBorderHeightsPerEdit = 8;

  explicit TEdit(QWidget* parent = nullptr);

  int DesiredHeight() const;
  // Replaces the text and shows it from its first character: the caret before it, nothing
  // selected. Nothing at all happens (caret, selection, undo) when the text is already equal.
  void SetText(const QString& text);
  void Clear() { SetText(QString()); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CloseInputMethod();
  void ApplyReadingOrder();
};

}  // namespace toolkit
