// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace toolkit {

// Under X11, tells the window manager that `window` may be moved and closed only: no sizing,
// minimising, maximising or full screen in its title bar or window menu (the functions of
// _MOTIF_WM_HINTS; Qt always adds sizing). Creates the native window if needed; call it before
// the window is shown, as Qt rewrites the property only when the window's flags change.
// Elsewhere it does nothing.
void RestrictToMoveAndClose(QWidget* window);

}  // namespace toolkit
