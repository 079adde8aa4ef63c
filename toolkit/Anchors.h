// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>
#include <QStringView>

namespace toolkit {

// The edges of its parent that a control keeps its distance to when the parent's client area
// changes size. Anchored to both edges of an axis, it stretches; to one, it keeps that distance;
// to neither, its centre stays at the same fraction of the client area.
struct Anchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;

  static constexpr Anchors None() { return {false, false, false, false}; }

  // Reads a declared set such as "akRight" or "[akLeft, akTop]"; "" is no anchors at all.
  // Unknown names are ignored, and set `*ok` to false when given (true otherwise).
  // Example: Parse(u"akRight") == {false, false, true, false}.
  static Anchors Parse(QStringView declared, bool* ok = nullptr);

  friend bool operator==(const Anchors&, const Anchors&) = default;
};

// Where a control declared at `design` in a client area of `design_client` stands in `client`.
// Example: a control at x 7, width 89, anchored right only, moves right by as much as the client
// area widened; with no anchors, its centre keeps its fraction of the width (rounded).
QRect AnchoredGeometry(const QRect& design, const QSize& design_client, const QSize& client,
                       Anchors anchors);

}  // namespace toolkit
