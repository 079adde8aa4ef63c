// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

#include "PartlyShownText.h"

namespace toolkit {

// A single-line edit box without an input filter, with a sunken border. It holds up to
// kLongestText characters and refuses whole what the user would make longer (LengthLimit.h).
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
// A text written by WriteText that is wider than the box is drawn in a smaller font, just small
// enough to show it whole, but never smaller than the window's own text; its height stays the
// declared font's. Whatever the user does to the text (typing, pasting, deleting) brings the
// declared font back; a text that fits keeps it.
//
// A text that cannot be shown whole is shown from its first character once the user has left
// the box (or a command wrote it), and the part shown ends where a separator of digit groups or
// of decimals begins, so that every group shown is whole: "1,234,567 ▶" of "1,234,567.89". A
// solid arrow marks each side where the text goes on, and no glyph is cut at either edge. While
// the user edits, the box follows the caret as usual, with the same marks and cuts.
// Where Qt can (6.8 and later), a written text is announced to screen readers with the box's
// accessible name: "Payment: 888.49".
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
  ~TEdit() override;

  int DesiredHeight() const;
  // Replaces the text and shows it from its first character: the caret before it, nothing
  // selected. Nothing at all happens (caret, selection, undo) when the text is already equal.
  void WriteText(const QString& text);
  void EraseText() { WriteText(QString()); }
  // Qt's spellings would bypass the font fitting, the caret and the announcement above; a text
  // that a command writes goes through WriteText or EraseText.
  void setText(const QString&) = delete;
  void clear() = delete;

  // The font the box was given, which it shows unless a written text needs a smaller one.
  const QFont& DeclaredFont() const { return declared_font_; }
  // Whether part of the text is hidden on the box's left or right side; the box marks those sides.
  using HiddenSides = toolkit::HiddenSides;
  HiddenSides Hidden() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CloseInputMethod();
  void ApplyReadingOrder();
  void Announce(const QString& text);
  void FitWrittenText();
  void ShowFont(const QFont& font);
  int TextRoom() const;
  bool Fits(const QFont& font) const;
  QRect TextClip() const;
  qreal CaretX() const;

  PartlyShownText partly_shown_{*this};
  QFont declared_font_;
  bool showing_written_text_ = false;
  bool fitting_ = false;
};

}  // namespace toolkit
