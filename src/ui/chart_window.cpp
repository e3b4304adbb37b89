/*
 * Shows a run's equilibrium results in a window: a conversion chart and a mole-fraction chart
 * against temperature, beside a panel of headline figures and the gas composition. SetRun stores
 * the run and bumps a generation counter. While the window is visible, StartComputing hands copies
 * of the run's inputs to a worker that sweeps the equilibrium. ComputingDone drops results of
 * older generations and starts again; a current result becomes ChartCurves, then ShowCurves builds
 * the line series and ShowMarks adds the report's points and the labelled minimum and specified
 * temperature. Both charts can be saved as PNG or SVG.
 */
#include "ui/chart_window.hpp"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "run/case_file.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"

namespace tav {

namespace {

// Marks a failed solve in the curves; Pieces turns it into a gap.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kZeroCelsius = 273.15;
// ConversionHover and SpeciesHover map a temperature to an index with these two values, so they
// hold only while the sweep's temperatures start at 25 °C and step by 10 °C.
constexpr double kFirstC = 25.0;
constexpr double kStepC = 10.0;
// The log axis of the mole fractions: what lies below is off the chart.
constexpr double kSmallestFraction = 1e-8;

// Fixed-point text with the given decimals, e.g. Number(1.23456, 2) is "1.23".
QString Number(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

// Kelvin to Celsius text with one decimal, e.g. 298.15 K gives "25.0 °C".
QString Celsius(double temperatureK) {
  return Number(temperatureK - kZeroCelsius, 1) + " °C";
}

// Runs of consecutive finite values as chart points; a failed point breaks the curve.
QList<QList<QPointF>> Pieces(const std::vector<double>& x, const std::vector<double>& y,
                             double smallest) {
  // With y = {5, NaN, 7, 8} the result is two pieces, {(x0,5)} and {(x2,7),(x3,8)}; y is indexed
  // by x's size, so it must be at least as long as x.
  QList<QList<QPointF>> pieces;
  QList<QPointF> piece;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Values below `smallest` break the curve too: the species chart passes its log axis floor, so
    // points it could not draw become gaps, while the conversion chart passes -1, so only
    // non-finite values break it.
    if (std::isfinite(y[i]) && y[i] >= smallest) {
      piece.append({x[i], y[i]});
    } else if (!piece.isEmpty()) {
      pieces.append(piece);
      piece.clear();
    }
  }
  // The last run has no failed point after it to close it, so it is added here.
  if (!piece.isEmpty()) pieces.append(piece);
  return pieces;
}

// Ten colours told apart on screen and in print.
constexpr std::array<QRgb, kChartSpecies.size()> kSpeciesColours{
    0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
    0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};

// Animation is off so the series replaced on each run appear at once.
QChart* MakeChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  QFont titleFont = chart->titleFont();
  titleFont.setPointSizeF(10);
  titleFont.setBold(true);
  chart->setTitleFont(titleFont);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setMargins(QMargins(6, 4, 6, 4));
  return chart;
}

// Fixed 0–1650 °C range with major ticks every 200 °C from 0 and one minor tick between them, used
// by both charts so their x axes line up.
QValueAxis* TemperatureAxis() {
  auto* axis = new QValueAxis;
  axis->setTitleText(QCoreApplication::translate("tav::TChartWindow", "Temperatura (°C)"));
  axis->setRange(0.0, 1650.0);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0.0);
  axis->setTickInterval(200.0);
  axis->setMinorTickCount(1);
  axis->setLabelFormat("%.0f");
  return axis;
}

// Four decimals, or three significant digits for traces that four decimals would show as 0.
QString MolePercent(double percent) {
  // Zero and anything of 0.01 % or more get four decimals; a trace such as 0.00004, which would
  // read 0.0000, is written 4.00e-05 instead. Negative values are judged by their size.
  if (percent == 0.0 || std::abs(percent) >= 0.01) return Number(percent, 4);
  return QString::number(percent, 'e', 2);
}

