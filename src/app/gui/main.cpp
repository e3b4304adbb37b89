// The desktop program: the main window and the composition editor.

#include <QApplication>

#include "ui/UMain.hpp"
#include "ui/help_window.hpp"
#include "ui/start_up.hpp"

int main(int argc, char* argv[]) {
  // The species catalogue and the restriction slots are constants: they exist before anything
  // runs. Then the application, the help location, the main window (which sets the default
  // problem), the editor, hidden, the case file named on the command line and the input loop.
  QApplication application(argc, argv);
  tav::PrepareApplication(application);
  const QString helpFile = tav::FindHelpFile(QCoreApplication::applicationDirPath());
  tav::ProgramWindows windows = tav::CreateWindows(helpFile);
  windows.Form1->show();
  tav::OpenCaseArgument(*windows.Form1, QCoreApplication::arguments());
  return QApplication::exec();
}
