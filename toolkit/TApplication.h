// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTranslator>
#include <functional>
#include <memory>
#include <vector>

#include "HintController.h"

namespace toolkit {

// The application object: start-up of the platform, the title and icon, hints, the forms and the
// message loop.
//
// Constructing it first loads the floating-point control word, the user's separators and the
// language support, and Qt's own translations for the user's language (the boxes' context menu:
// Undo, Paste, Select All ...; Debian's qt6-translations-l10n), then derives the title from the
// executable's path, loads the icon resource
// ":/MAINICON" with its larger renderings ":/MAINICON-64" and ":/MAINICON-128" where present
// (stored as pixels, not PNG; the platform's default icon stays when none can be loaded) and
// switches hints on.
// The program's own texts are not translated, and the window keeps its declared reading order
// whatever the language's: only the controls declared to follow it do (TForm).
// A settings-change notice (QEvent::LocaleChange) reloads the separators, the language support
// and Qt's translations before the forms hear of it.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Everything up to the last "/" or "\" dropped, the rest cut at its first ".", every character
  // after the first in lower case: "C:\Apps\LOAN.EXE" -> "Loan", "My.Calc.exe" -> "My".
  static QString TitleFromExecutablePath(QStringView path);

  const QString& Title() const { return title_; }

  bool ShowHint() const { return hints_ != nullptr; }
  void SetShowHint(bool show);
  const HintController* Hints() const { return hints_.get(); }

  // Creates a form owned by the application and stores it in `reference`; the first one created
  // is the main form, whose closing ends Run(). `reference` is reset when the form is destroyed.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    AdoptForm(std::move(form), [&reference] { reference = nullptr; });
  }
  QWidget* MainForm() const;

  // Shows the main form in the start-up state the platform asks for (normal where it asks for
  // none), runs the message loop until the main form is closed, then switches hints off and
  // destroys the forms, the last created first. Returns the loop's exit code.
  int Run();

 protected:
  bool event(QEvent* event) override;

 private:
  struct OwnedForm {
    std::unique_ptr<QWidget> form;
    std::function<void()> forget;
  };

  void AdoptForm(std::unique_ptr<QWidget> form, std::function<void()> forget);
  void DestroyForms();
  void LoadQtTranslations(const QLocale& language);

  QString title_;
  std::unique_ptr<QTranslator> qt_translations_;
  std::unique_ptr<HintController> hints_;
  std::vector<OwnedForm> forms_;
};

// The one application object, or null outside its lifetime.
TApplication* Application();

}  // namespace toolkit