QString PercentOrDash(const std::optional<double>& fraction) {
  // A fraction becomes a percent with two decimals, e.g. 0.4567 gives "45.67 %"; no value gives a
  // dash.
  return fraction ? Number(100.0 * *fraction, 2) + " %" : QString("—");
}

}  // namespace

// Builds one entry per sweep point, in the sweep's order. The total sums amounts over species
// indices 1 to kEquilibriumSpeciesCount, so Amounts is indexed from 1; each charted species'
// fraction is its amount over that total. Conversion is NaN only for unsolved points, while
// fractions are NaN for unsolved points and for solved points whose total is not positive.
ChartCurves MakeChartCurves(const std::vector<SweepPoint>& points) {
  ChartCurves curves;
  curves.TemperaturesC.reserve(points.size());
  for (const SweepPoint& point : points) {
    curves.TemperaturesC.push_back(point.TemperatureK - kZeroCelsius);
    const bool solved = point.Status == SolveStatus::Solved;
    // Conversion is held as a fraction and charted in percent, e.g. 0.853 becomes 85.3.
    curves.ConversionPercent.push_back(solved ? 100.0 * point.Conversion : kNaN);
    double total = 0.0;
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) total += point.Amounts[s];
    for (std::size_t k = 0; k < kChartSpecies.size(); ++k) {
      const double fraction = point.Amounts[kChartSpecies[k]] / total;
      curves.MoleFractions[k].push_back(solved && total > 0.0 ? fraction : kNaN);
    }
  }
  return curves;
}

// Builds both charts, the figures panel and the buttons; the charts stay empty and the save button
// disabled until a run's curves arrive.
TChartWindow::TChartWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("FormGrafico");
  setWindowTitle(tr("Gráfico de conversión"));
  setWindowIcon(ProgramIcon());
  resize(1000, 700);
  setMinimumSize(720, 520);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape only hides the window, so the run and its curves stay for the next showing.
  connect(escape, &QShortcut::activated, this, &QWidget::hide);

  conversionChart_ = MakeChart(tr("Conversión de equilibrio a azufre elemental"));
  conversionX_ = TemperatureAxis();
  conversionY_ = new QValueAxis;
  conversionY_->setTitleText(tr("Conversión (%)"));
  conversionY_->setRange(0.0, 100.0);
  conversionY_->setTickCount(6);
  conversionY_->setMinorTickCount(1);
  conversionY_->setLabelFormat("%.0f");
  conversionChart_->addAxis(conversionX_, Qt::AlignBottom);
  conversionChart_->addAxis(conversionY_, Qt::AlignLeft);
  conversionChart_->legend()->setAlignment(Qt::AlignRight);
  // Callouts sit at scene pixel positions, so they are placed again whenever the plot area moves
  // or resizes.
  connect(conversionChart_, &QChart::plotAreaChanged, this, [this] { PlaceCallouts(); });

  speciesChart_ = MakeChart(tr("Fracciones molares de equilibrio"));
  speciesX_ = TemperatureAxis();
  speciesY_ = new QLogValueAxis;
  speciesY_->setTitleText(tr("Fracción molar (mol/mol)"));
  speciesY_->setBase(10.0);
  // Eight decades from kSmallestFraction to 1; the label format shows only the power, e.g.
  // "1e-04".
  speciesY_->setRange(kSmallestFraction, 1.0);
  speciesY_->setLabelFormat("%.0e");
  speciesY_->setMinorTickCount(-1);
  speciesChart_->addAxis(speciesX_, Qt::AlignBottom);
  speciesChart_->addAxis(speciesY_, Qt::AlignLeft);
  speciesChart_->legend()->setAlignment(Qt::AlignRight);

  conversionView_ = new QChartView(conversionChart_);
  conversionView_->setObjectName("ConversionChart");
  conversionView_->setRenderHint(QPainter::Antialiasing);
  speciesView_ = new QChartView(speciesChart_);
  speciesView_->setObjectName("SpeciesChart");
  speciesView_->setRenderHint(QPainter::Antialiasing);
  charts_ = new QSplitter(Qt::Vertical);
  charts_->setObjectName("Charts");
  charts_->addWidget(conversionView_);
  charts_->addWidget(speciesView_);
  // Neither chart can be dragged down to nothing, so both stay on screen.
  charts_->setChildrenCollapsible(false);

  auto* figuresBox = new QGroupBox(tr("Resultados del cálculo"));
  figures_ = new QLabel;
  figures_->setObjectName("Figures");
  figures_->setTextFormat(Qt::RichText);
  figures_->setWordWrap(true);
  figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // One row per equilibrium species, row s-1 for species s; the cells are created once here and
  // ShowFigures only changes their text, so it relies on them existing.
  composition_ = new QTableWidget(kEquilibriumSpeciesCount, 3);
  composition_->setObjectName("Composition");
  composition_->setHorizontalHeaderLabels({tr("Especie"), tr("% húmedo"), tr("% seco")});
  composition_->verticalHeader()->hide();
  composition_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  composition_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  composition_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  composition_->verticalHeader()->setDefaultSectionSize(composition_->fontMetrics().height() + 6);
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    composition_->setItem(s - 1, 0, new QTableWidgetItem(Utf8(SpeciesNames[s])));
    for (int column = 1; column <= 2; ++column) {
      auto* cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      composition_->setItem(s - 1, column, cell);
    }
  }
  auto* compositionTitle = new QLabel(tr("Composición del gas a la T especificada (% molar):"));
  compositionTitle->setWordWrap(true);
  auto* figuresLayout = new QVBoxLayout(figuresBox);
  figuresLayout->addWidget(figures_);
  figuresLayout->addWidget(compositionTitle);
  figuresLayout->addWidget(composition_, 1);
  figuresBox->setFixedWidth(290);

  status_ = new QLabel;
  status_->setObjectName("Status");
  status_->setTextFormat(Qt::PlainText);
  saveImage_ = new QPushButton(tr("&Guardar imagen…"));
  saveImage_->setObjectName("GuardarImagen");
  // Enabled by ComputingDone once curves are drawn, and disabled again when a computation fails.
  saveImage_->setEnabled(false);
  auto* closeButton = new QPushButton(tr("&Cerrar"));
  closeButton->setObjectName("Cerrar");
  connect(saveImage_, &QPushButton::clicked, this, [this] { GuardarImagenClick(); });
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  auto* top = new QHBoxLayout;
  top->addWidget(charts_, 1);
  top->addWidget(figuresBox);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(saveImage_);
  bottom->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  // The worker's result comes back to this window through the watcher's finished signal.
  connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { ComputingDone(); });
  ShowStatus(tr("Sin resultados: pulse «Calcular» en la ventana principal."));
  // Fills the panel with the no-results text, since run_ is not yet valid.
  ShowFigures();
}

