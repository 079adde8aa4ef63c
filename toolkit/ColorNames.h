// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPalette>
#include <QStringView>
#include <optional>

namespace toolkit {

// A colour declared by name: one of the sixteen fixed colours ("clGreen" is red 0, green 128,
// blue 0), a system colour taken from `system` ("clHighlight" is its highlight colour), or a
// "#rrggbb" text. nullopt for anything else.
std::optional<QColor> ColorFromName(QStringView name, const QPalette& system);

// Whether `name` names a system colour ("clHighlight"), which follows the desktop's palette.
bool IsSystemColorName(QStringView name);

}  // namespace toolkit
