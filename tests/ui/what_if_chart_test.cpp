// The train window's warnings and its "¿Qué pasa si…?" chart: the warnings the core gives for a
// feed, each on amber and no other, with the stage rows that carry them marked; the chart's
// points are the rows `tavirelo-cli train-sweep` prints for the case saved, a point without an
// answer is a gap with a note, and the rows and charts export (an unwritable file told in a box).

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "claus/claus_train.hpp"
#include "gui_test_support.hpp"
#include "run/case_file.hpp"
#include "ui/look.hpp"
#include "ui/operating_dialog.hpp"
#include "ui/train_dialog.hpp"
#include "ui/train_warnings_view.hpp"
#include "ui/what_if_chart.hpp"

namespace tav::test {

namespace {

constexpr int kMethane = 15, kEthane = 17;

Composition Feed(std::initializer_list<std::pair<int, double>> amounts) {
  Composition feed{};
  for (const auto& [species, amount] : amounts) feed[species] = amount;
  return feed;
}

const Composition kRich = Feed({{sp::H2S, 90.0}, {sp::CO2, 5.0}, {sp::H2O, 5.0}});
const Composition kLean = Feed({{sp::H2S, 25.0}, {sp::CO2, 70.0}, {sp::H2O, 5.0}});
const Composition kAmmonia =
    Feed({{sp::H2S, 70.0}, {sp::NH3, 15.0}, {sp::CO2, 5.0}, {sp::H2O, 10.0}});
const Composition kHydrocarbons =
    Feed({{sp::H2S, 60.0}, {kMethane, 8.0}, {kEthane, 2.0}, {sp::CO2, 25.0}, {sp::H2O, 5.0}});

TrainResult CoreTrain(const Composition& feed, const TrainConditions& conditions) {
  DataBank bank;
  LoadDataBank(bank, "banco.ban");
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  return ClausTrain(solver, feed, conditions);
}

// The CSV's fields of one line (no quoted field before the message).
QStringList Fields(const QString& line) {
  return line.split(',');
}

}  // namespace

class WhatIfChartTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  QTemporaryDir folder_;
  TForm1& Main() { return fixture_->Main(); }
  QString Path(const char* name) const { return folder_.filePath(name); }

