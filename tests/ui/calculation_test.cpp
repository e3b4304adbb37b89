// "&Calcular" from the main window: the report in the pane, the failed-solve box, failures the
// run does not handle, and the editor's values reaching the report.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"
#include "ui/string_grid.hpp"

namespace tav::test {

namespace {

QStringList PaneLines(const TForm1& main) {
  return main.RichEdit1->toPlainText().split('\n');
}

bool RunFilesLeft() {
  for (const char* name : {"salida.txt", "visor.vis", "mensajes.men"}) {
    if (QFile::exists(name)) return true;
  }
  return false;
}

}  // namespace

class CalculationTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() {
    fixture_.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);  // no wait cursor left behind
  }

  void calcularShowsTheDefaultReport() {
    BoxAnswerer answerer;
    QTest::keyClick(&Main(), Qt::Key_C, Qt::AltModifier);  // the button clicks a moment later
    QTRY_COMPARE(Main().RichEdit1->document()->blockCount(), 83);
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    const QStringList lines = PaneLines(Main());
    QCOMPARE(lines.size(), 83);
    QCOMPARE(Main().RichEdit1->document()->blockCount(), 83);
    // The Windows-1252 letters of the report arrive as the letters they stand for.
    QCOMPARE(lines[0], QString(" Minimización modificada de la"));
    QCOMPARE(lines[1], QString("    energía libre de Gibbs."));
    QCOMPARE(lines[3], QString(" P                  =     1.00 atm"));
    QCOMPARE(lines[5], QString(" T especificada     =  1000.00 C"));
    QCOMPARE(lines[18], QString(" Especie    Inicio      Mínimo    A T y P"));
    QVERIFY2(lines[19].startsWith("     H2S   212.3535"), qPrintable(lines[19]));
    QCOMPARE(lines[46], QString("   Variación de la conversión a azufre"));
    QVERIFY2(lines[50].startsWith("      25.000       1.000"), qPrintable(lines[50]));
    QVERIFY2(lines[82].startsWith("    1625.000       1.000"), qPrintable(lines[82]));
    QCOMPARE(Main().Problem().SpecifiedTemperature, 1273.15);
    QVERIFY(!RunFilesLeft());
  }

  // The solve at an empty temperature fails: the box comes before the report, which still
  // arrives.
  void emptyTemperatureGivesTheSolveFailureBoxAndAReport() {
    Main().Edit1->setFocus();
    Main().Edit1->setText("abc");
    {
      BoxAnswerer answerer;
      PressKey(Qt::Key_Tab);
      QCOMPARE(answerer.Boxes().size(), 1);
    }
    QCOMPARE(Main().Edit1->text(), QString(" < Vacío >"));
    QString paneAtBox = "not seen";
    BoxAnswerer answerer(
        [&](const BoxAnswerer::Box&) { paneAtBox = Main().RichEdit1->toPlainText(); });
    Main().BitBtn4->click();
    QCOMPARE(answerer.Boxes().size(), 1);
    const BoxAnswerer::Box& box = answerer.Boxes()[0];
    QCOMPARE(box.Text, QString("No se resolvió la minimización de la energía libre de Gibbs."));
    QCOMPARE(box.Caption, QString("Error"));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.ButtonCount, 1);
    QCOMPARE(paneAtBox, QString());
    const QStringList lines = PaneLines(Main());
    QCOMPARE(lines.size(), 83);
    QCOMPARE(lines[5], QString(" T especificada     = 670106160.00 C"));
    QVERIFY(!RunFilesLeft());
  }

  // A missing data bank: an error box that names it, the pane as it was, the window usable.
  void missingDataBankKeepsThePane() {
    Main().BitBtn4->click();
    const QString before = Main().RichEdit1->toPlainText();
    QVERIFY(!before.isEmpty());
    QVERIFY(QFile::rename("banco.ban", "banco.guardado"));
    BoxAnswerer answerer;
    Main().Edit2->setText("     2.0000");
    Main().BitBtn4->click();
    QVERIFY(QFile::rename("banco.guardado", "banco.ban"));
    QCOMPARE(answerer.Boxes().size(), 1);
    const BoxAnswerer::Box& box = answerer.Boxes()[0];
    QCOMPARE(box.Caption, QString("Error"));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QVERIFY2(box.Text.startsWith("No se encontró el banco de datos \"banco.ban\""),
             qPrintable(box.Text));
    QVERIFY(box.Text.contains(QDir::currentPath()));
    QCOMPARE(Main().RichEdit1->toPlainText(), before);
    QVERIFY(!RunFilesLeft());
    // The next run, with the bank back, goes through.
    Main().BitBtn4->click();
    QCOMPARE(answerer.Boxes().size(), 1);
    QCOMPARE(PaneLines(Main())[3], QString(" P                  =     2.00 atm"));
  }

  // A data bank that ends early: the box names the bank and the cause.
  void shortDataBankIsNamedInTheBox() {
    QVERIFY(QFile::copy("banco.ban", "banco.guardado"));
    {
      QFile bank("banco.ban");
      QVERIFY(bank.resize(5391));
    }
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QVERIFY(QFile::remove("banco.ban"));
    QVERIFY(QFile::rename("banco.guardado", "banco.ban"));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.startsWith("No se pudo leer el banco de datos \"banco.ban\""),
             qPrintable(answerer.Boxes()[0].Text));
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());
  }

  // Values typed into the editor's grids reach the next report.
  void editorValuesReachTheNextReport() {
    Main().BitBtn3->click();
    TForm2& editor = *Main().Editor();
    QVERIFY(WaitActive(editor));
    editor.StringGrid1->setFocus();
    editor.StringGrid1->setCurrentCell(0, 1);  // H2S
    TypeText("300");
    PressKey(Qt::Key_Return);
    editor.StringGrid2->setFocus();
    editor.StringGrid2->setCurrentCell(2, 1);  // H2
    TypeText("0.5");
    BoxAnswerer answerer;
    QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(Main().Problem().Feed[sp::H2S], 300.0);
    QCOMPARE(Main().Problem().Restrictions[3], 0.5);
    QVERIFY(Activate(Main()));
    Main().BitBtn4->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    const QStringList lines = PaneLines(Main());
    QCOMPARE(lines.size(), 83);
    QVERIFY2(lines[14].startsWith("      H2     0.5000"), qPrintable(lines[14]));
    QVERIFY2(lines[19].startsWith("     H2S   300.0000"), qPrintable(lines[19]));
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeCalculationTest() {
  return std::make_unique<tav::test::CalculationTest>();
}

#include "calculation_test.moc"
