// Case files in the main window: save and open through the menu, a damaged file refused with the
// open case untouched, the question about unsaved changes, and the last run's report and
// results written to files.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"
#include "run/case_file.hpp"
#include "ui/string_grid.hpp"

namespace tav::test {

class CaseCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  QTemporaryDir folder_;
  TForm1& Main() { return fixture_->Main(); }
  QString Path(const char* name) const { return folder_.filePath(name); }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    QVERIFY(folder_.isValid());
  }
  void cleanup() { fixture_.reset(); }

  // Numbers that 4 decimals or 15 digits would change come back bit for bit, through the menu
  // and its dialogs; a field left as the opened case showed it keeps the case's exact number.
  void saveThenOpenGivesTheSameNumbers() {
    Composition feed = Main().Problem().Feed;
    feed[sp::H2S] = 1.0 / 3.0;
    feed[sp::O2] = 47.651800000000001;
    feed[kFirstHydrocarbon] = 1e-300;  // CH4
    feed[sp::N2] = 0.1 + 0.2;
    RestrictionAmounts restrictions{};
    restrictions[3] = 2.0 / 7.0;  // H2
    Main().Problem().Feed = feed;
    Main().Problem().Restrictions = restrictions;
    Main().Edit1->setText("  850.5000");
    Main().Edit2->setText("     1.2500");

    BoxAnswerer answerer;
    answerer.AnswerFileDialogsWith(Path("ronda"));  // no suffix: ".json" is added
    Main().GuardarCasoComo1->trigger();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QCOMPARE(Main().CasePath(), Path("ronda.json"));
    QVERIFY(!Main().CaseModified());

    // What is on disk, read by the core independently of the window.
    const Case written = ReadCaseFile(Path("ronda.json").toStdString());
    QCOMPARE(written.Feed, feed);
    QCOMPARE(written.Restrictions, restrictions);
    QCOMPARE(written.TemperatureC, 850.5);
    QCOMPARE(written.PressureAtm, 1.25);

    Main().FormCreate();  // back to the default problem
    QVERIFY(!(Main().Problem().Feed == feed));
    answerer.AnswerFileDialogsWith(Path("ronda.json"));
    Main().AbrirCaso1->trigger();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QCOMPARE(Main().Problem().Feed, feed);
    QCOMPARE(Main().Problem().Restrictions, restrictions);
    QCOMPARE(Main().Edit1->text(), QString("   850.5000"));  // checked as on leaving the field
    QCOMPARE(Main().Edit2->text(), QString("     1.2500"));
    QVERIFY(!Main().CaseModified());
    QCOMPARE(answerer.FileDialogs().last().Folder, folder_.path());  // the folder remembered

    // A temperature with more decimals than the field shows survives open and save untouched.
    Case precise = written;
    precise.TemperatureC = 1000.123456789012;
    WriteCaseFile(Path("preciso.json").toStdString(), precise);
    QVERIFY(Main().OpenCase(Path("preciso.json")));
    QCOMPARE(Main().Edit1->text(), QString("  1000.1235"));
    QVERIFY(Main().SaveCase(Path("copia.json")));
    QCOMPARE(ReadCaseFile(Path("copia.json").toStdString()).TemperatureC, 1000.123456789012);
    QCOMPARE(FileBytes(Path("copia.json")), FileBytes(Path("preciso.json")));
  }

  // Whatever is wrong with the file, one box names the file and the fault, and the window keeps
  // the case it had: numbers, fields, file name and caption.
  void damagedCaseIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fault");
    QTest::newRow("not JSON") << QByteArray("{\"pressure_atm\": 1.0,") << "JSON";
    QTest::newRow("unknown species") << QByteArray("{\"feed\": {\"XeF6\": 1}}") << "XeF6";
    QTest::newRow("negative feed") << QByteArray("{\"feed\": {\"H2S\": -1}}") << "H2S";
    QTest::newRow("pressure zero") << QByteArray("{\"pressure_atm\": 0}") << "pressure_atm";
    QTest::newRow("text for a number")
        << QByteArray("{\"temperature_C\": \"mil\"}") << "temperature_C";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4) << "JSON";
    QTest::newRow("the empty field's number")
        << QByteArray("{\"feed\": {\"SO2\": 670106160}}") << "feed.SO2";
    // Under a section the window keeps as text: refused when read, not when re-written later.
    QTest::newRow("train settings nested 100000 deep")
        << QByteArray("{\"feed\": {\"H2S\": 1}, \"train\": ") + QByteArray(100000, '[') +
               QByteArray(100000, ']') + QByteArray("}")
        << "64";
    QTest::newRow("missing file") << QByteArray() << "";
  }
  void damagedCaseIsRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, fault);
    QVERIFY(Main().OpenCase([this] {
      Case good = DefaultCase();
      good.TemperatureC = 900.0;
      WriteCaseFile(Path("bueno.json").toStdString(), good);
      return Path("bueno.json");
    }()));
    Main().Edit2->setText("     1.5000");  // an unsaved change, kept too
    const Composition feed = Main().Problem().Feed;
    const QString caption = Main().windowTitle();
    const QString damaged = Path("malo.json");
    if (!fault.isEmpty()) WriteBytes(damaged, content);

    BoxAnswerer answerer;
    QVERIFY(!Main().OpenCase(damaged));
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QCOMPARE(answerer.Boxes()[0].Icon, QMessageBox::Critical);
    QVERIFY2(text.startsWith("No se pudo abrir el caso"), qPrintable(text));
    QVERIFY2(text.contains(damaged), qPrintable(text));
    QVERIFY2(text.contains(fault), qPrintable(text));
    QCOMPARE(Main().Problem().Feed, feed);
    QCOMPARE(Main().Edit1->text(), QString("   900.0000"));
    QCOMPARE(Main().Edit2->text(), QString("     1.5000"));
    QCOMPARE(Main().CasePath(), Path("bueno.json"));
    QCOMPARE(Main().windowTitle(), caption);
    QVERIFY(Main().CaseModified());
  }

  // `tavirelo caso.json` opens its argument; a file that is no case gives the usual box and the
  // default problem stays; no argument opens nothing.
  void aCaseFileGivenOnTheCommandLineIsOpened() {
    Case given = DefaultCase();
    given.TemperatureC = 850.0;
    WriteCaseFile(Path("dado.json").toStdString(), given);
    QVERIFY(!OpenCaseArgument(Main(), {"tavirelo"}));
    QVERIFY(Main().CasePath().isEmpty());
    QVERIFY(OpenCaseArgument(Main(), {"tavirelo", Path("dado.json")}));
    QCOMPARE(Main().CasePath(), Path("dado.json"));
    QCOMPARE(Main().Edit1->text(), QString("   850.0000"));

    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    WriteBytes(Path("roto.json"), "{\"feed\": ");
    BoxAnswerer answerer;
    QVERIFY(!OpenCaseArgument(Main(), {"tavirelo", Path("roto.json")}));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.startsWith("No se pudo abrir el caso"),
             qPrintable(answerer.Boxes()[0].Text));
    QVERIFY(Main().CasePath().isEmpty());
    QCOMPARE(Main().Edit1->text(), QString("  1000.0000"));
  }

  // Leaving with unsaved changes asks; the answer decides whether the window closes and whether
  // the case is written first.
  void unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<double>("savedPressure");
    QTest::newRow("save") << int(QMessageBox::Save) << true << 3.0;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << 1.0;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << 1.0;
  }
  void unsavedChangesAreAskedAbout() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(double, savedPressure);
    QVERIFY(Main().SaveCase(Path("pregunta.json")));
    Main().Edit2->setText("     3.0000");
    BoxAnswerer answerer;
    answerer.AnswerWith(QMessageBox::StandardButton(answer));
    Main().Salir1->trigger();
    QCOMPARE(answerer.Boxes().size(), 1);
    QCOMPARE(answerer.Boxes()[0].ButtonCount, 3);
    QVERIFY2(answerer.Boxes()[0].Text.contains("pregunta.json"),
             qPrintable(answerer.Boxes()[0].Text));
    QCOMPARE(!Main().isVisible(), closes);
    QCOMPARE(ReadCaseFile(Path("pregunta.json").toStdString()).PressureAtm, savedPressure);
  }

  void nothingIsAskedWithoutChanges() {
    BoxAnswerer answerer;
    Main().Editor()->show();  // viewing the feed changes nothing
    QVERIFY(WaitActive(*Main().Editor()));
    QVERIFY(Activate(Main()));
    QVERIFY(!Main().CaseModified());
    Main().BitBtn1->click();
    QVERIFY(!Main().isVisible());
    QVERIFY(answerer.Boxes().isEmpty());
  }

  // Opening another case with unsaved changes asks first; cancelling keeps everything.
  void openingAskedFirstAndCancelKeepsTheCase() {
    Main().Edit1->setText("   700.0000");
    BoxAnswerer answerer;
    answerer.AnswerWith(QMessageBox::Cancel);
    Main().AbrirCaso1->trigger();
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY(answerer.FileDialogs().isEmpty());
    QCOMPARE(Main().Edit1->text(), QString("   700.0000"));
    QVERIFY(Main().CaseModified());
  }

  // An edited field is checked as on leaving it: text that is no number is not saved.
  void saveRefusesAFieldThatIsNoNumber() {
    Main().Edit1->setText("abc");
    BoxAnswerer answerer;
    QVERIFY(!Main().SaveCase(Path("nada.json")));
    QCOMPARE(answerer.Texts(), QStringList({" Se esperaba un número real... "}));
    QVERIFY(!QFile::exists(Path("nada.json")));
    QVERIFY(Main().CasePath().isEmpty());
  }

  // A field left empty, or an amount the editor took that no gas can have: the save is refused
  // with a box naming it, and no file is written.
  void saveRefusesEmptyAndImpossibleValues() {
    Main().Edit2->setText(" < Vacío >");
    BoxAnswerer answerer;
    QVERIFY(!Main().SaveCase(Path("caso.json")));
    QCOMPARE(answerer.Texts(), QStringList{"No se puede guardar el caso.\n\nEl campo P (presión, "
                                           "atm) está vacío: escriba un número."});
    Main().Edit2->setText("     1.0000");
    Main().Problem().Feed[sp::N2] = -5.0;
    QVERIFY(!Main().SaveCase(Path("caso.json")));
    QCOMPARE(answerer.Texts().value(1),
             QString("No se puede guardar el caso.\n\nLos moles de N2 no pueden ser negativos "
                     "(-5.0000)."));
    Main().Problem().Feed[sp::N2] = 719.941;
    Main().Problem().Restrictions[2] = EmptyValue;
    QVERIFY(!Main().SaveCase(Path("caso.json")));
    QVERIFY2(answerer.Texts().value(2).contains("La restricción de CS2 está vacía"),
             qPrintable(answerer.Texts().value(2)));
    QCOMPARE(answerer.Boxes().size(), 3);
    QVERIFY(!QFile::exists(Path("caso.json")));
    QVERIFY(Main().CasePath().isEmpty());
  }

  // The report is written as the run wrote salida.txt, byte for byte (the golden report); the
  // results table is UTF-8 CSV with the feed and the conversion table.
  void reportAndResultsAreWritten() {
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QCOMPARE(Main().RichEdit1->document()->blockCount(), 83);
    answerer.AnswerFileDialogsWith(Path("informe"));
    Main().GuardarInforme1->trigger();
    QFile golden(TAV_GOLDEN_REPORT);
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(FileBytes(Path("informe.txt")), golden.readAll());

    answerer.AnswerFileDialogsWith(Path("resultados.csv"));
    Main().ExportarResultados1->trigger();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    const QStringList lines = QString::fromUtf8(FileBytes(Path("resultados.csv"))).split('\n');
    QCOMPARE(lines[0], QString("species,feed_mol,minimum_mol,specified_mol"));
    QVERIFY2(lines[1].startsWith("H2S,212.3535,"), qPrintable(lines[1]));
    const qsizetype table = lines.indexOf("temperature_C,pressure_atm,conversion_percent,status");
    QCOMPARE(table, 1 + kSpeciesCount + 1);
    // The first row of the conversion table, as the report rounds it: 25.000 1.000 99.274.
    const QStringList first = lines[table + 1].split(',');
    QCOMPARE(first[0].toDouble(), 25.0);
    QCOMPARE(std::round(first[2].toDouble() * 1000.0) / 1000.0, 99.274);
    QCOMPARE(lines.mid(table + 1).filter(QRegularExpression("^[0-9]")).size(), kConversionRows);
  }

  void failingWriteNamesTheFile() {
    BoxAnswerer answerer;
    const QString nowhere = Path("no-existe/caso.json");
    QVERIFY(!Main().SaveCase(nowhere));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.startsWith("No se pudo guardar el caso"),
             qPrintable(answerer.Boxes()[0].Text));
    QVERIFY(answerer.Boxes()[0].Text.contains(nowhere));
    QVERIFY(Main().CasePath().isEmpty());
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeCaseCommandsTest() {
  return std::make_unique<tav::test::CaseCommandsTest>();
}

#include "case_commands_test.moc"
