#pragma once
// The program's start-up, shared by the program and its tests.

#include <QString>

#include <memory>

class QApplication;

namespace tav {

class TForm1;
class TForm2;

// Application-wide settings made right after the application object exists: font fall-backs,
// the program's name and icon.
void PrepareApplication(QApplication& application);

struct ProgramWindows {
  std::unique_ptr<TForm1> Form1;  // the main window
  TForm2* Form2 = nullptr;        // the editor, owned by Form1
};

// Creates the main window (its creation sets the default problem) and then the editor, hidden.
ProgramWindows CreateWindows(const QString& helpFile);

}  // namespace tav
