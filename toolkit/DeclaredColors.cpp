// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeclaredColors.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "ColorNames.h"
#include "Contrast.h"

namespace toolkit {
namespace {

struct Colour {
  QColor value;
  bool from_system;
};

std::optional<Colour> Declared(const QWidget& widget, const char* property,
                               const QPalette& system) {
  const QVariant declared = widget.property(property);
  if (!declared.isValid()) return std::nullopt;
  const QString name = declared.toString();
  const std::optional<QColor> colour = ColorFromName(name, system);
  if (!colour) return std::nullopt;
  return Colour{*colour, IsSystemColorName(name)};
}

struct Roles {
  QPalette::ColorRole text;
  QPalette::ColorRole face;
};

Roles RolesOf(const QWidget& widget) {
  if (qobject_cast<const QLineEdit*>(&widget) != nullptr) return {QPalette::Text, QPalette::Base};
  if (qobject_cast<const QAbstractButton*>(&widget) != nullptr)
    return {QPalette::ButtonText, QPalette::Button};
  return {QPalette::WindowText, QPalette::Window};
}

void Paint(QWidget& widget, const QWidget* form, const QPalette& system) {
  const Roles roles = RolesOf(widget);
  const auto system_colour = [&system](QPalette::ColorRole role) {
    return Colour{system.color(QPalette::Active, role), true};
  };
  const auto declared_here_or_on_form = [&](const char* property) {
    std::optional<Colour> colour = Declared(widget, property, system);
    if (!colour && form != nullptr) colour = Declared(*form, property, system);
    return colour;
  };
  Colour text = declared_here_or_on_form("fontColor").value_or(system_colour(roles.text));
  // Only what paints no face of its own stands on the form's.
  const bool own_face = roles.face != QPalette::Window;
  Colour face = (own_face ? Declared(widget, "color", system) : declared_here_or_on_form("color"))
                    .value_or(system_colour(roles.face));
  if (text.from_system) {
    text.value = ReadableOn(text.value, face.value);
  } else if (face.from_system) {
    face.value = ReadableOn(face.value, text.value);
  }

  QPalette palette;
  palette.setResolveMask(0);
  palette.setColor(roles.face, face.value);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, text.value);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QColor highlight = system.color(group, QPalette::Highlight);
    palette.setColor(group, QPalette::Highlight, highlight);
    palette.setColor(group, QPalette::HighlightedText,
                     ReadableOn(system.color(group, QPalette::HighlightedText), highlight));
  }
  widget.setPalette(palette);
}

}  // namespace

void ApplyDeclaredColors(QWidget& form, const std::vector<QWidget*>& controls,
                         const QPalette& system) {
  Paint(form, nullptr, system);
  for (QWidget* control : controls) Paint(*control, &form, system);
}

}  // namespace toolkit
