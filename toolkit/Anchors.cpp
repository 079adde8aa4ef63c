// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Anchors.h"

#include <QString>
#include <QStringList>
#include <cmath>

namespace toolkit {
namespace {

// One axis of AnchoredGeometry: returns the new start and extent.
std::pair<int, int> Place(int start, int extent, int design_client, int client, bool near,
                          bool far) {
  // Negative when the client area shrinks, so the same sums move or narrow the control.
  const int growth = client - design_client;
  // Must come before the single-edge tests, which would otherwise catch a control anchored to both
  // edges and never stretch it.
  if (near && far) return {start, extent + growth};
  if (near) return {start, extent};
  if (far) return {start + growth, extent};
  // An empty design area gives no fraction to keep, and the division below would be by zero.
  if (design_client <= 0) return {start, extent};
  // Start 10 and extent 20 in 100 have their centre at 20; in 200 it moves to 40, so the new start
  // is 30.
  const double centre = (start + extent / 2.0) * client / design_client;
  return {static_cast<int>(std::lround(centre - extent / 2.0)), extent};
}

}  // namespace

Anchors Anchors::Parse(QStringView declared, bool* ok) {
  // Not a default Anchors, which already has left and top set.
  Anchors anchors = None();
  bool all_known = true;
  QString names = declared.toString();
  names.remove(u'[').remove(u']');
  // Skipping empty parts makes "" and "[]" valid sets without anchors.
  for (const QString& raw : names.split(u',', Qt::SkipEmptyParts)) {
    const QString name = raw.trimmed();
    if (name == u"akLeft") {
      anchors.left = true;
    } else if (name == u"akTop") {
      anchors.top = true;
    } else if (name == u"akRight") {
      anchors.right = true;
    } else if (name == u"akBottom") {
      anchors.bottom = true;
    } else {
      all_known = false;
    }
  }
  if (ok != nullptr) *ok = all_known;
  return anchors;
}

QRect AnchoredGeometry(const QRect& design, const QSize& design_client, const QSize& client,
                       Anchors anchors) {
  const auto [x, width] = Place(design.x(), design.width(), design_client.width(), client.width(),
                                anchors.left, anchors.right);
  const auto [y, height] = Place(design.y(), design.height(), design_client.height(),
                                 client.height(), anchors.top, anchors.bottom);
  return {x, y, width, height};
}

}  // namespace toolkit
