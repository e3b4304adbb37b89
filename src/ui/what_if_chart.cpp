/*
 * Sweeps one train setting over a range of values on a worker thread and plots the outcome in two
 * charts, with CSV and PNG export. The dialog is a window owned by the train dialog: it reads that
 * dialog's converter count and settings, and takes a copy of the current case before a sweep
 * starts. CalculateClick checks the range and starts the worker through watcher_. SweepDone takes
 * the Outcome and either reports its failure through RunGuarded or stores its rows through
 * ShowRows. DrawRows rebuilds both charts and the note from setting_ and rows_ on every call. Only
 * one sweep runs at a time, and pending_ holds the swept setting until its rows arrive.
 */
#include "ui/what_if_chart.hpp"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/train_dialog.hpp"

namespace tav {
namespace {

// "reheat_C.2" -> 2, else 0.
int UnitOf(const std::string& name) {
  // Reads the integer after the first dot. A name without a dot gives 0, which approach_K's label
  // reads as all converters.
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? 0 : std::stoi(name.substr(dot + 1));
}

// Without a dot, substr(0, npos) returns the whole name.
std::string Base(const std::string& name) {
  return name.substr(0, name.find('.'));
}

// From need not be below To: furnace_fraction's default runs downward, from 1.0 to 0.4.
struct Range {
  double From, To, Step;
};

// A range about the setting as the train window holds it, of some ten points.
Range DefaultRange(const std::string& name, const TrainSettings& s) {
  const std::string base = Base(name);
  const int unit = UnitOf(name);
  if (base == "target_ratio") return {1.5, 2.5, 0.1};
  if (base == "furnace_fraction") return {1.0, 0.4, 0.1};
  // Centred on the current setting of that converter, ±20 in steps of 5, which is nine values; for
  // example, 230 gives 210 to 250.
  if (base == "reheat_C") return {s.ReheatC[unit] - 20.0, s.ReheatC[unit] + 20.0, 5.0};
  if (base == "condensers_C") return {s.CondensersC[unit] - 20.0, s.CondensersC[unit] + 20.0, 5.0};
  // ±50 in steps of 10 gives eleven values around the current boiler outlet.
  if (base == "boiler_C") return {s.BoilerC - 50.0, s.BoilerC + 50.0, 10.0};
  if (base == "acid_gas_inlet_C" || base == "air_inlet_C" || base == "preheat_C")
    return {25.0, 250.0, 25.0};
  if (base == "furnace_approach_K") return {0.0, 100.0, 10.0};
  if (base == "approach_K") return {0.0, 50.0, 5.0};
  // Every name not matched above falls back to this range.
  return {0.0, 0.95, 0.05};  // hydrolysis
}

// A NumericFailure is swallowed so that unparseable text and a parse equal to EmptyValue both end
// in one BadInput that carries the field's name.
double ReadNumber(const QLineEdit& field, const QString& what) {
  std::optional<double> value;
  try {
    value = TryParseReal(field.text().toStdString());
  } catch (const NumericFailure&) {
  }
  if (!value || *value == EmptyValue)
    throw BadInput(QCoreApplication::translate("tav::Messages", "%1: se esperaba un número real.")
                       .arg(what)
                       .toStdString());
  return *value;
}

// A curve's value at a row as the CSV gives it; nothing where the CSV's field is empty.
using Figure = std::function<std::optional<double>(const TrainSweepRow&)>;

// Returns nothing when the row lacks the figure or the number is NaN or infinite, so the point
// becomes a gap in the curve.
std::optional<double> Finite(bool exists, double value) {
  if (!exists || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The curve on `chart` against `x` and `y`: markers at every point it has and lines between
// neighbouring points only, so that a point without an answer is a gap. Returns the markers.
QScatterSeries* AddCurve(QChart& chart, QValueAxis& x, QValueAxis& y, const QString& name,
                         const QColor& colour, const std::vector<TrainSweepRow>& rows,
                         const Figure& figure) {
  // Each run of consecutive rows that have values becomes its own QLineSeries. A missing value
  // resets line, so the next value starts a new segment. For example, values at rows 1, 2, 4 and 5
  // with row 3 missing give four markers and two segments.
  auto* points = new QScatterSeries;
  points->setName(name);
  points->setColor(colour);
  points->setBorderColor(colour);
  points->setMarkerSize(7.0);
  QLineSeries* line = nullptr;
  std::vector<QLineSeries*> lines;
  for (const TrainSweepRow& row : rows) {
    const std::optional<double> value = figure(row);
    if (!value) {
      line = nullptr;
      continue;
    }
    points->append(row.Value, *value);
    if (line == nullptr) {
      line = new QLineSeries;
      line->setPen(QPen(colour, 2.0));
      lines.push_back(line);
    }
    line->append(row.Value, *value);
  }
  // Each series is added to the chart before its axes are attached.
  chart.addSeries(points);
  points->attachAxis(&x);
  points->attachAxis(&y);
  for (QLineSeries* segment : lines) {
    chart.addSeries(segment);
    segment->attachAxis(&x);
    segment->attachAxis(&y);
    // The segments' legend entries are hidden, so the legend shows one entry per curve, the
    // markers' own.
    for (QLegendMarker* marker : chart.legend()->markers(segment)) marker->setVisible(false);
  }
  return points;
}

// The axis over the points of `series`, with room about a flat curve.
void FitAxis(QValueAxis& axis, const QScatterSeries& series) {
  const QList<QPointF> points = series.points();
  if (points.isEmpty()) {
    axis.setRange(0.0, 1.0);
    return;
  }
  double low = points.front().y(), high = low;
  for (const QPointF& p : points) {
    low = std::min(low, p.y());
    high = std::max(high, p.y());
  }
  // The margin is 5 % of the span. For a flat curve it is 1 % of the value, but at least 1e-3: all
  // points at 200 give 198 to 202, and all at 0 give ±0.001, before nice numbers widen the range.
  const double room = high > low ? 0.05 * (high - low) : std::max(1e-3, 0.01 * std::fabs(high));
  axis.setRange(low - room, high + room);
  axis.applyNiceNumbers();
}

}  // namespace

// Any name not matched below is shown as it is.
QString WhatIfSettingLabel(const std::string& name) {
  const std::string base = Base(name);
  const int unit = UnitOf(name);
  if (base == "target_ratio") return TWhatIfChart::tr("Relación H2S/SO2 objetivo");
  if (base == "furnace_fraction") return TWhatIfChart::tr("Fracción del gas ácido al horno");
  if (base == "reheat_C") return TWhatIfChart::tr("Entrada del convertidor %1 (°C)").arg(unit);
  if (base == "condensers_C") return TWhatIfChart::tr("Condensador %1 (°C)").arg(unit);
  if (base == "boiler_C") return TWhatIfChart::tr("Caldera, salida (°C)");
  if (base == "acid_gas_inlet_C") return TWhatIfChart::tr("Gas ácido, entrada (°C)");
  if (base == "air_inlet_C") return TWhatIfChart::tr("Aire, entrada (°C)");
  if (base == "preheat_C") return TWhatIfChart::tr("Precalentamiento de gas ácido y aire (°C)");
  if (base == "approach_K")
    return unit == 0 ? TWhatIfChart::tr("Aproximación, todos los convertidores (K)")
                     : TWhatIfChart::tr("Aproximación del convertidor %1 (K)").arg(unit);
  if (base == "furnace_approach_K") return TWhatIfChart::tr("Aproximación del horno (K)");
  if (base == "hydrolysis") return TWhatIfChart::tr("Hidrólisis COS/CS2 (1.er convertidor)");
  return Utf8(name);
}

// Each train dialog has at most one chart, found by its object name among the dialog's direct
// children. Reopening it shows the same window, with its rows kept.
void OpenWhatIfChart(TTrainDialog& train) {
  auto* chart = train.findChild<TWhatIfChart*>("WhatIfChart", Qt::FindDirectChildrenOnly);
  if (chart == nullptr) chart = new TWhatIfChart(train);
  chart->show();
  chart->raise();
  chart->activateWindow();
}

// Qt::Window makes the dialog a separate top-level window, while the train dialog remains its
// parent and owner, which train_ relies on.
TWhatIfChart::TWhatIfChart(TTrainDialog& train) : QDialog(&train, Qt::Window), train_(train) {
  setObjectName("WhatIfChart");
  setWindowTitle(tr("¿Qué pasa si…? — Tren Claus"));
  setFont(WindowFont());

  SettingCombo = new QComboBox(this);
  SettingCombo->setObjectName("SettingCombo");
  const auto field = [this](const QString& name) { return MakeNumberField(this, name, 80); };
  FromEdit = field("FromEdit");
  ToEdit = field("ToEdit");
  StepEdit = field("StepEdit");
  CalculateButton = new QPushButton(ButtonIcon(ButtonPicture::Calculate), tr("&Calcular"), this);
  CalculateButton->setObjectName("CalculateButton");
  BusyBar = new QProgressBar(this);
  BusyBar->setObjectName("BusyBar");
  BusyBar->setRange(0, 0);  // turning while the trains run
  BusyBar->setMaximumWidth(120);
  BusyBar->setVisible(false);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(tr("Variable:"), this));
  range->addWidget(SettingCombo, 1);
  range->addWidget(new QLabel(tr("desde"), this));
  range->addWidget(FromEdit);
  range->addWidget(new QLabel(tr("hasta"), this));
  range->addWidget(ToEdit);
  range->addWidget(new QLabel(tr("paso"), this));
  range->addWidget(StepEdit);
  range->addWidget(CalculateButton);
  range->addWidget(BusyBar);

  ChartsPanel = new QWidget(this);
  ChartsPanel->setObjectName("ChartsPanel");
  UpperChart = new QChartView(ChartsPanel);
  UpperChart->setObjectName("UpperChart");
  LowerChart = new QChartView(ChartsPanel);
  LowerChart->setObjectName("LowerChart");
  auto* charts = new QVBoxLayout(ChartsPanel);
  charts->setContentsMargins(0, 0, 0, 0);
  for (QChartView* view : {UpperChart, LowerChart}) {
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(640, 260);
    charts->addWidget(view);
  }
  NoteLabel = new QLabel(this);
  NoteLabel->setObjectName("NoteLabel");
  NoteLabel->setWordWrap(true);

  CsvButton = new QPushButton(tr("Exportar C&SV…"), this);
  CsvButton->setObjectName("CsvButton");
  PngButton = new QPushButton(tr("Exportar &PNG…"), this);
  PngButton->setObjectName("PngButton");
  CloseButton = new QPushButton(ButtonIcon(ButtonPicture::Exit), tr("C&errar"), this);
  CloseButton->setObjectName("CloseButton");
  // None of these buttons becomes the default when focused, so pressing Enter in a number field
  // does not click one.
  for (QPushButton* button : {CalculateButton, CsvButton, PngButton, CloseButton})
    button->setAutoDefault(false);
  // The export buttons stay disabled until DrawRows has rows to show.
  CsvButton->setEnabled(false);
  PngButton->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CsvButton);
  buttons->addWidget(PngButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(range);
  layout->addWidget(ChartsPanel, 1);
  layout->addWidget(NoteLabel);
  layout->addLayout(buttons);

  // The order matters: ShowDefaultRange reads the combo's current item, so the combo is filled
  // first. DrawRows with no rows sets up empty charts and the prompt.
  FillSettings(train.ConvertersSpin->value());
  ShowDefaultRange();
  DrawRows();
  // When the converter count changes, the settings list is refilled, keeping the chosen setting if
  // it still exists.
  connect(train.ConvertersSpin, &QSpinBox::valueChanged, this,
          [this](int converters) { FillSettings(converters); });
  // activated fires only on the user's choice, so FillSettings' own index change does not reset
  // the range fields.
  connect(SettingCombo, &QComboBox::activated, this, [this] { ShowDefaultRange(); });
  connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
  connect(CsvButton, &QPushButton::clicked, this, [this] { CsvClick(); });
  connect(PngButton, &QPushButton::clicked, this, [this] { PngClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { SweepDone(); });
}

// A sweep still running keeps its own copies; its rows are dropped.
TWhatIfChart::~TWhatIfChart() {
  watcher_.disconnect(this);
}

// The settings of the units the train has; the one chosen stays chosen while it exists.
void TWhatIfChart::FillSettings(int converters) {
  // The choice is read before clear. findData returns -1 when the setting no longer exists, and
  // the max below turns that into the first item.
  const QString chosen = SettingCombo->currentData().toString();
  SettingCombo->clear();
  for (const std::string& name : TrainSweepSettingNames()) {
    const std::string base = Base(name);
    const int unit = UnitOf(name);
    // Converter settings above the converter count are dropped, while condensers allow one more.
    // approach_K's unit 0, for all converters, always stays.
    if ((base == "reheat_C" || base == "approach_K") && unit > converters) continue;
    if (base == "condensers_C" && unit > converters + 1) continue;
    SettingCombo->addItem(WhatIfSettingLabel(name), Utf8(name));
  }
  const int index = SettingCombo->findData(chosen);
  SettingCombo->setCurrentIndex(std::max(0, index));
}

void TWhatIfChart::ShowDefaultRange() {
  // Starts from the train's operating settings and replaces them with what the fields read when
  // they parse.
  TrainSettings settings = train_.Operating();
  try {
    settings = train_.ReadSettings().Train;
  } catch (const std::exception&) {
    // A field being edited: the range about the case's own settings.
  }
  const Range r = DefaultRange(SettingCombo->currentData().toString().toStdString(), settings);
  FromEdit->setText(Utf8(FormatReal(r.From)));
  ToEdit->setText(Utf8(FormatReal(r.To)));
  StepEdit->setText(Utf8(FormatReal(r.Step)));
}

void TWhatIfChart::CalculateClick() {
  // A second click while a sweep runs is ignored.
  if (Running()) return;
  RunGuarded(this, [this] {
    const std::string setting = SettingCombo->currentData().toString().toStdString();
    const double from = ReadNumber(*FromEdit, tr("Desde"));
    const double to = ReadNumber(*ToEdit, tr("Hasta"));
    const double step = ReadNumber(*StepEdit, tr("Paso"));
    // Written as !(step > 0) so that NaN is rejected as well as zero and negatives.
    if (!(step > 0.0))
      throw BadInput(
          tr("Paso: debe ser mayor que 0, no %1").arg(StepEdit->text().trimmed()).toStdString());
    const std::vector<double> values = TrainSweepValues(from, to, step);
    // The sweep checks every point's settings before the first train runs.
    TTrainDialog::RunCase run = train_.CurrentCase();
    // pending_ is set only after every check above has passed, so a rejected input leaves the
    // previous setting in place.
    pending_ = setting;
    BusyBar->setVisible(true);
    CalculateButton->setEnabled(false);
    // The note shows how many trains the sweep will run.
    NoteLabel->setText(tr("Calculando trenes: %1…").arg(values.size()));
    // A solver of its own in the worker; nothing of the window is shared with it.
    watcher_.setFuture(QtConcurrent::run([run = std::move(run), setting, values] {
      Outcome outcome;
      try {
        // The worker loads its own data bank from the case's bank file, since it shares nothing
        // with the window.
        DataBank bank;
        LoadDataBank(bank, run.BankFile);
        // Traces from the worker's solver are discarded.
        NullSink viewer, messages;
        EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
        outcome.Rows =
            TrainSweep(solver, run.Problem, run.Furnace, run.Train, setting, values, run.Flows);
      } catch (...) {
        // Any exception is carried back in the Outcome and rethrown on the window's thread in
        // SweepDone.
        outcome.Failure = std::current_exception();
      }
      return outcome;
    }));
  });
}

void TWhatIfChart::SweepDone() {
  // Called only through watcher_'s finished signal, so the result is ready.
  Outcome outcome = watcher_.result();
  BusyBar->setVisible(false);
  CalculateButton->setEnabled(true);
  if (outcome.Failure) {
    DrawRows();  // the note of the rows still shown
    // The failure is shown through RunGuarded, and the earlier rows stay on the charts.
    RunGuarded(this, [&] { std::rethrow_exception(outcome.Failure); });
  } else {
    // The rows are tied to pending_, the setting that was swept, not to whatever the combo shows
    // now.
    ShowRows(pending_, std::move(outcome.Rows));
  }
  // Emitted after both a failure and a success.
  emit Finished();
}

// The setting and its rows are replaced together, so the axis label always matches the data.
void TWhatIfChart::ShowRows(std::string setting, std::vector<TrainSweepRow> rows) {
  setting_ = std::move(setting);
  rows_ = std::move(rows);
  DrawRows();
}

// Builds two new charts on every call rather than updating the old ones.
void TWhatIfChart::DrawRows() {
  const QColor recoveryColour(0, 90, 170), furnaceColour(200, 60, 20), tailColour(20, 140, 60),
      stackColour(140, 60, 160);
  // Before any sweep, the x axis is titled "Variable".
  const QString label = setting_.empty() ? tr("Variable") : WhatIfSettingLabel(setting_);
  // Only solved rows feed the recovery and tail-ratio curves and the note's list of missing
  // points.
  const auto done = [](const TrainSweepRow& row) { return row.Status == SolveStatus::Solved; };

  // In each chart, the x axis is shared by both curves, while the left and right axes each serve
  // one curve.
  const auto makeChart = [&](const QString& title, QValueAxis*& x, QValueAxis*& left,
                             QValueAxis*& right, const QString& leftTitle,
                             const QString& rightTitle) {
    auto* chart = new QChart;
    chart->setTitle(title);
    x = new QValueAxis;
    x->setTitleText(label);
    left = new QValueAxis;
    left->setTitleText(leftTitle);
    right = new QValueAxis;
    right->setTitleText(rightTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
  };

  QValueAxis *x1, *recoveryAxis, *furnaceAxis, *x2, *tailAxis, *stackAxis;
  QChart* upper = makeChart(tr("Recuperación y temperatura del horno"), x1, recoveryAxis,
                            furnaceAxis, tr("Recuperación (%)"), tr("Horno (°C)"));
  QChart* lower = makeChart(tr("Gas de cola y chimenea"), x2, tailAxis, stackAxis,
                            tr("H2S/SO2 en cola"), tr("SO2 (ppmv)"));
  RecoveryPoints =
      AddCurve(*upper, *x1, *recoveryAxis, tr("Recuperación (%)"), recoveryColour, rows_,
               [&](const TrainSweepRow& row) { return Finite(done(row), 100.0 * row.Recovery); });
  FurnacePoints = AddCurve(*upper, *x1, *furnaceAxis, tr("Temperatura del horno (°C)"),
                           furnaceColour, rows_, [](const TrainSweepRow& row) {
                             // FurnaceK > 0 marks that a furnace temperature exists, even for an
                             // unsolved row; it is converted to °C by subtracting
                             // kCelsiusToKelvin.
                             return Finite(row.FurnaceK > 0.0, row.FurnaceK - kCelsiusToKelvin);
                           });
  TailRatioPoints =
      AddCurve(*lower, *x2, *tailAxis, tr("H2S/SO2 en el gas de cola"), tailColour, rows_,
               [&](const TrainSweepRow& row) { return Finite(done(row), row.TailRatio); });
  StackPoints = AddCurve(
      *lower, *x2, *stackAxis, tr("SO2 en chimenea (ppmv seco, 0 % O2)"), stackColour, rows_,
      [](const TrainSweepRow& row) { return Finite(row.StackBurnt, row.StackSO2PpmvDryZeroO2); });
  // Each y axis is fitted to its own curve and takes that curve's colour, so the left and right
  // scales can be told apart.
  for (auto [axis, series] :
       {std::pair{recoveryAxis, RecoveryPoints}, std::pair{furnaceAxis, FurnacePoints},
        std::pair{tailAxis, TailRatioPoints}, std::pair{stackAxis, StackPoints}}) {
    FitAxis(*axis, *series);
    axis->setLinePenColor(series->color());
    axis->setLabelsColor(series->color());
  }
  for (QValueAxis* x : {x1, x2}) {
    if (rows_.empty()) {
      x->setRange(0.0, 1.0);
      continue;
    }
    const auto [low, high] = std::minmax_element(
        rows_.begin(), rows_.end(),
        [](const TrainSweepRow& a, const TrainSweepRow& b) { return a.Value < b.Value; });
    // The x range gets margins only when every row has the same value: a single value v gives v −
    // 1 to v + 1.
    const double room = high->Value > low->Value ? 0.0 : 1.0;
    x->setRange(low->Value - room, high->Value + room);
    x->applyNiceNumbers();
  }
  UpperChart->setChart(upper);  // each view deletes the chart it showed before
  LowerChart->setChart(lower);

  // The points without an answer, said in words: the curves only leave them out.
  QStringList missing;
  // Every unsolved row is listed with its value and its message.
  for (const TrainSweepRow& row : rows_)
    if (!done(row))
      missing << QString("%1 = %2: %3")
                     .arg(label, Utf8(FormatFixed(row.Value, 0, 4)), Utf8(row.Message));
  // The note has three cases: no rows yet, all rows solved, or the count and list of missing
  // points.
  if (rows_.empty())
    NoteLabel->setText(tr("Elija la variable y el intervalo, y pulse «Calcular»."));
  else if (missing.isEmpty())
    NoteLabel->setText(tr("Trenes calculados: %1.").arg(rows_.size()));
  else
    NoteLabel->setText(
        tr("Puntos sin resultado, que faltan en las curvas: %1.").arg(missing.size()) + "\n" +
        missing.join('\n'));
  CsvButton->setEnabled(!rows_.empty());
  PngButton->setEnabled(!rows_.empty());
}

// The dialog starts in the last folder used. A cancelled dialog returns an empty path. A name
// without a suffix gets .csv, and the folder is remembered even if saving then fails.
void TWhatIfChart::CsvClick() {
  QString path = QFileDialog::getSaveFileName(this, tr("Exportar los puntos (CSV)"),
                                              QDir(LastFolder()).filePath("que-pasa-si.csv"),
                                              tr("Tablas CSV (*.csv);;Todos los archivos (*)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".csv";
  RememberFolder(path);
  SaveCsv(path);
}

void TWhatIfChart::PngClick() {
  QString path = QFileDialog::getSaveFileName(this, tr("Exportar los gráficos (PNG)"),
                                              QDir(LastFolder()).filePath("que-pasa-si.png"),
                                              tr("Imágenes PNG (*.png);;Todos los archivos (*)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".png";
  RememberFolder(path);
  SavePng(path);
}

// Writes the rows now shown, with their setting. A failure is shown in an error box and returns
// false.
bool TWhatIfChart::SaveCsv(const QString& path) {
  try {
    WriteFileReplacing(std::filesystem::path(path.toStdString()), TrainSweepCsv(setting_, rows_));
    return true;
  } catch (const std::exception& failure) {
    ShowErrorBox(this, tr("No se pudo guardar la tabla\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), Utf8(failure.what())));
    return false;
  }
}

// Grabs the charts panel as it is displayed, with both charts, and encodes it in memory first, so
// a failed encoding writes nothing to the file.
bool TWhatIfChart::SavePng(const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool drawn = ChartsPanel->grab().toImage().save(&buffer, "PNG");
  try {
    // A failed encoding is raised inside the try, so it reaches the same error box as a failed
    // write.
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
