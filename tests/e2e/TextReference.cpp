// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts drawn as the boxes draw them, in their font through Qt's own text engine, to read a
// box's picture against instead of trusting OCR with a script it reads badly:
//
//   loan-text-reference draw TEXT PIXELS STRETCH RATIO COLOUR OUT.png
//       TEXT in bold Liberation Sans of PIXELS logical pixels at STRETCH percent, at the device
//       pixel ratio RATIO, in COLOUR on white, with a margin; for legibility measurements.
//   loan-text-reference match BOX.png TEXT MIN MAX RATIO [OUT.png]
//       Whether the ink of BOX.png (a box's face inside its border) is TEXT drawn whole at a
//       size from MIN to MAX pixels, or the start of TEXT up to where a separator begins (in a
//       text without one, anywhere) followed by an arrow at the right edge. Prints "whole SIZE" or
//       "head SIZE SHOWN" and exits 0, or prints the nearest reading and exits 1. OUT.png gets the
//       nearest reference. The reference is drawn in the box's own text colour (its pixel farthest
//       from the background) on the box's own face, so that the antialiased edges that count as
//       ink are the same.
//
// Ink is what differs clearly from the picture's most common colour; two inks match when their
// bounding boxes have one size and at most a twentieth of their pixels differ (glyphs placed at
// another fraction of a pixel differ at an edge here and there).
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct Ink {
  QRect bounds;
  QImage mask;  // Format_Mono, bounds' size
};

QColor Background(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  QRgb most = qRgb(255, 255, 255);
  int best = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > best) best = it.value(), most = it.key();
  return QColor(most);
}

bool Inked(const QImage& image, int x, int y, const QColor& base) {
  const QColor c = image.pixelColor(x, y);
  return std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
             std::abs(c.blue() - base.blue()) >
         192;
}

Ink InkOf(const QImage& image, QRect area) {
  const QColor base = Background(image);
  area &= image.rect();
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Inked(image, x, y, base)) bounds |= QRect(x, y, 1, 1);
  Ink ink{bounds, QImage(bounds.size().expandedTo({1, 1}), QImage::Format_Mono)};
  ink.mask.fill(0);
  for (int y = 0; y < bounds.height(); ++y)
    for (int x = 0; x < bounds.width(); ++x)
      ink.mask.setPixel(x, y, Inked(image, bounds.x() + x, bounds.y() + y, base) ? 1 : 0);
  return ink;
}

QImage Draw(const QString& text, int pixels, int stretch, qreal ratio, const QColor& colour,
           const QColor& face = Qt::white) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  font.setStretch(stretch);
  const QFontMetricsF metrics(font);
  const QSizeF size(metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
  QImage image((size * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(face);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QPointF(8, 4 + metrics.ascent()), text);
  return image;
}

int Differing(const Ink& a, const Ink& b) {
  if (a.bounds.size() != b.bounds.size()) return std::numeric_limits<int>::max();
  int differing = 0;
  for (int y = 0; y < a.bounds.height(); ++y)
    for (int x = 0; x < a.bounds.width(); ++x)
      differing += a.mask.pixelIndex(x, y) != b.mask.pixelIndex(x, y);
  return differing;
}

bool Matches(const Ink& shown, const Ink& reference) {
  return Differing(shown, reference) <= reference.bounds.width() * reference.bounds.height() / 20;
}

// The columns of `ink` that hold ink, as runs separated by at least `gap` empty columns.
std::optional<int> LastRunStart(const Ink& ink, int gap) {
  int empty = 0;
  for (int x = ink.bounds.width() - 1; x >= 0; --x) {
    bool any = false;
    for (int y = 0; y < ink.bounds.height() && !any; ++y) any = ink.mask.pixelIndex(x, y) != 0;
    if (any && empty >= gap) return x + 1 + empty;
    empty = any ? 0 : empty + 1;
  }
  return std::nullopt;
}

bool IsSeparator(QChar c) {
  switch (c.category()) {
    case QChar::Punctuation_Other:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_InitialQuote:
    case QChar::Separator_Space: return true;
    default: return false;
  }
}

int Match(const QStringList& args) {
  if (args.size() < 5) return 2;
  QImage box(args[0]);
  if (box.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
    return 2;
  }
  const QString text = args[1];
  const int low = args[2].toInt(), high = args[3].toInt();
  const qreal ratio = args[4].toDouble();
  const Ink shown = InkOf(box, box.rect());
  const QColor base = Background(box);
  QColor colour = Qt::black;
  int farthest = -1;
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      const QColor c = box.pixelColor(x, y);
      const int distance = std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
                           std::abs(c.blue() - base.blue());
      if (distance > farthest) farthest = distance, colour = c;
    }
  }
  QImage nearest;
  QString nearest_reading = QStringLiteral("nothing");
  int nearest_difference = std::numeric_limits<int>::max();
  const auto consider = [&](const QString& part, int size, const Ink& ink_shown) {
    const QImage reference = Draw(part, size, 100, ratio, colour, base);
    const Ink ink = InkOf(reference, reference.rect());
    const int difference = Differing(ink_shown, ink);
    if (difference < nearest_difference ||
        (nearest_difference == std::numeric_limits<int>::max() &&
         std::abs(ink.bounds.width() - ink_shown.bounds.width()) <
             std::abs(nearest.width() - ink_shown.bounds.width()))) {
      nearest_difference = difference;
      nearest = reference;
      nearest_reading = QStringLiteral("'%1' at %2 px (%3 by %4 against %5 by %6)")
                            .arg(part)
                            .arg(size)
                            .arg(ink.bounds.width())
                            .arg(ink.bounds.height())
                            .arg(ink_shown.bounds.width())
                            .arg(ink_shown.bounds.height());
    }
    return Matches(ink_shown, ink);
  };
  QTextStream out(stdout);
  const QString save = args.size() > 5 ? args[5] : QString();
  const auto done = [&](int status) {
    if (!save.isEmpty() && !nearest.isNull()) nearest.save(save);
    return status;
  };
  for (int size = high; size >= low; --size) {
    if (consider(text, size, shown)) {
      out << "whole " << size << "\n";
      return done(0);
    }
  }
  // A head: the ink left of the last run of ink, which must stand apart as the arrow does.
  if (const std::optional<int> arrow = LastRunStart(shown, 2 * qRound(ratio))) {
    Ink head = InkOf(box, QRect(shown.bounds.x(), 0, *arrow - 2 * qRound(ratio), box.height()));
    // A text without separators may be cut between any two characters.
    const bool any_cut = std::none_of(text.cbegin(), text.cend(), IsSeparator);
    for (int size = high; size >= low; --size) {
      for (int cut = static_cast<int>(text.size()) - 1; cut > 0; --cut) {
        if (!any_cut && !IsSeparator(text[cut])) continue;
        if (consider(text.left(cut), size, head)) {
          out << "head " << size << " " << text.left(cut) << "\n";
          return done(0);
        }
      }
    }
  }
  out << "no match; nearest " << nearest_reading << "\n";
  return done(1);
}

int DrawCommand(const QStringList& args) {
  if (args.size() < 6) return 2;
  const QImage image =
      Draw(args[0], args[1].toInt(), args[2].toInt(), args[3].toDouble(), QColor(args[4]));
  return image.save(args[5]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const QString command = args.isEmpty() ? QString() : args.takeFirst();
  int status = 2;
  if (command == u"draw") status = DrawCommand(args);
  if (command == u"match") status = Match(args);
  if (status == 2) std::fprintf(stderr, "usage: see the comment at the top of TextReference.cpp\n");
  return status;
}