  TTrainDialog& OpenTrain() { return fixture_->OpenTrain(); }
  static TWhatIfChart& OpenChart(TTrainDialog& train) {
    train.WhatIfButton->click();
    auto* chart = train.findChild<TWhatIfChart*>("WhatIfChart");
    if (chart == nullptr || !chart->isVisible()) qFatal("¿Qué pasa si…? opened no window");
    return *chart;
  }
  static void Choose(TWhatIfChart& chart, const char* setting, const char* from, const char* to,
                     const char* step) {
    const int index = chart.SettingCombo->findData(QString(setting));
    QVERIFY(index >= 0);
    chart.SettingCombo->setCurrentIndex(index);
    chart.FromEdit->setText(from);
    chart.ToEdit->setText(to);
    chart.StepEdit->setText(step);
  }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
    QVERIFY(folder_.isValid());
  }
  void cleanup() { fixture_.reset(); }

  // Each feed gets the core's warnings in the list, in its order, on amber, and no other; the
  // stage rows carrying one are amber, the others not.
  void eachFeedShowsTheCoreWarningsAndNoOther() {
    TTrainDialog& train = OpenTrain();
    const auto none = [](TTrainDialog&, TrainConditions&) {};
    const struct {
      const char* name;
      Composition feed;
      std::function<void(TTrainDialog&, TrainConditions&)> set;
      std::set<QString> expected;
    } rows[] = {
        {"rich", kRich, none, {}},
        {"lean", kLean, none, {"furnace_below_stable_flame"}},
        {"lean, split flow",
         kLean,
         [](TTrainDialog& window, TrainConditions& core) {
           TrainSettings operating = window.Operating();
           operating.FurnaceFraction = 0.5;
           window.SetOperating(operating);
           core.FurnaceFraction = 0.5;
         },
         {}},
        {"ammonia", kAmmonia, none, {"furnace_below_ammonia_destruction"}},
        {"hydrocarbons", kHydrocarbons, none, {}},
        {"hydrocarbons, titania",
         kHydrocarbons,
         [](TTrainDialog& window, TrainConditions& core) {
           window.HydrolysisEdit->setText("0.95");
           core.HydrolysisFraction = 0.95;
         },
         {"tail_ratio_off_target"}},
    };
    for (const auto& row : rows) {
      const TrainSettings plain = train.Operating();
      const QString hydrolysis = train.HydrolysisEdit->text();
      TrainConditions conditions;
      conditions.Air = FurnaceAir::ForRatio;
      row.set(train, conditions);
      Main().Problem().Feed = row.feed;
      BoxAnswerer answerer;
      train.CalculateButton->click();
      QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
      const TrainResult core = CoreTrain(row.feed, conditions);
      QCOMPARE(train.LastResult().Recovery, core.Recovery);

      std::set<QString> codes;
      for (const TrainWarning& w : core.Warnings) codes.insert(Utf8(w.Code));
      QVERIFY2(codes == row.expected, row.name);
      const QListWidget& list = *train.WarningsList;
      if (core.Warnings.empty()) {
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.item(0)->text(), QString("Sin advertencias."));
        QVERIFY(list.item(0)->background().color() != WarningColour());
      } else {
        QCOMPARE(list.count(), static_cast<int>(core.Warnings.size()));
        for (int i = 0; i < list.count(); ++i) {
          const TrainWarning& w = core.Warnings[static_cast<std::size_t>(i)];
          const QString unit =
              w.Stage < 0 ? QString("Tren")
                          : Utf8(UnitName(core.Stages[static_cast<std::size_t>(w.Stage)].Unit,
                                          core.Stages[static_cast<std::size_t>(w.Stage)].Number));
          QCOMPARE(list.item(i)->text(), unit + ": " + Utf8(w.Message));
          QCOMPARE(list.item(i)->background().color(), WarningColour());
        }
      }
      for (int r = 0; r < train.StagesTable->rowCount(); ++r) {
        const bool warned = !core.Stages[static_cast<std::size_t>(r)].Warnings.empty();
        QCOMPARE(train.StagesTable->item(r, 0)->background().color() == WarningColour(), warned);
      }
      train.SetOperating(plain);
      train.HydrolysisEdit->setText(hydrolysis);
    }
  }

  // The chart's points are the rows train-sweep prints for the case as saved, its CSV the same
  // bytes, and it runs in the background.
  void pointsAreTheTrainSweepRows() {
    BoxAnswerer answerer;
    TTrainDialog& train = OpenTrain();
    Main().Problem().Feed = kLean;
    TWhatIfChart& chart = OpenChart(train);
    Choose(chart, "furnace_fraction", "1", "0.4", "0.2");
    chart.CalculateButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!chart.Running() && chart.Rows().size() == 4, 120000);
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QVERIFY(chart.CalculateButton->isEnabled());
    // TAV_SCREENSHOT_DIR: a picture of the chart, for a look at it.
    if (const QString shots = qEnvironmentVariable("TAV_SCREENSHOT_DIR"); !shots.isEmpty())
      QVERIFY(chart.grab().save(QDir(shots).filePath("what-if.png")));

    QVERIFY(Main().SaveCase(Path("pobre.json")));
    QProcess cli;
    // The window's furnace always takes the air for its ratio field's H2S/SO2 (here the case's).
    cli.start(TAV_CLI_PROGRAM,
              {"train-sweep", "--problem", Path("pobre.json"), "--air-for-ratio", "--setting",
               "furnace_fraction", "--from", "1", "--to", "0.4", "--step", "0.2"});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray printed = cli.readAllStandardOutput();
    QVERIFY(chart.SaveCsv(Path("puntos.csv")));
    QCOMPARE(FileBytes(Path("puntos.csv")), printed);

    // Each curve's points read off the printed rows: value, recovery (column 2), furnace
    // temperature (4), tail H2S/SO2 (3) and stack SO2 ppmv (8).
    QStringList lines = QString::fromUtf8(printed).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst().section(',', 0, 0), QString("furnace_fraction"));
    QCOMPARE(lines.size(), 4);
    const struct {
      QScatterSeries* series;
      int column;
      double scale;
    } curves[] = {{chart.RecoveryPoints, 2, 100.0},
                  {chart.FurnacePoints, 4, 1.0},
                  {chart.TailRatioPoints, 3, 1.0},
                  {chart.StackPoints, 8, 1.0}};
    for (const auto& curve : curves) {
      QCOMPARE(curve.series->count(), lines.size());
      for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = Fields(lines[i]);
        QCOMPARE(curve.series->at(i).x(), fields[0].toDouble());
        QCOMPARE(curve.series->at(i).y(), curve.scale * fields[curve.column].toDouble());
      }
    }
    // The lean gas's furnace warms as less of it goes through (split flow), on the chart too.
    QVERIFY(chart.FurnacePoints->at(3).y() > chart.FurnacePoints->at(0).y() + 100.0);
    QVERIFY(chart.NoteLabel->text().contains("Trenes calculados: 4."));
  }

  // A train without an answer is a gap, not a zero: its neighbours' lines stop at it and the note
  // names it.
  void aFailedPointIsAGapWithANote() {
    TTrainDialog& train = OpenTrain();
    TWhatIfChart& chart = OpenChart(train);
    std::vector<TrainSweepRow> rows(5);
    for (int i = 0; i < 5; ++i) {
      rows[i].Value = 150.0 + 10.0 * i;
      rows[i].Status = SolveStatus::Solved;
      rows[i].Recovery = 0.9 + 0.01 * i;
      rows[i].TailRatio = 2.0;
      rows[i].FurnaceK = 1300.0;
      rows[i].StackBurnt = true;
      rows[i].StackSO2PpmvDryZeroO2 = 5000.0;
    }
    rows[2].Status = SolveStatus::Failed;
    rows[2].Message = "el convertidor 1 no halló respuesta";
    rows[2].StackBurnt = false;
    rows[4].TailRatio = std::numeric_limits<double>::infinity();  // no SO2 left
    chart.ShowRows("reheat_C.1", rows);

    QCOMPARE(chart.RecoveryPoints->count(), 4);
    for (const QPointF& p : chart.RecoveryPoints->points()) QVERIFY(p.x() != 170.0);
    QCOMPARE(chart.FurnacePoints->count(), 5);  // the furnace answered before the converter
    QCOMPARE(chart.TailRatioPoints->count(), 3);
    // Two pieces of line for the recovery, none across the gap.
    int pieces = 0;
    for (QAbstractSeries* series : chart.UpperChart->chart()->series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      if (line == nullptr || line->type() != QAbstractSeries::SeriesTypeLine ||
          line->pen().color() != chart.RecoveryPoints->color())
        continue;
      ++pieces;
      for (int i = 1; i < line->count(); ++i)
        QVERIFY(!(line->at(i - 1).x() < 170.0 && line->at(i).x() > 170.0));
    }
    QCOMPARE(pieces, 2);
    const QString note = chart.NoteLabel->text();
    QVERIFY2(note.contains("Entrada del convertidor 1 (°C) = 170.0000: el convertidor 1 no halló"),
             qPrintable(note));
  }

  // A bad range is refused naming the field, a range beyond a setting's bounds naming the
  // setting; nothing runs.
  void aBadRangeIsRefused() {
    BoxAnswerer answerer;
    TTrainDialog& train = OpenTrain();
    TWhatIfChart& chart = OpenChart(train);
    const struct {
      const char* setting;
      const char* from;
      const char* to;
      const char* step;
      const char* named;
    } cases[] = {
        {"target_ratio", "x", "2", "0.1", "Desde: se esperaba un número real."},
        {"target_ratio", "1", "2", "0", "Paso: debe ser mayor que 0"},
        {"furnace_fraction", "1", "0.2", "0.2", "furnace_fraction"},
    };
    for (const auto& c : cases) {
      Choose(chart, c.setting, c.from, c.to, c.step);
      const qsizetype boxes = answerer.Boxes().size();
      chart.CalculateButton->click();
      QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes().size(), boxes + 1, 30000);
      QVERIFY2(answerer.Boxes().back().Text.contains(c.named),
               qPrintable(answerer.Boxes().back().Text));
      QTRY_VERIFY(!chart.Running());
      QVERIFY(chart.Rows().empty());
    }
  }

  // CSV and PNG written where asked (the CSV through its button and file dialog); a file that
  // cannot be written gives a box naming it.
  void exportsCsvAndPngAndTellsAnUnwritablePath() {
    BoxAnswerer answerer;
    TTrainDialog& train = OpenTrain();
    TWhatIfChart& chart = OpenChart(train);
    QVERIFY(!chart.CsvButton->isEnabled());
    Choose(chart, "approach_K", "0", "20", "10");
    chart.CalculateButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!chart.Running() && chart.Rows().size() == 3, 120000);
    QVERIFY(chart.CsvButton->isEnabled());

    answerer.AnswerFileDialogsWith(Path("aproximacion"));
    chart.CsvButton->click();
    QCOMPARE(FileBytes(Path("aproximacion.csv")).toStdString(),
             TrainSweepCsv("approach_K", chart.Rows()));
    QVERIFY(chart.SavePng(Path("graficos.png")));
    const QImage image(Path("graficos.png"));
    QCOMPARE(image.size(), chart.ChartsPanel->grab().size());

    const QString nowhere = Path("no-existe/puntos.csv");
    QVERIFY(!chart.SaveCsv(nowhere));
    QVERIFY(!chart.SavePng(Path("no-existe/graficos.png")));
    QCOMPARE(answerer.Boxes().size(), 2);
    QVERIFY(answerer.Boxes()[0].Text.startsWith("No se pudo guardar la tabla"));
    QVERIFY(answerer.Boxes()[0].Text.contains("no-existe"));
    QVERIFY(answerer.Boxes()[1].Text.startsWith("No se pudo guardar la imagen"));
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeWhatIfChartTest() {
  return std::make_unique<tav::test::WhatIfChartTest>();
}

#include "what_if_chart_test.moc"
