// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QWidget;

namespace toolkit {

// The declared (dynamic) properties of a form and its controls that the form cannot use: a name it
// does not know on that kind of widget, or a value that does not parse, for example a colour
// "clGren" or anchors "[akLeft, akTopp]". One line per property, naming the widget, the property
// and its value; empty when everything declared is understood. Such a property has no effect.
QStringList UnreadableDeclarations(const QWidget& form);

// The same, each line given to qWarning().
void WarnAboutUnreadableDeclarations(const QWidget& form);

}  // namespace toolkit