// A computation still running keeps its own copies; its result is dropped.
TChartWindow::~TChartWindow() {
  // Disconnects the watcher's signals from this window so a result finishing during destruction
  // does not reach ComputingDone.
  watcher_.disconnect(this);
}

bool TChartWindow::Computing() const {
  // True while a worker runs, and also while a valid run has been set whose curves are not yet
  // shown, as when SetRun was called with the window hidden.
  return watcher_.isRunning() || (run_.Valid && shownGeneration_ != generation_);
}

void TChartWindow::SetRun(ChartRun run) {
  run_ = std::move(run);
  // Each new run gets a new generation; a worker still busy with an older one finishes, and
  // ComputingDone then drops its result and starts over.
  ++generation_;
  // The figures panel is filled at once; only the curves wait for the worker.
  ShowFigures();
  if (isVisible()) StartComputing();
}

void TChartWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Picks up runs set while the window was hidden; StartComputing does nothing when the curves are
  // already current.
  StartComputing();
}

void TChartWindow::StartComputing() {
  // Nothing to do without a run, when this generation is already shown, or while a worker runs; in
  // the last case ComputingDone starts the newer run when the worker finishes.
  if (!run_.Valid || shownGeneration_ == generation_ || watcher_.isRunning()) return;
  ShowStatus(tr("Calculando las curvas…"));
  // One solver of its own in the worker; nothing of the window is shared with it.
  watcher_.setFuture(QtConcurrent::run([generation = generation_, feed = run_.Feed,
                                        pressureAtm = run_.PressureAtm, bankPath = run_.BankPath] {
    Outcome outcome;
    outcome.Generation = generation;
    QElapsedTimer clock;
    clock.start();
    // Exceptions from loading the bank or the sweep are turned into text in Failure instead of
    // leaving the worker, so ComputingDone can report them.
    try {
      // The bank is read again from the run's path in each computation.
      DataBank bank;
      LoadDataBank(bank, bankPath);
      const std::vector<double> temperaturesK = ChartTemperaturesK();
      // A single pressure: the sweep covers the chart temperatures at the run's pressure, with no
      // restricted amounts.
      const std::array<double, 1> pressures{pressureAtm};
      outcome.Points = SweepEquilibrium(bank, feed, RestrictionAmounts{}, temperaturesK, pressures);
    } catch (...) {
      outcome.Failure = DescribeCurrentFailure();
    }
    // The time covers loading and sweeping, failed or not, and is reported through
    // LastComputeMilliseconds.
    outcome.Milliseconds = clock.elapsed();
    return outcome;
  }));
}

