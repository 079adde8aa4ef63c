// The program's own share of start-up and shutdown. The application object brings up the
// platform first (floating-point control word, the user's separators, language support, title,
// icon, hints); the working values of Unit1 are released after it, when the process exits.
#include <TApplication.h>

#include "CommandLine.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  if (const auto status = app::AnswerInformationRequest(argc, argv)) return *status;
  toolkit::TApplication application(argc, argv);
  application.CreateForm(Form1);
  return application.Run();
}
