// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordingInputContext.h"

#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QPointer>

namespace recording_input_method {
namespace {

// Stands in for a real input method and writes down what Qt asks of it. Qt creates the context
// through the plugin class, then reports focus changes and requests to it, and the tests read or
// clear the shared log through the free functions. The log outlives any single context.
QStringList log_lines;

class RecordingInputContext : public QPlatformInputContext {
 public:
  bool isValid() const override { return true; }
  void reset() override { log_lines << QStringLiteral("reset"); }
  void commit() override { log_lines << QStringLiteral("commit"); }
  void setFocusObject(QObject* object) override { focus_ = object; }
  void update(Qt::InputMethodQueries queries) override {
    if (!(queries & Qt::ImHints) || focus_ == nullptr) return;
    QInputMethodQueryEvent query(Qt::ImHints);
    // sendEvent returns only after the focused object has handled the query, so the answer can be
    // read straight away.
    QCoreApplication::sendEvent(focus_, &query);
    const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    log_lines << (hints & Qt::ImhPreferLatin ? QStringLiteral("hints latin")
                                             : QStringLiteral("hints any"));
  }

 private:
  // Becomes null when the focused object is destroyed, which the check in update() relies on.
  QPointer<QObject> focus_;
};

}  // namespace

QStringList Log() { return log_lines; }
void ClearLog() { log_lines.clear(); }

}  // namespace recording_input_method

class RecordingInputContextPlugin : public QPlatformInputContextPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "recording.json")

 public:
  QPlatformInputContext* create(const QString& key, const QStringList&) override {
    if (key != u"recording") return nullptr;
    return new recording_input_method::RecordingInputContext;
  }
};

#include "RecordingInputContext.moc"
