/*
 * Finds the help document on disk and shows it in a top-level window with Contents, Back and Close
 * buttons. FindHelpFile tries the folders in turn and, within each folder, tries the English name
 * first only when English is the installed language. THelpWindow keeps the path it is given and
 * loads it only when ShowContents is called, so building the window reads no file. Close and
 * Escape only hide the window, so the browser keeps its history between showings.
 */
#include "ui/help_window.hpp"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/language.hpp"
#include "ui/look.hpp"

namespace tav {

QString FindHelpFile(const QString& programFolder) {
  const QStringList folders{programFolder + "/help", programFolder + "/../share/tavirelo/help",
                            TAV_HELP_INSTALL_DIR, TAV_HELP_SOURCE_DIR};
  QStringList names{kHelpFileName};
  // With English installed the names are {English, Spanish}. A folder holding both yields the
  // English document, and a folder holding only the Spanish one still returns it before any later
  // folder is tried.
  if (InstalledLanguage() == Language::English) names.prepend(kEnglishHelpFileName);
  for (const QString& folder : folders) {
    for (const QString& name : names) {
      const QFileInfo file(QDir(folder).filePath(name));
      // canonicalFilePath resolves the "../" of the install-tree folder and any links, so the
      // window gets a plain absolute path.
      if (file.isFile()) return file.canonicalFilePath();
    }
  }
  // An empty path makes ShowContents show its not-found page instead of loading a document.
  return {};
}

THelpWindow::THelpWindow(QString helpFile, QWidget* parent)
    : QWidget(parent, Qt::Window), helpFile_(std::move(helpFile)), browser_(new QTextBrowser) {
  setObjectName("HelpWindow");
  setWindowTitle(tr("Ayuda de Tavirelo"));
  setWindowIcon(ProgramIcon());
  resize(640, 560);
  browser_->setObjectName("HelpBrowser");
  // External links open in the desktop's browser rather than inside this one.
  browser_->setOpenExternalLinks(true);

  auto* contents = new QPushButton(tr("&Contenido"));
  auto* back = new QPushButton(tr("A&trás"));
  // Alt+C is "&Contenido"; Escape closes as well.
  auto* close = new QPushButton(tr("Ce&rrar"));
  contents->setObjectName("HelpContents");
  close->setObjectName("HelpClose");
  back->setObjectName("HelpBack");
  // Back starts disabled. The backwardAvailable connection below keeps it in step with the
  // browser's history.
  back->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, &THelpWindow::ShowContents);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  // Hiding rather than closing keeps the window and its history for the next ShowContents.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::hide);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
}

void THelpWindow::ShowContents() {
  if (helpFile_.isEmpty()) {
    browser_->setHtml(
        tr("<h2>No se encontró la ayuda</h2><p>El documento <b>%1</b> no está junto al "
           "programa ni en <b>%2</b>.</p>")
            .arg(kHelpFileName, TAV_HELP_INSTALL_DIR));
  } else {
    browser_->setSource(QUrl::fromLocalFile(helpFile_));
    // The view jumps to the anchor named "contenido" even when the document was already loaded and
    // scrolled elsewhere.
    browser_->scrollToAnchor("contenido");
  }
  show();
  // raise and activateWindow bring forward a window that is already open behind others.
  raise();
  activateWindow();
}

}  // namespace tav
