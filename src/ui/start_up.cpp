#include "ui/start_up.hpp"

#include <QApplication>

#include "ui/UForma.hpp"
#include "ui/UMain.hpp"
#include "ui/look.hpp"

namespace tav {

void PrepareApplication(QApplication& application) {
  InstallFontSubstitutes();
  QApplication::setApplicationName("tavirelo");
  QApplication::setDesktopFileName("tavirelo");
  application.setWindowIcon(ProgramIcon());
}

ProgramWindows CreateWindows(const QString& helpFile) {
  ProgramWindows windows;
  windows.Form1 = std::make_unique<TForm1>(helpFile);
  windows.Form2 = new TForm2(windows.Form1->Problem(), windows.Form1.get());
  windows.Form1->AttachEditor(windows.Form2);
  return windows;
}

}  // namespace tav
