#pragma once
// The program's start-up, shared by the program and its tests.

#include <QString>
#include <QStringList>

#include <memory>

class QApplication;

namespace tav {

class TForm1;
class TForm2;

// Application-wide settings made right after the application object exists: font fall-backs,
// the program's name and icon, and the language chosen (Qt's own translations with it).
void PrepareApplication(QApplication& application);

struct ProgramWindows {
  std::unique_ptr<TForm1> Form1;  // the main window
  TForm2* Form2 = nullptr;        // the editor, owned by Form1
};

// Creates the main window (its creation sets the default problem) and then the editor, hidden.
ProgramWindows CreateWindows(const QString& helpFile);

// `tavirelo caso.json`: opens the case file given as the first argument after the program's name
// (QCoreApplication::arguments()), as "Abrir caso…" does; a file that cannot be opened gives the
// same error box. Returns whether a case was opened.
bool OpenCaseArgument(TForm1& window, const QStringList& arguments);

}  // namespace tav
