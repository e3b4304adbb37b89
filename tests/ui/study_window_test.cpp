// "Estudio de incertidumbre": the window draws the core's samples and computes the core's results
// for them in the background, a cancel keeps what was computed, bad spreads are refused naming
// them, and the samples with their results are written as CSV.

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <optional>
#include <vector>

#include "gui_test_support.hpp"
#include "model/data_bank.hpp"
#include "model/text_format.hpp"
#include "run/study.hpp"
#include "ui/look.hpp"
#include "ui/study_window.hpp"

namespace tav::test {

// Qt test suite that drives the uncertainty-study window through a fresh WindowsFixture per test,
// built in init and dropped in cleanup. Each test loads an acid-gas feed, opens the window through
// the main window's Estudio1 action, fills rows of the spread table and clicks Calculate, then
// waits for Running() to turn false. What the window holds is then checked against the core run
// directly on the same data: DrawSamples for the samples, RunStudySample for each outcome,
// PercentilesOf for the percentile table and StudyCsv for the exported file. Further tests cover a
// cancel partway, a table of refused spreads and a failed export.
class StudyWindowTest : public QObject {
  Q_OBJECT

 private:
  // Optional so init can build a new fixture and cleanup can destroy it, leaving no window state
  // for the next test.
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

  // An acid gas, as a train is fed (the default problem is a furnace's gas, with its SO2).
  TStudyWindow& Open() {
    // The feed is replaced by a fresh Composition before the four species are set, so no species
    // from the default problem stays in it.
    Composition& feed = Main().Problem().Feed;
    feed = Composition{};
    feed[sp::H2S] = 60.0;
    feed[sp::CO2] = 5.0;
    feed[sp::H2O] = 5.0;
    feed[sp::N2] = 1.0;
    // Triggering the action opens the study window, and StudyWindow() is dereferenced on the
    // assumption that it now exists.
    Main().Estudio1->trigger();
    return *Main().StudyWindow();
  }

  // Gives the row of `path` a spread: kind 0 fixed, 1 normal, 2 uniform, 3 triangular; the
  // texts of σ, lower, mode and upper.
  static bool SetSpread(TStudyWindow& window, const QString& path, int kind,
                        const QStringList& cells) {
    // Rows are found by the quantity path stored under Qt::UserRole in the quantity column, not by
    // the shown label; returns false when no row has the path, and callers wrap that in QVERIFY.
    QTableWidget& table = *window.SpreadTable;
    for (int row = 0; row < table.rowCount(); ++row) {
      if (table.item(row, TStudyWindow::kQuantity)->data(Qt::UserRole).toString() != path) continue;
      static_cast<QComboBox*>(table.cellWidget(row, TStudyWindow::kKind))->setCurrentIndex(kind);
      const int columns[] = {TStudyWindow::kSd, TStudyWindow::kLow, TStudyWindow::kMode,
                             TStudyWindow::kHigh};
      // QStringList::value gives an empty text past the end, so {"3"} sets σ to 3 and clears the
      // other three cells; {"", "20", "", "40"} leaves σ and mode empty with lower 20 and upper
      // 40.
      for (int i = 0; i < 4; ++i) table.item(row, columns[i])->setText(cells.value(i));
      return true;
    }
    return false;
  }

  static bool Run(TStudyWindow& window, int samples, int seed) {
    window.SamplesSpin->setValue(samples);
    window.SeedSpin->setValue(seed);
    window.CalculateButton->click();
    // Waits up to 120 s for the background study; on timeout it returns false so the caller's
    // QVERIFY fails instead of the test hanging.
    return QTest::qWaitFor([&] { return !window.Running(); }, 120000);
  }

  static DataBank Bank() {
    DataBank bank;
    // The expected results are the core rerun against the bank loaded from this file.
    LoadDataBank(bank, TAV_BANK_FILE);
    return bank;
  }