void TChartWindow::ComputingDone() {
  Outcome outcome = watcher_.result();
  if (outcome.Generation != generation_) {  // a newer run came meanwhile
    // The stale result is dropped and the newest run is computed; its own finish will pass this
    // check.
    StartComputing();
    return;
  }
  // Recorded before either branch so Computing turns false for a failed computation too.
  shownGeneration_ = outcome.Generation;
  computeMilliseconds_ = outcome.Milliseconds;
  if (!outcome.Failure.isEmpty()) {
    // A failure empties the curves and charts, so no curves of an earlier run stay beside the new
    // figures.
    curves_ = ChartCurves{};
    ClearCharts();
    saveImage_->setEnabled(false);
    ShowStatus(tr("No se pudieron calcular las curvas. %1").arg(outcome.Failure));
  } else {
    curves_ = MakeChartCurves(outcome.Points);
    ShowCurves();
    ShowMarks();
    saveImage_->setEnabled(true);
    qsizetype failed = 0;
    // Each NaN conversion is a temperature without solution; e.g. three NaNs give the gap message
    // with 3 as its first number.
    for (const double value : curves_.ConversionPercent) failed += std::isfinite(value) ? 0 : 1;
    ShowStatus(failed == 0 ? tr("Pase el ratón sobre una curva para ver sus valores.")
                           : tr("%1 de %2 temperaturas sin solución (huecos en las curvas).")
                                 .arg(failed)
                                 .arg(curves_.TemperaturesC.size()));
  }
  // Emitted for both outcomes, after the charts and status are final.
  emit Refreshed();
}

void TChartWindow::ClearCharts() {
  // removeAllSeries deletes the series, so the lists and pointers kept of them are cleared below.
  conversionChart_->removeAllSeries();
  speciesChart_->removeAllSeries();
  conversionSegments_.clear();
  for (auto& pieces : speciesSegments_) pieces.clear();
  // These three were series of the conversion chart; they stay null until ShowMarks creates them
  // again.
  tablePoints_ = minimumPoint_ = specifiedPoint_ = nullptr;
  for (const Callout& callout : callouts_) {
    // The callout items are children of the conversion chart, not series, so removeAllSeries
    // leaves them and they are deleted here.
    delete callout.Text;
    delete callout.Leader;
  }
  callouts_.clear();
}

void TChartWindow::AddCallout(QScatterSeries* series, const QString& text) {
  // Text and leader are drawn in the chart's scene in a darker shade of the marker's colour, above
  // the series.
  auto* item = new QGraphicsSimpleTextItem(text, conversionChart_);
  QFont font = item->font();
  font.setBold(true);
  item->setFont(font);
  item->setBrush(series->color().darker(150));
  item->setZValue(20);
  auto* leader = new QGraphicsLineItem(conversionChart_);
  leader->setPen(QPen(series->color().darker(150), 0.8));
  leader->setZValue(19);
  // Placed now and again on each plot-area change; the series must already hold its point, since
  // PlaceCallouts skips empty ones.
  callouts_.append({series, item, leader});
  PlaceCallouts();
}

