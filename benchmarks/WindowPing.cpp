// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Waits until a window's program answers, as a window manager asks it: a _NET_WM_PING sent to
// the window and its echo on the root window. A program answers only from its event loop, so the
// answer comes once everything sent to the window before (keys, clicks) has been handled.
//
// usage: window_ping WINDOW [TIMEOUT_SECONDS]
// prints: the milliseconds until the answer; exits 1 when none came in time
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// The window's program answers with a copy of the message, sent to the root window.
bool IsAnswer(const XEvent& event, Atom protocols, Atom ping, long stamp, Window window) {
  return event.type == ClientMessage && event.xclient.message_type == protocols &&
         static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp &&
         static_cast<Window>(event.xclient.data.l[2]) == window;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: window_ping WINDOW [TIMEOUT_SECONDS]\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const double timeout_s = argc == 3 ? std::strtod(argv[2], nullptr) : 60;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_ping: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // Qt sends its answer to those who watch the root window's structure, others to its substructure.
  XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
  XSync(display, False);

  // A stamp of its own, so that a ping of the window manager's is not taken for the answer.
  const long stamp = static_cast<long>(Clock::now().time_since_epoch().count() & 0x7fffffff);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = protocols;
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(ping);
  message.xclient.data.l[1] = stamp;
  message.xclient.data.l[2] = static_cast<long>(window);
  const Clock::time_point start = Clock::now();
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);

  const auto deadline = start + std::chrono::duration<double>(timeout_s);
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (IsAnswer(event, protocols, ping, stamp, window)) {
        std::printf("%.1f\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        XCloseDisplay(display);
        return 0;
      }
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 50);
  }
  std::fprintf(stderr, "window_ping: no answer from window 0x%lx within %g s\n", window, timeout_s);
  XCloseDisplay(display);
  return 1;
}
