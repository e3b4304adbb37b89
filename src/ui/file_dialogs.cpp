/*
 * Stores the folder of the last file chosen in a dialog in the user's settings and returns it
 * later, falling back to the current working directory when none is stored or it is no longer a
 * folder.
 */
#include "ui/file_dialogs.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tav {

namespace {

constexpr const char* kFolderKey = "dialogos/ultimaCarpeta";
constexpr const char* kOrganisation = "tavirelo";
constexpr const char* kProgram = "tavirelo";

}  // namespace

QString LastFolder() {
  const QSettings settings(kOrganisation, kProgram);
  const QString folder = settings.value(kFolderKey).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::currentPath();
}

void RememberFolder(const QString& filePath) {
  QSettings settings(kOrganisation, kProgram);
  settings.setValue(kFolderKey, QFileInfo(filePath).absolutePath());
}

}  // namespace tav
