/*
 * Runs an uncertainty study of the open case in a dialog. ShowCase fills the spread table with one
 * row per fed species and per main setting. CalculateClick reads the spreads, builds the base
 * case, draws the samples and loads a data bank; only if all of that succeeds does it replace the
 * window's members and map RunStudySample over the sample indices on Qt's thread pool. Each worker
 * stores its sample's outcome, then sets that sample's done flag. The watcher drives the progress
 * bar, and its finished signal runs Finish, which shows percentiles and histograms of the computed
 * samples only and enables CSV export. Cancel sets the shared stop flag, so samples not yet begun
 * are skipped.
 */
#include "ui/study_window.hpp"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "run/train_settings.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"

namespace tav {
namespace {

// The number of bins HistogramOf is asked for in each chart.
constexpr int kHistogramBins = 12;

// The main settings a study may spread, by their case key path.
struct Setting {
  // Dotted key path into the case JSON. ShowCase stores it in each row's user data, and
  // ReadSpreads reads it back as the path the spread applies to.
  const char* Path;
  // QT_TRANSLATE_NOOP only marks the text for extraction; tr() in ShowCase translates it at run
  // time.
  const char* Label;  // translated in the window's context
};
// These rows follow the feed species' rows in the table, in this order.
constexpr Setting kSettings[] = {
    {"pressure_atm", QT_TRANSLATE_NOOP("tav::TStudyWindow", "Presión (atm)")},
    {"inlet_temperature_C", QT_TRANSLATE_NOOP("tav::TStudyWindow", "Entrada al horno (°C)")},
    {"heat_loss_percent", QT_TRANSLATE_NOOP("tav::TStudyWindow", "Pérdida de calor (%)")},
    {"oxidant_o2_fraction", QT_TRANSLATE_NOOP("tav::TStudyWindow", "O2 del oxidante (fracción)")},
    {"train.air_for_ratio", QT_TRANSLATE_NOOP("tav::TStudyWindow", "Aire para H2S/SO2 =")},
    {"train.boiler_C", QT_TRANSLATE_NOOP("tav::TStudyWindow", "Caldera, salida (°C)")},
};

// The shortest text that reads back as the number.
QString Number(double value) {
  char buffer[40];
  // With no format or precision, to_chars writes the shortest text that parses back to the same
  // double, with a point in any locale; for example, 0.1 is written as "0.1", not
  // 0.10000000000000001.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

// The case as the study runs it: every furnace and train setting written out (so that a normal
// spread has a value to spread around, and a sample given alone to the train command runs the
// same train), the air set for the H2S/SO2 ratio as the train window sets it unless the case says
// how its air is set.
CaseJson StudyBaseOf(Case problem) {
  // The case is taken by value, so writing the settings back leaves the caller's case unchanged.
  const FurnaceSettings furnace = FurnaceSettingsOf(problem, "caso");
  TrainSettings train = TrainSettingsOf(problem, "caso");
  // Only when none of the four ways of setting the train's air is given is the air set for the
  // furnace's target ratio; a case that names any of them keeps its own.
  if (!train.AirForRatio && !train.OxidantMol && !train.AirForTailRatio && !train.FurnaceC)
    train.AirForRatio = furnace.TargetRatio;
  SetFurnaceSettings(problem, furnace);
  SetTrainSettings(problem, train);
  // Formatting the completed case and parsing it again gives JSON in which each setting is written
  // out, so CaseValueAt can find a value for each setting row.
  return CaseJson::parse(FormatCase(problem, "caso"));
}

}  // namespace

// bankPlaces_ is kept as a reference, so the object passed in must outlive the window.
TStudyWindow::TStudyWindow(std::function<std::optional<Case>()> currentCase,
                           const DataBankPlaces& bankPlaces, QWidget* parent)
    : QDialog(parent), currentCase_(std::move(currentCase)), bankPlaces_(bankPlaces) {
  setObjectName("StudyWindow");
  setWindowTitle(tr("Estudio de incertidumbre"));
  setFont(WindowFont());

  // Starts with no rows; ShowCase adds them.
  SpreadTable = new QTableWidget(0, kColumns, this);
  SpreadTable->setObjectName("SpreadTable");
  SpreadTable->setHorizontalHeaderLabels({tr("Magnitud"), tr("Valor del caso"), tr("Distribución"),
                                          tr("σ"), tr("Inferior"), tr("Moda"), tr("Superior")});
  SpreadTable->verticalHeader()->hide();
  SpreadTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  SpreadTable->setMinimumSize(560, 220);

  SamplesSpin = new QSpinBox(this);
  SamplesSpin->setObjectName("SamplesSpin");
  // Samples range from 1 to 100000. The seed covers the non-negative int range and is passed to
  // DrawSamples widened to 64 bits.
  SamplesSpin->setRange(1, 100000);
  SamplesSpin->setValue(200);
  SeedSpin = new QSpinBox(this);
  SeedSpin->setObjectName("SeedSpin");
  SeedSpin->setRange(0, 2147483647);
  SeedSpin->setValue(1);
  CommandCombo = new QComboBox(this);
  CommandCombo->setObjectName("CommandCombo");
  // CalculateClick chooses the command from the item's data, not from its translated text.
  CommandCombo->addItem(tr("Tren Claus"), QString("train"));
  CommandCombo->addItem(tr("Unidad con TGTU"), QString("unit"));
  CommandCombo->setToolTip(
      tr("Con la unidad de cola, la recuperación es la global y el SO2 el "
         "de la chimenea tras ella; sus ajustes, los del caso."));
  auto* counts = new QHBoxLayout;
  counts->addWidget(new QLabel(tr("Muestras:"), this));
  counts->addWidget(SamplesSpin);
  counts->addWidget(new QLabel(tr("Semilla:"), this));
  counts->addWidget(SeedSpin);
  counts->addWidget(new QLabel(tr("Cálculo:"), this));
  counts->addWidget(CommandCombo);
  counts->addStretch();

  CalculateButton = new QPushButton(ButtonIcon(ButtonPicture::Calculate), tr("&Calcular"), this);
  CalculateButton->setObjectName("CalculateButton");
  CancelButton = new QPushButton(tr("C&ancelar"), this);
  CancelButton->setObjectName("CancelButton");
  // Cancel and export start disabled because nothing is running or computed yet; SetRunning and
  // Finish switch them.
  CancelButton->setEnabled(false);
  ExportButton = new QPushButton(tr("&Exportar CSV…"), this);
  ExportButton->setObjectName("ExportButton");
  ExportButton->setEnabled(false);
  CloseButton = new QPushButton(ButtonIcon(ButtonPicture::Exit), tr("C&errar"), this);
  CloseButton->setObjectName("CloseButton");
  // With no button becoming the default, Enter in the table's editors neither starts a calculation
  // nor closes the dialog.
  for (QPushButton* button : {CalculateButton, CancelButton, ExportButton, CloseButton})
    button->setAutoDefault(false);
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setValue(0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CalculateButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(Progress, 1);
  buttons->addWidget(ExportButton);
  buttons->addWidget(CloseButton);

  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setWordWrap(true);

  PercentileTable = new QTableWidget(2, 4, this);
  PercentileTable->setObjectName("PercentileTable");
  PercentileTable->setHorizontalHeaderLabels({tr("Cifra"), tr("P5"), tr("P50"), tr("P95")});
  PercentileTable->verticalHeader()->hide();
  PercentileTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PercentileTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  PercentileTable->setItem(0, 0, new QTableWidgetItem(tr("Recuperación (%)")));
  PercentileTable->setItem(1, 0, new QTableWidgetItem(tr("SO2 en chimenea (ppmv seco)")));
  // The height fits the header and exactly the two figure rows plus a small margin, leaving the
  // rest of the height to the charts.
  PercentileTable->setFixedHeight(PercentileTable->horizontalHeader()->sizeHint().height() +
                                  2 * PercentileTable->verticalHeader()->defaultSectionSize() + 4);

  const auto chart = [this](const char* name) {
    auto* view = new QChartView(this);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(400, 320);
    return view;
  };
  RecoveryChart = chart("RecoveryChart");
  StackChart = chart("StackChart");
  auto* charts = new QHBoxLayout;
  charts->addWidget(RecoveryChart);
  charts->addWidget(StackChart);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SpreadTable);
  layout->addLayout(counts);
  layout->addLayout(buttons);
  layout->addWidget(StatusLabel);
  layout->addWidget(PercentileTable);
  layout->addLayout(charts);

  connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(&watcher_, &QFutureWatcher<void>::progressValueChanged, Progress,
          &QProgressBar::setValue);
  // The watcher signals finished both after a full run and after a cancel, so Finish handles both.
  connect(&watcher_, &QFutureWatcher<void>::finished, this, [this] { Finish(); });
  // Empty histograms give both charts their titles and axes before any study has run.
  ShowHistogram(RecoveryChart, tr("Recuperación"), tr("%"), {});
  ShowHistogram(StackChart, tr("SO2 en chimenea"), tr("ppmv seco"), {});
}

TStudyWindow::~TStudyWindow() {
  // The workers read the samples and write the outcomes: they end before these go.
  if (stop_) stop_->store(true);
  // stop_ exists only after a first calculation, hence the check. waitForFinished blocks until
  // each started worker returns; workers that have not started see the flag and return at once.
  watcher_.waitForFinished();
}

void TStudyWindow::closeEvent(QCloseEvent* event) {
  // Closing cancels a running study, so its workers stop instead of running on behind a closed
  // window.
  CancelClick();
  QDialog::closeEvent(event);
}

void TStudyWindow::ShowCase(const Case& problem) {
  // The spreads already typed, by quantity, kept for the rows that are still there.
  std::vector<std::pair<QString, std::vector<QString>>> kept;
  for (int row = 0; row < SpreadTable->rowCount(); ++row) {
    std::vector<QString> cells;
    // The kind column holds a combo box widget rather than an item, so its choice is read from the
    // widget. cells[0] is that text, and cells[1] to cells[4] are the σ, low, mode and high texts.
    cells.push_back(static_cast<QComboBox*>(SpreadTable->cellWidget(row, kKind))->currentText());
    for (int column : {kSd, kLow, kMode, kHigh})
      cells.push_back(SpreadTable->item(row, column)->text());
    // Spreads are keyed by the path in user data, not by the translated label.
    kept.emplace_back(SpreadTable->item(row, kQuantity)->data(Qt::UserRole).toString(), cells);
  }
  CaseJson base;
  // If building the base throws, RunGuarded's result is ignored here and base stays
  // default-constructed. It is then not an object, so every case value is left blank while the
  // rows are still built.
  RunGuarded(this, [&] { base = StudyBaseOf(problem); });
  struct Row {
    QString Path, Label;
  };
  std::vector<Row> rows;
  // Species indices run from 1 to kSpeciesCount, and only species with a positive feed get a row.
  // For example, a feed of only H2S and CO2 gives two feed rows before the six setting rows.
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (problem.Feed[s] > 0.0)
      rows.push_back({QString("feed.") + Utf8(std::string(SpeciesNames[s])),
                      tr("Alimento: %1 (mol)").arg(Utf8(std::string(SpeciesNames[s])))});
  for (const Setting& setting : kSettings) rows.push_back({setting.Path, tr(setting.Label)});

  SpreadTable->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    auto* quantity = new QTableWidgetItem(rows[row].Label);
    quantity->setData(Qt::UserRole, rows[row].Path);
    quantity->setFlags(Qt::ItemIsEnabled);
    SpreadTable->setItem(row, kQuantity, quantity);
    std::optional<double> value;
    try {
      // A BadInput from CaseValueAt blanks only this row's case value instead of failing the whole
      // table.
      if (base.is_object()) value = CaseValueAt(base, rows[row].Path.toStdString());
    } catch (const BadInput&) {
      value.reset();
    }
    auto* shown = new QTableWidgetItem(value ? Number(*value) : QString());
    shown->setFlags(Qt::ItemIsEnabled);
    SpreadTable->setItem(row, kValue, shown);
    auto* kind = new QComboBox(SpreadTable);
    // The order matters: ReadSpreads maps index 0 to a fixed value with no spread, 1 to normal, 2
    // to uniform and 3 to triangular.
    kind->addItems({tr("fija"), tr("normal"), tr("uniforme"), tr("triangular")});
    SpreadTable->setCellWidget(row, kKind, kind);
    for (int column : {kSd, kLow, kMode, kHigh})
      SpreadTable->setItem(row, column, new QTableWidgetItem);
    // Restores a kept row by its path. setCurrentText finds the kind because every combo is filled
    // with the same translated texts.
    for (const auto& [path, cells] : kept) {
      if (path != rows[row].Path) continue;
      kind->setCurrentText(cells[0]);
      int i = 1;
      for (int column : {kSd, kLow, kMode, kHigh})
        SpreadTable->item(row, column)->setText(cells[i++]);
    }
  }
}

std::vector<Spread> TStudyWindow::ReadSpreads() const {
  std::vector<Spread> spreads;
  // Rows left at "fija" give no spread, so an untouched table yields an empty list.
  for (int row = 0; row < SpreadTable->rowCount(); ++row) {
    const int kind = static_cast<QComboBox*>(SpreadTable->cellWidget(row, kKind))->currentIndex();
    if (kind <= 0) continue;
    const QString label = SpreadTable->item(row, kQuantity)->text();
    // The trimmed text is parsed. Text that does not parse, a value beyond a double, the
    // EmptyValue result, or an infinite or NaN value all throw BadInput naming the row, the field
    // and the text.
    const auto read = [&](int column, const QString& what) {
      const QString text = SpreadTable->item(row, column)->text().trimmed();
      std::optional<double> value;
      try {
        value = TryParseReal(text.toStdString());
      } catch (const NumericFailure&) {
        value.reset();  // beyond a double
      }
      if (!value || *value == EmptyValue || !std::isfinite(*value))
        throw BadInput(
            tr("«%1»: %2 debe ser un número, no «%3».").arg(label, what, text).toStdString());
      return *value;
    };
    Spread spread;
    spread.Path = SpreadTable->item(row, kQuantity)->data(Qt::UserRole).toString().toStdString();
    if (kind == 1) {
      spread.Kind = SpreadKind::Normal;
      spread.Sd = read(kSd, tr("σ"));
      // Zero passes this check; only a negative σ is refused here.
      if (spread.Sd < 0.0)
        throw BadInput(tr("«%1»: la desviación típica no puede ser negativa (%2).")
                           .arg(label, Number(spread.Sd))
                           .toStdString());
    } else {
      spread.Kind = kind == 2 ? SpreadKind::Uniform : SpreadKind::Triangular;
      // The fields are read in order (low, then the mode for a triangular spread, then high), so
      // the first bad field is the one reported.
      spread.Low = read(kLow, tr("el límite inferior"));
      if (kind == 3) spread.Mode = read(kMode, tr("la moda"));
      spread.High = read(kHigh, tr("el límite superior"));
      // Equal limits pass: low 5 with high 5 is accepted, while low 6 with high 5 is refused.
      if (spread.Low > spread.High)
        throw BadInput(tr("«%1»: el límite inferior (%2) es mayor que el superior (%3).")
                           .arg(label, Number(spread.Low), Number(spread.High))
                           .toStdString());
      // The mode must lie in the closed interval: with low 1 and high 3, a mode of 1, 2 or 3
      // passes, but 3.5 does not.
      if (kind == 3 && !(spread.Low <= spread.Mode && spread.Mode <= spread.High))
        throw BadInput(tr("«%1»: la moda (%2) debe estar entre el límite inferior (%3) y el "
                          "superior (%4).")
                           .arg(label, Number(spread.Mode), Number(spread.Low), Number(spread.High))
                           .toStdString());
    }
    // CheckSpread runs last, after the checks above that name the row.
    CheckSpread(spread);
    spreads.push_back(spread);
  }
  return spreads;
}

bool TStudyWindow::Running() const {
  return running_;
}

void TStudyWindow::SetRunning(bool running) {
  // Locks the inputs for the length of a run, so the table, counts and command shown are those of
  // the study being computed.
  running_ = running;
  CalculateButton->setEnabled(!running);
  CancelButton->setEnabled(running);
  SpreadTable->setEnabled(!running);
  SamplesSpin->setEnabled(!running);
  SeedSpin->setEnabled(!running);
  CommandCombo->setEnabled(!running);
}

void TStudyWindow::CalculateClick() {
  // A second click while running returns at once, because the workers are still using the members
  // replaced below.
  if (Running()) return;
  const std::optional<Case> problem = currentCase_();
  // Per the callback's contract, it has already told the user why there is no case, so nothing
  // more is shown.
  if (!problem) return;
  CaseJson base;
  std::vector<Spread> spreads;
  std::vector<CaseJson> samples;
  std::shared_ptr<DataBank> bank;
  // Every step that can throw writes into locals inside RunGuarded. A bad spread or an unloadable
  // data bank therefore leaves the previous study's results and export intact.
  const bool ready = RunGuarded(this, [&] {
    spreads = ReadSpreads();
    base = StudyBaseOf(*problem);
    samples = DrawSamples(base, spreads, SamplesSpin->value(),
                          static_cast<std::uint64_t>(SeedSpin->value()));
    // Each study gets a new data bank. The workers hold it by shared_ptr, so it lives as long as
    // their copies of the lambda.
    bank = std::make_shared<DataBank>();
    LoadDataBank(*bank, FindDataBank(bankPlaces_));
  });
  if (!ready) return;

  base_ = std::move(base);
  spreads_ = std::move(spreads);
  samples_ = std::move(samples);
  const std::size_t count = samples_.size();
  outcomes_.assign(count, StudyOutcome{});
  // make_unique value-initialises the array, so every done flag starts false and ComputedRows
  // lists only samples a worker has finished.
  done_ = std::make_unique<std::atomic<bool>[]>(count);
  stop_ = std::make_shared<std::atomic<bool>>(false);
  bank_ = std::move(bank);
  indices_.resize(count);
  // indices_ is a member because QtConcurrent::map works on the container in place, and the
  // container must stay alive until the run ends.
  for (std::size_t i = 0; i < count; ++i) indices_[i] = static_cast<int>(i);
  cancelled_ = false;
  ExportButton->setEnabled(false);
  Progress->setRange(0, static_cast<int>(count));
  Progress->setValue(0);
  StatusLabel->setText(tr("Calculando %1 muestras…").arg(count));
  SetRunning(true);

  // Each worker writes only its own sample's outcome; a stop leaves the rest untouched.
  const StudyCommand command =
      CommandCombo->currentData().toString() == "unit" ? StudyCommand::Unit : StudyCommand::Train;
  // Captures the stop flag and the bank by shared pointer, but reaches samples_, outcomes_ and
  // done_ through this, which is why the destructor waits for the workers.
  const auto compute = [this, stop = stop_, bank = bank_, command](int& index) {
    // Checked before each sample: after a cancel, samples not yet begun are skipped and their done
    // flag stays false.
    if (stop->load()) return;
    const auto i = static_cast<std::size_t>(index);
    outcomes_[i] = RunStudySample(*bank, samples_[i], command);
    // The flag is set after the outcome is stored, so a reader that sees it true also sees the
    // complete outcome.
    done_[i].store(true);
  };
  // map hands each element of indices_ to compute on the global thread pool, and the watcher's
  // progress rises as elements finish.
  watcher_.setFuture(QtConcurrent::map(indices_, compute));
}

void TStudyWindow::CancelClick() {
  if (!Running()) return;
  // cancelled_ makes Finish word its status as a partial study. Samples already in progress still
  // finish and are counted.
  cancelled_ = true;
  stop_->store(true);
  watcher_.cancel();
}

std::vector<int> TStudyWindow::ComputedRows() const {
  std::vector<int> rows;
  // Before the first study done_ is null and the list is empty. After that, every sample's flag is
  // scanned in order.
  if (!done_) return rows;
  for (std::size_t i = 0; i < samples_.size(); ++i)
    if (done_[i].load()) rows.push_back(static_cast<int>(i));
  return rows;
}

void TStudyWindow::Finish() {
  SetRunning(false);
  const std::vector<int> rows = ComputedRows();
  int failed = 0;  // refused, or a train that stopped: no recovery
  for (const int row : rows)
    if (!Outcome(row).Figures.Recovery) ++failed;
  const int total = static_cast<int>(samples_.size());
  const int computed = static_cast<int>(rows.size());
  // The bar ends at the count actually computed, which after a cancel can fall short of the range,
  // for example 37 of 200.
  Progress->setValue(computed);
  QString status =
      cancelled_
          ? tr("Cancelado: %1 de %2 muestras calculadas; se muestran y exportan las calculadas.")
                .arg(computed)
                .arg(total)
          : tr("%1 muestras calculadas.").arg(computed);
  if (failed > 0)
    status += " " + tr("Sin recuperación: %1 (su estado y mensaje, en el CSV).").arg(failed);
  StatusLabel->setText(status);
  // Export needs at least one computed sample; a run cancelled before any sample finished leaves
  // it disabled.
  ExportButton->setEnabled(computed > 0);
  ShowResults();
  emit StudyFinished();
}

void TStudyWindow::ShowResults() {
  std::vector<double> recovery, stack;
  for (const int row : ComputedRows()) {
    const StudyFigures& figures = Outcome(row).Figures;
    // Recovery is stored as a fraction and shown in percent, so 0.9712 becomes 97.12. A sample may
    // have one figure without the other, so the two lists can differ in length.
    if (figures.Recovery) recovery.push_back(100.0 * *figures.Recovery);
    if (figures.StackSO2PpmvDry) stack.push_back(*figures.StackSO2PpmvDry);
  }
  const auto fill = [this](int row, const std::vector<double>& values, int decimals) {
    // With no values, Count is zero and each percentile cell shows a dash.
    const StudyPercentiles p = PercentilesOf(values);
    const double shown[3] = {p.P5, p.P50, p.P95};
    for (int i = 0; i < 3; ++i)
      PercentileTable->setItem(
          row, i + 1,
          new QTableWidgetItem(p.Count > 0 ? Utf8(FormatFixed(shown[i], 0, decimals)) : "—"));
  };
  // Recovery is shown with three decimals and stack SO2 with one.
  fill(0, recovery, 3);
  fill(1, stack, 1);
  ShowHistogram(RecoveryChart, tr("Recuperación"), tr("%"), recovery);
  ShowHistogram(StackChart, tr("SO2 en chimenea"), tr("ppmv seco"), stack);
}

void TStudyWindow::ShowHistogram(QChartView* view, const QString& title, const QString& unit,
                                 const std::vector<double>& values) {
  const StudyHistogram histogram = HistogramOf(values, kHistogramBins);
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  auto* set = new QBarSet(title);
  QStringList categories;
  int most = 0;
  // The axis merges equal category texts into one bar: enough decimals that the bins' centres
  // read apart (narrow bins of a study whose figure hardly moves).
  int decimals = histogram.Width < 0.1 ? 3 : 1;
  // For a width of 0.004, -log10 gives 2.4, its ceiling is 3, and adding one gives 4 decimals. For
  // a width of 5, the result is 1, the floor. The cap is 12, and a zero width skips the logarithm
  // and keeps 3.
  if (histogram.Width > 0.0)
    decimals =
        std::clamp(static_cast<int>(std::ceil(-std::log10(histogram.Width))) + 1, decimals, 12);
  for (std::size_t i = 0; i < histogram.Counts.size(); ++i) {
    *set << histogram.Counts[i];
    most = std::max(most, histogram.Counts[i]);
    // Each bar is labelled at its bin's centre: with Low 96 and Width 0.5, the first bar reads
    // 96.25.
    const double centre = histogram.Low + (static_cast<double>(i) + 0.5) * histogram.Width;
    categories << Utf8(FormatFixed(centre, 0, decimals));
  }
  auto* series = new QBarSeries;
  // A width of 1.0 makes adjacent bars touch, as histogram bins do.
  series->setBarWidth(1.0);
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setTitleText(unit);
  x->setLabelsAngle(-90);
  // Whole: the axis would cut long labels to "99.9972…", which no longer tells bins apart.
  x->setTruncateLabels(false);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // The range is at least 0 to 1, so an empty histogram still has a valid axis.
  y->setRange(0, std::max(1, most));
  y->setLabelFormat("%d");
  // Whole counts: few samples get a tick per count, not fractions printed as repeated integers.
  if (most < 4) y->setTickCount(std::max(1, most) + 1);
  y->setTitleText(tr("muestras"));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  QChart* old = view->chart();
  view->setChart(chart);
  // setChart takes the new chart but only releases the old one, so the old chart is deleted here
  // once the view no longer shows it.
  delete old;
}

void TStudyWindow::ExportTo(const QString& path) const {
  const std::vector<int> rows = ComputedRows();
  // Only computed samples are written, chosen by rows. An IoError from writing reaches the caller.
  WriteFileReplacing(path.toStdString(), StudyCsv(spreads_, samples_, outcomes_, rows));
}

void TStudyWindow::ExportClick() {
  QString path = QFileDialog::getSaveFileName(this, tr("Exportar el estudio (CSV)"),
                                              QDir(LastFolder()).filePath("estudio.csv"),
                                              tr("Tablas CSV (*.csv);;Todos los archivos (*)"));
  if (path.isEmpty()) return;
  // A name typed without a suffix gets .csv, so "estudio" becomes "estudio.csv"; a name with any
  // suffix is kept as it is.
  if (QFileInfo(path).suffix().isEmpty()) path += ".csv";
  // The folder is remembered before writing, so the next dialog opens there even if the write
  // fails.
  RememberFolder(path);
  ExportStudy(path);
}

bool TStudyWindow::ExportStudy(const QString& path) {
  // Only IoError becomes an error box; any other exception passes to the caller.
  try {
    ExportTo(path);
    return true;
  } catch (const IoError& failure) {
    ShowErrorBox(this, tr("No se pudo guardar el estudio\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), Utf8(failure.what())));
    return false;
  }
}

}  // namespace tav
