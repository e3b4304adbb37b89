// The conversion chart: its curves computed from a run (161 temperatures, the report's 33 points,
// the minimum and the specified temperature), refreshed by the next run, gaps where a solve
// fails, the headline figures, and the picture written as PNG and SVG.

#include <QChart>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

#include "gui_test_support.hpp"
#include "model/catalogue.hpp"
#include "ui/chart_window.hpp"

namespace tav::test {

namespace {

// The report's lines of the conversion table: temperature (°C) and conversion (%).
QList<QPointF> ReportTable(const QString& report) {
  QList<QPointF> rows;
  const QStringList lines = report.split('\n');
  for (qsizetype i = 50; i < 83 && i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(' ', Qt::SkipEmptyParts);
    if (fields.size() == 3) rows.append({fields[0].toDouble(), fields[2].toDouble()});
  }
  return rows;
}

qsizetype PointCount(const QList<QLineSeries*>& pieces) {
  qsizetype count = 0;
  for (const QLineSeries* piece : pieces) count += piece->count();
  return count;
}

}  // namespace

class ChartWindowTest : public QObject {
  Q_OBJECT

 private:
  std::optional<WindowsFixture> fixture_;
  TForm1& Main() { return fixture_->Main(); }

  // "&Calcular", then the chart window (F2) once its curves are there.
  TChartWindow* RunAndChart() {
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    if (!answerer.Boxes().isEmpty()) return nullptr;
    QTest::keyClick(&Main(), Qt::Key_F2);
    TChartWindow* chart = Main().ChartWindow();
    if (chart == nullptr || !QTest::qWaitFor([&] { return !chart->Computing(); }, 30000))
      return nullptr;
    return chart;
  }

 private slots:
  void init() {
    fixture_.emplace();
    QVERIFY(fixture_->Ready());
  }
  void cleanup() { fixture_.reset(); }

  // Escape closes the chart window; the main window stays.
  void escapeClosesTheChart() {
    QTest::keyClick(&Main(), Qt::Key_F2);
    TChartWindow* chart = Main().ChartWindow();
    QVERIFY(chart != nullptr);
    QVERIFY(WaitActive(*chart));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : chart, Qt::Key_Escape);
    QTRY_VERIFY(!chart->isVisible());
    QVERIFY(Main().isVisible());
  }

  void chartIsBuiltFromTheRun() {
    TChartWindow* chart = RunAndChart();
    QVERIFY(chart != nullptr);
    QVERIFY(chart->isVisible());
    QVERIFY(chart->windowFlags() & Qt::Window);
    QVERIFY(chart->minimumSize() != chart->maximumSize());  // resizable
    qInfo("161 temperatures computed in %lld ms", chart->LastComputeMilliseconds());

    // 25 °C to 1625 °C every 10 °C, all solved for the default feed: one unbroken curve.
    QCOMPARE(chart->ConversionSegments().size(), 1);
    QLineSeries* curve = chart->ConversionSegments()[0];
    QCOMPARE(curve->count(), 161);
    QCOMPARE(curve->at(0).x(), 25.0);
    QCOMPARE(curve->at(160).x(), 1625.0);
    for (int i = 1; i < curve->count(); ++i)
      QVERIFY(std::abs(curve->at(i).x() - curve->at(i - 1).x() - 10.0) < 1e-9);

    // The report's 33 points are marked, and the unrestricted curve passes through them (the
    // report rounds to 3 decimals).
    const QList<QPointF> table = ReportTable(Main().RichEdit1->toPlainText());
    QCOMPARE(table.size(), 33);
    QCOMPARE(chart->TablePoints()->count(), 33);
    for (int i = 0; i < 33; ++i) {
      const QPointF marked = chart->TablePoints()->at(i);
      QCOMPARE(marked.x(), table[i].x());
      QVERIFY(std::abs(marked.y() - table[i].y()) <= 0.0005 + 1e-9);
      const QPointF onCurve = curve->at(5 * i);
      QCOMPARE(onCurve.x(), marked.x());
      QVERIFY2(
          std::abs(onCurve.y() - marked.y()) < 1e-9,
          qPrintable(QString("%1 °C: %2 %3").arg(marked.x()).arg(onCurve.y()).arg(marked.y())));
    }

    // The minimum: at the run's minimum temperature (538.16 °C in the report), lowest of the
    // whole curve, and labelled.
    QVERIFY(chart->MinimumPoint() != nullptr);
    QCOMPARE(chart->MinimumPoint()->count(), 1);
    const QPointF minimum = chart->MinimumPoint()->at(0);
    const double runMinimumC = Main().Problem().MinimumTemperature - 273.15;
    QVERIFY2(std::abs(minimum.x() - runMinimumC) < 0.5, qPrintable(QString::number(minimum.x())));
    QVERIFY(std::abs(minimum.x() - 538.16) < 0.005);
    double lowest = std::numeric_limits<double>::infinity();
    double lowestAtC = 0.0;
    for (const QPointF& point : curve->points()) {
      if (point.y() < lowest) {
        lowest = point.y();
        lowestAtC = point.x();
      }
    }
    QVERIFY(minimum.y() <= lowest + 1e-6);
    QVERIFY(std::abs(lowestAtC - minimum.x()) <= 10.0);
    QVERIFY2(chart->MinimumLabel().startsWith("Mínimo: 538.2 °C"),
             qPrintable(chart->MinimumLabel()));

    // The specified temperature, with the conversion the run found there.
    QVERIFY(chart->SpecifiedPoint() != nullptr);
    QCOMPARE(chart->SpecifiedPoint()->at(0).x(), 1000.0);
    // Without restrictions it lies on the curve, between the points of 995 °C and 1005 °C.
    const double specified = chart->SpecifiedPoint()->at(0).y();
    QVERIFY(curve->at(97).y() < specified && specified < curve->at(98).y());
    QVERIFY2(chart->SpecifiedLabel().startsWith("T especificada: 1000.0 °C"),
             qPrintable(chart->SpecifiedLabel()));

    // Hovering the curve shows the values of the nearest computed temperature.
    emit curve->hovered(QPointF(536.0, 40.0), true);
    QCOMPARE(chart->StatusLabel()->text(),
             QString("T = 535.0 °C, conversión = %1 %").arg(curve->at(51).y(), 0, 'f', 2));

    // Ten species on a log axis, each mole fraction between 0 and 1, and the fractions of a
    // temperature adding up to at most 1.
    for (std::size_t k = 0; k < kChartSpecies.size(); ++k) {
      QVERIFY(!chart->SpeciesSegments()[k].isEmpty());
      QCOMPARE(chart->SpeciesSegments()[k][0]->name(),
               QString::fromUtf8(SpeciesNames[kChartSpecies[k]].data(),
                                 SpeciesNames[kChartSpecies[k]].size()));
    }
    for (std::size_t i = 0; i < chart->Curves().TemperaturesC.size(); ++i) {
      double sum = 0.0;
      for (const auto& fractions : chart->Curves().MoleFractions) {
        QVERIFY(fractions[i] > 0.0 && fractions[i] < 1.0);
        sum += fractions[i];
      }
      QVERIFY(sum <= 1.0 + 1e-12);
    }
    QCOMPARE(PointCount(chart->SpeciesSegments()[0]), 161);  // H2S never falls off the axis
  }

