// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TApplication.h"

#include <FloatingPointUnit.h>

#include <QByteArray>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "LocaleSettings.h"

namespace toolkit {

namespace {

// An icon resource holds its width and height as two 32-bit numbers and then its premultiplied
// ARGB32 pixels, made from a PNG when the program is built: decoding PNGs here cost about 2 ms
// of processor time in every start. A null image for a missing or malformed resource, such as
// in tests.
QImage IconRendering(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid()) return {};
  const QByteArray bytes = resource.uncompressedData();
  std::uint32_t size[2] = {};
  if (static_cast<std::size_t>(bytes.size()) < sizeof size) return {};
  std::memcpy(size, bytes.constData(), sizeof size);
  constexpr std::uint32_t kLargest = 1024;
  if (size[0] == 0 || size[1] == 0 || size[0] > kLargest || size[1] > kLargest) return {};
  QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(size[0]) * 4 ||
      bytes.size() != static_cast<qsizetype>(sizeof size) + image.sizeInBytes()) {
    return {};
  }
  std::memcpy(image.bits(), bytes.constData() + sizeof size, image.sizeInBytes());
  return image;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The platform's own start-up comes before anything of the program's.
  calc::fpu::Reset();
  LoadSeparatorSettings();
  const QLocale language = LanguageFromEnvironment();
  DetectLanguageSupport(language);
  // Qt's Hebrew and Arabic translations would turn the whole window right to left.
  setLayoutDirection(Qt::LeftToRight);
  LoadQtTranslations(language);

  QString path = applicationFilePath();
  if (path.isEmpty() && argc > 0) path = QString::fromLocal8Bit(argv[0]);
  title_ = TitleFromExecutablePath(path);
  // Larger renderings, where present, keep the icon sharp on scaled displays.
  QIcon icon;
  for (const char* name : {":/MAINICON", ":/MAINICON-64", ":/MAINICON-128"}) {
    QImage rendering = IconRendering(QString::fromLatin1(name));
    if (!rendering.isNull()) icon.addPixmap(QPixmap::fromImage(std::move(rendering)));
  }
  if (!icon.isNull()) setWindowIcon(icon);
  SetShowHint(true);
}

TApplication::~TApplication() {
  SetShowHint(false);
  DestroyForms();
}

QString TApplication::TitleFromExecutablePath(QStringView path) {
  const qsizetype last_separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  QStringView name = path.mid(last_separator + 1);
  if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name = name.left(dot);
  if (name.isEmpty()) return {};
  const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(first).toString() + name.mid(first).toString().toLower();
}

void TApplication::SetShowHint(bool show) {
  if (show && hints_ == nullptr) hints_ = std::make_unique<HintController>();
  if (!show) hints_.reset();
}

QWidget* TApplication::MainForm() const {
  return forms_.empty() ? nullptr : forms_.front().form.get();
}

void TApplication::AdoptForm(std::unique_ptr<QWidget> form, std::function<void()> forget) {
  forms_.push_back({std::move(form), std::move(forget)});
}

int TApplication::Run() {
  QWidget* main_form = MainForm();
  if (main_form == nullptr) return 0;
  // QWidget::show(), not showNormal(): it honours the platform's start-up window state.
  main_form->show();
  const int exit_code = exec();
  SetShowHint(false);
  DestroyForms();
  return exit_code;
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    OwnedForm last = std::move(forms_.back());
    forms_.pop_back();
    last.form.reset();
    last.forget();
  }
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    // Read as at start-up: each from its own category.
    LoadSeparatorSettings();
    const QLocale language = LanguageFromEnvironment();
    DetectLanguageSupport(language);
    LoadQtTranslations(language);
  }
  return QApplication::event(event);
}

void TApplication::LoadQtTranslations(const QLocale& language) {
  if (qt_translations_ != nullptr) removeTranslator(qt_translations_.get());
  qt_translations_ = std::make_unique<QTranslator>();
  // qtbase_de.qm for de_DE and de_AT alike; nothing for C, or where they are not installed.
  if (qt_translations_->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(qt_translations_.get());
  } else {
    qt_translations_.reset();
  }
}

TApplication* Application() { return qobject_cast<TApplication*>(qApp); }

}  // namespace toolkit
