// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <DeclaredProperties.h>
#include <TEdit.h>
#include <TForm.h>
#include <TLabel.h>
#include <gtest/gtest.h>

#include <QPoint>
#include <QVariant>
#include <QWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using toolkit::UnreadableDeclarations;

// Selects which of the three widgets in DeclaredForm receives the property. The same name can be
// valid on one and unknown on another, so each case has to state its target.
enum class On { Form, Edit, Label };

struct Declaration {
  On on;
  const char* name;
  // The variant's type matters as well as its content: the integer 65280 is expected to be
  // unreadable as a colour, and a position is readable as a QPoint but not as the string
  // "232,194".
  QVariant value;
};

// A form with one edit box and one label, the given property declared on one of them.
struct DeclaredForm {
  // The member initialisers have already created the edit box and label when this body runs. The
  // object names set here are the prefixes expected in the reports, so they must agree with the
  // expected texts and with Where().
  explicit DeclaredForm(const Declaration& declaration) {
    edit->setObjectName(QStringLiteral("Edit1"));
    label->setObjectName(QStringLiteral("Label1"));
    form.setObjectName(QStringLiteral("Form1"));
    // The casts give both conditionals one common type; TEdit* and TLabel* do not convert to each
    // other.
    QWidget* target = declaration.on == On::Form   ? static_cast<QWidget*>(&form)
                      : declaration.on == On::Edit ? static_cast<QWidget*>(edit)
                                                   : static_cast<QWidget*>(label);
    // Qt stores a name the class does not declare as a dynamic property, so a misspelling such as
    // fontColour stays on the widget to be found.
    target->setProperty(declaration.name, declaration.value);
  }
  // Must stay declared before the two pointers, whose initialisers pass its address as parent. As
  // their parent it also deletes both controls.
  toolkit::TForm form;
  toolkit::TEdit* edit = new toolkit::TEdit(&form);
  toolkit::TLabel* label = new toolkit::TLabel(&form);
};

const char* Where(On on) { return on == On::Form ? "Form1" : on == On::Edit ? "Edit1" : "Label1"; }

TEST(DeclaredProperties, UnderstoodDeclarationsAreNotReported) {
  const Declaration understood[] = {
      {On::Form, "position", QPoint(232, 194)},
      {On::Form, "color", QStringLiteral("clGreen")},
      {On::Form, "fontColor", QStringLiteral("clWindowText")},
      {On::Label, "color", QStringLiteral("#12ab34")},
      {On::Edit, "fontColor", QStringLiteral("clHighlight")},
      {On::Edit, "anchors", QStringLiteral("[]")},
      {On::Edit, "anchors", QString()},
      {On::Label, "anchors", QStringLiteral("[akLeft, akTop, akRight, akBottom]")},
      {On::Edit, "anchors", QStringLiteral("akRight")},
      {On::Edit, "biDiMode", QStringLiteral("bdRightToLeft")},
      {On::Label, "biDiMode", QStringLiteral("bdLeftToRight")},
      {On::Edit, "imeMode", QStringLiteral("imClose")},
      {On::Edit, "imeMode", QStringLiteral("imDontCare")},
  };
  for (const Declaration& declaration : understood) {
    SCOPED_TRACE(std::string(Where(declaration.on)) + " " + declaration.name + " = " +
                 declaration.value.toString().toStdString());
    // A new form for each case keeps one declaration from showing up in the next case's result.
    const DeclaredForm declared(declaration);
    EXPECT_EQ(UnreadableDeclarations(declared.form), QStringList());
  }
}

TEST(DeclaredProperties, UnknownNamesAndUnreadableValuesAreReported) {
  struct Case {
    Declaration declaration;
    const char* reported;
  };
  // "Unreadable" means the widget knows the name but cannot use the value; "unknown" means the
  // name does not belong on that widget. One bad entry spoils a whole anchors list, and letter
  // case counts, as bdRightToleft shows. A QPoint has no string form, so its type name appears
  // unquoted.
  const Case cases[] = {
      {{On::Form, "color", QStringLiteral("clGren")},
       "Form1: unreadable declared property color = \"clGren\" is ignored"},
      {{On::Edit, "fontColor", QStringLiteral("#12345")},
       "Edit1: unreadable declared property fontColor = \"#12345\" is ignored"},
      {{On::Label, "color", 65280},
       "Label1: unreadable declared property color = \"65280\" is ignored"},
      {{On::Form, "position", QStringLiteral("232,194")},
       "Form1: unreadable declared property position = \"232,194\" is ignored"},
      {{On::Edit, "anchors", QStringLiteral("[akLeft, akTopp]")},
       "Edit1: unreadable declared property anchors = \"[akLeft, akTopp]\" is ignored"},
      {{On::Label, "biDiMode", QStringLiteral("bdRightToleft")},
       "Label1: unreadable declared property biDiMode = \"bdRightToleft\" is ignored"},
      {{On::Edit, "imeMode", QStringLiteral("imShut")},
       "Edit1: unreadable declared property imeMode = \"imShut\" is ignored"},
      // Right names in the wrong place, and misspelt names.
      {{On::Label, "imeMode", QStringLiteral("imClose")},
       "Label1: unknown declared property imeMode = \"imClose\" is ignored"},
      {{On::Form, "anchors", QStringLiteral("akRight")},
       "Form1: unknown declared property anchors = \"akRight\" is ignored"},
      {{On::Edit, "position", QPoint(1, 2)},
       "Edit1: unknown declared property position = QPoint is ignored"},
      {{On::Edit, "fontColour", QStringLiteral("clRed")},
       "Edit1: unknown declared property fontColour = \"clRed\" is ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    const DeclaredForm declared(c.declaration);
    // Comparing with a one-element list also proves that nothing else on the form is reported.
    EXPECT_EQ(UnreadableDeclarations(declared.form), QStringList{QString::fromUtf8(c.reported)});
  }
}

// What qWarning() printed while an instance lived.
class WarningRecorder {
 public:
  // The instance pointer is set before the handler is installed because Record() dereferences it.
  // The destructor undoes the two in reverse order. With a single static pointer, only one
  // recorder may live at a time.
  WarningRecorder() {
    recorder_ = this;
    previous_ = qInstallMessageHandler(&Record);
  }
  ~WarningRecorder() {
    qInstallMessageHandler(previous_);
    recorder_ = nullptr;
  }
  const QStringList& Warnings() const { return warnings_; }

 private:
  // Static because Qt takes a plain function pointer as handler. Messages of other types are
  // dropped, not passed to the previous handler.
  static void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) recorder_->warnings_ << message;
  }
  static inline WarningRecorder* recorder_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  QStringList warnings_;
};

TEST(DeclaredProperties, TheFormWarnsOnceWhenItIsBuiltFromTheDeclarations) {
  DeclaredForm declared({On::Edit, "anchors", QStringLiteral("[akLeft, akTopp]")});
  // Created after the form, so only warnings issued during polishing are counted.
  WarningRecorder recorder;
  declared.form.ensurePolished();
  // Qt polishes a widget once, so this second call must not add another warning.
  declared.form.ensurePolished();
  // Counts this exact text, so an unrelated warning does not fail the test.
  EXPECT_EQ(recorder.Warnings().count(
                u"Edit1: unreadable declared property anchors = \"[akLeft, akTopp]\" is ignored"_s),
            1);
}

}  // namespace
