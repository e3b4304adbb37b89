// Help: "&Ayuda" and F1 open the help window at the contents page of the help document.

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <optional>

#include "gui_test_support.hpp"
#include "ui/language.hpp"

namespace tav::test {

// Each test function gets a fresh fixture in init and loses it in cleanup, so a help window opened
// by one test is gone before the next begins.
class HelpTest : public QObject {
  Q_OBJECT

 private:
  // Held in an optional so init and cleanup can build and destroy the windows around each test
  // function.
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  // helpOpensAtTheContents runs once per row, with F1 and with Alt+A; the key and modifiers are
  // stored as int and cast back after QFETCH.
  void helpOpensAtTheContents_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier);
  }
  void helpOpensAtTheContents() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // In a fresh fixture no help window exists yet, so a non-null window afterwards can only come
    // from this key press.
    QVERIFY(Main().HelpWindow() == nullptr);
    QTest::keyClick(&Main(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(Main().HelpWindow() != nullptr);  // a button's accelerator clicks a moment later
    THelpWindow* help = Main().HelpWindow();
    QVERIFY(help->isVisible());
    QVERIFY(help->Browser()->source().path().endsWith("tavirelo.html"));
    const QString text = help->Browser()->toPlainText();
    QVERIFY2(text.contains("Contenido"), qPrintable(text.left(200)));
    // Checks that the help action belongs to the main window's own list of actions.
    QVERIFY(Main().actions().contains(Main().Ayuda1));
  }

  // The document covers what the user needs: each report line's label, the restrictions and
  // each message of the error trace.
  void documentCoversTheReportAndTheTrace() {
    // Reads the same file the fixture passes to CreateWindows, found from the program's folder.
    QFile file(FindHelpFile(QCoreApplication::applicationDirPath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Each needle must appear verbatim in the document; fromUtf8 turns the literal into a QString
    // so accented letters compare correctly.
    for (const char* needle :
         {"T en mínimo", "T especificada", "T rocio al inicio", "T rocio en minino",
          "T rocio al final", "Restricciones", "Conv(%)", "visor.vis", "mensajes.men",
          "Se ha encontrado una matriz singular.",
          "El oxígeno es insuficiente para oxidar a los hidrocarburos.",
          "No se ha calculado la redistribución de azufre.",
          "Los valores iniciales no se han podido estimar.",
          "No se ha podido resolver el sistema lineal.",
          "Se sobrepasó el número máximo de iteraciones.",
          "La temperatura está fuera del intervalo válido.",
          "El equilibrio químico no se resolvió.", "No de ha calculado la temperatura mínima.",
          "No se resolvió la minimización de la energía libre de Gibbs."}) {
      QVERIFY2(html.contains(QString::fromUtf8(needle)), needle);
    }
  }

  // With the English windows the help is the English document, with the same sections and the
  // English report's labels; Spanish again gives the Spanish one.
  void englishWindowsShowTheEnglishHelp() {
    const QString folder = QCoreApplication::applicationDirPath();
    // Spanish is installed again right away, before any check that could return early, so a
    // failure here cannot leave English installed for the tests that follow.
    InstallLanguage(Language::English);
    const QString english = FindHelpFile(folder);
    InstallLanguage(Language::Spanish);
    const QString spanish = FindHelpFile(folder);
    QVERIFY2(english.endsWith("/tavirelo_en.html"), qPrintable(english));
    QVERIFY2(spanish.endsWith("/tavirelo.html"), qPrintable(spanish));
    QFile englishFile(english), spanishFile(spanish);
    QVERIFY(englishFile.open(QIODevice::ReadOnly));
    QVERIFY(spanishFile.open(QIODevice::ReadOnly));
    const QString en = QString::fromUtf8(englishFile.readAll());
    const QString es = QString::fromUtf8(spanishFile.readAll());
    // Collects the lowercase id attributes in document order; equal lists mean both documents have
    // the same sections, in the same order.
    const QRegularExpression anchor("id=\"([a-z]+)\"");
    QStringList enAnchors, esAnchors;
    for (const auto& match : anchor.globalMatch(en)) enAnchors << match.captured(1);
    for (const auto& match : anchor.globalMatch(es)) esAnchors << match.captured(1);
    QCOMPARE(enAnchors, esAnchors);
    for (const char* needle :
         {"T at minimum", "T specified", "T dew at start", "T dew at minimum", "T dew at end",
          "Restrictions :", "At T and P", "Conv(%)", "Idioma / Language", "--lang es"})
      QVERIFY2(en.contains(needle), needle);
    QVERIFY(en.contains("<html lang=\"en\">"));
  }

  // Each button of the help has an access key of its own, and Escape closes the window.
  void helpKeysAreDistinctAndEscapeCloses() {
    QTest::keyClick(&Main(), Qt::Key_F1);
    QTRY_VERIFY(Main().HelpWindow() != nullptr && Main().HelpWindow()->isVisible());
    THelpWindow* help = Main().HelpWindow();
    // WaitActive is used because qWaitForWindowActive counts a tool window as active as soon as
    // its parent is.
    QVERIFY(WaitActive(*help));
    QStringList keys;
    for (const QPushButton* button : help->findChildren<QPushButton*>()) {
      const QKeySequence key = QKeySequence::mnemonic(button->text());
      QVERIFY2(!key.isEmpty(), qPrintable(button->text()));
      QVERIFY2(!keys.contains(key.toString()), qPrintable(button->text()));
      keys << key.toString();
    }
    // Each button needs its own ampersand mnemonic, since an empty sequence fails the loop; a
    // fourth button, or a missing one, changes this count.
    QCOMPARE(keys.size(), 3);
    // Escape is sent to the browser inside the help window, and the window itself must then hide.
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(Main().isVisible());
  }

  // A help folder next to the program wins over the installed and the source-tree copies.
  void helpNextToTheProgramComesFirst() {
    // The temporary folder plays the program's folder; a help/tavirelo.html inside it must be the
    // one that is found.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("help"));
    QFile own(folder.filePath("help/tavirelo.html"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("<h1>Contenido</h1>");
    own.close();
    // The result is compared with the canonical path, so FindHelpFile must return the file with
    // symbolic links resolved.
    QCOMPARE(FindHelpFile(folder.path()), QFileInfo(own).canonicalFilePath());
    QTemporaryDir empty;
    // An empty folder holds no help, so the lookup has to fall back to a tavirelo.html somewhere
    // outside it.
    const QString fallback = FindHelpFile(empty.path());
    QVERIFY(fallback.endsWith("/tavirelo.html"));
    QVERIFY(!fallback.startsWith(empty.path()));
  }
};

}  // namespace tav::test

// Called from gui_test_main, which runs the suite under the name HelpTest.
std::unique_ptr<QObject> MakeHelpTest() {
  return std::make_unique<tav::test::HelpTest>();
}

#include "help_test.moc"