  void headlineFiguresAreShown() {
    TChartWindow* chart = RunAndChart();
    QVERIFY(chart != nullptr);
    const QString figures = chart->FiguresLabel()->text();
    QVERIFY2(figures.contains("538.2 °C"), qPrintable(figures));
    QVERIFY2(figures.contains("Relación H2S/SO2"), qPrintable(figures));
    // Wet composition adds up to 100 %; the dry one has no water and adds up to 100 % too.
    double wet = 0.0;
    double dry = 0.0;
    QTableWidget* table = chart->CompositionTable();
    QCOMPARE(table->rowCount(), 14);
    for (int row = 0; row < 14; ++row) {
      wet += table->item(row, 1)->text().toDouble();
      dry += table->item(row, 2)->text().toDouble();
    }
    QVERIFY(std::abs(wet - 100.0) < 0.01);
    QVERIFY(std::abs(dry - 100.0) < 0.01);
    QCOMPARE(table->item(sp::H2O - 1, 2)->text(), QString("—"));
  }

  // A run without a minimum says why in the report's words, never a temperature.
  void missingMinimumIsShownInWords_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("words");
    QTest::newRow("edge") << int(FigureState::NoMinimum) << QString("sin mínimo");
    QTest::newRow("not found") << int(FigureState::NotFound) << QString("no hallada");
  }
  void missingMinimumIsShownInWords() {
    QFETCH(int, state);
    QFETCH(QString, words);
    TChartWindow chart(nullptr);
    ChartRun run;
    run.Valid = true;
    run.PressureAtm = 1.0;
    run.SpecifiedTemperatureK = 1273.15;
    run.MinimumState = static_cast<FigureState>(state);
    chart.SetRun(run);
    const QString figures = chart.FiguresLabel()->text();
    QVERIFY2(figures.contains("<td align='right'>" + words + "</td>"), qPrintable(figures));
  }

  // The next run replaces the curves: another pressure moves the minimum.
  void nextRunRefreshesTheChart() {
    TChartWindow* chart = RunAndChart();
    QVERIFY(chart != nullptr);
    const QPointF before = chart->MinimumPoint()->at(0);
    QSignalSpy refreshed(chart, &TChartWindow::Refreshed);
    QVERIFY(Activate(Main()));
    Main().Edit2->setText("     2.0000");
    BoxAnswerer answerer;
    Main().BitBtn4->click();
    QVERIFY(refreshed.wait(30000));
    QVERIFY(!chart->Computing());
    QVERIFY(chart->MinimumPoint()->at(0).x() != before.x());
    QVERIFY2(chart->ConversionChart()->title().contains("2.0000 atm"),
             qPrintable(chart->ConversionChart()->title()));
    QCOMPARE(PointCount(chart->ConversionSegments()), 161);
  }

  // With restrictions the report's table is of the restricted gas and no longer on the
  // unrestricted curve; the chart says so, and the minimum stays on the curve.
  void restrictedRunMarksItsOwnTable() {
    Main().Problem().Restrictions[3] = 5.0;  // H2 held at 5 mol
    TChartWindow* chart = RunAndChart();
    QVERIFY(chart != nullptr);
    QVERIFY(chart->TablePoints()->name().contains("restricciones"));
    QVERIFY(chart->SpecifiedLabel().contains("con restricciones"));
    QCOMPARE(chart->ConversionSegments().size(), 1);
    const QLineSeries* curve = chart->ConversionSegments()[0];
    double largest = 0.0;
    for (const QPointF& marked : chart->TablePoints()->points()) {
      const int i = qRound((marked.x() - 25.0) / 10.0);
      largest = std::max(largest, std::abs(curve->at(i).y() - marked.y()));
    }
    QVERIFY2(largest > 0.01, qPrintable(QString::number(largest)));
  }

  // Failed solves leave gaps: the curve breaks into pieces and loses exactly those points.
  void failedPointsAreGaps() {
    std::vector<SweepPoint> points(5);
    for (std::size_t i = 0; i < points.size(); ++i) {
      points[i].TemperatureK = 298.15 + 10.0 * static_cast<double>(i);
      points[i].Status = i == 2 ? SolveStatus::Failed : SolveStatus::Solved;
      points[i].Conversion = i == 2 ? std::numeric_limits<double>::quiet_NaN() : 0.5;
      for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) points[i].Amounts[s] = 1.0;
    }
    const ChartCurves curves = MakeChartCurves(points);
    QCOMPARE(curves.TemperaturesC.size(), std::size_t(5));
    QVERIFY(std::abs(curves.TemperaturesC[0] - 25.0) < 1e-9);
    QCOMPARE(curves.ConversionPercent[0], 50.0);
    QVERIFY(std::isnan(curves.ConversionPercent[2]));
    QVERIFY(std::isnan(curves.MoleFractions[0][2]));
    QCOMPARE(curves.MoleFractions[0][0], 1.0 / 14.0);
  }

  void noRunNoCurves() {
    QTest::keyClick(&Main(), Qt::Key_F2);
    TChartWindow* chart = Main().ChartWindow();
    QVERIFY(chart != nullptr);
    QVERIFY(!chart->Computing());
    QVERIFY(chart->ConversionSegments().isEmpty());
    QVERIFY(!chart->SaveImageButton()->isEnabled());
    QVERIFY(chart->StatusLabel()->text().contains("Calcular"));
  }

  void imageIsWrittenAsPngAndSvg() {
    TChartWindow* chart = RunAndChart();
    QVERIFY(chart != nullptr);
    QVERIFY(chart->SaveImageButton()->isEnabled());
    QTemporaryDir folder;
    BoxAnswerer answerer;
    answerer.AnswerFileDialogsWith(folder.filePath("curvas.png"));
    chart->SaveImageButton()->click();
    QVERIFY2(answerer.Boxes().isEmpty(), qPrintable(answerer.Texts().join('|')));
    QCOMPARE(answerer.FileDialogs().size(), 1);
    QCOMPARE(answerer.FileDialogs()[0].Caption, QString("Guardar imagen"));
    QImage png(folder.filePath("curvas.png"), "PNG");
    QVERIFY(!png.isNull());
    QVERIFY(png.width() > 300 && png.height() > 300);
    QVERIFY(png.pixelColor(0, 0) != png.pixelColor(png.width() / 3, png.height() / 4) ||
            png.pixelColor(png.width() / 2, png.height() / 2) != png.pixelColor(0, 0));

    QVERIFY(chart->SaveImage(folder.filePath("curvas.svg")));
    QFile svg(folder.filePath("curvas.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("Temperatura"));  // the axis title as text, not as a picture
    QVERIFY(text.contains("</svg>"));

    QVERIFY(!chart->SaveImage(folder.filePath("no-existe/curvas.png")));
    QCOMPARE(answerer.Boxes().size(), 1);
    QVERIFY(answerer.Boxes()[0].Text.contains(folder.filePath("no-existe/curvas.png")));
  }
};

}  // namespace tav::test

std::unique_ptr<QObject> MakeChartWindowTest() {
  return std::make_unique<tav::test::ChartWindowTest>();
}

#include "chart_window_test.moc"