// Each label takes the first candidate that lies inside the plot area, stays 3 px clear of every
// conversion curve point and overlaps no label placed before it; labels are placed in the order
// they were added, so earlier ones get first choice.
void TChartWindow::PlaceCallouts() {
  const QRectF plot = conversionChart_->plotArea();
  QList<QPointF> curve;  // on screen, a point every few pixels
  for (QLineSeries* piece : conversionSegments_) {
    for (const QPointF& point : piece->points())
      curve.append(conversionChart_->mapToPosition(point, piece));
  }
  auto clear = [&](const QRectF& box, const QList<QRectF>& taken) {
    if (!plot.contains(box)) return false;
    const QRectF margin = box.adjusted(-3.0, -3.0, 3.0, 3.0);
    for (const QPointF& point : curve)
      if (margin.contains(point)) return false;
    for (const QRectF& other : taken)
      if (margin.intersects(other)) return false;
    return true;
  };
  QList<QRectF> taken;
  for (const Callout& callout : callouts_) {
    if (callout.Series->count() == 0) continue;
    // The callout's series holds the one point its label describes.
    const QPointF at = conversionChart_->mapToPosition(callout.Series->at(0), callout.Series);
    const QSizeF size = callout.Text->boundingRect().size();
    // Beside the point first, then farther below or above it.
    QList<QRectF> candidates;
    // For each gap the order is right-below, right-above, left-below, left-above, 20 candidates in
    // all; the 9 px sideways keeps the text off the marker.
    for (const double gap : {7.0, 25.0, 45.0, 70.0, 100.0}) {
      for (const double left : {at.x() + 9.0, at.x() - 9.0 - size.width()}) {
        candidates.append(QRectF(QPointF(left, at.y() + gap), size));
        candidates.append(QRectF(QPointF(left, at.y() - gap - size.height()), size));
      }
    }
    // When none is clear, the label still goes right of and 7 px below its point.
    QRectF chosen = candidates.first();
    for (const QRectF& candidate : candidates) {
      if (clear(candidate, taken)) {
        chosen = candidate;
        break;
      }
    }
    taken.append(chosen);
    callout.Text->setPos(chosen.topLeft());
    // The leader runs from the point to the nearest point of the label's box. E.g. a point at
    // (100, 200) with a label at (109, 207) gives a leader of about 11.4 px, under 14, so it is
    // hidden; only labels pushed farther away show one.
    const QPointF near(std::clamp(at.x(), chosen.left(), chosen.right()),
                       std::clamp(at.y(), chosen.top(), chosen.bottom()));
    callout.Leader->setLine(QLineF(at, near));
    callout.Leader->setVisible(QLineF(at, near).length() > 14.0);
  }
}

// Finds the label by its series, so the text is empty when no minimum was marked or the charts
// were cleared.
QString TChartWindow::MinimumLabel() const {
  for (const Callout& callout : callouts_)
    if (callout.Series == minimumPoint_) return callout.Text->text();
  return QString();
}

QString TChartWindow::SpecifiedLabel() const {
  for (const Callout& callout : callouts_)
    if (callout.Series == specifiedPoint_) return callout.Text->text();
  return QString();
}

