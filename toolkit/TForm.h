// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QWidget>
#include <vector>

#include "Anchors.h"
#include "FixedSizePolicy.h"

namespace toolkit {

// A top-level form built from declared properties: a fixed single border with a close box only
// (no minimise or maximise box, no sizing), the declared client area and screen position, and
// controls placed directly on it.
//
// Declared as dynamic properties, read once when the form is first polished, before its native
// window exists (so that the window manager places the frame, not the client area):
//   on the form:    "position" (QPoint, outer top-left on screen in device pixels, whatever the
//                   display scaling; only X11 lets a program place its window), "color",
//                   "fontColor"
//   on a control:   "color", "fontColor" (see ColorNames.h), "anchors" (see Anchors.h; default
//                   akLeft, akTop), "biDiMode" ("bdRightToLeft" or "bdLeftToRight")
// The colours are taken again whenever the desktop's palette changes, each text kept readable on
// its face (DeclaredColors.h).
// Fonts are declared in points and become whole pixels (8 pt -> 11 px at 96 dpi). Then the line
// height of the form's font on "0" is measured; when it is not kDesignTextHeight, every control's
// geometry and own font size and the client area are scaled by measured / kDesignTextHeight.
// Edit boxes keep the height their font gives them; labels keep sizing to their text.
//
// bdRightToLeft reads right to left only where the user's language is written that way. A declared
// property that is unknown or does not parse is ignored with a warning (DeclaredProperties.h).
// Against window managers it keeps its size and place as FixedSizePolicy.h says.
// Where windows draw their own title bar (CaptionBar::Wanted()), it stands above the client area,
// which keeps its declared size.
class TForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDesignTextHeight = 13;
  static constexpr int kDesignDpi = 96;

  explicit TForm(QWidget* parent = nullptr);

  void setVisible(bool visible) override;

  // The measured line height the layout was scaled by; 0 before the form was first polished.
  int MeasuredTextHeight() const { return measured_text_height_; }
  // True during the form's first activation, when focus enters it for the first time.
  bool IsFirstActivation() const { return activations_ <= 1; }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placement {
    QWidget* control;
    QRect design;
    Anchors anchors;
  };

  void CreateFromDeclaration();
  void ConvertFontsToPixels();
  void ScaleControls(int measured);
  void ApplyColors();
  void ColorsMayHaveChanged();
  void ApplyReadingOrders();
  void ApplyAnchors();
  void AddCaptionBar();
  std::vector<QWidget*> Controls() const;

  bool created_ = false;
  bool applying_colors_ = false;
  bool colors_pending_ = false;
  QWidget* caption_ = nullptr;
  int measured_text_height_ = 0;
  int activations_ = 0;
  QSize design_client_;
  std::vector<QWidget*> own_font_controls_;
  std::vector<Placement> placements_;
  FixedSizePolicy fixed_size_;
};

}  // namespace toolkit
