// The main window's menu bar: its menus and items, their shortcuts beside the buttons'
// accelerators, the client area kept as it was below it, and the caption that follows the case.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>
#include <vector>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"
#include "ui/chart_window.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/string_grid.hpp"

namespace tav::test {

namespace {

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

}  // namespace

class MenuBarTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  void menusHoldTheirItemsInOrder() {
    QVERIFY(Main().MainMenu1->isVisible());
    QVERIFY(!Main().MainMenu1->isNativeMenuBar());
    QCOMPARE(Texts(Main().MainMenu1->actions()),
             QStringList({"&Archivo", "&Ver", "Cá&lculos", "A&yuda"}));
    QCOMPARE(Texts(Main().MenuArchivo->actions()),
             QStringList({"Abrir caso…", "Guardar caso", "Guardar caso como…", "Guardar informe…",
                          "Exportar resultados (CSV)…", "Salir"}));
    QCOMPARE(Texts(Main().MenuVer->actions()),
             QStringList({"Gráfico de conversión…", "Idioma / Language…"}));
    QCOMPARE(Texts(Main().MenuCalculos->actions()),
             QStringList({"Horno adiabático…", "Tren Claus…", "Estudio de incertidumbre…"}));
    QCOMPARE(Texts(Main().MenuAyuda->actions()), QStringList({"Contenido", "Acerca de Tavirelo"}));
    QCOMPARE(Main().AbrirCaso1->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(Main().GuardarCaso1->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(Main().GraficoConversion1->shortcut(), QKeySequence("F2"));
    QCOMPARE(Main().Horno1->shortcut(), QKeySequence("Ctrl+H"));
    QCOMPARE(Main().Tren1->shortcut(), QKeySequence("Ctrl+T"));
    QCOMPARE(Main().Ayuda1->shortcut(), QKeySequence("F1"));
    // Nothing to keep before a run.
    QVERIFY(!Main().GuardarInforme1->isEnabled());
    QVERIFY(!Main().ExportarResultados1->isEnabled());
  }

  // The menu bar is added above: the client area and every control in it, measured from the
  // window's top-left corner, are where they were plus the menu bar's height.
  void clientAreaSitsUnchangedBelowTheMenuBar() {
    const int menuHeight = Main().MainMenu1->height();
    QVERIFY(menuHeight > 10);
    QCOMPARE(Main().MainMenu1->geometry(), QRect(0, 0, 337, menuHeight));
    QCOMPARE(Main().ClientArea->geometry(), QRect(0, menuHeight, 337, 418));
    QCOMPARE(Main().ClientArea->backgroundRole(), QPalette::Button);
    QCOMPARE(Main().ClientArea->font(), Main().font());
    const std::vector<std::pair<QWidget*, QRect>> controls{
        {Main().Edit2, {32, 8, 89, 22}},      {Main().Edit1, {32, 39, 89, 22}},
        {Main().BitBtn3, {152, 6, 85, 30}},   {Main().BitBtn1, {240, 6, 85, 30}},
        {Main().BitBtn4, {152, 38, 85, 30}},  {Main().BitBtn2, {240, 38, 85, 30}},
        {Main().RichEdit1, {8, 80, 321, 329}}};
    for (const auto& [control, box] : controls) {
      QCOMPARE(control->parentWidget(), Main().ClientArea);
      QCOMPARE(control->geometry(), box);
      QCOMPARE(control->mapTo(&Main(), QPoint(0, 0)), box.topLeft() + QPoint(0, menuHeight));
    }
    for (QLabel* label : {Main().Label1, Main().Label2, Main().Label3, Main().Label4})
      QCOMPARE(label->parentWidget(), Main().ClientArea);
  }

  void functionKeysReachTheirCommands() {
    QTest::keyClick(&Main(), Qt::Key_F1);
    QTRY_VERIFY(Main().HelpWindow() != nullptr && Main().HelpWindow()->isVisible());
    QVERIFY(Activate(Main()));
    QTest::keyClick(&Main(), Qt::Key_F2);
    QTRY_VERIFY(Main().ChartWindow() != nullptr && Main().ChartWindow()->isVisible());
  }

  // Ctrl+O asks for a case to open; Ctrl+S on a case never saved asks where to save it.
  void controlKeysOpenTheFileDialogs() {
    QTemporaryDir folder;
    RememberFolderForTest(folder.path());
    BoxAnswerer answerer;  // cancels the dialogs
    QTest::keyClick(&Main(), Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(answerer.FileDialogs().size(), 1);
    QCOMPARE(answerer.FileDialogs()[0].Caption, QString("Abrir caso"));
    QCOMPARE(answerer.FileDialogs()[0].Mode, QFileDialog::AcceptOpen);
    QCOMPARE(answerer.FileDialogs()[0].Folder, QDir(folder.path()).absolutePath());
    QVERIFY(Activate(Main()));
    QTest::keyClick(&Main(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(answerer.FileDialogs().size(), 2);
    QCOMPARE(answerer.FileDialogs()[1].Caption, QString("Guardar caso como"));
    QCOMPARE(answerer.FileDialogs()[1].Mode, QFileDialog::AcceptSave);
    QVERIFY(answerer.Boxes().isEmpty());
    QVERIFY(Main().CasePath().isEmpty());
  }

  // A menu command on the problem first checks the field being typed in, as the buttons do: a
  // text that is no number is refused there, and the command does nothing else.
  void menuCommandsFirstCheckTheFocusedField_data() {
    QTest::addColumn<QString>("action");
    for (const char* name :
         {"AbrirCaso1", "GuardarCaso1", "GuardarCasoComo1", "GuardarInforme1",
          "ExportarResultados1", "GraficoConversion1", "Horno1", "Tren1", "Salir1"})
      QTest::newRow(name) << QString(name);
  }
  void menuCommandsFirstCheckTheFocusedField() {
    QFETCH(QString, action);
    QTemporaryDir folder;
    RememberFolderForTest(folder.path());
    Main().Edit1->setFocus();
    Main().Edit1->setText("mil");
    BoxAnswerer answerer;  // cancels any dialog
    auto* item = Main().findChild<QAction*>(action);
    QVERIFY(item != nullptr);
    item->setEnabled(true);  // the report and export items wait for a run otherwise
    item->trigger();
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    QCOMPARE(answerer.Boxes()[0].Text, QString(" Se esperaba un número real... "));
    QCOMPARE(Main().Edit1->text(), QString(" < Vacío >"));
    QVERIFY(answerer.FileDialogs().isEmpty());
    QVERIFY(Main().ChartWindow() == nullptr);
    QVERIFY(Main().FurnaceDialog() == nullptr);
    QVERIFY(Main().TrainDialog() == nullptr);
    QVERIFY(Main().isVisible());
  }

  // Alt+A stays the "&Ayuda" button's although "&Archivo" shares the letter; Alt+V, Alt+L, Alt+Y
  // and F10 open their menus.
  void buttonAcceleratorsWinOverMenuTitles() {
    QTest::keyClick(&Main(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(Main().HelpWindow() != nullptr && Main().HelpWindow()->isVisible());
    QVERIFY(!Main().MenuArchivo->isVisible());
    QVERIFY(Activate(Main()));
    const QList<std::pair<QKeyCombination, QMenu*>> keys{
        {Qt::ALT | Qt::Key_V, Main().MenuVer},
        {Qt::ALT | Qt::Key_L, Main().MenuCalculos},
        {Qt::ALT | Qt::Key_Y, Main().MenuAyuda},
        {QKeyCombination(Qt::Key_F10), Main().MenuArchivo}};
    for (const auto& [key, menu] : keys) {
      QTest::keyClick(&Main(), key.key(), key.keyboardModifiers());
      QTRY_VERIFY(menu->isVisible());
      menu->close();
      QTRY_VERIFY(!menu->isVisible());
      QVERIFY(Activate(Main()));
    }
    // Alt+C still calculates.
    BoxAnswerer answerer;
    QTest::keyClick(&Main(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!Main().RichEdit1->toPlainText().isEmpty());
    QVERIFY(Main().GuardarInforme1->isEnabled());
    QVERIFY(Main().ExportarResultados1->isEnabled());
  }

  void aboutBoxNamesTheProgram() {
    BoxAnswerer answerer;
    Main().AcercaDe1->trigger();
    QCOMPARE(answerer.Boxes().size(), 1);
    QCOMPARE(answerer.Boxes()[0].Caption, QString("Acerca de Tavirelo"));
    QVERIFY(answerer.Boxes()[0].Text.startsWith("Tavirelo "));
  }

  void captionNamesTheCaseAndMarksChanges() {
    const QString design = "Cálculo del equilibrio químico modificado";
    QCOMPARE(Main().windowTitle(), design);
    Main().Edit1->setText("  1100.0000");
    QCOMPARE(Main().windowTitle(), design + "*");
    QTemporaryDir folder;
    QVERIFY(Main().SaveCase(folder.filePath("horno.json")));
    QCOMPARE(Main().windowTitle(), design + " — horno.json");
    Main().Edit2->setText("     2.0000");
    QCOMPARE(Main().windowTitle(), design + " — horno.json*");
    Main().Edit2->setText("     1.0000");  // back to what was saved
    QCOMPARE(Main().windowTitle(), design + " — horno.json");
    // A feed changed in the editor counts once the main window is active again.
    Main().BitBtn3Click();
    QVERIFY(WaitActive(*Main().Editor()));
    Main().Editor()->StringGrid1->SetCell(1, sp::H2S - 1, "200");
    QVERIFY(Activate(Main()));
    QCOMPARE(Main().Problem().Feed[sp::H2S], 200.0);
    QTRY_COMPARE(Main().windowTitle(), design + " — horno.json*");
  }

 private:
  static void RememberFolderForTest(const QString& folder) {
    RememberFolder(QDir(folder).filePath("x.json"));
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeMenuBarTest() {
  return std::make_unique<tav::test::MenuBarTest>();
}

#include "menu_bar_test.moc"