// Rebuilds both charts from curves_: each unbroken piece becomes its own line series, since one
// series would join the points on both sides of a gap.
void TChartWindow::ShowCurves() {
  ClearCharts();
  conversionChart_->setTitle(
      tr("Conversión de equilibrio a azufre elemental a %1 atm, sin restricciones")
          .arg(Number(run_.PressureAtm, 4)));
  speciesChart_->setTitle(tr("Fracciones molares de equilibrio a %1 atm, sin restricciones")
                              .arg(Number(run_.PressureAtm, 4)));

  // The series is added to the chart before its axes are attached, as attaching needs a series
  // already in the chart.
  auto add = [](QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  };
  auto hideFromLegend = [](QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
  };

  const QList<QList<QPointF>> conversion =
      Pieces(curves_.TemperaturesC, curves_.ConversionPercent, -1.0);
  for (const QList<QPointF>& piece : conversion) {
    auto* series = new QLineSeries;
    series->setName(tr("Conversión de equilibrio"));
    series->replace(piece);
    series->setPen(QPen(QColor(0x1f77b4), 2.0));
    add(conversionChart_, series, conversionX_, conversionY_);
    // Only the first piece keeps its legend entry, so each curve appears once in the legend
    // however many gaps it has.
    if (!conversionSegments_.isEmpty()) hideFromLegend(conversionChart_, series);
    // Hover reports the computed point nearest the mouse's temperature, not the point under the
    // cursor on the line.
    connect(series, &QXYSeries::hovered, this, [this](const QPointF& point, bool state) {
      if (state) ShowHover(ConversionHover(point.x()));
    });
    conversionSegments_.append(series);
  }

  for (std::size_t k = 0; k < kChartSpecies.size(); ++k) {
    const QString name = Utf8(SpeciesNames[kChartSpecies[k]]);
    // Species pieces also break where a fraction falls below the log axis floor.
    for (const QList<QPointF>& piece :
         Pieces(curves_.TemperaturesC, curves_.MoleFractions[k], kSmallestFraction)) {
      auto* series = new QLineSeries;
      series->setName(name);
      series->replace(piece);
      series->setPen(QPen(QColor(kSpeciesColours[k]), 1.6));
      add(speciesChart_, series, speciesX_, speciesY_);
      if (!speciesSegments_[k].isEmpty()) hideFromLegend(speciesChart_, series);
      // k is captured so each piece reports its own species.
      connect(series, &QXYSeries::hovered, this, [this, k](const QPointF& point, bool state) {
        if (state) ShowHover(SpeciesHover(k, point.x()));
      });
      speciesSegments_[k].append(series);
    }
  }
}

void TChartWindow::ShowMarks() {
  // Every mark is a scatter series on the conversion chart, attached to the same axes as the
  // conversion curve.
  auto marker = [this](const QString& name, QColor colour, qreal size,
                       QScatterSeries::MarkerShape shape) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerShape(shape);
    series->setMarkerSize(size);
    series->setColor(colour);
    series->setBorderColor(colour.darker(140));
    conversionChart_->addSeries(series);
    series->attachAxis(conversionX_);
    series->attachAxis(conversionY_);
    return series;
  };

  // The report's table rows appear as points beside the unrestricted curve; only solved rows are
  // drawn.
  tablePoints_ = marker(
      run_.Restricted ? tr("Tabla del informe (con las restricciones)") : tr("Tabla del informe"),
      QColor(0x1f77b4), 7.0, QScatterSeries::MarkerShapeCircle);
  tablePoints_->setColor(Qt::white);  // hollow: told apart from the curve in the legend
  tablePoints_->setBorderColor(QColor(0x1f77b4));
  for (const ConversionRow& row : run_.Table) {
    if (row.Status == SolveStatus::Solved)
      tablePoints_->append(row.TemperatureC, row.ConversionPercent);
  }
  connect(tablePoints_, &QXYSeries::hovered, this, [this](const QPointF& point, bool state) {
    if (state)
      ShowHover(tr("Tabla del informe: T = %1 °C, conversión = %2 %")
                    .arg(Number(point.x(), 1), Number(point.y(), 2)));
  });

  // Marked only when both the temperature and the conversion of the minimum are known.
  if (run_.MinimumTemperatureK && run_.Figures.ConversionMinimum) {
    const QString text = tr("Mínimo: %1, %2 %")
                             .arg(Celsius(*run_.MinimumTemperatureK),
                                  Number(100.0 * *run_.Figures.ConversionMinimum, 2));
    minimumPoint_ = marker(tr("Mínimo de conversión"), QColor(0xd62728), 12.0,
                           QScatterSeries::MarkerShapeRectangle);
    // Held in kelvin and as a fraction; charted in °C and percent, like the curve.
    minimumPoint_->append(*run_.MinimumTemperatureK - kZeroCelsius,
                          100.0 * *run_.Figures.ConversionMinimum);
    // The series holds its point before the callout is added, since PlaceCallouts skips empty
    // series.
    AddCallout(minimumPoint_, text);
    connect(minimumPoint_, &QXYSeries::hovered, this, [this, text](const QPointF&, bool state) {
      if (state) ShowHover(text);
    });
  }

  // The specified temperature is a plain value and needs no check; it is marked only when its
  // conversion is known.
  if (run_.Figures.ConversionSpecified) {
    const double temperatureC = run_.SpecifiedTemperatureK - kZeroCelsius;
    const double percent = 100.0 * *run_.Figures.ConversionSpecified;
    const QString text = (run_.Restricted ? tr("T especificada: %1, %2 % (con restricciones)")
                                          : tr("T especificada: %1, %2 %"))
                             .arg(Celsius(run_.SpecifiedTemperatureK), Number(percent, 2));
    // A dashed line across the chart at the specified temperature, then its point.
    auto* line = new QLineSeries;
    line->setName(tr("T especificada"));
    // From 0 to 100 % the line spans the whole fixed y range.
    line->append(temperatureC, 0.0);
    line->append(temperatureC, 100.0);
    QPen dashed(QColor(0x2ca02c), 1.2, Qt::DashLine);
    line->setPen(dashed);
    conversionChart_->addSeries(line);
    line->attachAxis(conversionX_);
    line->attachAxis(conversionY_);
    // The dashed line is left out of the legend; the triangle marker carries the "T especificada"
    // entry.
    for (QLegendMarker* legend : conversionChart_->legend()->markers(line))
      legend->setVisible(false);
    specifiedPoint_ =
        marker(tr("T especificada"), QColor(0x2ca02c), 12.0, QScatterSeries::MarkerShapeTriangle);
    specifiedPoint_->append(temperatureC, percent);
    AddCallout(specifiedPoint_, text);
    connect(specifiedPoint_, &QXYSeries::hovered, this, [this, text](const QPointF&, bool state) {
      if (state) ShowHover(text);
    });
  }
}

