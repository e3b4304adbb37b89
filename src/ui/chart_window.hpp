#pragma once
// The conversion chart of the last run: the equilibrium conversion to elemental sulfur and the
// mole fractions of the main species from 25 °C to 1625 °C at the run's pressure, with the
// run's headline figures beside them. The curves are computed in the background.

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/catalogue.hpp"
#include "run/calculation_run.hpp"
#include "run/headline.hpp"
#include "run/sweep.hpp"

class QChart;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSplitter;
class QTableWidget;
class QValueAxis;
class QLogValueAxis;

namespace tav {

// What the chart needs of a complete run.
struct ChartRun {
  bool Valid = false;
  Composition Feed{};
  bool Restricted = false;  // the run held some species at fixed amounts
  double PressureAtm = 1.0;
  double SpecifiedTemperatureK = 0.0;
  std::optional<double> MinimumTemperatureK;
  FigureState MinimumState = FigureState::NotFound;  // why there is no minimum, when there is none
  std::array<ConversionRow, kConversionRows> Table{};
  HeadlineFigures Figures;
  std::filesystem::path BankPath;  // the data bank the run read
};

// The species of the mole-fraction chart, in the order of its legend.
inline constexpr std::array<int, 10> kChartSpecies{sp::H2S, sp::SO2, sp::S2, sp::S6,  sp::S8,
                                                   sp::H2O, sp::H2,  sp::CO, sp::COS, sp::CS2};

// The curves against temperature (°C): conversion in percent and mole fractions in the gas of
// the 14 equilibrium species; NaN where the solve failed (a gap).
struct ChartCurves {
  std::vector<double> TemperaturesC;
  std::vector<double> ConversionPercent;
  std::array<std::vector<double>, kChartSpecies.size()> MoleFractions;
};

ChartCurves MakeChartCurves(const std::vector<SweepPoint>& points);

class TChartWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit TChartWindow(QWidget* parent);
  ~TChartWindow() override;

  // The run to chart. The curves are computed now if the window is visible, else when it is
  // next shown.
  void SetRun(ChartRun run);
  bool Computing() const;
  // How long the last computation of the curves took.
  qint64 LastComputeMilliseconds() const { return computeMilliseconds_; }
  const ChartCurves& Curves() const { return curves_; }

  QChart* ConversionChart() const { return conversionChart_; }
  QChart* SpeciesChart() const { return speciesChart_; }
  // The pieces of the conversion curve between failed points.
  QList<QLineSeries*> ConversionSegments() const { return conversionSegments_; }
  // The pieces of each species' curve, in the order of kChartSpecies.
  const std::array<QList<QLineSeries*>, kChartSpecies.size()>& SpeciesSegments() const {
    return speciesSegments_;
  }
  QScatterSeries* TablePoints() const { return tablePoints_; }
  QScatterSeries* MinimumPoint() const { return minimumPoint_; }
  QScatterSeries* SpecifiedPoint() const { return specifiedPoint_; }
  // The labels written beside the minimum and the specified point (empty when not marked).
  QString MinimumLabel() const;
  QString SpecifiedLabel() const;
  // Text of the hovered point (and of the computation's state).
  QLabel* StatusLabel() const { return status_; }
  QLabel* FiguresLabel() const { return figures_; }
  QTableWidget* CompositionTable() const { return composition_; }
  QPushButton* SaveImageButton() const { return saveImage_; }

  // "Guardar imagen…": asks for a file and writes both charts as PNG or SVG.
  void GuardarImagenClick();
  // Writes both charts to `path`: SVG when its suffix is .svg, PNG otherwise. An error box
  // names the file and the fault when it cannot be written.
  bool SaveImage(const QString& path);

 signals:
  // The charts show the curves of the run last set (or the failure to compute them).
  void Refreshed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Outcome {
    int Generation = 0;
    std::vector<SweepPoint> Points;
    QString Failure;
    qint64 Milliseconds = 0;
  };

  void StartComputing();
  void ComputingDone();
  void ShowCurves();
  void ShowMarks();
  void ShowFigures();
  void ShowStatus(const QString& text);
  void ShowHover(const QString& text);
  // A label beside a marked point, placed where neither the curve nor another label runs, with a
  // thin line to its point when it had to go farther away.
  void AddCallout(QScatterSeries* series, const QString& text);
  void PlaceCallouts();
  void ClearCharts();
  QString ConversionHover(double temperatureC) const;
  QString SpeciesHover(std::size_t species, double temperatureC) const;

  ChartRun run_;
  ChartCurves curves_;
  int generation_ = 0;  // of the run last set
  int shownGeneration_ = -1;
  QFutureWatcher<Outcome> watcher_;
  qint64 computeMilliseconds_ = 0;

  QSplitter* charts_;
  QChartView* conversionView_;
  QChartView* speciesView_;
  QChart* conversionChart_;
  QChart* speciesChart_;
  QValueAxis* conversionX_;
  QValueAxis* conversionY_;
  QValueAxis* speciesX_;
  QLogValueAxis* speciesY_;
  QList<QLineSeries*> conversionSegments_;
  std::array<QList<QLineSeries*>, kChartSpecies.size()> speciesSegments_;
  QScatterSeries* tablePoints_ = nullptr;
  QScatterSeries* minimumPoint_ = nullptr;
  QScatterSeries* specifiedPoint_ = nullptr;
  struct Callout {
    QScatterSeries* Series;
    QGraphicsSimpleTextItem* Text;
    QGraphicsLineItem* Leader;
  };
  QList<Callout> callouts_;
  QLabel* figures_;
  QTableWidget* composition_;
  QLabel* status_;
  QPushButton* saveImage_;
};

}  // namespace tav
