#pragma once
// The program's help: an HTML document, Spanish or English with the windows, shown at its contents
// page in a window of the program.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace tav {

inline constexpr const char* kHelpFileName = "tavirelo.html";
inline constexpr const char* kEnglishHelpFileName = "tavirelo_en.html";

// The help document's path, looked for next to the program (help/), in an install tree
// relative to the program (../share/tavirelo/help), in the installed location and in the
// source tree, in that order: the English document where the windows speak English, else (or
// where a folder lacks it) the Spanish one. Empty when none exists.
QString FindHelpFile(const QString& programFolder);

class THelpWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QString helpFile, QWidget* parent = nullptr);

  // Shows the window at the document's contents page and brings it to the front.
  void ShowContents();
  QTextBrowser* Browser() const { return browser_; }

 private:
  QString helpFile_;
  QTextBrowser* browser_;
};

}  // namespace tav
