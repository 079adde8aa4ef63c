// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartupMessages.h"

#include <wayland-client.h>

#include <QByteArray>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

struct HeldMessages {
  std::mutex mutex;
  std::vector<HeldMessage> held;
  QtMessageHandler previous = nullptr;
  std::string program;
  std::string platform;
};
HeldMessages& Held() {
  static HeldMessages held;
  return held;
}

// With the lock held, so that a second failure at the same time prints nothing.
[[noreturn]] void PrintAndExit(const HeldMessages& held, const char* cause) {
  std::fprintf(stderr, "%s: cannot open a window on %s: %s\n", held.program.c_str(),
               held.platform.c_str(), cause);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  HeldMessages& held = Held();
  const QString category =
      context.category != nullptr && std::strcmp(context.category, "default") != 0
          ? QString::fromLatin1(context.category)
          : QString();
  const std::lock_guard lock(held.mutex);
  if (type != QtFatalMsg) {
    held.held.push_back({type, category, text});
    return;
  }
  PrintAndExit(held, FatalCause(held.held, text).toLocal8Bit().constData());
}

void PassWaylandMessage(const char* format, va_list arguments) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  qWarning("%s", QByteArray(text).trimmed().constData());
}

// Qt's notice that the locale's character set is not UTF-8 (LC_ALL=C, or a Latin-1 locale):
// Qt 6.8 gives it four lines at every start, though Qt has switched the character set to UTF-8
// itself and the program reads and writes no text in the locale's character set.
bool IsCharacterSetNotice(const HeldMessage& message) {
  return message.type == QtWarningMsg && message.category.isEmpty() &&
         message.text.startsWith(u"Detected locale \"") &&
         message.text.contains(u"which is not UTF-8");
}

}  // namespace

QString FatalCause(const std::vector<HeldMessage>& held, const QString& fatal) {
  // The fatal message itself only lists plugins; the platform plugin said what went wrong,
  // first as a warning or an error ("could not connect to display", "Failed to create
  // wl_display"), then as a notice ("could not load").
  QString cause = fatal.section(u'\n', 0, 0);
  const auto from_plugin = [&](auto wanted) {
    for (const HeldMessage& message : held) {
      if (wanted(message)) {
        cause = message.text;
        return true;
      }
    }
    return false;
  };
  // Qt 6.8 writes the Wayland plugin's "Failed to create wl_display" as a warning of no
  // category: the one just before the loader's notice that the plugin was found is the plugin's.
  const auto before_notice = [&] {
    for (std::size_t i = 1; i < held.size(); ++i) {
      const HeldMessage& previous = held[i - 1];
      if (held[i].type == QtInfoMsg && held[i].category.startsWith(u"qt.qpa") &&
          previous.type == QtWarningMsg && previous.category.isEmpty()) {
        cause = previous.text;
        return true;
      }
    }
    return false;
  };
  from_plugin([](const HeldMessage& m) {
    return m.type == QtCriticalMsg || (m.type == QtWarningMsg && m.category.startsWith(u"qt.qpa"));
  }) ||
      before_notice() || from_plugin([](const HeldMessage& m) {
        return m.type == QtInfoMsg && m.category.startsWith(u"qt.qpa");
      });
  // Qt names the folder it searched, or an empty one: "... plugin "x" in """.
  cause.replace(QStringLiteral(" in \"\""), QString());
  return cause.simplified();
}

void HoldStartupMessages(const std::string& program, const std::string& platform, bool wayland) {
  HeldMessages& held = Held();
  held.program = program;
  held.platform = platform;
  // Through Qt's messages libwayland's errors ("XDG_RUNTIME_DIR is invalid") are held with the
  // rest, and a fatal failure stays one line.
  if (wayland) wl_log_set_handler_client(PassWaylandMessage);
  held.previous = qInstallMessageHandler(HoldMessage);
}

void ReleaseStartupMessages() {
  HeldMessages& held = Held();
  qInstallMessageHandler(held.previous);
  std::vector<HeldMessage> messages;
  {
    const std::lock_guard lock(held.mutex);
    messages.swap(held.held);
  }
  for (const HeldMessage& message : messages) {
    if (IsCharacterSetNotice(message)) continue;
    const QString text = message.category.isEmpty()
                             ? message.text
                             : message.category + QStringLiteral(": ") + message.text;
    switch (message.type) {
      case QtDebugMsg: qDebug("%s", qUtf8Printable(text)); break;
      case QtInfoMsg: qInfo("%s", qUtf8Printable(text)); break;
      case QtWarningMsg: qWarning("%s", qUtf8Printable(text)); break;
      default: qCritical("%s", qUtf8Printable(text)); break;
    }
  }
}

void FailStart(const std::string& cause) {
  HeldMessages& held = Held();
  held.mutex.lock();
  PrintAndExit(held, cause.c_str());
}

}  // namespace platform
