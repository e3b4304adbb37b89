/*
 * The Claus train window: it shows a case's train settings in fields, reads them back, runs the
 * bare train or the closed unit with tail-gas treatment, and shows the stages, charts, streams and
 * flowsheet. ShowSettings fills the fields and keeps copies of what it showed, so that
 * SettingsEdited and ReadSettings can compare against them. operating_ and tailGas_ start as those
 * copies, and only the Operación and TGTU windows replace them. CalculateClick first clears
 * result_ and run_, then stores a new run that ShowResult and ShowPlant draw from. Export, print
 * and PDF act only once a solved run is held.
 */
#include "ui/train_dialog.hpp"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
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
#include <QPrintDialog>
#include <QPrinter>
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

#include "claus/tail_gas_unit.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "ui/file_dialogs.hpp"
#include "ui/flow_fields.hpp"
#include "ui/flowsheet_view.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/operating_dialog.hpp"
#include "ui/shown_numbers.hpp"
#include "ui/tgtu_dialog.hpp"
#include "ui/train_report_pdf.hpp"
#include "ui/train_warnings_view.hpp"
#include "ui/what_if_chart.hpp"

namespace tav {

namespace {

// The count of the header labels in the constructor and of the cells array in ShowResult; all
// three must stay equal.
constexpr int kStageColumns = 8;

// Formats `value` with `decimals` places through FormatFixed and converts the UTF-8 result to a
// QString for the table and labels.
QString Fixed(double value, int decimals) {
  return Utf8(FormatFixed(value, 0, decimals));
}

// True when any of the three sulfur vapour species S2, S6 or S8 is in the gas; DewPointTexts uses
// it to choose the words shown for a missing dew point.
bool HasSulfurVapour(const Composition& gas) {
  return gas[sp::S2] > 0.0 || gas[sp::S6] > 0.0 || gas[sp::S8] > 0.0;
}

}  // namespace

// Units other than converters get an empty pair, so their two dew-point cells stay blank. A
// converter gets numbers only when it has a positive dew point and a finite margin; the dew point
// is turned from K into °C.
std::pair<QString, QString> DewPointTexts(const TrainStage& stage) {
  if (stage.Unit != TrainUnit::Converter) return {};
  if (stage.DewPointK > 0.0 && std::isfinite(stage.DewPointMarginK))
    return {Fixed(stage.DewPointMarginK, 1), Fixed(stage.DewPointK - kCelsiusToKelvin, 1)};
  // With no usable dew point, "no hallada" means the outlet still holds sulfur vapour and "sin
  // vapor de azufre" means it holds none. The same words fill both cells. They are translated in
  // the dialog's own context, so they share its translations.
  const QString words =
      HasSulfurVapour(stage.Outlet)
          ? QCoreApplication::translate("tav::TTrainDialog", "no hallada")
          : QCoreApplication::translate("tav::TTrainDialog", "sin vapor de azufre");
  return {words, words};
}

// Builds every widget and layout, connects the handlers, and then shows default settings so that
// each field holds a text before anything reads it.
TTrainDialog::TTrainDialog(ProblemState& problem, const DataBankPlaces& bankPlaces,
                           QLineEdit* pressureField, QWidget* parent)
    : QDialog(parent), problem_(problem), bankPlaces_(bankPlaces), pressureField_(pressureField) {
  setObjectName("TrainDialog");
  setWindowTitle(tr("Tren Claus"));
  setFont(WindowFont());

  ConvertersSpin = new QSpinBox(this);
  ConvertersSpin->setObjectName("ConvertersSpin");
  // At least one converter, so the enabling in EnableUnits always leaves a reheater and two
  // condensers on.
  ConvertersSpin->setRange(1, kMaxConverters);
  // Number fields; ShowSettings gives them their texts.
  const auto field = [this](const QString& name) { return MakeNumberField(this, name, 70); };
  BoilerEdit = field("BoilerEdit");
  // Object names are numbered from 1, matching the train order of the settings' arrays, which
  // ShowSettings and ReadSettings index from 1.
  for (int i = 0; i < kMaxCondensers; ++i)
    CondenserEdits[i] = field(QString("CondenserEdit%1").arg(i + 1));
  for (int i = 0; i < kMaxConverters; ++i)
    ReheatEdits[i] = field(QString("ReheatEdit%1").arg(i + 1));
  HydrolysisEdit = field("HydrolysisEdit");
  InletEdit = field("InletEdit");
  RatioEdit = field("RatioEdit");

  // Grid rows: 0 holds the converters, boiler and hydrolysis; 1 the condensers; 2 the converter
  // inlets; 3 the furnace inlet and the ratio. Each row of fields starts at column 1.
  auto* settings = new QGridLayout;
  settings->addWidget(new QLabel(tr("Convertidores:"), this), 0, 0);
  settings->addWidget(ConvertersSpin, 0, 1);
  settings->addWidget(new QLabel(tr("Caldera, salida (°C):"), this), 0, 2);
  settings->addWidget(BoilerEdit, 0, 3);
  settings->addWidget(new QLabel(tr("Hidrólisis COS/CS2 (1.er conv.):"), this), 0, 4);
  settings->addWidget(HydrolysisEdit, 0, 5);
  settings->addWidget(new QLabel(tr("Condensadores (°C):"), this), 1, 0);
  for (int i = 0; i < kMaxCondensers; ++i) settings->addWidget(CondenserEdits[i], 1, 1 + i);
  settings->addWidget(new QLabel(tr("Entrada convertidores (°C):"), this), 2, 0);
  for (int i = 0; i < kMaxConverters; ++i) settings->addWidget(ReheatEdits[i], 2, 1 + i);
  settings->addWidget(new QLabel(tr("Entrada al horno (°C):"), this), 3, 0);
  settings->addWidget(InletEdit, 3, 1);
  RatioLabel = new QLabel(this);  // ShowAirControl gives its text
  settings->addWidget(RatioLabel, 3, 2);
  settings->addWidget(RatioEdit, 3, 3);

  // The feed's flow unit and total, the units shown, the tail-gas unit.
  FlowFields = new TFlowFields(this);
  FlowUnitCombo = FlowFields->UnitCombo;
  FeedTotalEdit = FlowFields->TotalEdit;
  FlowNoteLabel = FlowFields->NoteLabel;
  UnitsCombo = MakeUnitsCombo(this);
  TailGasCheck = new QCheckBox(tr("Unidad de cola (TGTU)"), this);
  TailGasCheck->setObjectName("TailGasCheck");
  TailGasCheck->setToolTip(
      tr("Hidrogenación, enfriamiento y absorción con amina tras el tren, y el "
         "gas ácido absorbido devuelto al horno."));
  TailGasButton = new QPushButton(tr("TGTU…"), this);
  TailGasButton->setObjectName("TailGasButton");
  TailGasButton->setToolTip(tr("Ajustes de la unidad de cola"));
  auto* flows = new QHBoxLayout;
  flows->addWidget(new QLabel(tr("Caudal en:"), this));
  flows->addWidget(FlowFields);
  flows->addWidget(FlowNoteLabel);
  flows->addStretch();
  flows->addWidget(TailGasCheck);
  flows->addWidget(TailGasButton);
  flows->addWidget(new QLabel(tr("Unidades:"), this));
  flows->addWidget(UnitsCombo);

  CalculateButton = new QPushButton(ButtonIcon(ButtonPicture::Calculate), tr("&Calcular"), this);
  CalculateButton->setObjectName("CalculateButton");
  ExportButton = new QPushButton(tr("&Exportar CSV…"), this);
  ExportButton->setObjectName("ExportButton");
  // Export, print and PDF stay off until ShowResult has a solved run, and CalculateClick turns
  // them off again at each start.
  ExportButton->setEnabled(false);
  PrintButton = new QPushButton(tr("&Imprimir…"), this);
  PrintButton->setObjectName("PrintButton");
  PrintButton->setEnabled(false);
  PdfButton = new QPushButton(tr("Exportar &PDF…"), this);
  PdfButton->setObjectName("PdfButton");
  PdfButton->setEnabled(false);
  CloseButton = new QPushButton(ButtonIcon(ButtonPicture::Exit), tr("C&errar"), this);
  CloseButton->setObjectName("CloseButton");
  OperatingButton = new QPushButton(tr("&Operación…"), this);
  OperatingButton->setObjectName("OperatingButton");
  WhatIfButton = new QPushButton(tr("¿&Qué pasa si…?"), this);
  WhatIfButton->setObjectName("WhatIfButton");
  // In a QDialog, auto-default buttons take Enter. Turning this off keeps Enter in a number field
  // from clicking Calculate or Close.
  for (QPushButton* button : {CalculateButton, ExportButton, PrintButton, PdfButton, CloseButton,
                              OperatingButton, WhatIfButton, TailGasButton})
    button->setAutoDefault(false);
  RecoveryLabel = new QLabel(tr("Recuperación: —"), this);
  RecoveryLabel->setObjectName("RecoveryLabel");
  QFont large = WindowFont();
  large.setPointSize(20);
  large.setBold(true);
  RecoveryLabel->setFont(large);
  RecoveryLabel->setAlignment(Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CalculateButton);
  buttons->addWidget(ExportButton);
  buttons->addWidget(PrintButton);
  buttons->addWidget(PdfButton);
  buttons->addWidget(OperatingButton);
  buttons->addWidget(WhatIfButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);

  // Starts with no rows; ShowResult sets one row per stage. The table is read-only.
  StagesTable = new QTableWidget(0, kStageColumns, this);
  StagesTable->setObjectName("StagesTable");
  StagesTable->setHorizontalHeaderLabels({tr("Unidad"), tr("T entrada (°C)"), tr("T salida (°C)"),
                                          tr("S condensado (mol)"), tr("% del S"), tr("H2S/SO2"),
                                          tr("Margen rocío (K)"), tr("Rocío (°C)")});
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
  // The plant view's heat page is added as its own tab, separate from the streams page.
  PlantView = new TPlantView(this);
  ResultTabs->addTab(PlantView, tr("Corrientes"));
  ResultTabs->addTab(PlantView->HeatPage, tr("Calor y chimenea"));
  FlowsheetView = new TFlowsheetView(this);
  ResultTabs->addTab(FlowsheetView, tr("Diagrama"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(settings);
  layout->addLayout(flows);
  layout->addLayout(buttons);
  layout->addWidget(RecoveryLabel);
  layout->addWidget(ResultTabs);
  // The warnings list sits under the tabs, so it stays visible whichever page is shown.
  WarningsList = MakeWarningsList(this);
  layout->addWidget(WarningsList);

  // A new number of converters changes which unit fields are enabled and counts as a settings
  // change.
  connect(ConvertersSpin, &QSpinBox::valueChanged, this, [this] {
    EnableUnits();
    emit SettingsChanged();
  });
  connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(PdfButton, &QPushButton::clicked, this, [this] { ExportPdfClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(OperatingButton, &QPushButton::clicked, this, [this] { OpenOperatingDialog(*this); });
  connect(TailGasButton, &QPushButton::clicked, this, [this] { OpenTgtuDialog(*this); });
  connect(WhatIfButton, &QPushButton::clicked, this, [this] { OpenWhatIfChart(*this); });
  // Shows default settings once, so that every field holds a text and a shown value. The
  // textChanged connections follow this call.
  ShowSettings(TrainSettings{}, FurnaceSettings{});
  for (QLineEdit* edit : shownNumbers_.Fields())
    connect(edit, &QLineEdit::textChanged, this, [this] { emit SettingsChanged(); });
  // Large enough for the stream table of a two-converter train without scrolling, within a
  // 1024 x 768 screen.
  resize(std::max(sizeHint().width(), 1000), std::max(sizeHint().height(), 720));
  connect(FlowFields, &TFlowFields::Changed, this, [this] { emit SettingsChanged(); });
  // Another unit system shows the last run again, and is remembered for the next start.
  connect(UnitsCombo, &QComboBox::currentIndexChanged, this, [this] {
    RememberUnitSystem(ShownUnits());
    ShowPlant();
  });
}

UnitSystem TTrainDialog::ShownUnits() const {
  return UnitsOf(*UnitsCombo);
}

// The shown and current copies of the tail-gas and operating settings are made equal here. That
// makes TailGasEdited false and operating_ equal to shownTrain_ until another window replaces
// them.
void TTrainDialog::ShowSettings(const TrainSettings& train, const FurnaceSettings& furnace,
                                const FlowSettings& flows, const TgtuSettings& tailGas) {
  shownTailGas_ = tailGas;
  tailGas_ = tailGas;
  shownTrain_ = train;
  shownFurnace_ = furnace;
  FlowFields->Show(flows);
  operating_ = train;
  // Forgets the previous case's texts and exact values before the new ones are shown.
  shownNumbers_.Clear();
  const auto show = [this](QLineEdit* field, double value) { shownNumbers_.Show(field, value); };
  // setValue reaches EnableUnits through the spin's signal only when the value changes, so
  // EnableUnits is also called at the end of this method.
  ConvertersSpin->setValue(train.Converters);
  show(BoilerEdit, train.BoilerC);
  // Settings arrays are indexed from 1, so field i shows element i + 1.
  for (int i = 0; i < kMaxCondensers; ++i) show(CondenserEdits[i], train.CondensersC[i + 1]);
  for (int i = 0; i < kMaxConverters; ++i) show(ReheatEdits[i], train.ReheatC[i + 1]);
  show(HydrolysisEdit, train.Hydrolysis);
  show(InletEdit, furnace.InletTemperatureC);
  // The ratio shown is the tail-gas air ratio when the train sets one, else the train's furnace
  // ratio, else the furnace's target ratio.
  show(RatioEdit, train.AirForTailRatio.value_or(train.AirForRatio.value_or(furnace.TargetRatio)));
  EnableUnits();
  ShowAirControl(*RatioLabel, operating_);
}

// Leaves shownTailGas_ untouched, so TailGasEdited now reports whether the case's "tgtu" must be
// written.
void TTrainDialog::SetTailGas(const TgtuSettings& settings) {
  tailGas_ = settings;
  emit SettingsChanged();
}

void TTrainDialog::SetOperating(const TrainSettings& settings) {
  operating_ = settings;
  ShowAirControl(*RatioLabel, operating_);
  emit SettingsChanged();
}

bool TTrainDialog::SettingsEdited() const {
  if (ConvertersSpin->value() != shownTrain_.Converters) return true;
  if (FlowFields->Edited()) return true;
  return shownNumbers_.Edited() || !(operating_ == shownTrain_) || TailGasEdited();
}

// Only the condensers and reheaters of the chosen number of converters take a temperature.
void TTrainDialog::EnableUnits() {
  // Condensers i <= converters and reheaters i < converters are enabled. With 2 converters,
  // condensers 0, 1 and 2 and reheaters 0 and 1 take a temperature; the rest are greyed out but
  // still read and saved.
  const int converters = ConvertersSpin->value();
  for (int i = 0; i < kMaxCondensers; ++i) CondenserEdits[i]->setEnabled(i <= converters);
  for (int i = 0; i < kMaxConverters; ++i) ReheatEdits[i]->setEnabled(i < converters);
}

double TTrainDialog::ReadField(const QLineEdit& field, const QString& what) const {
  return shownNumbers_.Read(field, what);
}

// Starts from operating_, shownFurnace_, the flow fields and tailGas_, so that settings with no
// field here pass through unchanged; the fields then overwrite their own members.
TTrainDialog::WindowSettings TTrainDialog::ReadSettings() const {
  WindowSettings settings{operating_, shownFurnace_, FlowFields->Read(), tailGas_};
  TrainSettings& train = settings.Train;
  train.Converters = ConvertersSpin->value();
  train.BoilerC = ReadField(*BoilerEdit, tr("Caldera"));
  for (int i = 0; i < kMaxCondensers; ++i)
    train.CondensersC[i + 1] = ReadField(*CondenserEdits[i], tr("Condensador %1").arg(i + 1));
  for (int i = 0; i < kMaxConverters; ++i)
    train.ReheatC[i + 1] = ReadField(*ReheatEdits[i], tr("Entrada del convertidor %1").arg(i + 1));
  train.Hydrolysis = ReadField(*HydrolysisEdit, tr("Hidrólisis"));
  // The ratio is the tail gas's when the case sets the air on the tail gas, else the furnace's.
  const double ratio = ReadField(*RatioEdit, tr("Relación H2S/SO2"));
  // The ratio goes into whichever member operating_ uses: a case that sets the air on the tail gas
  // keeps doing so.
  if (operating_.AirForTailRatio)
    train.AirForTailRatio = ratio;
  else
    train.AirForRatio = ratio;
  // The returned train never carries an oxidant amount or a furnace temperature, whatever
  // operating_ held.
  train.OxidantMol.reset();
  train.FurnaceC.reset();
  settings.Furnace.InletTemperatureC = ReadField(*InletEdit, tr("Entrada al horno"));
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
    throw BadInput(tr("La temperatura de entrada al horno debe estar entre -73.15 y 2226.85 °C.")
                       .toStdString());
  if (TargetRatioProblem(ratio) != nullptr)
    throw BadInput(tr("La relación H2S/SO2 buscada debe ser mayor que 0.").toStdString());
  return settings;
}

// While the main window's field still shows the case's text, the exact stored number is used. An
// empty stored text means no case pressure was set, and the field is read as typed.
double TTrainDialog::ReadPressure() const {
  if (!casePressureText_.isEmpty() && pressureField_->text() == casePressureText_)
    return casePressureAtm_;
  return ReadField(*pressureField_, tr("Presión de la ventana principal"));
}

// Reads the fields first, so a bad field is reported before any fault in the pressure or the feed.
TTrainDialog::RunCase TTrainDialog::CurrentCase() const {
  RunCase run;
  const WindowSettings settings = ReadSettings();
  run.Furnace = settings.Furnace;
  run.Train = settings.Train;
  run.Problem.PressureAtm = ReadPressure();
  run.Problem.Restrictions = problem_.Restrictions;
  run.Problem.Feed = problem_.Feed;
  RefuseFaults(problem_, run.Problem.PressureAtm);
  run.BankFile = FindDataBank(bankPlaces_);
  return run;
}

// Clears the last result and every view of it before running, so a failed or refused run leaves
// nothing stale and export stays off. result_ and run_ are set only at the end of the lambda,
// after the solve succeeds.
void TTrainDialog::CalculateClick() {
  result_ = TrainResult{};
  run_.reset();
  ShowPlant();
  ExportButton->setEnabled(false);
  PrintButton->setEnabled(false);
  PdfButton->setEnabled(false);
  StagesTable->setRowCount(0);
  ShowTrainWarnings(result_, *WarningsList, *StagesTable);
  RecoveryLabel->setText(tr("Recuperación: —"));
  ShowChosenUnits(*UnitsCombo);
  RunGuarded(this, [this] {
    const WindowSettings settings = ReadSettings();
    Case problem;
    problem.PressureAtm = ReadPressure();
    problem.Restrictions = problem_.Restrictions;
    RefuseFaults(problem_, problem.PressureAtm);
    const TrainConditions conditions = TrainConditionsOf(problem, settings.Furnace, settings.Train);

    // Restore puts the cursor back when the lambda leaves, whether by return or by exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The data bank the main window's run uses, read at each calculation as the run reads it.
    DataBank bank;
    LoadDataBank(bank, FindDataBank(bankPlaces_));
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    // The editor's numbers in the case's flow unit, as the command line reads a case.
    Case fed;
    fed.Feed = problem_.Feed;
    PlantRun run;
    run.Feed = CoreFeed(fed, settings.Flows);
    run.Conditions = conditions;
    run.Flows = settings.Flows;
    run.Closed = TailGasCheck->isChecked();
    run.TailGas = TailGasConditionsOf(settings.TailGas);
    // The closed unit fills all of run.Unit, including its Train; the bare train fills only Train.
    // result_ is always the train's part.
    if (run.Closed)
      run.Unit = SulfurRecoveryUnit(solver, run.Feed, conditions, run.TailGas);
    else
      run.Unit.Train = ClausTrain(solver, run.Feed, conditions);
    result_ = run.Unit.Train;
    run_ = std::move(run);
    ShowResult();
  });
}

// Fills the stage table and both charts from result_, then the warnings, the plant views and the
// recovery label. It needs run_, which CalculateClick sets just before calling it.
void TTrainDialog::ShowResult() {
  const TrainResult& r = result_;
  StagesTable->setRowCount(static_cast<int>(r.Stages.size()));
  auto* sulfur = new QBarSet(tr("Azufre recuperado (% del alimentado)"));
  QStringList condensers;
  auto* temperatures = new QLineSeries;
  temperatures->setName(tr("Temperatura de salida (°C)"));
  QStringList units;
  int row = 0;
  for (const TrainStage& stage : r.Stages) {
    // NaN when the outlet has no SO2; the cell then shows "—" instead of a ratio.
    const double ratio =
        stage.Outlet[sp::SO2] > 0.0 ? stage.Outlet[sp::H2S] / stage.Outlet[sp::SO2] : std::nan("");
    const auto [margin, dewPoint] = DewPointTexts(stage);
    const QString cells[] = {Utf8(UnitName(stage.Unit, stage.Number, InstalledLanguage())),
                             Fixed(stage.TemperatureInK - kCelsiusToKelvin, 1),
                             Fixed(stage.TemperatureOutK - kCelsiusToKelvin, 1),
                             Fixed(stage.SulfurCondensedMol, 4),
                             Fixed(stage.SulfurCondensedPercent, 2),
                             std::isfinite(ratio) ? Fixed(ratio, 3) : QStringLiteral("—"),
                             margin,
                             dewPoint};
    for (int column = 0; column < kStageColumns; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Every cell of a stage with warnings carries its first warning as a tooltip.
      if (!stage.Warnings.empty()) item->setToolTip(Said(stage.Warnings.front()));
      StagesTable->setItem(row, column, item);
    }
    // Only condensers get a bar, labelled "C" with the stage's number, on a fixed 0 to 100 % axis.
    if (stage.Unit == TrainUnit::Condenser) {
      *sulfur << stage.SulfurCondensedPercent;
      condensers << QString("C%1").arg(stage.Number);
    }
    // The x value is the row index; the axis title says that 0 is the furnace.
    temperatures->append(row, stage.TemperatureOutK - kCelsiusToKelvin);
    units << Utf8(UnitName(stage.Unit, stage.Number, InstalledLanguage()));
    ++row;
  }

  auto* bars = new QBarSeries;
  bars->append(sulfur);
  auto* sulfurChart = new QChart;
  sulfurChart->addSeries(bars);
  sulfurChart->setTitle(tr("Azufre recuperado por condensador"));
  auto* categories = new QBarCategoryAxis;
  categories->append(condensers);
  sulfurChart->addAxis(categories, Qt::AlignBottom);
  bars->attachAxis(categories);
  auto* percent = new QValueAxis;
  percent->setTitleText(tr("% del S alimentado"));
  percent->setRange(0, 100);
  sulfurChart->addAxis(percent, Qt::AlignLeft);
  bars->attachAxis(percent);
  sulfurChart->legend()->hide();
  SulfurChart->setChart(sulfurChart);  // the view owns it and deletes the one before

  auto* temperatureChart = new QChart;
  temperatureChart->addSeries(temperatures);
  temperatureChart->setTitle(tr("Temperatura a lo largo del tren"));
  auto* stages = new QValueAxis;
  stages->setTitleText(tr("Unidad (0 = horno)"));
  stages->setLabelFormat("%d");
  // With 5 stages the axis runs 0 to 4 with 5 ticks. With a single stage it still runs 0 to 1 with
  // 2 ticks, so the axis never has zero width.
  stages->setRange(0, std::max(1, row - 1));
  stages->setTickCount(std::max(2, row));
  temperatureChart->addAxis(stages, Qt::AlignBottom);
  temperatures->attachAxis(stages);
  auto* celsius = new QValueAxis;
  celsius->setTitleText(tr("°C"));
  temperatureChart->addAxis(celsius, Qt::AlignLeft);
  temperatures->attachAxis(celsius);
  celsius->applyNiceNumbers();
  temperatureChart->legend()->hide();
  TemperatureChart->setChart(temperatureChart);

  ShowTrainWarnings(r, *WarningsList, *StagesTable);
  ShowPlant();
  const PlantRun& run = *run_;
  // A closed unit shows the train's recovery and the overall one, the latter to 3 places. A
  // failure shows the message of whichever calculation was run.
  if (run.Solved()) {
    QString recovery = tr("Recuperación: %1 %").arg(Fixed(100.0 * r.Recovery, 2));
    if (run.Closed)
      recovery = tr("Recuperación: tren %1 %, global %2 %")
                     .arg(Fixed(100.0 * r.Recovery, 2), Fixed(100.0 * run.Unit.Recovery, 3));
    RecoveryLabel->setText(recovery);
    ExportButton->setEnabled(true);
    PrintButton->setEnabled(true);
    PdfButton->setEnabled(true);
  } else {
    RecoveryLabel->setText(tr("Sin resultado"));
    ShowErrorBox(this, Said(run.Closed ? run.Unit.Message : r.Message));
  }
}

// Before any calculation LastRun is nullptr and the flowsheet is cleared.
void TTrainDialog::ShowPlant() {
  PlantView->Show(LastRun(), ShownUnits());
  if (run_)
    FlowsheetView->SetSheet(run_->Sheet());
  else
    FlowsheetView->Clear();
}

// A name typed without a suffix gets ".csv", so "tren" is saved as "tren.csv". The folder is
// remembered even if the write then fails.
void TTrainDialog::ExportClick() {
  QString path = QFileDialog::getSaveFileName(this, tr("Exportar el tren (CSV)"),
                                              QDir(LastFolder()).filePath("tren-claus.csv"),
                                              tr("Tablas CSV (*.csv);;Todos los archivos (*)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".csv";
  RememberFolder(path);
  try {
    ExportTo(path);
  } catch (const IoError& failure) {
    ShowErrorBox(this, tr("No se pudo guardar el tren\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), Utf8(failure.what())));
  }
}

// Writes result_ as it stands, replacing any file already at `path`.
void TTrainDialog::ExportTo(const QString& path) const {
  WriteFileReplacing(std::filesystem::path(path.toStdString()), TrainCsv(result_));
}

// The report is stamped with the time it is printed or exported, not the time of the run.
TrainReportInput TTrainDialog::ReportInput() const {
  return TrainReportInput{caseName_, QDateTime::currentDateTime(), LastRun(), ShownUnits()};
}

// Does nothing without a solved run; the painting runs inside RunGuarded.
void TTrainDialog::PrintClick() {
  if (!run_ || !run_->Solved()) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Imprimir el tren"));
  if (dialog.exec() != QDialog::Accepted) return;
  RunGuarded(this, [&] { PaintTrainReport(printer, ReportInput()); });
}

void TTrainDialog::ExportPdfClick() {
  QString path = QFileDialog::getSaveFileName(this, tr("Exportar el tren (PDF)"),
                                              QDir(LastFolder()).filePath("tren-claus.pdf"),
                                              tr("Documentos PDF (*.pdf);;Todos los archivos (*)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
  RememberFolder(path);
  ExportPdfTo(path);
}

// Returns false with no box when no solved run is held; only a failed write shows an error box.
bool TTrainDialog::ExportPdfTo(const QString& path) {
  if (!run_ || !run_->Solved()) return false;
  try {
    WriteTrainReportPdf(path, ReportInput());
    return true;
  } catch (const IoError& failure) {
    ShowErrorBox(this, tr("No se pudo guardar el informe del tren\n%1\n\n%2")
                           .arg(QDir::toNativeSeparators(path), Utf8(failure.what())));
    return false;
  }
}

}  // namespace tav
