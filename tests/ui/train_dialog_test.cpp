// "Tren Claus": opened by Ctrl+T from the main window, it shows the core's train, stage by stage,
// its recovery and charts, writes the stages to a CSV file, and keeps its settings in the case.

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>
#include <tuple>

#include "claus/claus_train.hpp"
#include "gui_test_support.hpp"
#include "model/text_format.hpp"
#include "run/case_file.hpp"
#include "run/train_settings.hpp"
#include "ui/look.hpp"
#include "ui/train_dialog.hpp"

namespace tav::test {

namespace {

// Qt test suite for the Claus train dialog: each test gets a new WindowsFixture, opens the dialog
// through it, sets fields or loads a case, clicks Calculate and compares the stages table,
// recovery label, chart and exported CSV with ClausTrain run directly. CoreResult gives that
// direct run on the "banco.ban" bank with the default feed, with its trace outputs sent to
// NullSink objects. Other tests feed bad field text, a feed with an empty or negative amount, or
// case files with damaged settings, and expect exactly one box naming the cause. The settings test
// checks that edits mark the main window's case changed, are saved with it, read back by
// TrainSettingsOf, and shown again when a case is opened.
TrainResult CoreResult(const TrainConditions& conditions) {
  DataBank bank;
  LoadDataBank(bank, "banco.ban");
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  return ClausTrain(solver, DefaultFeed(), conditions);
}

}  // namespace

class TrainDialogTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  // Case files and CSVs are written here; the folder lives as long as the test object, so it is
  // shared by every test.
  QTemporaryDir folder_;
  TForm1& Main() { return fixture_->Main(); }
  QString Path(const char* name) const { return folder_.filePath(name); }