// Fills the panel from run_ alone, so SetRun can call it at once without waiting for the curves.
void TChartWindow::ShowFigures() {
  if (!run_.Valid) {
    figures_->setText(tr("Todavía no hay resultados."));
    // Without a run every composition cell is emptied rather than left with the last values.
    for (int row = 0; row < composition_->rowCount(); ++row) {
      composition_->item(row, 1)->setText(QString());
      composition_->item(row, 2)->setText(QString());
    }
    return;
  }
  const HeadlineFigures& figures = run_.Figures;
  // With no minimum temperature the cell shows the words for MinimumState, in the installed
  // language.
  const QString minimumAt = run_.MinimumTemperatureK
                                ? Celsius(*run_.MinimumTemperatureK)
                                : Utf8(FigureWords(run_.MinimumState, InstalledLanguage()));
  const QString ratio = figures.H2SToSO2Ratio ? Number(*figures.H2SToSO2Ratio, 3) : QString("—");
  figures_->setText(
      tr("<table cellspacing='3' width='100%'>"
         "<tr><td>Presión</td><td align='right'>%1 atm</td></tr>"
         "<tr><td>T especificada</td><td align='right'>%2</td></tr>"
         "<tr><td>Conversión a T especificada</td><td align='right'><b>%3</b></td></tr>"
         "<tr><td>T de conversión mínima</td><td align='right'>%4</td></tr>"
         "<tr><td>Conversión mínima</td><td align='right'><b>%5</b></td></tr>"
         "<tr><td>Relación H2S/SO2 del gas</td><td align='right'><b>%6</b></td></tr>"
         "</table>")
          .arg(Number(run_.PressureAtm, 4), Celsius(run_.SpecifiedTemperatureK),
               PercentOrDash(figures.ConversionSpecified), minimumAt,
               PercentOrDash(figures.ConversionMinimum), ratio));
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    // Row s-1 shows species s; the wet column has a value for every species when WetPercent is
    // present.
    composition_->item(s - 1, 1)->setText(figures.WetPercent ? MolePercent((*figures.WetPercent)[s])
                                                             : QString("—"));
    // The water row of the dry column always shows a dash.
    composition_->item(s - 1, 2)->setText(
        figures.DryPercent && s != sp::H2O ? MolePercent((*figures.DryPercent)[s]) : QString("—"));
  }
}

