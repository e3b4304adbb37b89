// "&Calcular" from the main window: the report in the pane, the failed-solve box, failures the
// run does not handle, and the editor's values reaching the report.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"
#include "ui/message_box.hpp"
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

  // An empty field or cell, a negative amount or a pressure not above 0 never enters the
  // calculation: "&Calcular" gives a box that names the field or the species, before the run
  // writes anything; the pane keeps the last report.
  void emptyOrImpossibleValuesAreRefusedNamingThem_data() {
    QTest::addColumn<QString>("pressure");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<int>("species");  // the feed entry changed; 0 for none
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("named");
    const QString p = "     1.0000", t = "  1000.0000";
    QTest::newRow("empty T") << p << " < Vacío >" << 0 << 0.0
                             << "El campo T (temperatura, C) está vacío: escriba un número.";
    QTest::newRow("empty P") << " < Vacío >" << t << 0 << 0.0
                             << "El campo P (presión, atm) está vacío: escriba un número.";
    QTest::newRow("zero P") << "     0.0000" << t << 0 << 0.0
                            << "El campo P (presión, atm) debe ser mayor que 0, no 0.0000.";
    QTest::newRow("below 0 K")
        << p << "  -300.0000" << 0 << 0.0
        << "El campo T (temperatura, C) debe estar por encima del cero absoluto (-273.15 C), no "
           "-300.0000.";
    QTest::newRow("empty feed cell")
        << p << t << int(sp::SO2) << EmptyValue
        << "Los moles de SO2 están vacíos en el editor de la composición: escriba un número (0 "
           "si no hay).";
    QTest::newRow("negative feed")
        << p << t << int(sp::O2) << -5.0 << "Los moles de O2 no pueden ser negativos (-5.0000).";
  }
  void emptyOrImpossibleValuesAreRefusedNamingThem() {
    QFETCH(QString, pressure);
    QFETCH(QString, temperature);
    QFETCH(int, species);
    QFETCH(double, amount);
    QFETCH(QString, named);
    Main().RichEdit1->setFocus();  // the fields were left before they were emptied
    Main().BitBtn4->click();
    const QString before = Main().RichEdit1->toPlainText();
    QCOMPARE(PaneLines(Main()).size(), 83);
    const ProblemState problem = Main().Problem();
    Main().Edit2->setText(pressure);
    Main().Edit1->setText(temperature);
    if (species != 0) Main().Problem().Feed[species] = amount;
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QCOMPARE(answerer.Texts(), QStringList{"No se puede calcular.\n\n" + named});
    QCOMPARE(answerer.Boxes()[0].Icon, QMessageBox::Critical);
    QCOMPARE(Main().RichEdit1->toPlainText(), before);
    QCOMPARE(Main().Problem().SpecifiedPressure, problem.SpecifiedPressure);
    QCOMPARE(Main().Problem().SpecifiedTemperature, problem.SpecifiedTemperature);
    QVERIFY(!RunFilesLeft());
  }

  // "abc" typed for H2S in the editor, Enter, "&Terminar" and the box's OK: the cell is empty,
  // and neither "&Calcular" nor a save takes it.
  void anEmptyEditorCellReachesNoRunAndNoCase() {
    QTemporaryDir folder;
    Main().BitBtn3->click();
    TForm2& editor = *Main().Editor();
    QVERIFY(WaitActive(editor));
    editor.StringGrid1->setFocus();
    editor.StringGrid1->setCurrentCell(0, 1);  // H2S
    TypeText("abc");
    PressKey(Qt::Key_Return);
    BoxAnswerer answerer;
    QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
    QCOMPARE(answerer.Texts(), QStringList{" Se esperaba un número real... "});
    QVERIFY(!editor.isVisible());
    QCOMPARE(Main().Problem().Feed[sp::H2S], EmptyValue);
    QVERIFY(Activate(Main()));
    Main().BitBtn4->click();
    const QString named =
        "Los moles de H2S están vacíos en el editor de la composición: escriba "
        "un número (0 si no hay).";
    QCOMPARE(answerer.Texts().value(1), "No se puede calcular.\n\n" + named);
    QCOMPARE(Main().RichEdit1->toPlainText(), QString());
    QVERIFY(!Main().SaveCase(folder.filePath("caso.json")));
    QCOMPARE(answerer.Texts().value(2), "No se puede guardar el caso.\n\n" + named);
    QVERIFY(!QFile::exists(folder.filePath("caso.json")));
    QCOMPARE(answerer.Boxes().size(), 3);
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

  // A failure the run does not handle is told entirely in Spanish, its step included.
  void aNumericFailureBoxIsInSpanish() {
    const Composition feed = Main().Problem().Feed;
    Main().Problem().Feed = Composition{};
    Main().Problem().Feed[sp::S2] = 10.0;  // no gas besides sulfur vapour: no dew point
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    Main().Problem().Feed = feed;
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QVERIFY2(text.startsWith("Fallo numérico: "), qPrintable(text));
    QVERIFY2(text.contains("Dónde: punto de rocío de la alimentación: "), qPrintable(text));
    for (const char* english : {"dew point", "feed", "division", "search", "comparison", "store"})
      QVERIFY2(!text.contains(english), qPrintable(text));
    // The failed run leaves its trace files, as documented; they go before the next test.
    QVERIFY(QFile::remove("visor.vis"));
    QVERIFY(QFile::remove("mensajes.men"));
  }

  // The steps of the run and the operations of the arithmetic, each named in Spanish.
  void numericFailureStepsAreNamedInSpanish() {
    const struct {
      const char* where;
      const char* shown;
    } cases[] = {
        {"minimum-conversion search: division",
         "Dónde: búsqueda de la temperatura de mínima conversión: división"},
        {"equilibrium at the specified conditions: ln",
         "Dónde: equilibrio a la temperatura y presión especificadas: logaritmo natural"},
        {"conversion table: exp", "Dónde: tabla de conversión: exponencial"},
        {"dew point at the minimum: store", "Dónde: punto de rocío en el mínimo: paso a doble"},
    };
    for (const auto& c : cases) {
      QString text;
      try {
        throw NumericFailure(NumericFailure::Kind::DivisionByZero, c.where);
      } catch (...) {
        text = DescribeCurrentFailure();
      }
      QVERIFY2(text.contains(QString::fromUtf8(c.shown)), qPrintable(text));
    }
  }

  // A damaged data bank: the box names the bank, the record and the value, in Spanish.
  void aDamagedDataBankIsRefusedNamingTheRecord() {
    QVERIFY(QFile::copy("banco.ban", "banco.guardado"));
    {
      QFile bank("banco.ban");
      QVERIFY(bank.open(QIODevice::ReadWrite));
      QVERIFY(bank.seek(8 * 618));  // sulfur in H2S
      const double nearlyNothing = 0.037;
      QCOMPARE(bank.write(reinterpret_cast<const char*>(&nearlyNothing), 8), qint64(8));
    }
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QVERIFY(QFile::remove("banco.ban"));
    QVERIFY(QFile::rename("banco.guardado", "banco.ban"));
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QVERIFY2(text.startsWith("No se pudo leer el banco de datos \"banco.ban\""), qPrintable(text));
    QVERIFY2(text.contains("el registro 618 (ElementMatrix[2][1]) contiene 0.036999999999999998: "
                           "da una cuenta de 0 átomos, pero H2S tiene 1 átomo de azufre"),
             qPrintable(text));
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());
    QVERIFY(!RunFilesLeft());
  }

  // A data bank that is a FIFO: refused at once (a blocking open would freeze the window), in
  // Spanish.
  void aFifoDataBankIsRefusedAtOnce() {
    QVERIFY(QFile::rename("banco.ban", "banco.guardado"));
    QVERIFY(mkfifo("banco.ban", 0600) == 0);
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QVERIFY(QFile::remove("banco.ban"));
    QVERIFY(QFile::rename("banco.guardado", "banco.ban"));
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QVERIFY2(text.contains("es una tubería con nombre (FIFO); solo se lee un archivo normal."),
             qPrintable(text));
  }

  // A link the user left at a name of the run's files keeps its target's bytes.
  void aLinkAtTheReportsNameKeepsItsTarget() {
    {
      QFile notes("notas.txt");
      QVERIFY(notes.open(QIODevice::WriteOnly));
      notes.write("mis notas\n");
    }
    QVERIFY(QFile::link("notas.txt", "salida.txt"));
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QCOMPARE(PaneLines(Main()).size(), 83);
    QFile notes("notas.txt");
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("mis notas\n"));
    QVERIFY(!RunFilesLeft());
    QVERIFY(QFile::remove("notas.txt"));
  }

  // A second window calculating in the same folder: the run waits a moment, then a Spanish box
  // says the folder is in use; the other run's files are untouched.
  void aBusyWorkingFolderGivesAClearBox() {
    {
      QFile other("salida.txt");
      QVERIFY(other.open(QIODevice::WriteOnly));
      other.write("el informe del otro cálculo");
    }
    {
      const FolderLock otherRun(".", std::chrono::milliseconds(0));
      BoxAnswerer answerer;
      Main().BitBtn4->click();
      QCOMPARE(answerer.Boxes().size(), 1);
      const QString text = answerer.Boxes()[0].Text;
      QVERIFY2(text.contains("Otro cálculo está en curso en la misma carpeta de trabajo. Vuelva a "
                             "calcular cuando haya terminado."),
               qPrintable(text));
      QVERIFY(text.contains(QDir::toNativeSeparators(QDir::currentPath())));
    }
    QFile other("salida.txt");
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("el informe del otro cálculo"));
    QVERIFY(QFile::remove("salida.txt"));
  }

  // "1000 C" in the temperature field and Alt+C at once: the field's box, and no run at all, so
  // the pane keeps the last report. Once the field holds a number the run goes through.
  void calcularWithTextThatIsNoNumberDoesNotRun() {
    Main().BitBtn4->click();
    const QString before = Main().RichEdit1->toPlainText();
    QVERIFY(!before.isEmpty());
    Main().Edit1->setFocus();
    Main().Edit1->selectAll();
    PressKey(Qt::Key_Delete);
    TypeText("1000 C");
    BoxAnswerer answerer;
    PressKey(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    QTest::qWait(200);
    QCOMPARE(answerer.Texts(), QStringList{" Se esperaba un número real... "});
    QCOMPARE(Main().RichEdit1->toPlainText(), before);
    QCOMPARE(Main().Problem().SpecifiedTemperature, 1273.15);
    QVERIFY(!RunFilesLeft());

    QVERIFY(Activate(Main()));  // as the window manager does when the box closes
    QCOMPARE(QApplication::focusWidget(), Main().Edit1);
    Main().Edit1->selectAll();
    PressKey(Qt::Key_Delete);
    TypeText("900");
    PressKey(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(PaneLines(Main())[5], QString(" T especificada     =   900.00 C"));
    QCOMPARE(Main().Edit1->text(), QString("   900.0000"));
    QCOMPARE(answerer.Boxes().size(), 1);
  }

  // "212,5" typed for H2S in the editor, then the main window's "&Calcular": the editor's box
  // names the species, and the run computes with the amount H2S had.
  void editorTextThatIsNoNumberNeverReachesTheRun() {
    Main().BitBtn3->click();
    TForm2& editor = *Main().Editor();
    QVERIFY(WaitActive(editor));
    editor.StringGrid1->setFocus();
    editor.StringGrid1->setCurrentCell(0, 1);  // H2S
    TypeText("212,5");
    BoxAnswerer answerer;
    Main().activateWindow();  // the user clicks into the main window
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.startsWith("Moles de H2S: "),
             qPrintable(answerer.Boxes()[0].Text));
    QCOMPARE(Main().Problem().Feed[sp::H2S], 212.3535);
    QVERIFY(Activate(Main()));  // as the window manager does when the box closes
    Main().BitBtn4->click();
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(PaneLines(Main())[19].startsWith("     H2S   212.3535"),
             qPrintable(PaneLines(Main())[19]));
  }

  // The window looks for the data bank where the command-line program does: the working folder,
  // beside the program, the installed bank; with none, its box names each place it looked.
  void dataBankIsLookedForWhereTheCommandLineLooks() {
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QDir root(elsewhere.path());
    QVERIFY(root.mkpath("prefix/bin") && root.mkpath("prefix/share/tavirelo") &&
            root.mkpath("installed"));
    DataBankPlaces places = Main().BankPlaces();
    places.ProgramDir = root.filePath("prefix/bin").toStdString();
    places.InstalledBank = root.filePath("installed/banco.ban").toStdString();
    Main().SetBankPlaces(places);
    const QStringList others{root.filePath("prefix/bin/banco.ban"),
                             root.filePath("prefix/share/tavirelo/banco.ban"),
                             root.filePath("installed/banco.ban")};
    QVERIFY(QFile::rename("banco.ban", "banco.guardado"));
    BoxAnswerer answerer;
    for (const QString& place : others) {
      QVERIFY(QFile::copy("banco.guardado", place));
      Main().RichEdit1->clear();
      Main().BitBtn4->click();
      QCOMPARE(PaneLines(Main()).size(), 83);
      QVERIFY(QFile::remove(place));
    }
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    Main().BitBtn4->click();
    QVERIFY(QFile::rename("banco.guardado", "banco.ban"));
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QVERIFY2(text.startsWith("No se encontró el banco de datos \"banco.ban\""), qPrintable(text));
    qsizetype at = text.indexOf(QDir(QDir::currentPath()).filePath("banco.ban"));
    QVERIFY2(at > 0, qPrintable(text));
    for (const QString& place : others) {
      const qsizetype next = text.indexOf(place, at + 1);
      QVERIFY2(next > at, qPrintable(text));
      at = next;
    }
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
