// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Build step: turns one icon PNG into the form the program loads at start-up, its width and
// height as two 32-bit numbers followed by the premultiplied ARGB32 pixels, row by row, all in
// the machine's byte order. Decoding the three PNGs took about 2 ms of processor time in
// every start.
//
// usage: icon_pixels INPUT.png OUTPUT
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT.png OUTPUT\n", argv[0]);
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]), "PNG");
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QFile output(QString::fromLocal8Bit(argv[2]));
  const std::uint32_t size[] = {static_cast<std::uint32_t>(image.width()),
                                static_cast<std::uint32_t>(image.height())};
  bool written = output.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                 output.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size;
  for (int y = 0; written && y < image.height(); ++y) {
    const qint64 row = image.width() * qint64{4};
    written = output.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) == row;
  }
  if (!written || !output.flush()) {
    std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(output.errorString()));
    return 1;
  }
  return 0;
}
