#include "ui/start_up.hpp"

#include <QApplication>

#include "ui/UForma.hpp"
#include "ui/UMain.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"

namespace tav {

void PrepareApplication(QApplication& application) {
  InstallFontSubstitutes();
  QApplication::setApplicationName("tavirelo");
  QApplication::setDesktopFileName("tavirelo");
  application.setWindowIcon(ProgramIcon());
  // The windows and Qt's own dialogs and buttons (open, save, print, their questions) speak the
  // language chosen.
  InstallLanguage(ChosenLanguage());
}

bool OpenCaseArgument(TForm1& window, const QStringList& arguments) {
  if (arguments.size() < 2 || arguments.at(1).isEmpty()) return false;
  return window.OpenCase(arguments.at(1));
}

ProgramWindows CreateWindows(const QString& helpFile) {
  ProgramWindows windows;
  windows.Form1 = std::make_unique<TForm1>(helpFile);
  windows.Form2 = new TForm2(windows.Form1->Problem(), windows.Form1.get());
  windows.Form1->AttachEditor(windows.Form2);
  return windows;
}

}  // namespace tav
