// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QLineEdit;

namespace toolkit {

// The longest text an edit box holds, in UTF-16 code units. The longest number a double is
// written as, every digit of 1e308 with grouped thousands and two decimals, has about 420
// characters; this leaves ten times that, and a box this full still costs about what an empty one
// does: its caret blinks at well under 1 % of a core, where 64 Ki characters take 3 % and a
// megabyte most of a core (benchmarks/bench-paste.sh).
inline constexpr qsizetype kLongestText = 4096;

// Holds the text of `box` to at most `longest` characters: an edit that would make it longer is
// refused whole, never shortened to fit. The box keeps its text, caret, selection and undo steps,
// and the system's bell rings. With `longest` 5 and "123" in the box, pasting "456" leaves
// "123"; pasting "45" gives "12345".
//
// Every way the user's text gets in is held: typing, an input method's commit, undo and redo,
// pasting (the keys, the context menu, the X11 selection's middle click) and dropping. A pasted,
// dropped or committed text longer than the limit by itself is refused before the box takes it
// in, so that a megabyte costs its transfer and nothing more. Texts the program sets through
// QLineEdit::setText are not held.
void LimitLength(QLineEdit* box, qsizetype longest = kLongestText);

}  // namespace toolkit
