// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace toolkit {
class TEdit;
}

// The ways a user's text of any length gets into a box at once, each as the user takes it. The
// X11 selection's middle click needs an X server (tests/e2e/long-paste.sh).
enum class Entry { CtrlV, ShiftInsert, ContextMenuPaste, Drop, InputMethodCommit };

inline constexpr Entry kEntries[] = {Entry::CtrlV, Entry::ShiftInsert, Entry::ContextMenuPaste,
                                     Entry::Drop, Entry::InputMethodCommit};

const char* NameOf(Entry entry);
// Offers `text` to `box` the given way, at the caret (a drop: at the box's right end).
void Enter(Entry entry, toolkit::TEdit* box, const QString& text);