void TChartWindow::ShowStatus(const QString& text) {
  status_->setText(text);
}

// The same text goes to the status label and to a tooltip at the cursor.
void TChartWindow::ShowHover(const QString& text) {
  status_->setText(text);
  QToolTip::showText(QCursor::pos(), text, this);
}

// The values at the computed temperature nearest the mouse.
QString TChartWindow::ConversionHover(double temperatureC) const {
  if (curves_.TemperaturesC.empty()) return QString();
  const auto last = static_cast<double>(curves_.TemperaturesC.size() - 1);
  // Rounds to the nearest grid index and clamps it to the valid range. E.g. 47 °C gives (47 −
  // 25)/10 = 2.2, index 2, shown as 45 °C; temperatures below 25 °C give index 0 and those past
  // the end give the last point.
  const auto i = static_cast<std::size_t>(
      std::clamp(std::round((temperatureC - kFirstC) / kStepC), 0.0, last));
  return tr("T = %1 °C, conversión = %2 %")
      .arg(Number(curves_.TemperaturesC[i], 1), Number(curves_.ConversionPercent[i], 2));
}

// Same nearest-index rule as ConversionHover; the fraction is written in exponent form with three
// decimals, e.g. 1.234e-05.
QString TChartWindow::SpeciesHover(std::size_t species, double temperatureC) const {
  if (curves_.TemperaturesC.empty()) return QString();
  const auto last = static_cast<double>(curves_.TemperaturesC.size() - 1);
  const auto i = static_cast<std::size_t>(
      std::clamp(std::round((temperatureC - kFirstC) / kStepC), 0.0, last));
  return tr("T = %1 °C, %2: fracción molar = %3")
      .arg(Number(curves_.TemperaturesC[i], 1), Utf8(SpeciesNames[kChartSpecies[species]]),
           QString::number(curves_.MoleFractions[species][i], 'e', 3));
}

void TChartWindow::GuardarImagenClick() {
  QString filter;
  // Opens in the last remembered folder with a default PNG name; `filter` receives the filter the
  // user picked.
  QString path = QFileDialog::getSaveFileName(
      this, tr("Guardar imagen"), QDir(LastFolder()).filePath("grafico-conversion.png"),
      tr("Imagen PNG (*.png);;Imagen SVG (*.svg)"), &filter);
  // Empty when the dialog was cancelled.
  if (path.isEmpty()) return;
  // A name typed without a suffix gets one from the chosen filter, e.g. "informe" with the SVG
  // filter becomes "informe.svg", so SaveImage picks the matching format.
  if (QFileInfo(path).suffix().isEmpty()) path += filter.contains("svg") ? ".svg" : ".png";
  // Remembered before writing, so the folder is kept even when the save fails.
  RememberFolder(path);
  SaveImage(path);
}

// Draws into memory first and writes the file only when drawing succeeded; a drawing failure is
// thrown as IoError so both kinds of failure reach the same error box.
bool TChartWindow::SaveImage(const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  if (QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The SVG takes the splitter's current size, so both charts appear as laid out in the window.
    svg.setSize(charts_->size());
    svg.setViewBox(QRect(QPoint(0, 0), charts_->size()));
    svg.setTitle(windowTitle());
    svg.setDescription(conversionChart_->title());
    QPainter painter;
    if (painter.begin(&svg)) {
      charts_->render(&painter);
      drawn = painter.end();
    }
  } else {
    // PNG is a grab of the splitter at its on-screen size, holding both charts.
    drawn = charts_->grab().toImage().save(&buffer, "PNG");
  }
  try {
    if (!drawn) throw IoError(tr("la imagen no se pudo dibujar").toStdString());
    WriteFileReplacing(std::filesystem::path(path.toStdString()),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
  } catch (const std::exception& failure) {
    ShowErrorBox(this, tr("No se pudo guardar la imagen\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), Utf8(failure.what())));
    return false;
  }
}

}  // namespace tav
