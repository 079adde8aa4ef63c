// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>

// Xlib's macros (None, Bool, Status...) clash with Qt's names: included last, in this file only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace toolkit {
namespace {

constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorResizeHandles = 1L << 2;

}  // namespace

void RestrictToMoveAndClose(QWidget* window) {
  if (window == nullptr || QGuiApplication::platformName() != u"xcb") return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;
  Display* display = x11->display();
  // Not winId(): it marks the widget native, and a native dialog turns every sibling, the
  // controls of its owner window, into X windows of their own.
  window->createWinId();
  const ::Window id = static_cast<::Window>(window->internalWinId());
  if (id == 0) return;
  const Atom hints_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);

  // flags, functions, decorations, input mode, status: Qt's decorations (less the sizing
  // handles) and input mode stay.
  std::array<long, 5> hints{};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, id, hints_atom, 0, 5, False, hints_atom, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32 && count == hints.size()) {
    const auto* values = reinterpret_cast<const long*>(data);
    for (std::size_t i = 0; i < hints.size(); ++i) hints[i] = values[i];
  }
  if (data != nullptr) XFree(data);
  hints[0] |= kMwmHintsFunctions;
  hints[1] = kMwmFuncMove | kMwmFuncClose;
  hints[2] &= ~kMwmDecorResizeHandles;
  XChangeProperty(display, id, hints_atom, hints_atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints.data()), hints.size());
  XFlush(display);
}

}  // namespace toolkit
