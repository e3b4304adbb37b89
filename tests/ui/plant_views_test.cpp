// The plant in the train window: the flow unit and total of the case, the SI/US choice remembered
// between starts, the stream table, duties and stack equal to the core's figures converted by the
// units' definitions (written out here), the closed unit with its overall recovery, the flowsheet
// drawing numbered as the table, and the report written as PDF.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

#include "claus/tail_gas_unit.hpp"
#include "gui_test_support.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/train_settings.hpp"
#include "ui/flow_fields.hpp"
#include "ui/flowsheet_view.hpp"
#include "ui/furnace_dialog.hpp"
#include "ui/look.hpp"
#include "ui/plant_view.hpp"
#include "ui/tgtu_dialog.hpp"
#include "ui/train_dialog.hpp"
#include "ui/train_report_pdf.hpp"

namespace tav::test {

namespace {

// 479.93 lb-mol/h of acid gas at 110 °F and 20.7 psia, air for H2S/SO2 = 2.
constexpr const char* kDesignCase = R"({"flow_unit": "lbmol/h", "pressure_atm": 1.408550,
  "temperature_C": 1100,
  "feed": {"H2S": 291.08, "CO2": 154.39, "H2O": 29.76, "CH4": 4.70},
  "inlet_temperature_C": 43.3333333333333, "train": {"air_for_ratio": 2}})";

constexpr double kKmolPerLbmol = 0.45359237;

// The value a table shows in row `label` (the vertical header) and column `column`.
QString CellOf(const QTableWidget& table, const QString& label, int column) {
  for (int r = 0; r < table.rowCount(); ++r)
    if (table.verticalHeaderItem(r) != nullptr && table.verticalHeaderItem(r)->text() == label)
      return table.item(r, column)->text();
  return "(no row " + label + ")";
}

QString FigureOf(const QTableWidget& table, const QString& label) {
  for (int r = 0; r < table.rowCount(); ++r)
    if (table.item(r, 0)->text() == label) return table.item(r, 1)->text();
  return "(no figure " + label + ")";
}

// A choice made in a combo as the user makes it (activated comes from the user only).
void Pick(QComboBox& combo, const QString& text) {
  combo.setCurrentText(text);
  emit combo.activated(combo.currentIndex());
}

bool FitsWithoutScrolling(const QTableWidget& table) {
  return table.horizontalScrollBar()->maximum() == 0 && table.verticalScrollBar()->maximum() == 0;
}

}  // namespace

class PlantViewsTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  QTemporaryDir folder_;
  TForm1& Main() { return fixture_->Main(); }
  QString Path(const char* name) const { return folder_.filePath(name); }

  TTrainDialog& Open() { return fixture_->OpenTrain(); }

  TTrainDialog& OpenDesignCase() {
    WriteBytes(Path("diseno.json"), kDesignCase);
    TTrainDialog& dialog = Open();
    if (!Main().OpenCase(Path("diseno.json"))) qFatal("the design case did not open");
    return dialog;
  }

  TFurnaceDialog& OpenFurnace() { return fixture_->OpenFurnace(); }

  // What the command line gives for a case file: its furnace with the air for the case's ratio.
  static QJsonObject CliFurnace(const QString& path) {
    QProcess cli;
    cli.start(TAV_CLI_PROGRAM, {"furnace", "--problem", path, "--air-for-ratio", "--json"});
    if (!cli.waitForFinished(120000) || cli.exitCode() != 0) return {};
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
  }

  static void Calculate(TTrainDialog& dialog) {
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QVERIFY(dialog.LastRun() != nullptr);
    QVERIFY(dialog.LastRun()->Solved());
  }

  // Pictures for a look at the window, when asked for (TAV_PLANT_SHOTS: a folder).
  static void Shoot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TAV_PLANT_SHOTS");
    if (!folder.isEmpty()) widget.grab().save(folder + "/" + name + ".png");
  }

 private slots:
  void init() {
    QSettings("tavirelo", "tavirelo").remove("ventanas/unidades");
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    QVERIFY(folder_.isValid());
  }
  void cleanup() {
    fixture_.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // The design case in US and SI units: the table's cells are the core's amounts converted by the
  // definitions; 100.0 LT/D of sulfur fed.
  void designCaseShowsInBothUnitSystems() {
    TTrainDialog& dialog = OpenDesignCase();
    QCOMPARE(dialog.FlowUnitCombo->currentText(), QString("lbmol/h"));
    QVERIFY(dialog.FlowNoteLabel->text().isEmpty());
    QVERIFY(!Main().CaseModified());
    dialog.UnitsCombo->setCurrentIndex(1);  // US
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Calculate(dialog);
    const PlantRun& run = *dialog.LastRun();
    const TrainResult& train = run.Train();
    const Flowsheet sheet = run.Sheet();
    const QTableWidget& streams = *dialog.PlantView->StreamsTable;
    QCOMPARE(streams.columnCount(), static_cast<int>(sheet.Streams.size()));
    QCOMPARE(streams.horizontalHeaderItem(0)->text(), QString("1"));
    // The acid gas: the case's own numbers back, at 110 °F.
    QCOMPARE(CellOf(streams, "Total (lb-mol/h)", 0), QString("479.93"));
    QCOMPARE(CellOf(streams, "H2S (lb-mol/h)", 0), QString("291.08"));
    QCOMPARE(CellOf(streams, "T (°F)", 0), QString("110.0"));
    // The main window's pressure field (1.4085 atm shown for 1.40855).
    const double atm = run.Conditions.Furnace.PressureAtm;
    QCOMPARE(CellOf(streams, "P (psia)", 0), PlantNumber(atm * 101325.0 / 6894.757293168, 3));
    // Every stream's H2S and temperature: the core's, converted here.
    for (int c = 0; c < streams.columnCount(); ++c) {
      const ProcessGas& gas = sheet.Streams[static_cast<std::size_t>(c)].Gas;
      QCOMPARE(CellOf(streams, "H2S (lb-mol/h)", c),
               PlantFlow(gas.Amounts[sp::H2S] / kKmolPerLbmol));
      QCOMPARE(CellOf(streams, "T (°F)", c), PlantNumber(gas.TemperatureK * 1.8 - 459.67, 1));
    }
    const QTableWidget& figures = *dialog.PlantView->FiguresTable;
    QCOMPARE(FigureOf(figures, "Azufre alimentado"), QString("100.0 LT/D"));
    const double madeLtd = train.SulfurCondensedMol * 32.06 * 24.0 / (2240.0 * kKmolPerLbmol);
    QCOMPARE(FigureOf(figures, "Azufre producido"), PlantNumber(madeLtd, 1) + " LT/D");
    const double airKmolH = train.Furnace.OxidantO2Mol + train.Furnace.OxidantN2Mol;
    QCOMPARE(FigureOf(figures, "Aire al horno (normal)"),
             PlantNumber(airKmolH * 8.314462618 * 273.15 / 101.325, 1) + " Nm³/h");
    QCOMPARE(FigureOf(figures, "Chimenea: SO2"),
             PlantNumber(train.Stack.FlueGas[sp::SO2] * 64.058 / kKmolPerLbmol, 2) + " lb/h");
    QCOMPARE(FigureOf(figures, "Chimenea: SO2 en seco al 0 % O2"),
             PlantNumber(train.Stack.SO2PpmvDryZeroO2, 1) + " ppmv");
    const QTableWidget& duties = *dialog.PlantView->DutiesTable;
    QCOMPARE(duties.item(0, 0)->text(), QString("Caldera"));
    QCOMPARE(duties.item(0, 1)->text(),
             PlantNumber(train.Stages[1].HeatKJ * 1e6 / 1055.05585262 / 1e6, 3));
    dialog.ResultTabs->setCurrentWidget(dialog.PlantView);
    Shoot(dialog, "train-us-streams");
    dialog.ResultTabs->setCurrentWidget(dialog.PlantView->HeatPage);
    Shoot(dialog, "train-us-heat");

    // SI, the same run shown again without a new calculation.
    dialog.UnitsCombo->setCurrentIndex(0);
    QCOMPARE(dialog.LastRun(), &run);
    QCOMPARE(CellOf(streams, "T (°C)", 0), QString("43.3"));
    QCOMPARE(CellOf(streams, "P (bar)", 0), PlantNumber(atm * 1.01325, 3));
    QCOMPARE(CellOf(streams, "Total (kmol/h)", 0), PlantFlow(479.93 * kKmolPerLbmol));
    QCOMPARE(duties.item(0, 1)->text(), PlantNumber(train.Stages[1].HeatKJ / 3.6, 1));
    QCOMPARE(duties.item(0, 2)->text(),
             PlantNumber(train.Stages[1].HeatKJ * 1000.0 / train.Stages[1].SteamHeatKJPerKg, 1));
    QCOMPARE(FigureOf(figures, "Azufre alimentado"),
             PlantNumber(291.08 * kKmolPerLbmol * 32.06 * 24.0 / 1000.0, 1) + " t/d");
    Shoot(dialog, "train-si-heat");
    dialog.ResultTabs->setCurrentWidget(dialog.PlantView);
    Shoot(dialog, "train-si-streams");

    // Nothing hidden needs scrolling at the window's size.
    QVERIFY(FitsWithoutScrolling(streams));
    dialog.ResultTabs->setCurrentWidget(dialog.PlantView->HeatPage);
    QVERIFY(FitsWithoutScrolling(duties));
    QVERIFY(FitsWithoutScrolling(figures));
  }

  // The choice is remembered for the next window and the next start.
  void unitsChoiceIsRemembered() {
    QCOMPARE(ChosenUnitSystem(), UnitSystem::SI);
    TTrainDialog& dialog = Open();
    QCOMPARE(dialog.UnitsCombo->currentData().toString(), QString("SI"));
    dialog.UnitsCombo->setCurrentIndex(1);
    QCOMPARE(QSettings("tavirelo", "tavirelo").value("ventanas/unidades").toString(),
             QString("US"));
    QCOMPARE(ChosenUnitSystem(), UnitSystem::US);
    QVERIFY(!Main().CaseModified());  // a way of looking, not part of the case
    fixture_.reset();
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    QCOMPARE(Open().ShownUnits(), UnitSystem::US);
  }

  // The flow unit and total are the case's: shown, saved, and read by the core as the command
  // line reads them; a case without a unit is read as kmol/h and the window says so.
  void flowUnitAndTotalAreSavedWithTheCase() {
    TTrainDialog& dialog = Open();
    QCOMPARE(dialog.FlowUnitCombo->currentText(), QString("kmol/h"));
    QVERIFY(dialog.FlowNoteLabel->text().contains("kmol/h"));
    dialog.FlowUnitCombo->setCurrentText("Nm3/h");
    dialog.FeedTotalEdit->setText("1500");
    QVERIFY(Main().CaseModified());
    QVERIFY(Main().SaveCase(Path("caudal.json")));
    const Case written = ReadCaseFile(Path("caudal.json").toStdString());
    const FlowSettings flows = FlowSettingsOf(written, "caudal.json");
    QCOMPARE(flows.Unit, FlowUnit::Nm3PerH);
    QVERIFY(flows.UnitGiven);
    QCOMPARE(flows.FeedTotal.value_or(0.0), 1500.0);
    QVERIFY(!Main().CaseModified());
    QVERIFY(dialog.FlowNoteLabel->text().isEmpty());

    // The run takes the feed as proportions of 1500 Nm3/h: the acid gas column's total in kmol/h.
    Calculate(dialog);
    QCOMPARE(CellOf(*dialog.PlantView->StreamsTable, "Total (kmol/h)", 0),
             PlantFlow(1500.0 / (8.314462618 * 273.15 / 101.325)));

    dialog.FeedTotalEdit->setText("-3");
    BoxAnswerer answerer;
    dialog.CalculateButton->click();
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.contains("mayor que 0"),
             qPrintable(answerer.Boxes()[0].Text));
    dialog.FeedTotalEdit->clear();
    QVERIFY(Main().SaveCase(Path("caudal.json")));
    QVERIFY(!FlowSettingsOf(ReadCaseFile(Path("caudal.json").toStdString()), "c").FeedTotal);
  }

  // "Unidad de cola (TGTU)": the closed unit of the core, its streams in the table and the
  // drawing, the overall recovery beside the train's.
  void tailGasUnitRunsTheClosedUnit() {
    TTrainDialog& dialog = OpenDesignCase();
    dialog.TailGasCheck->setChecked(true);
    Calculate(dialog);
    const PlantRun& run = *dialog.LastRun();
    QVERIFY(run.Closed);
    DataBank bank;
    LoadDataBank(bank, "banco.ban");
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    const SulfurRecoveryUnitResult core =
        SulfurRecoveryUnit(solver, run.Feed, run.Conditions, TailGasConditions{});
    QCOMPARE(run.Unit.Recovery, core.Recovery);
    QCOMPARE(dialog.LastResult().Recovery, core.Train.Recovery);
    QCOMPARE(dialog.RecoveryLabel->text(),
             QString("Recuperación: tren %1 %, global %2 %")
                 .arg(Utf8(FormatFixed(100.0 * core.Train.Recovery, 0, 2)),
                      Utf8(FormatFixed(100.0 * core.Recovery, 0, 3))));
    const Flowsheet sheet = UnitFlowsheet(core, run.Conditions);
    const QTableWidget& streams = *dialog.PlantView->StreamsTable;
    QCOMPARE(streams.columnCount(), static_cast<int>(sheet.Streams.size()));
    int recycle = -1;
    for (const PlantStream& s : sheet.Streams)
      if (s.Kind == StreamKind::Recycle) recycle = s.Number - 1;
    QVERIFY(recycle >= 0);
    QCOMPARE(streams.horizontalHeaderItem(recycle)->toolTip(), QString("Reciclo al horno"));
    QCOMPARE(CellOf(streams, "H2S (kmol/h)", recycle), PlantFlow(core.Recycle.Amounts[sp::H2S]));
    QCOMPARE(FigureOf(*dialog.PlantView->FiguresTable, "Recuperación global"),
             PlantNumber(100.0 * core.Recovery, 3) + " %");
    QCOMPARE(dialog.FlowsheetView->Sheet().Streams.size(), sheet.Streams.size());
    dialog.ResultTabs->setCurrentWidget(dialog.PlantView);
    Shoot(dialog, "train-tgtu-streams");
    dialog.ResultTabs->setCurrentWidget(dialog.FlowsheetView);
    Shoot(dialog, "train-tgtu-drawing");
  }

  // "TGTU…": the case's "tgtu" shown, edited, run by the core's closed unit and saved; a value
  // out of its range refused naming it, the window left open; untouched, the case keeps its own.
  void tailGasSettingsAreTheCases() {
    WriteBytes(Path("cola.json"),
               R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}, "train": {"air_for_ratio": 2},
                   "tgtu": {"h2s_slip_ppmv": 50, "co2_absorbed_fraction": 0.15}})");
    TTrainDialog& dialog = Open();
    QVERIFY(Main().OpenCase(Path("cola.json")));
    QCOMPARE(dialog.TailGas().H2SSlipPpmv, 50.0);
    QVERIFY(!Main().CaseModified());

    dialog.TailGasButton->click();
    TTgtuDialog* settings = dialog.findChild<TTgtuDialog*>("TgtuDialog");
    QVERIFY(settings != nullptr);
    QCOMPARE(settings->SlipEdit->text().trimmed().toDouble(), 50.0);
    QCOMPARE(settings->CO2Edit->text().trimmed().toDouble(), 15.0);  // the case's 0.15, in %
    Shoot(*settings, "tgtu-settings");
    settings->QuenchEdit->setText("120");
    {
      BoxAnswerer answerer;
      settings->OkButton->click();
      QCOMPARE(answerer.Boxes().size(), 1);
      QVERIFY2(answerer.Boxes()[0].Text.contains("quench_outlet_C"),
               qPrintable(answerer.Boxes()[0].Text));
    }
    QVERIFY(settings->isVisible());
    settings->QuenchEdit->setText("40");
    settings->SlipEdit->setText("250");
    settings->OkButton->click();
    QVERIFY(Main().CaseModified());

    dialog.TailGasCheck->setChecked(true);
    Calculate(dialog);
    const PlantRun& run = *dialog.LastRun();
    DataBank bank;
    LoadDataBank(bank, "banco.ban");
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    TailGasConditions tailGas;
    tailGas.H2SSlipPpmv = 250.0;
    QCOMPARE(run.Unit.Recovery,
             SulfurRecoveryUnit(solver, run.Feed, run.Conditions, tailGas).Recovery);

    // The printed report gives the settings the unit ran with.
    TrainReportInput report;
    report.Run = &run;
    report.System = UnitSystem::SI;
    const QString html = TrainReportHtml(report);
    QVERIFY2(html.contains("250.0 ppmv, 15.0 %"), qPrintable(html));

    QVERIFY(Main().SaveCase(Path("cola.json")));
    const TgtuSettings saved = TgtuSettingsOf(ReadCaseFile(Path("cola.json").toStdString()), "c");
    QCOMPARE(saved.H2SSlipPpmv, 250.0);
    QCOMPARE(saved.CO2AbsorbedFraction, 0.15);  // exactly the case's, though shown as 15 %
    Shoot(dialog, "train-tgtu-settings");
    QVERIFY(!Main().CaseModified());
  }

  // The drawing: a box per unit, inside the page and apart from each other, and the streams
  // numbered as the table's columns.
  void flowsheetDrawingMatchesTheTable() {
    TTrainDialog& dialog = Open();
    dialog.ConvertersSpin->setValue(3);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Calculate(dialog);
    dialog.ResultTabs->setCurrentWidget(dialog.FlowsheetView);
    const TFlowsheetView& view = *dialog.FlowsheetView;
    const Flowsheet& sheet = view.Sheet();
    QCOMPARE(static_cast<int>(sheet.Streams.size()), dialog.PlantView->StreamsTable->columnCount());
    for (std::size_t i = 0; i < sheet.Streams.size(); ++i)
      QCOMPARE(dialog.PlantView->StreamsTable->horizontalHeaderItem(static_cast<int>(i))->text(),
               QString::number(sheet.Streams[i].Number));
    for (int a = 0; a < static_cast<int>(sheet.Blocks.size()); ++a) {
      QVERIFY(view.rect().contains(view.BlockBox(a)));
      for (int b = a + 1; b < static_cast<int>(sheet.Blocks.size()); ++b)
        QVERIFY(!view.BlockBox(a).intersects(view.BlockBox(b)));
    }
    Shoot(dialog, "train-drawing");
  }

  // The furnace window in the case's flow unit and the matching unit system shows what the
  // command line gives for the same case: the furnace gas's species, the adiabatic temperature,
  // the sulfur fed, the air and the heat lost; everything whole at the window's size.
  void furnaceWindowAgreesWithTheCommandLine() {
    const struct {
      const char* flowUnit;
      int system;  // UnitsCombo: 0 SI, 1 US
      const char* shownFlow;
    } cases[] = {{"kmol/h", 0, "kmol/h"}, {"lbmol/h", 1, "lb-mol/h"}};
    for (const auto& c : cases) {
      const QString path = Path("horno-diseno.json");
      WriteBytes(path, QString(R"({"flow_unit": "%1", "pressure_atm": 1.408550,
        "feed": {"H2S": 291.08, "CO2": 154.39, "H2O": 29.76, "CH4": 4.70},
        "inlet_temperature_C": 43.3333333333333, "heat_loss_percent": 4})")
                           .arg(c.flowUnit)
                           .toUtf8());
      TFurnaceDialog& dialog = OpenFurnace();
      QVERIFY(Main().OpenCase(path));
      QCOMPARE(dialog.FlowFields->UnitCombo->currentText(), QString(c.flowUnit));
      dialog.UnitsCombo->setCurrentIndex(c.system);
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      BoxAnswerer answerer;
      dialog.CalculateButton->click();
      QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
      QCOMPARE(dialog.LastResult().Status, SolveStatus::Solved);

      const QJsonObject cli = CliFurnace(path);
      QCOMPARE(cli.value("status").toInt(), 1);
      const QString flow = c.shownFlow;
      const QTableWidget& streams = *dialog.StreamsTable;
      QCOMPARE(streams.columnCount(), 3);  // acid gas, air, furnace gas
      const QJsonObject amounts = cli.value("amounts").toObject();
      for (const char* species : {"H2S", "SO2", "S2", "H2O", "H2", "CO", "CO2", "COS", "N2"})
        QCOMPARE(CellOf(streams, QString("%1 (%2)").arg(species, flow), 2),
                 PlantFlow(amounts.value(species).toDouble()));
      const double kelvin = cli.value("adiabatic_temperature_K").toDouble();
      const double kw = cli.value("heat_loss_kW").toDouble();
      const double air = cli.value("oxidant_o2_added_mol").toDouble() +
                         cli.value("oxidant_n2_added_mol").toDouble();
      const double tonnes = cli.value("sulfur_feed_t_d").toDouble();
      const QTableWidget& figures = *dialog.FiguresTable;
      QCOMPARE(FigureOf(figures, "Aire al horno"), PlantFlow(air) + " " + c.flowUnit);
      QCOMPARE(FigureOf(figures, "Aire al horno (normal)"),
               PlantNumber(cli.value("air_Nm3_h").toDouble(), 1) + " Nm³/h");
      if (c.system == 0) {
        QCOMPARE(FigureOf(figures, "Temperatura adiabática"),
                 PlantNumber(kelvin - 273.15, 1) + " °C");
        QCOMPARE(FigureOf(figures, "Azufre alimentado"), PlantNumber(tonnes, 1) + " t/d");
        QCOMPARE(FigureOf(figures, "Calor perdido"), PlantNumber(kw, 1) + " kW");
        QCOMPARE(CellOf(streams, "T (°C)", 2), PlantNumber(kelvin - 273.15, 1));
      } else {
        QCOMPARE(FigureOf(figures, "Temperatura adiabática"),
                 PlantNumber(kelvin * 1.8 - 459.67, 1) + " °F");
        QCOMPARE(FigureOf(figures, "Azufre alimentado"),
                 PlantNumber(tonnes / 1.0160469088, 1) + " LT/D");
        QCOMPARE(FigureOf(figures, "Calor perdido"),
                 PlantNumber(kw * 3600.0 / 1055.05585262 / 1000.0, 3) + " MMBtu/h");
        QCOMPARE(CellOf(streams, "Total (lb-mol/h)", 0), QString("479.93"));
      }
      QVERIFY(FitsWithoutScrolling(streams));
      QVERIFY(FitsWithoutScrolling(figures));
      Shoot(dialog, c.system == 0 ? "furnace-si" : "furnace-us");
      // "Usar esta temperatura" as before: the temperature found into the main window.
      dialog.UseTemperatureButton->click();
      QCOMPARE(Main().Edit1->text(), Utf8(FormatReal(kelvin - 273.15)));
    }
  }

  // One case has one flow unit and total: what is picked or typed in either window shows in the
  // other (also in a window opened later), and saving writes it once; the unit system chosen in
  // one window is the other's at its next calculation.
  void furnaceAndTrainWindowsShareTheFlowsAndUnits() {
    TFurnaceDialog& furnace = OpenFurnace();
    QVERIFY(furnace.FlowFields->NoteLabel->text().contains("kmol/h"));
    Pick(*furnace.FlowFields->UnitCombo, "Nm3/h");
    QVERIFY(Main().CaseModified());
    TTrainDialog& train = Open();
    QCOMPARE(train.FlowUnitCombo->currentText(), QString("Nm3/h"));

    Pick(*train.FlowUnitCombo, "lbmol/h");
    QCOMPARE(furnace.FlowFields->UnitCombo->currentText(), QString("lbmol/h"));
    train.FeedTotalEdit->selectAll();
    QTest::keyClicks(train.FeedTotalEdit, "250");
    QCOMPARE(furnace.FlowFields->TotalEdit->text(), QString("250"));
    furnace.FlowFields->TotalEdit->selectAll();
    QTest::keyClicks(furnace.FlowFields->TotalEdit, "480");
    QCOMPARE(train.FeedTotalEdit->text(), QString("480"));
    QVERIFY(Main().SaveCase(Path("compartido.json")));
    QVERIFY(!Main().CaseModified());
    const FlowSettings saved =
        FlowSettingsOf(ReadCaseFile(Path("compartido.json").toStdString()), "c");
    QCOMPARE(saved.Unit, FlowUnit::LbmolPerH);
    QCOMPARE(saved.FeedTotal.value_or(0.0), 480.0);
    QVERIFY(furnace.FlowFields->NoteLabel->text().isEmpty());

    // A case opened shows its flows in both.
    WriteBytes(Path("otro.json"),
               R"({"flow_unit": "MMSCFD", "feed": {"H2S": 90, "CO2": 5, "H2O": 5}})");
    QVERIFY(Main().OpenCase(Path("otro.json")));
    QCOMPARE(furnace.FlowFields->UnitCombo->currentText(), QString("MMSCFD"));
    QCOMPARE(train.FlowUnitCombo->currentText(), QString("MMSCFD"));
    QVERIFY(furnace.FlowFields->TotalEdit->text().isEmpty());

    // The units: US in the furnace window; the train window takes it at its next calculation.
    QCOMPARE(train.ShownUnits(), UnitSystem::SI);
    furnace.UnitsCombo->setCurrentIndex(1);
    QCOMPARE(ChosenUnitSystem(), UnitSystem::US);
    QCOMPARE(train.ShownUnits(), UnitSystem::SI);
    Calculate(train);
    QCOMPARE(train.ShownUnits(), UnitSystem::US);
    QVERIFY(!CellOf(*train.PlantView->StreamsTable, "T (°F)", 0).startsWith("(no row"));
    train.UnitsCombo->setCurrentIndex(0);
    furnace.CalculateButton->click();
    QCOMPARE(furnace.ShownUnits(), UnitSystem::SI);
    QVERIFY(!Main().CaseModified());  // a way of looking, not part of the case
  }

  // The report: written as a PDF, and an error box for a file that cannot be written.
  void reportIsWrittenAsPdf() {
    TTrainDialog& dialog = OpenDesignCase();
    QVERIFY(!dialog.PdfButton->isEnabled());
    Calculate(dialog);
    QVERIFY(dialog.PdfButton->isEnabled());
    QVERIFY(dialog.PrintButton->isEnabled());
    const QString path = Path("tren.pdf");
    QVERIFY(dialog.ExportPdfTo(path));
    const QByteArray bytes = FileBytes(path);
    QVERIFY(bytes.size() > 1000);
    QVERIFY(bytes.startsWith("%PDF-"));
    const QString shots = qEnvironmentVariable("TAV_PLANT_SHOTS");
    if (!shots.isEmpty()) QFile::copy(path, shots + "/train-report.pdf");

    BoxAnswerer answerer;
    QVERIFY(!dialog.ExportPdfTo(Path("no-such-folder/tren.pdf")));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY2(answerer.Boxes()[0].Text.contains("No se pudo guardar el informe del tren"),
             qPrintable(answerer.Boxes()[0].Text));
    QVERIFY(!QFile::exists(Path("no-such-folder/tren.pdf")));
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakePlantViewsTest() {
  return std::make_unique<tav::test::PlantViewsTest>();
}

#include "plant_views_test.moc"
