#pragma once
// The folder the file dialogs open in: the one last used, remembered between sessions.

#include <QString>

namespace tav {

// The folder of the file last opened or saved through a dialog; the working folder at first.
QString LastFolder();

// Remembers the folder of `filePath` for the next dialog.
void RememberFolder(const QString& filePath);

}  // namespace tav
