// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

class QPalette;
class QWidget;

namespace toolkit {

// Gives `form` and its `controls` their declared colours ("color" for the face, "fontColor" for
// the text, see ColorNames.h), with every text readable against the face it is drawn on.
//
// A control without a "fontColor" takes the form's; a label without a "color" stands on the
// form's face, while an edit box and a button keep their own face from `system` (its base and
// button colours). Where a text and its face differ by less than kReadableContrast, the colour
// that comes from `system` gives way, as ReadableOn() says: a system text colour on a fixed face
// (clWindowText on clGreen) or on a system one, a system face under a fixed text (the base under
// clRed). Two fixed colours stay as they are declared, readable or not. A selection's text keeps
// its contrast against the system's highlight in the same way.
//
// The roles set: the face (Base for an edit box, Button for a button, Window otherwise), the text
// in WindowText, Text and ButtonText alike, and Highlight with HighlightedText. Call it again when
// `system` changes.
void ApplyDeclaredColors(QWidget& form, const std::vector<QWidget*>& controls,
                         const QPalette& system);

}  // namespace toolkit