  TTrainDialog& Open() { return fixture_->OpenTrain(); }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    QVERIFY(folder_.isValid());
  }
  void cleanup() {
    fixture_.reset();
    // After the fixture is gone, no override cursor may remain set.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // A case whose train and tail-gas settings cannot be used opens with the defaults shown and
  // one box naming each damaged key.
  void damagedSettingsOpenAsDefaultsAndAreNamed() {
    // The dialog is opened first, so it is already showing when the damaged case loads; the boiler
    // at -500 and the quench outlet at 120 must both be named in a single box.
    TTrainDialog& dialog = Open();
    WriteBytes(Path("danado.json"),
               R"({"feed": {"H2S": 90, "H2O": 10}, "train": {"boiler_C": -500},
                   "tgtu": {"quench_outlet_C": 120}})");
    BoxAnswerer answerer;
    QVERIFY(Main().OpenCase(Path("danado.json")));
    QCOMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    QVERIFY2(text.contains("train.boiler_C") && text.contains("tgtu.quench_outlet_C"),
             qPrintable(text));
    QCOMPARE(dialog.BoilerEdit->text().trimmed().toDouble(), TrainSettings{}.BoilerC);
    QVERIFY(dialog.TailGas() == TgtuSettings{});
  }

  void showsTheCoreTrainAndExportsIt() {
    const QSize mainSize = Main().size();
    TTrainDialog& dialog = Open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Tren Claus"));
    QCOMPARE(dialog.ConvertersSpin->value(), 2);
    // Number fields are shown 11 wide with 4 decimals, so 315 reads "   315.0000"; with 2
    // converters, condenser edits 0 to 2 are enabled but the fourth and the third reheat are not.
    QCOMPARE(dialog.BoilerEdit->text(), QString("   315.0000"));
    QVERIFY(dialog.CondenserEdits[2]->isEnabled());
    QVERIFY(!dialog.CondenserEdits[3]->isEnabled());
    QVERIFY(!dialog.ReheatEdits[2]->isEnabled());
    QVERIFY(!dialog.ExportButton->isEnabled());
    QVERIFY(!dialog.SettingsEdited());

    for (int converters : {2, 3}) {
      dialog.ConvertersSpin->setValue(converters);
      BoxAnswerer answerer;
      dialog.CalculateButton->click();
      QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
      // Only the converter count and air ForRatio are set, so the dialog's other defaults must
      // give the same train as TrainConditions' own defaults.
      TrainConditions conditions;
      conditions.ConverterCount = converters;
      conditions.Air = FurnaceAir::ForRatio;
      const TrainResult expected = CoreResult(conditions);
      QCOMPARE(dialog.LastResult().Status, SolveStatus::Solved);
      QCOMPARE(dialog.LastResult().Recovery, expected.Recovery);
      QCOMPARE(dialog.StagesTable->rowCount(), static_cast<int>(expected.Stages.size()));
      QCOMPARE(dialog.StagesTable->item(0, 0)->text(), QString("Horno"));
      // One row per stage, from "Horno" to the last condenser, converters + 1: "Condensador 4" for
      // 3 converters.
      const int last = dialog.StagesTable->rowCount() - 1;
      QCOMPARE(dialog.StagesTable->item(last, 0)->text(),
               QString("Condensador %1").arg(converters + 1));
      // Column 3 shows the sulfur condensed at 4 decimals; the label shows the recovery as a
      // percent at 2 decimals.
      QCOMPARE(dialog.StagesTable->item(last, 3)->text(),
               Utf8(FormatFixed(expected.Stages.back().SulfurCondensedMol, 0, 4)));
      QCOMPARE(dialog.RecoveryLabel->text(),
               "Recuperación: " + Utf8(FormatFixed(100.0 * expected.Recovery, 0, 2)) + " %");
      QVERIFY(dialog.SulfurChart->chart() != nullptr);
      QCOMPARE(dialog.SulfurChart->chart()->series().size(), 1);
      QVERIFY(dialog.ExportButton->isEnabled());

      const QString path = Path("tren.csv");
      // The exported file must be the core's TrainCsv of the same result, byte for byte.
      dialog.ExportTo(path);
      QCOMPARE(FileBytes(path).toStdString(), TrainCsv(expected));
    }
    // Opening and calculating in the dialog must not resize the main window.
    QCOMPARE(Main().size(), mainSize);
    QVERIFY(Main().RichEdit1->toPlainText().isEmpty());  // no run was made
  }

  void badFieldsGiveAnErrorBox() {
    TTrainDialog& dialog = Open();
    // Each case puts one bad text in one field and expects a box with the given fragment, compared
    // without regard to case.
    const struct {
      QLineEdit* field;
      const char* text;
      const char* mentions;
    } cases[] = {
        {dialog.BoilerEdit, "abc", "Caldera: se esperaba un número real."},
        {dialog.HydrolysisEdit, "1", "hidrolizada"},
        {dialog.ReheatEdits[0], "-300", "convertidor 1"},
        {dialog.CondenserEdits[3], "x", "Condensador 4: se esperaba"},  // saved with the case
        {dialog.RatioEdit, "0", "mayor que 0"},
    };
    for (const auto& c : cases) {
      const QString before = c.field->text();
      c.field->setText(c.text);
      BoxAnswerer answerer;
      dialog.CalculateButton->click();
      QCOMPARE(answerer.Boxes().size(), 1);
      QVERIFY2(answerer.Boxes()[0].Text.contains(c.mentions, Qt::CaseInsensitive),
               qPrintable(answerer.Boxes()[0].Text));
      QVERIFY(!dialog.ExportButton->isEnabled());
      // The old text is restored so the next case fails only on its own field.
      c.field->setText(before);
    }
  }

  // The feed the editor left with an empty cell or a negative amount never reaches the train: the
  // box names the species.
  void emptyOrImpossibleFeedIsRefusedNamingIt() {
    TTrainDialog& dialog = Open();
    for (const auto& [species, amount, named] :
         {std::tuple<int, double, const char*>{sp::SO2, EmptyValue,
                                               "Los moles de SO2 están vacíos"},
          std::tuple<int, double, const char*>{sp::N2, -5.0, "Los moles de N2 no pueden ser"}}) {
      // The amount is set straight in the main window's problem and put back after the check, so
      // each case tests one species.
      const double kept = Main().Problem().Feed[species];
      Main().Problem().Feed[species] = amount;
      BoxAnswerer answerer;
      dialog.CalculateButton->click();
      QCOMPARE(answerer.Boxes().size(), 1);
      QVERIFY2(answerer.Boxes()[0].Text.contains(named), qPrintable(answerer.Boxes()[0].Text));
      QVERIFY(!dialog.ExportButton->isEnabled());
      // A refused feed leaves the stages table empty and export disabled.
      QCOMPARE(dialog.StagesTable->rowCount(), 0);
      Main().Problem().Feed[species] = kept;
    }
  }

  // The settings edited in the window mark the case changed and are saved with it, read back by
  // the core; a case opened shows its own.
  void settingsAreSavedWithTheCaseAndOpenedFromIt() {
    const QString design = TForm1::kCaption;
    TTrainDialog& dialog = Open();
    // The title's "*" follows the value: 3 converters marks the case changed, going back to 2
    // clears it.
    QCOMPARE(Main().windowTitle(), design);
    dialog.ConvertersSpin->setValue(3);
    QCOMPARE(Main().windowTitle(), design + "*");
    dialog.ConvertersSpin->setValue(2);
    QCOMPARE(Main().windowTitle(), design);
    dialog.ConvertersSpin->setValue(3);
    dialog.CondenserEdits[0]->setText("165.25");
    dialog.RatioEdit->setText("1.75");
    dialog.InletEdit->setText("150");
    QVERIFY(Main().CaseModified());
    QVERIFY(Main().SaveCase(Path("tren.json")));
    QVERIFY(!Main().CaseModified());
    QCOMPARE(Main().windowTitle(), design + " — tren.json");

    // The saved file is read back through the core: condenser edit 0 is stored as CondensersC[1],
    // and the inlet goes to the furnace settings, not the train.
    const Case written = ReadCaseFile(Path("tren.json").toStdString());
    TrainSettings expected;
    expected.Converters = 3;
    expected.CondensersC[1] = 165.25;
    expected.AirForRatio = 1.75;
    QVERIFY(TrainSettingsOf(written, "tren.json") == expected);
    QCOMPARE(FurnaceSettingsOf(written, "tren.json").InletTemperatureC, 150.0);
    // What was saved is shown, as a case opened would be.
    QCOMPARE(dialog.CondenserEdits[0]->text(), QString("   165.2500"));
    QVERIFY(!dialog.SettingsEdited());

    // A case of its own: its numbers come to the window exactly, and a run uses them.
    WriteBytes(Path("otro.json"),
               R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}, "inlet_temperature_C": 200,)"
               R"( "train": {"converters": 1, "boiler_C": 300.123456, "air_for_ratio": 2.1}})");
    QVERIFY(Main().OpenCase(Path("otro.json")));
    QCOMPARE(dialog.ConvertersSpin->value(), 1);
    // 300.123456 is shown rounded to 300.1235, yet the run uses the full value, as the expected
    // conditions below show.
    QCOMPARE(dialog.BoilerEdit->text(), QString("   300.1235"));
    QCOMPARE(dialog.RatioEdit->text(), QString("     2.1000"));
    QCOMPARE(dialog.InletEdit->text(), QString("   200.0000"));
    QVERIFY(!Main().CaseModified());
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    TrainConditions conditions;
    conditions.ConverterCount = 1;
    // Celsius values become kelvin by adding 273.15.
    conditions.BoilerOutletK = 300.123456 + 273.15;
    conditions.Air = FurnaceAir::ForRatio;
    conditions.TargetRatio = 2.1;
    conditions.Furnace.InletTemperatureK = 200 + 273.15;
    DataBank bank;
    LoadDataBank(bank, "banco.ban");
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    QCOMPARE(dialog.LastResult().Recovery,
             ClausTrain(solver, Main().Problem().Feed, conditions).Recovery);

    // Saved without an edit in the window, the case keeps its "train" as it was written.
    Main().Edit1->setText("  1100.0000");
    QVERIFY(Main().SaveCase(Path("otro.json")));
    const Case kept = ReadCaseFile(Path("otro.json").toStdString());
    QCOMPARE(kept.Settings.size(), std::size_t{2});
    QVERIFY(kept.Settings[1].second ==
            R"({"converters":1,"boiler_C":300.123456,"air_for_ratio":2.1})");
  }

  // A converter without a dew point says why in words, never as a number such as nan or -273.15.
  void aMissingDewPointIsSaidInWords() {
    TrainStage converter;
    converter.Unit = TrainUnit::Converter;
    converter.DewPointK = 500.0;
    converter.DewPointMarginK = 12.4;
    // DewPointTexts gives the margin and the dew point in °C: 500 K less 273.15 is 226.85, shown
    // "226.9".
    QCOMPARE(DewPointTexts(converter), std::make_pair(QString("12.4"), QString("226.9")));
    converter.DewPointK = 0.0;
    converter.DewPointMarginK = std::nan("");
    // A zero dew point with a NaN margin and no S8 reads "sin vapor de azufre"; once the outlet
    // has some S8 both texts read "no hallada".
    QCOMPARE(DewPointTexts(converter).first, QString("sin vapor de azufre"));
    converter.Outlet[sp::S8] = 1e-6;
    QCOMPARE(DewPointTexts(converter),
             std::make_pair(QString("no hallada"), QString("no hallada")));
    TrainStage condenser;
    condenser.Unit = TrainUnit::Condenser;
    // A condenser has no dew-point texts, so both are empty.
    QCOMPARE(DewPointTexts(condenser), std::make_pair(QString(), QString()));

    // In the window: every converter's margin is a number or those words.
    TTrainDialog& dialog = Open();
    dialog.CalculateButton->click();
    int converters = 0;
    for (int row = 0; row < dialog.StagesTable->rowCount(); ++row) {
      if (!dialog.StagesTable->item(row, 0)->text().startsWith("Convertidor")) continue;
      ++converters;
      const QString margin = dialog.StagesTable->item(row, 6)->text();
      bool number = false;
      margin.toDouble(&number);
      QVERIFY2(number || margin == "no hallada" || margin == "sin vapor de azufre",
               qPrintable(margin));
      QVERIFY(!margin.contains("nan"));
    }
    // The default 2 converters must give exactly two converter rows.
    QCOMPARE(converters, 2);
    QCOMPARE(dialog.ResultTabs->tabText(0), QString("Etapas"));
  }

  // Damaged settings in a case: the window says so once and shows the defaults; the case opens.
  void damagedSettingsInACaseAreToldAndLeftAlone() {
    TTrainDialog& dialog = Open();
    // Converters set to 3 first, so returning to 2 shows the defaults replaced what was showing.
    dialog.ConvertersSpin->setValue(3);
    WriteBytes(Path("roto.json"),
               R"({"feed": {"H2S": 10}, "train": {"converters": 7}, "heat_loss_percent": 100})");
    BoxAnswerer answerer;
    QVERIFY(Main().OpenCase(Path("roto.json")));
    QTRY_COMPARE(answerer.Boxes().size(), 1);
    const QString text = answerer.Boxes()[0].Text;
    // One box with English messages, each prefixed by the file name, for the converter count of 7
    // and the heat loss value.
    QVERIFY2(text.contains("roto.json: \"train.converters\" must be 1, 2 or 3"), qPrintable(text));
    QVERIFY2(text.contains("\"heat_loss_percent\" must be at least 0"), qPrintable(text));
    QCOMPARE(dialog.ConvertersSpin->value(), 2);
    // The case still opens with its feed, and showing the defaults does not mark it changed.
    QVERIFY(!Main().CaseModified());
    QCOMPARE(Main().Problem().Feed[sp::H2S], 10.0);
  }
};

}  // namespace tav::test

// Hands the suite to the test runner as a QObject; the .moc include below supplies the Q_OBJECT
// code for this file's class.
std::unique_ptr<QObject> MakeTrainDialogTest() {
  return std::make_unique<tav::test::TrainDialogTest>();
}

#include "train_dialog_test.moc"
