#include "ui/train_dialog.hpp"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/operating_dialog.hpp"
#include "ui/shown_numbers.hpp"
#include "ui/train_warnings_view.hpp"
#include "ui/what_if_chart.hpp"

namespace tav {

namespace {

constexpr int kStageColumns = 8;

QString Fixed(double value, int decimals) {
  return Utf8(FormatFixed(value, 0, decimals));
}

bool HasSulfurVapour(const Composition& gas) {
  return gas[sp::S2] > 0.0 || gas[sp::S6] > 0.0 || gas[sp::S8] > 0.0;
}

}  // namespace

std::pair<QString, QString> DewPointTexts(const TrainStage& stage) {
  if (stage.Unit != TrainUnit::Converter) return {};
  if (stage.DewPointK > 0.0 && std::isfinite(stage.DewPointMarginK))
    return {Fixed(stage.DewPointMarginK, 1), Fixed(stage.DewPointK - kCelsiusToKelvin, 1)};
  const QString words = HasSulfurVapour(stage.Outlet)
                            ? QCoreApplication::translate("tav::TTrainDialog", "no hallada")
                            : QCoreApplication::translate("tav::TTrainDialog", "sin vapor de azufre");
  return {words, words};
}

TTrainDialog::TTrainDialog(ProblemState& problem, const DataBankPlaces& bankPlaces,
                           QLineEdit* pressureField, QWidget* parent)
    : QDialog(parent), problem_(problem), bankPlaces_(bankPlaces), pressureField_(pressureField) {
  setObjectName("TrainDialog");
  setWindowTitle("Tren Claus");
  setFont(WindowFont());

  ConvertersSpin = new QSpinBox(this);
  ConvertersSpin->setObjectName("ConvertersSpin");
  ConvertersSpin->setRange(1, kMaxConverters);
  // Number fields; ShowSettings gives them their texts.
  const auto field = [this](const QString& name) { return MakeNumberField(this, name, 70); };
  BoilerEdit = field("BoilerEdit");
  for (int i = 0; i < kMaxCondensers; ++i)
    CondenserEdits[i] = field(QString("CondenserEdit%1").arg(i + 1));
  for (int i = 0; i < kMaxConverters; ++i)
    ReheatEdits[i] = field(QString("ReheatEdit%1").arg(i + 1));
  HydrolysisEdit = field("HydrolysisEdit");
  InletEdit = field("InletEdit");
  RatioEdit = field("RatioEdit");

  auto* settings = new QGridLayout;
  settings->addWidget(new QLabel("Convertidores:", this), 0, 0);
  settings->addWidget(ConvertersSpin, 0, 1);
  settings->addWidget(new QLabel("Caldera, salida (C):", this), 0, 2);
  settings->addWidget(BoilerEdit, 0, 3);
  settings->addWidget(new QLabel("Hidrólisis COS/CS2 (1.er conv.):", this), 0, 4);
  settings->addWidget(HydrolysisEdit, 0, 5);
  settings->addWidget(new QLabel("Condensadores (C):", this), 1, 0);
  for (int i = 0; i < kMaxCondensers; ++i) settings->addWidget(CondenserEdits[i], 1, 1 + i);
  settings->addWidget(new QLabel("Entrada convertidores (C):", this), 2, 0);
  for (int i = 0; i < kMaxConverters; ++i) settings->addWidget(ReheatEdits[i], 2, 1 + i);
  settings->addWidget(new QLabel("Entrada al horno (C):", this), 3, 0);
  settings->addWidget(InletEdit, 3, 1);
  RatioLabel = new QLabel("Aire para H2S/SO2 =", this);
  settings->addWidget(RatioLabel, 3, 2);
  settings->addWidget(RatioEdit, 3, 3);

  CalculateButton = new QPushButton(ButtonIcon(ButtonPicture::Calculate), "&Calcular", this);
  CalculateButton->setObjectName("CalculateButton");
  ExportButton = new QPushButton("&Exportar CSV…", this);
  ExportButton->setObjectName("ExportButton");
  ExportButton->setEnabled(false);
  CloseButton = new QPushButton(ButtonIcon(ButtonPicture::Exit), "C&errar", this);
  CloseButton->setObjectName("CloseButton");
  OperatingButton = new QPushButton(tr("&Operación…"), this);
  OperatingButton->setObjectName("OperatingButton");
  WhatIfButton = new QPushButton(tr("¿&Qué pasa si…?"), this);
  WhatIfButton->setObjectName("WhatIfButton");
  for (QPushButton* button :
       {CalculateButton, ExportButton, CloseButton, OperatingButton, WhatIfButton})
    button->setAutoDefault(false);
  RecoveryLabel = new QLabel("Recuperación: —", this);
  RecoveryLabel->setObjectName("RecoveryLabel");
  QFont large = WindowFont();
  large.setPointSize(20);
  large.setBold(true);
  RecoveryLabel->setFont(large);
  RecoveryLabel->setAlignment(Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CalculateButton);
  buttons->addWidget(ExportButton);
  buttons->addWidget(OperatingButton);
  buttons->addWidget(WhatIfButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);

  StagesTable = new QTableWidget(0, kStageColumns, this);
  StagesTable->setObjectName("StagesTable");
  StagesTable->setHorizontalHeaderLabels({"Unidad", "T entrada (C)", "T salida (C)",
                                          "S condensado (mol)", "% del S", "H2S/SO2",
                                          "Margen rocío (K)", tr("Rocío (C)")});
  StagesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StagesTable->verticalHeader()->hide();
  StagesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  StagesTable->horizontalHeader()->setStretchLastSection(true);
  StagesTable->setMinimumSize(780, 300);

  SulfurChart = new QChartView(this);
  SulfurChart->setObjectName("SulfurChart");
  SulfurChart->setRenderHint(QPainter::Antialiasing);
  SulfurChart->setMinimumSize(380, 260);
  TemperatureChart = new QChartView(this);
  TemperatureChart->setObjectName("TemperatureChart");
  TemperatureChart->setRenderHint(QPainter::Antialiasing);
  TemperatureChart->setMinimumSize(380, 260);
  auto* chartsPage = new QWidget(this);
  auto* charts = new QHBoxLayout(chartsPage);
  charts->addWidget(SulfurChart);
  charts->addWidget(TemperatureChart);

  // The results on pages, so that each shows whole at the window's size.
  ResultTabs = new QTabWidget(this);
  ResultTabs->setObjectName("ResultTabs");
  ResultTabs->addTab(StagesTable, tr("Etapas"));
  ResultTabs->addTab(chartsPage, tr("Gráficos"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(settings);
  layout->addLayout(buttons);
  layout->addWidget(RecoveryLabel);
  layout->addWidget(ResultTabs);
  WarningsList = MakeWarningsList(this);
  layout->addWidget(WarningsList);

  connect(ConvertersSpin, &QSpinBox::valueChanged, this, [this] {
    EnableUnits();
    emit SettingsChanged();
  });
  connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(OperatingButton, &QPushButton::clicked, this, [this] { OpenOperatingDialog(*this); });
  connect(WhatIfButton, &QPushButton::clicked, this, [this] { OpenWhatIfChart(*this); });
  ShowSettings(TrainSettings{}, FurnaceSettings{});
  for (QLineEdit* edit : shownNumbers_.Fields())
    connect(edit, &QLineEdit::textChanged, this, [this] { emit SettingsChanged(); });
}

void TTrainDialog::ShowSettings(const TrainSettings& train, const FurnaceSettings& furnace) {
  shownTrain_ = train;
  shownFurnace_ = furnace;
  operating_ = train;
  shownNumbers_.Clear();
  const auto show = [this](QLineEdit* field, double value) { shownNumbers_.Show(field, value); };
  ConvertersSpin->setValue(train.Converters);
  show(BoilerEdit, train.BoilerC);
  for (int i = 0; i < kMaxCondensers; ++i) show(CondenserEdits[i], train.CondensersC[i + 1]);
  for (int i = 0; i < kMaxConverters; ++i) show(ReheatEdits[i], train.ReheatC[i + 1]);
  show(HydrolysisEdit, train.Hydrolysis);
  show(InletEdit, furnace.InletTemperatureC);
  show(RatioEdit,
       train.AirForTailRatio.value_or(train.AirForRatio.value_or(furnace.TargetRatio)));
  EnableUnits();
  ShowAirControl(*RatioLabel, operating_);
}

void TTrainDialog::SetOperating(const TrainSettings& settings) {
  operating_ = settings;
  ShowAirControl(*RatioLabel, operating_);
  emit SettingsChanged();
}

bool TTrainDialog::SettingsEdited() const {
  if (ConvertersSpin->value() != shownTrain_.Converters) return true;
  return shownNumbers_.Edited() || !(operating_ == shownTrain_);
}

// Only the condensers and reheaters of the chosen number of converters take a temperature.
void TTrainDialog::EnableUnits() {
  const int converters = ConvertersSpin->value();
  for (int i = 0; i < kMaxCondensers; ++i) CondenserEdits[i]->setEnabled(i <= converters);
  for (int i = 0; i < kMaxConverters; ++i) ReheatEdits[i]->setEnabled(i < converters);
}

double TTrainDialog::ReadField(const QLineEdit& field, const char* what) const {
  return shownNumbers_.Read(field, what);
}

TTrainDialog::WindowSettings TTrainDialog::ReadSettings() const {
  WindowSettings settings{operating_, shownFurnace_};
  TrainSettings& train = settings.Train;
  train.Converters = ConvertersSpin->value();
  train.BoilerC = ReadField(*BoilerEdit, "Caldera");
  for (int i = 0; i < kMaxCondensers; ++i)
    train.CondensersC[i + 1] =
        ReadField(*CondenserEdits[i], ("Condensador " + std::to_string(i + 1)).c_str());
  for (int i = 0; i < kMaxConverters; ++i)
    train.ReheatC[i + 1] =
        ReadField(*ReheatEdits[i], ("Entrada del convertidor " + std::to_string(i + 1)).c_str());
  train.Hydrolysis = ReadField(*HydrolysisEdit, "Hidrólisis");
  // The ratio is the tail gas's when the case sets the air on the tail gas, else the furnace's.
  const double ratio = ReadField(*RatioEdit, "Relación H2S/SO2");
  if (operating_.AirForTailRatio)
    train.AirForTailRatio = ratio;
  else
    train.AirForRatio = ratio;
  train.OxidantMol.reset();
  train.FurnaceC.reset();
  settings.Furnace.InletTemperatureC = ReadField(*InletEdit, "Entrada al horno");

  // Every field is checked, those of the units the number of converters leaves out too: they are
  // saved with the case.
  TrainConditions every;
  every.ConverterCount = kMaxConverters;
  for (int i = 1; i <= kMaxCondensers; ++i)
    every.CondenserK[i] = train.CondensersC[i] + kCelsiusToKelvin;
  for (int i = 1; i <= kMaxConverters; ++i) every.ReheatK[i] = train.ReheatC[i] + kCelsiusToKelvin;
  every.BoilerOutletK = train.BoilerC + kCelsiusToKelvin;
  every.HydrolysisFraction = train.Hydrolysis;
  CheckTrainConditions(every);
  if (InletTemperatureProblem(settings.Furnace.InletTemperatureC) != nullptr)
    throw BadInput("La temperatura de entrada al horno debe estar entre -73.15 y 2226.85 °C.");
  if (TargetRatioProblem(ratio) != nullptr)
    throw BadInput("La relación H2S/SO2 buscada debe ser mayor que 0.");
  return settings;
}

TTrainDialog::RunCase TTrainDialog::CurrentCase() const {
  RunCase run;
  const WindowSettings settings = ReadSettings();
  run.Furnace = settings.Furnace;
  run.Train = settings.Train;
  run.Problem.PressureAtm = ReadField(*pressureField_, "Presión de la ventana principal");
  run.Problem.Restrictions = problem_.Restrictions;
  run.Problem.Feed = problem_.Feed;
  RefuseFaults(problem_, run.Problem.PressureAtm);
  run.BankFile = FindDataBank(bankPlaces_);
  return run;
}

void TTrainDialog::CalculateClick() {
  result_ = TrainResult{};
  ExportButton->setEnabled(false);
  StagesTable->setRowCount(0);
  ShowTrainWarnings(result_, *WarningsList, *StagesTable);
  RecoveryLabel->setText("Recuperación: —");
  RunGuarded(this, [this] {
    const WindowSettings settings = ReadSettings();
    Case problem;
    problem.PressureAtm = ReadField(*pressureField_, "Presión de la ventana principal");
    problem.Restrictions = problem_.Restrictions;
    RefuseFaults(problem_, problem.PressureAtm);
    const TrainConditions conditions = TrainConditionsOf(problem, settings.Furnace, settings.Train);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The data bank the main window's run uses, read at each calculation as the run reads it.
    DataBank bank;
    LoadDataBank(bank, FindDataBank(bankPlaces_));
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    result_ = ClausTrain(solver, problem_.Feed, conditions);
    ShowResult();
  });
}

void TTrainDialog::ShowResult() {
  const TrainResult& r = result_;
  StagesTable->setRowCount(static_cast<int>(r.Stages.size()));
  auto* sulfur = new QBarSet("Azufre recuperado (% del alimentado)");
  QStringList condensers;
  auto* temperatures = new QLineSeries;
  temperatures->setName("Temperatura de salida (C)");
  QStringList units;
  int row = 0;
  for (const TrainStage& stage : r.Stages) {
    const double ratio =
        stage.Outlet[sp::SO2] > 0.0 ? stage.Outlet[sp::H2S] / stage.Outlet[sp::SO2] : std::nan("");
    const auto [margin, dewPoint] = DewPointTexts(stage);
    const QString cells[] = {Utf8(UnitName(stage.Unit, stage.Number)),
                             Fixed(stage.TemperatureInK - kCelsiusToKelvin, 1),
                             Fixed(stage.TemperatureOutK - kCelsiusToKelvin, 1),
                             Fixed(stage.SulfurCondensedMol, 4),
                             Fixed(stage.SulfurCondensedPercent, 2),
                             std::isfinite(ratio) ? Fixed(ratio, 3) : QString("—"),
                             margin,
                             dewPoint};
    for (int column = 0; column < kStageColumns; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!stage.Warnings.empty()) item->setToolTip(Utf8(stage.Warnings.front()));
      StagesTable->setItem(row, column, item);
    }
    if (stage.Unit == TrainUnit::Condenser) {
      *sulfur << stage.SulfurCondensedPercent;
      condensers << QString("C%1").arg(stage.Number);
    }
    temperatures->append(row, stage.TemperatureOutK - kCelsiusToKelvin);
    units << Utf8(UnitName(stage.Unit, stage.Number));
    ++row;
  }

  auto* bars = new QBarSeries;
  bars->append(sulfur);
  auto* sulfurChart = new QChart;
  sulfurChart->addSeries(bars);
  sulfurChart->setTitle("Azufre recuperado por condensador");
  auto* categories = new QBarCategoryAxis;
  categories->append(condensers);
  sulfurChart->addAxis(categories, Qt::AlignBottom);
  bars->attachAxis(categories);
  auto* percent = new QValueAxis;
  percent->setTitleText("% del S alimentado");
  percent->setRange(0, 100);
  sulfurChart->addAxis(percent, Qt::AlignLeft);
  bars->attachAxis(percent);
  sulfurChart->legend()->hide();
  SulfurChart->setChart(sulfurChart);  // the view owns it and deletes the one before

  auto* temperatureChart = new QChart;
  temperatureChart->addSeries(temperatures);
  temperatureChart->setTitle("Temperatura a lo largo del tren");
  auto* stages = new QValueAxis;
  stages->setTitleText("Unidad (0 = horno)");
  stages->setLabelFormat("%d");
  stages->setRange(0, std::max(1, row - 1));
  stages->setTickCount(std::max(2, row));
  temperatureChart->addAxis(stages, Qt::AlignBottom);
  temperatures->attachAxis(stages);
  auto* celsius = new QValueAxis;
  celsius->setTitleText("C");
  temperatureChart->addAxis(celsius, Qt::AlignLeft);
  temperatures->attachAxis(celsius);
  celsius->applyNiceNumbers();
  temperatureChart->legend()->hide();
  TemperatureChart->setChart(temperatureChart);

  ShowTrainWarnings(r, *WarningsList, *StagesTable);
  if (r.Status == SolveStatus::Solved) {
    RecoveryLabel->setText("Recuperación: " + Fixed(100.0 * r.Recovery, 2) + " %");
    ExportButton->setEnabled(true);
  } else {
    RecoveryLabel->setText("Sin resultado");
    ShowErrorBox(this, Utf8(r.Message));
  }
}

void TTrainDialog::ExportClick() {
  QString path = QFileDialog::getSaveFileName(this, "Exportar el tren (CSV)",
                                              QDir(LastFolder()).filePath("tren-claus.csv"),
                                              "Tablas CSV (*.csv);;Todos los archivos (*)");
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".csv";
  RememberFolder(path);
  try {
    ExportTo(path);
  } catch (const IoError& failure) {
    ShowErrorBox(this, QString("No se pudo guardar el tren\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), Utf8(failure.what())));
  }
}

void TTrainDialog::ExportTo(const QString& path) const {
  WriteFileReplacing(std::filesystem::path(path.toStdString()), TrainCsv(result_));
}

}  // namespace tav