  // Adds the height of every bar in every series, each cast to QBarSeries; the tests expect this
  // to equal the number of samples binned, e.g. 20 after a 20-sample run.
  static int BarTotal(QChartView* view) {
    int total = 0;
    for (QAbstractSeries* series : view->chart()->series())
      for (QBarSet* set : static_cast<QBarSeries*>(series)->barSets())
        for (int i = 0; i < set->count(); ++i) total += static_cast<int>(set->at(i));
    return total;
  }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  // "Unidad con TGTU": each sample through the core's closed unit, its overall recovery shown.
  void unitStudyRunsTheClosedUnit() {
    TStudyWindow& window = Open();
    // The command is chosen by its item data "unit" rather than by position in the combo.
    window.CommandCombo->setCurrentIndex(window.CommandCombo->findData(QString("unit")));
    QVERIFY(SetSpread(window, "feed.H2S", 1, {"3"}));
    QVERIFY(Run(window, 3, 11));
    const DataBank bank = Bank();
    std::vector<double> recovery;
    for (int i = 0; i < 3; ++i) {
      // Each sample is rerun with StudyCommand::Unit; the window's result must equal the core's
      // JSON exactly and carry a "tgtu" key, showing the closed unit was run.
      const StudyOutcome core =
          RunStudySample(bank, window.Samples()[static_cast<std::size_t>(i)], StudyCommand::Unit);
      QVERIFY2(window.Outcome(i).Result == core.Result, qPrintable(QString::number(i)));
      QVERIFY(core.Result.contains("tgtu"));
      // A missing recovery counts as 0 here; the fraction is scaled by 100 to the percent the
      // table shows.
      recovery.push_back(100.0 * core.Figures.Recovery.value_or(0.0));
    }
    // Row 0, column 2 of the percentile table holds the median, written with FormatFixed at 3
    // decimals.
    QCOMPARE(window.PercentileTable->item(0, 2)->text(),
             Utf8(FormatFixed(PercentilesOf(recovery).P50, 0, 3)));
    // The overall recovery hardly moves: its narrow bins still get a bar each, every sample in one.
    for (QChartView* view : {window.RecoveryChart, window.StackChart}) {
      // Axis categories must match the bars of the first set one to one, so every bin has a bar
      // even when the values are close, and the three samples all land in the bars.
      const auto* axis =
          static_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).front());
      const auto* series = static_cast<QBarSeries*>(view->chart()->series().front());
      QCOMPARE(axis->count(), series->barSets().front()->count());
      QCOMPARE(BarTotal(view), 3);
    }
    // The picture is taken only when the environment variable names a folder.
    if (const QString shots = qEnvironmentVariable("TAV_SCREENSHOT_DIR"); !shots.isEmpty())
      QVERIFY(window.grab().save(QDir(shots).filePath("study-unit.png")));
  }

  // The rows are the feed's species and the main settings, each showing the case's value.
  void smallStudyGivesTheCoresSamplesAndResults() {
    TStudyWindow& window = Open();
    QVERIFY(window.isVisible());
    QVERIFY(SetSpread(window, "feed.H2S", 1, {"3"}));
    // Cells follow σ, lower, mode, upper: a uniform spread from 20 to 40 and a triangular one of
    // 300, 315 and 330.
    QVERIFY(SetSpread(window, "inlet_temperature_C", 2, {"", "20", "", "40"}));
    QVERIFY(SetSpread(window, "train.boiler_C", 3, {"", "300", "315", "330"}));
    QVERIFY(Run(window, 20, 7));

    // The spreads are given as path, kind, σ, lower, mode, upper; equality shows the window
    // reports exactly the three rows that were given a spread.
    const std::vector<Spread> expected{
        {"feed.H2S", SpreadKind::Normal, 3.0},
        {"inlet_temperature_C", SpreadKind::Uniform, 0, 20, 0, 40},
        {"train.boiler_C", SpreadKind::Triangular, 0, 300, 315, 330}};
    QVERIFY(window.StudySpreads() == expected);
    // The core's samples for the seed, around the case the main window holds.
    const std::vector<CaseJson> drawn = DrawSamples(window.StudyBase(), expected, 20, 7);
    QVERIFY(window.Samples() == drawn);
    QCOMPARE(window.StudyBase()["feed"]["H2S"].get<double>(), Main().Problem().Feed[sp::H2S]);
    QVERIFY(window.StudyBase()["train"].contains("air_for_ratio"));  // as the train window sets it
    // All 20 samples were computed; none was left out.
    QCOMPARE(window.ComputedRows().size(), std::size_t{20});

    const DataBank bank = Bank();
    std::vector<double> recovery;
    for (int i = 0; i < 20; ++i) {
      const StudyOutcome core = RunStudySample(bank, drawn[static_cast<std::size_t>(i)]);
      QCOMPARE(window.Outcome(i).Exit, 0);
      QVERIFY2(window.Outcome(i).Result == core.Result, qPrintable(QString::number(i)));
      // A sample without a recovery fails here, printing its whole result JSON.
      QVERIFY2(core.Figures.Recovery.has_value(), core.Result.dump().c_str());
      recovery.push_back(100.0 * *core.Figures.Recovery);
    }
    const StudyPercentiles p = PercentilesOf(recovery);
    // Columns 1, 2 and 3 of row 0 hold P5, P50 and P95 of the recovery in percent.
    QCOMPARE(window.PercentileTable->item(0, 1)->text(), Utf8(FormatFixed(p.P5, 0, 3)));
    QCOMPARE(window.PercentileTable->item(0, 2)->text(), Utf8(FormatFixed(p.P50, 0, 3)));
    QCOMPARE(window.PercentileTable->item(0, 3)->text(), Utf8(FormatFixed(p.P95, 0, 3)));
    QVERIFY(p.P5 < p.P95);  // the spreads do move the recovery
    QCOMPARE(BarTotal(window.RecoveryChart), 20);
    QCOMPARE(BarTotal(window.StackChart), 20);
    QCOMPARE(window.Progress->value(), 20);
    QVERIFY(window.ExportButton->isEnabled());

    // TAV_SCREENSHOT_DIR: a picture of the window after a study of 300 samples.
    const QString shots = qEnvironmentVariable("TAV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      // A second, larger run is made only when a screenshot is asked for.
      QVERIFY(Run(window, 300, 7));
      window.resize(window.sizeHint());
      QVERIFY(window.grab().save(QDir(shots).filePath("study-window.png")));
    }
  }

  // Cancelled, the study stops within the calculations under way and keeps those done: each with
  // its own sample's result, the percentiles and histograms of these alone.
  void cancelKeepsAConsistentPartialResult() {
    TStudyWindow& window = Open();
    QVERIFY(SetSpread(window, "feed.H2S", 1, {"2"}));
    // 5000 samples so the study is still running when the cancel comes.
    window.SamplesSpin->setValue(5000);
    window.CalculateButton->click();
    QVERIFY(window.Running());
    QVERIFY(!window.CalculateButton->isEnabled());
    // At least three rows are awaited so the study is mid-run and rows.front() and rows.back()
    // exist after the cancel.
    QTRY_VERIFY_WITH_TIMEOUT(window.ComputedRows().size() >= 3, 60000);
    const std::size_t atCancel = window.ComputedRows().size();
    window.CancelButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Running(), 60000);
    QVERIFY(window.Cancelled());
    const std::vector<int> rows = window.ComputedRows();
    QVERIFY(rows.size() >= atCancel);
    // After the cancel, rows may grow only by the calculations already under way, at most one per
    // thread of the global pool.
    QVERIFY(rows.size() <=
            atCancel + static_cast<std::size_t>(QThreadPool::globalInstance()->maxThreadCount()));
    QVERIFY(window.StatusLabel->text().contains(
        QString("Cancelado: %1 de 5000 muestras calculadas").arg(rows.size())));
    const DataBank bank = Bank();
    // Row numbers are sample indices, so the first and last kept rows are checked against the core
    // run on those same samples.
    for (const int row : {rows.front(), rows.back()})
      QVERIFY(window.Outcome(row).Result ==
              RunStudySample(bank, window.Samples()[static_cast<std::size_t>(row)]).Result);
    QCOMPARE(BarTotal(window.RecoveryChart), static_cast<int>(rows.size()));
    QVERIFY(window.ExportButton->isEnabled());
    QVERIFY(window.CalculateButton->isEnabled());
  }

  void badSpreadsAreRefusedWithABoxNamingThem() {
    struct Bad {
      const char* Path;
      int Kind;
      QStringList Cells;
      const char* Said;
    };
    // Each case gives a path, a kind, cells and a fragment the box must contain: a negative σ,
    // lower above upper, a mode of 350 outside 300–330, a σ that is not a number, and a uniform
    // spread without a lower limit.
    const Bad table[] = {
        {"feed.H2S",
         1,
         {"-1"},
         "«Alimento: H2S (mol)»: la desviación típica no puede ser negativa"},
        {"inlet_temperature_C",
         2,
         {"", "40", "", "20"},
         "«Entrada al horno (°C)»: el límite inferior (40) es mayor que el superior (20)"},
        {"train.boiler_C", 3, {"", "300", "350", "330"}, "«Caldera, salida (°C)»: la moda (350)"},
        {"pressure_atm", 1, {"abc"}, "«Presión (atm)»: σ debe ser un número"},
        {"inlet_temperature_C",
         2,
         {"", "", "", "30"},
         "«Entrada al horno (°C)»: el límite inferior"},
    };
    for (const Bad& bad : table) {
      TStudyWindow& window = Open();
      // All four rows go back to fixed with empty cells, so only the bad row of this case can be
      // refused.
      for (const QString path :
           {"feed.H2S", "inlet_temperature_C", "train.boiler_C", "pressure_atm"})
        SetSpread(window, path, 0, {});
      QVERIFY(SetSpread(window, bad.Path, bad.Kind, bad.Cells));
      BoxAnswerer answerer;
      window.CalculateButton->click();
      // The box comes asynchronously, so the count is retried until exactly one is seen; after it
      // no study runs and no samples are drawn.
      QTRY_VERIFY2(answerer.Boxes().size() == 1, bad.Path);
      QVERIFY2(answerer.Boxes()[0].Text.contains(QString::fromUtf8(bad.Said)),
               qPrintable(answerer.Boxes()[0].Text));
      QVERIFY(!window.Running());
      QVERIFY(window.Samples().empty());
    }
  }

  void samplesAndResultsAreWrittenAsCsv() {
    TStudyWindow& window = Open();
    QVERIFY(SetSpread(window, "feed.H2S", 1, {"3"}));
    QVERIFY(Run(window, 5, 3));
    QTemporaryDir folder;
    const QString path = folder.filePath("estudio.csv");
    {
      BoxAnswerer answerer;
      answerer.AnswerFileDialogsWith(path);
      window.ExportButton->click();
      QTRY_VERIFY(QFile::exists(path));
      QVERIFY(answerer.Boxes().isEmpty());
    }
    const std::vector<int> rows = window.ComputedRows();
    // The expected file is the core's StudyCsv of the window's spreads, samples, five outcomes and
    // computed rows, compared byte for byte.
    const std::string csv =
        StudyCsv(window.StudySpreads(), window.Samples(),
                 std::vector<StudyOutcome>{window.Outcome(0), window.Outcome(1), window.Outcome(2),
                                           window.Outcome(3), window.Outcome(4)},
                 rows);
    QCOMPARE(FileBytes(path), QByteArray::fromStdString(csv));
    QVERIFY(FileBytes(path).startsWith("sample,feed.H2S,exit,status,recovery,"));
    // Six line ends: the header and one line per each of the 5 samples.
    QCOMPARE(FileBytes(path).count('\n'), 6);

    BoxAnswerer answerer;
    // The folder does not exist, so writing fails: ExportStudy returns false, shows one box naming
    // the path and leaves no file behind.
    const QString unwritable = folder.filePath("no-such-folder/estudio.csv");
    QVERIFY(!window.ExportStudy(unwritable));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY(answerer.Boxes()[0].Text.contains(unwritable));
    QVERIFY2(answerer.Boxes()[0].Text.startsWith("No se pudo guardar el estudio"),
             qPrintable(answerer.Boxes()[0].Text));
    QVERIFY(!QFile::exists(unwritable));
  }
};

}  // namespace tav::test

// Hands the suite to the test runner as a QObject; the .moc include below supplies the Q_OBJECT
// code for this file's class.
std::unique_ptr<QObject> MakeStudyWindowTest() {
  return std::make_unique<tav::test::StudyWindowTest>();
}

#include "study_window_test.moc"
