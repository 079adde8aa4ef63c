// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ColorNames.h"

#include <algorithm>
#include <array>

namespace toolkit {
namespace {

// Turns a colour name into a QColor. ColorFromName tries the table of fixed colours, then the
// table of palette roles, then the # notation, and returns the first match. Names are compared
// case-sensitively, so "clgreen" finds nothing.
struct FixedColor {
  QStringView name;
  QRgb rgb;
};

constexpr std::array kFixedColors{
    FixedColor{u"clBlack", 0x000000},  FixedColor{u"clMaroon", 0x800000},
    FixedColor{u"clGreen", 0x008000},  FixedColor{u"clOlive", 0x808000},
    FixedColor{u"clNavy", 0x000080},   FixedColor{u"clPurple", 0x800080},
    FixedColor{u"clTeal", 0x008080},   FixedColor{u"clGray", 0x808080},
    FixedColor{u"clSilver", 0xC0C0C0}, FixedColor{u"clRed", 0xFF0000},
    FixedColor{u"clLime", 0x00FF00},   FixedColor{u"clYellow", 0xFFFF00},
    FixedColor{u"clBlue", 0x0000FF},   FixedColor{u"clFuchsia", 0xFF00FF},
    FixedColor{u"clAqua", 0x00FFFF},   FixedColor{u"clWhite", 0xFFFFFF},
};

struct SystemColor {
  QStringView name;
  QPalette::ColorRole role;
};

constexpr std::array kSystemColors{
    SystemColor{u"clWindow", QPalette::Base},
    SystemColor{u"clWindowText", QPalette::Text},
    SystemColor{u"clBtnFace", QPalette::Button},
    SystemColor{u"clBtnText", QPalette::ButtonText},
    SystemColor{u"clHighlight", QPalette::Highlight},
    SystemColor{u"clHighlightText", QPalette::HighlightedText},
    SystemColor{u"clInfoBk", QPalette::ToolTipBase},
    SystemColor{u"clInfoText", QPalette::ToolTipText},
};

}  // namespace

std::optional<QColor> ColorFromName(QStringView name, const QPalette& system) {
  for (const FixedColor& fixed : kFixedColors) {
    // The table's values carry no alpha; fromRgb ignores that byte and gives an opaque colour.
    if (fixed.name == name) return QColor::fromRgb(fixed.rgb);
  }
  for (const SystemColor& colour : kSystemColors) {
    // The active group is used whatever state the window is in, and the result is a plain colour
    // that does not follow later palette changes.
    if (colour.name == name) return system.color(QPalette::Active, colour.role);
  }
  // QColor::fromString also knows names such as "red"; the # test keeps those from being accepted.
  if (name.startsWith(u'#')) {
    const QColor colour = QColor::fromString(name);
    if (colour.isValid()) return colour;
  }
  return std::nullopt;
}

bool IsSystemColorName(QStringView name) {
  return std::any_of(kSystemColors.begin(), kSystemColors.end(),
                     [name](const SystemColor& colour) { return colour.name == name; });
}

}  // namespace toolkit
