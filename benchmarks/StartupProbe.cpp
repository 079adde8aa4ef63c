// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures one start of a windowed program from outside it: the wall time from just before its
// exec to the moment the window manager maps a window with the given title, and, after the
// window was asked to close the way its close box asks, the process's peak resident memory and
// exit code. It watches the root window's map events instead of polling, so the time is not
// rounded up to a polling step.
//
// usage: startup_probe [--settle-ms N] TITLE PROGRAM [ARGUMENTS...]
// prints: map_ms=<ms> close_ms=<ms> maxrss_kb=<KiB> exit=<code>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMapTimeout = std::chrono::seconds(20);
constexpr auto kExitTimeout = std::chrono::seconds(20);

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Windows vanish while they are looked at; such errors are no reason to stop.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::string WindowTitle(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// The window manager maps its frame; the program's window is inside it.
Window FindTitled(Display* display, Window window, const std::string& title, int depth) {
  if (WindowTitle(display, window) == title) return window;
  if (depth == 0) return None;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && found == None; ++i) {
      found = FindTitled(display, children[i], title, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

void SendClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // source: a pager or tool acting for the user
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

int Usage() {
  std::fprintf(stderr, "usage: startup_probe [--settle-ms N] TITLE PROGRAM [ARGUMENTS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  long settle_ms = 300;
  if (argc > 2 && std::strcmp(argv[1], "--settle-ms") == 0) {
    settle_ms = std::strtol(argv[2], nullptr, 10);
    first = 3;
  }
  if (argc - first < 2) return Usage();
  const std::string title = argv[first];
  char** program = argv + first + 1;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("startup_probe: fork");
    return 1;
  }
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(program[0], program);
    std::perror("startup_probe: exec");
    _exit(127);
  }

  int status = 0;
  rusage usage{};
  auto ended = [&] { return wait4(child, &status, WNOHANG, &usage) == child; };

  Window window = None;
  Clock::time_point mapped;
  while (window == None) {
    while (XPending(display) > 0 && window == None) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.event != root) continue;
      const Clock::time_point now = Clock::now();
      window = FindTitled(display, event.xmap.window, title, 2);
      if (window != None) mapped = now;
    }
    if (window != None) break;
    if (ended()) {
      std::fprintf(stderr, "startup_probe: %s ended before a window \"%s\" was mapped\n",
                   program[0], title.c_str());
      return 1;
    }
    if (Clock::now() - start > kMapTimeout) {
      std::fprintf(stderr, "startup_probe: no window \"%s\" mapped in time\n", title.c_str());
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return 1;
    }
    pollfd x_connection{ConnectionNumber(display), POLLIN, 0};
    poll(&x_connection, 1, 5);
  }

  // Lets the first paint happen, so that the peak memory includes it.
  usleep(static_cast<useconds_t>(settle_ms) * 1000);
  const Clock::time_point close_requested = Clock::now();
  SendClose(display, window);
  bool exited = false;
  while (!(exited = ended()) && Clock::now() - close_requested < kExitTimeout) usleep(500);
  const Clock::time_point finished = Clock::now();
  if (!exited) {
    std::fprintf(stderr, "startup_probe: %s still runs after the close request\n", program[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 1;
  }
  const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("map_ms=%.3f close_ms=%.3f maxrss_kb=%ld exit=%d\n", Milliseconds(mapped - start),
              Milliseconds(finished - close_requested), usage.ru_maxrss, exit_code);
  XCloseDisplay(display);
  return 0;
}
