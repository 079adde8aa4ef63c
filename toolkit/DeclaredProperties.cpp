// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeclaredProperties.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPoint>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <array>

#include "Anchors.h"
#include "ColorNames.h"
#include "TEdit.h"

namespace toolkit {
namespace {

// Finds dynamic properties with unknown names or unusable values and reports each as a line of
// text. UnreadableDeclarations runs Collect over the form and its direct child widgets; Collect
// passes each property to Judge, which picks a check by name and kind of widget, and adds a line
// unless the verdict is Fine.
bool IsText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

bool IsColor(const QVariant& value) {
  // Only whether the name resolves counts here, so it does not matter whose palette is passed.
  return IsText(value) && ColorFromName(value.toString(), QGuiApplication::palette()).has_value();
}

bool IsAnchors(const QVariant& value) {
  bool ok = false;
  Anchors::Parse(value.toString(), &ok);
  // The type test matters even when parsing succeeds, since toString() also converts values that
  // are not text.
  return IsText(value) && ok;
}

bool IsReadingOrder(const QVariant& value) {
  return IsText(value) &&
         (value.toString() == u"bdLeftToRight" || value.toString() == u"bdRightToLeft");
}

bool IsInputMethodMode(const QVariant& value) {
  // Every mode of the declaration language; only imClose changes anything here.
  static constexpr std::array<QStringView, 12> kModes = {
      u"imDisable", u"imClose", u"imOpen", u"imDontCare", u"imSAlpha",   u"imAlpha",
      u"imHira",    u"imSKata", u"imKata", u"imChinese",  u"imSHanguel", u"imHanguel",
  };
  const QString mode = value.toString();
  return IsText(value) &&
         std::find(kModes.begin(), kModes.end(), QStringView(mode)) != kModes.end();
}

bool IsScreenPoint(const QVariant& value) { return value.typeId() == QMetaType::QPoint; }

// Whether `name` is a property the form reads on `widget`, and its value is usable.
enum class Verdict { Unknown, Unreadable, Fine };

Verdict Judge(const QWidget& widget, bool is_form, const QByteArray& name, const QVariant& value) {
  const auto fine = [](bool readable) { return readable ? Verdict::Fine : Verdict::Unreadable; };
  // Colours come before the split because forms and controls both take them; "anchors" on a form,
  // or "position" on a control, ends as Unknown.
  if (name == "color" || name == "fontColor") return fine(IsColor(value));
  if (is_form) {
    if (name == "position") return fine(IsScreenPoint(value));
    return Verdict::Unknown;
  }
  if (name == "anchors") return fine(IsAnchors(value));
  if (name == "biDiMode") return fine(IsReadingOrder(value));
  if (name == "imeMode" && qobject_cast<const TEdit*>(&widget) != nullptr) {
    return fine(IsInputMethodMode(value));
  }
  return Verdict::Unknown;
}

void Collect(const QWidget& widget, bool is_form, QStringList& lines) {
  for (const QByteArray& name : widget.dynamicPropertyNames()) {
    if (name.startsWith("_q_")) continue;  // Qt's own bookkeeping
    const QVariant value = widget.property(name.constData());
    const Verdict verdict = Judge(widget, is_form, name, value);
    if (verdict == Verdict::Fine) continue;
    // A QPoint does not convert to text, so it is shown by its type name, as in position = QPoint.
    const QString shown = value.canConvert<QString>() ? u'"' + value.toString() + u'"'
                                                      : QString::fromLatin1(value.typeName());
    // One arg() call fills all the places in a single pass, so a "%1" inside a value stays as it
    // is.
    lines << QStringLiteral("%1: %2 %3 = %4 is ignored")
                 .arg(widget.objectName(),
                      verdict == Verdict::Unknown ? QStringLiteral("unknown declared property")
                                                  : QStringLiteral("unreadable declared property"),
                      QString::fromLatin1(name), shown);
  }
}

}  // namespace

QStringList UnreadableDeclarations(const QWidget& form) {
  QStringList lines;
  Collect(form, true, lines);
  for (const QWidget* child : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A child that is a window of its own, such as a dialog, is skipped.
    if (!child->isWindow()) Collect(*child, false, lines);
  }
  return lines;
}

void WarnAboutUnreadableDeclarations(const QWidget& form) {
  // The line goes through "%s" because a % in a property value would otherwise be read as a
  // format.
  for (const QString& line : UnreadableDeclarations(form)) qWarning("%s", qPrintable(line));
}

}  // namespace toolkit
