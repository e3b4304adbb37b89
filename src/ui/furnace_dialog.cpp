/*
 * Runs the adiabatic-furnace calculation for the open problem and shows the result. The dialog
 * reads the furnace fields, flow unit and total, and the main window's pressure, builds the core
 * feed, loads the data bank and calls either AirForRatio or AdiabaticTemperature. The result is
 * kept in run_ together with the inputs it came from, so a change of unit system redraws the
 * stream table and figure lines without recalculating. ShowSettings records each field's shown
 * number, so reads keep a case's exact value while a field is untouched, and SettingsEdited
 * reports any change.
 */
#include "ui/furnace_dialog.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

#include "claus/claus_train.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "run/calculation_run.hpp"
#include "ui/flow_fields.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/plant_view.hpp"
#include "ui/shown_numbers.hpp"

namespace tav {

namespace {

constexpr double kCelsiusOffset = 273.15;

}  // namespace

std::vector<std::pair<QString, QString>> FurnaceFigureLines(const FurnaceRun& run,
                                                            const PlantUnits& units) {
  const FurnaceResult& r = run.Result;
  const FurnaceFigures f = FurnaceFiguresOf(r, units);
  const bool found = r.Status == SolveStatus::Solved;
  const FlowUnit caseUnit = run.Flows.Unit;
  const QString caseFlow = Utf8(FlowUnitName(caseUnit));
  // A value shown as "—" gets no unit attached.
  const auto with = [](const QString& number, const QString& unit) {
    return number == "—" ? number : number + " " + unit;
  };
  std::vector<std::pair<QString, QString>> lines;
  lines.emplace_back(
      QCoreApplication::translate("tav::TFurnaceDialog", "Gas ácido (unidad del caso)"),
      with(PlantFlow(TotalInFlowUnit(run.Feed, caseUnit)), caseFlow));
  // The adiabatic temperature, conversion, ratio and heat lost appear only for a Solved result;
  // feed and sulfur lines are always present, and air lines only when the oxidant was searched.
  if (found)
    lines.emplace_back(
        QCoreApplication::translate("tav::TFurnaceDialog", "Temperatura adiabática"),
        with(PlantNumber(f.AdiabaticTemperature, 1), Utf8(units.TemperatureSymbol())));
  lines.emplace_back(QCoreApplication::translate("tav::TFurnaceDialog", "Azufre alimentado"),
                     with(PlantNumber(f.SulfurFed, 1), Utf8(units.SulfurSymbol())));
  if (run.OxidantAdded) {
    // The air in the unit the case gives its feed in (for kg/h, the mass of its O2 and N2).
    const double air =
        InFlowUnit(r.OxidantO2Mol, caseUnit, sp::O2) + InFlowUnit(r.OxidantN2Mol, caseUnit, sp::N2);
    lines.emplace_back(QCoreApplication::translate("tav::TFurnaceDialog", "Aire al horno"),
                       with(PlantFlow(air), caseFlow));
    lines.emplace_back(QCoreApplication::translate("tav::TFurnaceDialog", "Aire al horno (normal)"),
                       with(PlantNumber(f.AirNm3PerH, 1), QStringLiteral("Nm³/h")));
    lines.emplace_back(
        QCoreApplication::translate("tav::TFurnaceDialog", "Oxidante por mol de alimentación"),
        with(PlantNumber(r.OxidantPerMolFeed, 4), QStringLiteral("mol/mol")));
  }
  if (found) {
    lines.emplace_back(QCoreApplication::translate("tav::TFurnaceDialog", "Conversión a azufre"),
                       with(PlantNumber(100.0 * f.Conversion, 2), "%"));
    // An infinite ratio (no SO2) is shown as text instead of a number.
    lines.emplace_back(QCoreApplication::translate("tav::TFurnaceDialog", "Relación H2S/SO2"),
                       std::isfinite(f.H2SSO2Ratio)
                           ? PlantNumber(f.H2SSO2Ratio, 4)
                           : QCoreApplication::translate("tav::TFurnaceDialog", "sin SO2"));
    lines.emplace_back(
        QCoreApplication::translate("tav::TFurnaceDialog", "Calor perdido"),
        with(PlantNumber(f.HeatLost, HeatDecimals(units)), Utf8(units.HeatSymbol())));
  }
  // A case without a flow unit is said beside the unit's field.
  return lines;
}

TFurnaceDialog::TFurnaceDialog(ProblemState& problem, const DataBankPlaces& bankPlaces,
                               QLineEdit* pressureField, QLineEdit* temperatureField,
                               QWidget* parent)
    : QDialog(parent),
      problem_(problem),
      bankPlaces_(bankPlaces),
      pressureField_(pressureField),
      temperatureField_(temperatureField) {
  setObjectName("FurnaceDialog");
  setWindowTitle(tr("Horno adiabático"));
  setFont(WindowFont());

  // Number fields; ShowSettings gives them their texts.
  InletEdit = MakeNumberField(this, "InletEdit", 89);
  HeatLossEdit = MakeNumberField(this, "HeatLossEdit", 89);
  OxygenEdit = MakeNumberField(this, "OxygenEdit", 89);
  RatioEdit = MakeNumberField(this, "RatioEdit", 89);
  AddOxidantCheck = new QCheckBox(tr("Añadir el oxidante que da la relación H2S/SO2"), this);
  AddOxidantCheck->setObjectName("AddOxidantCheck");
  // On by default, so Calculate searches the air for the ratio unless this is unchecked.
  AddOxidantCheck->setChecked(true);
  FlowFields = new TFlowFields(this);
  UnitsCombo = MakeUnitsCombo(this);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(tr("Temperatura de entrada (°C):"), InletEdit);
  form->addRow(tr("Pérdida de calor (% del liberado):"), HeatLossEdit);
  form->addRow(tr("Fracción de O2 del oxidante:"), OxygenEdit);
  form->addRow(tr("Relación H2S/SO2 buscada:"), RatioEdit);
  form->addRow(AddOxidantCheck);
  form->addRow(tr("Caudal en:"), FlowFields);
  // The note label belongs to this dialog (FlowFields' parent) and gets its own row under the flow
  // fields.
  form->addRow(QString(), FlowFields->NoteLabel);
  form->addRow(tr("Unidades:"), UnitsCombo);

  CalculateButton = new QPushButton(ButtonIcon(ButtonPicture::Calculate), tr("&Calcular"), this);
  CalculateButton->setObjectName("CalculateButton");
  UseTemperatureButton = new QPushButton(tr("&Usar esta temperatura"), this);
  UseTemperatureButton->setObjectName("UseTemperatureButton");
  UseTemperatureButton->setEnabled(false);
  CloseButton = new QPushButton(ButtonIcon(ButtonPicture::Exit), tr("C&errar"), this);
  CloseButton->setObjectName("CloseButton");
  // With autoDefault off, Enter in a number field does not press Calculate or Close.
  for (QPushButton* button : {CalculateButton, UseTemperatureButton, CloseButton})
    button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CalculateButton);
  buttons->addWidget(UseTemperatureButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);

  MessageLabel = new QLabel(this);
  MessageLabel->setObjectName("MessageLabel");
  MessageLabel->setWordWrap(true);
  FiguresTable = MakePlantTable(this, "FiguresTable");
  FiguresTable->verticalHeader()->hide();
  FiguresTable->horizontalHeader()->hide();
  FiguresTable->setColumnCount(2);
  FiguresTable->setToolTip(
      tr("Temperatura adiabática del gas en equilibrio de la alimentación del editor, a la "
         "presión de la ventana principal."));
  StreamsTable = MakePlantTable(this, "StreamsTable");
  // Three streams and every species a furnace gas holds, whole; the figures take the rest.
  StreamsTable->setMinimumSize(360, 520);

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addLayout(buttons);
  left->addWidget(MessageLabel);
  left->addWidget(FiguresTable, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(StreamsTable);

  connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
  connect(UseTemperatureButton, &QPushButton::clicked, this, [this] { UseTemperatureClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  // Filled before the textChanged and Changed connections below exist, so the first fill emits no
  // SettingsChanged.
  ShowSettings(FurnaceSettings{});
  for (QLineEdit* field : {InletEdit, HeatLossEdit, OxygenEdit, RatioEdit})
    connect(field, &QLineEdit::textChanged, this, [this] { emit SettingsChanged(); });
  connect(FlowFields, &TFlowFields::Changed, this, [this] { emit SettingsChanged(); });
  // Another unit system shows the last run again, and is remembered for the next start and for
  // the train window's next calculation.
  connect(UnitsCombo, &QComboBox::currentIndexChanged, this, [this] {
    RememberUnitSystem(ShownUnits());
    ShowResult();
  });
  // At least 860×600, or larger if the size hint asks for more.
  resize(std::max(sizeHint().width(), 860), std::max(sizeHint().height(), 600));
}

UnitSystem TFurnaceDialog::ShownUnits() const {
  return UnitsOf(*UnitsCombo);
}

void TFurnaceDialog::ShowSettings(const FurnaceSettings& settings, const FlowSettings& flows) {
  shown_ = settings;
  // Cleared first, so only the numbers of this call's settings count as shown.
  shownNumbers_.Clear();
  shownNumbers_.Show(InletEdit, settings.InletTemperatureC);
  shownNumbers_.Show(HeatLossEdit, settings.HeatLossPercent);
  shownNumbers_.Show(OxygenEdit, settings.OxidantO2Fraction);
  shownNumbers_.Show(RatioEdit, settings.TargetRatio);
  FlowFields->Show(flows);
}

bool TFurnaceDialog::SettingsEdited() const {
  return FurnaceEdited() || FlowFields->Edited();
}

bool TFurnaceDialog::FurnaceEdited() const {
  return shownNumbers_.Edited();
}

FurnaceSettings TFurnaceDialog::ReadSettings() const {
  FurnaceSettings settings;
  settings.InletTemperatureC = ReadField(*InletEdit, tr("Temperatura de entrada"));
  settings.HeatLossPercent = ReadField(*HeatLossEdit, tr("Pérdida de calor"));
  settings.OxidantO2Fraction = ReadField(*OxygenEdit, tr("Fracción de O2 del oxidante"));
  settings.TargetRatio = ReadField(*RatioEdit, tr("Relación H2S/SO2 buscada"));
  // The ranges a case file accepts, so that what is saved opens again.
  const auto refuse = [](const QString& why) { throw BadInput(why.toStdString()); };
  // Each *Problem check returns nullptr for an accepted value; otherwise the dialog throws its own
  // message naming the field.
  if (InletTemperatureProblem(settings.InletTemperatureC) != nullptr)
    refuse(tr("La temperatura de entrada debe estar entre -73.15 y 2226.85 °C."));
  if (HeatLossProblem(settings.HeatLossPercent) != nullptr)
    refuse(
        tr("La pérdida de calor debe estar entre 0 y 100 % del calor liberado (sin llegar a "
           "100)."));
  if (OxidantFractionProblem(settings.OxidantO2Fraction) != nullptr)
    refuse(tr("La fracción de O2 del oxidante debe estar entre 0.21 (aire) y 1 (oxígeno puro)."));
  if (TargetRatioProblem(settings.TargetRatio) != nullptr)
    refuse(tr("La relación H2S/SO2 buscada debe ser mayor que 0."));
  return settings;
}

double TFurnaceDialog::ReadField(const QLineEdit& field, const QString& what) const {
  return shownNumbers_.Read(field, what);
}

double TFurnaceDialog::ReadPressure() const {
  // While the main window still shows the case's pressure text, the exact number behind it is
  // used. An empty casePressureText_ means SetCasePressure has not been called, so the field is
  // always parsed.
  if (!casePressureText_.isEmpty() && pressureField_->text() == casePressureText_)
    return casePressureAtm_;
  return ReadField(*pressureField_, tr("Presión de la ventana principal"));
}

void TFurnaceDialog::CalculateClick() {
  // The old run is dropped and the tables emptied first, so a failed calculation shows nothing
  // stale.
  run_.reset();
  // Takes up a unit system chosen in the train window since; the combo's signal is blocked, so
  // ShowResult is called here explicitly.
  ShowChosenUnits(*UnitsCombo);
  ShowResult();
  RunGuarded(this, [this] {
    FurnaceRun run;
    FurnaceConditions& conditions = run.Conditions;
    // The field is in °C, the core wants K: 25 °C becomes 298.15 K.
    conditions.InletTemperatureK =
        ReadField(*InletEdit, tr("Temperatura de entrada")) + kCelsiusOffset;
    conditions.HeatLossPercent = ReadField(*HeatLossEdit, tr("Pérdida de calor"));
    conditions.PressureAtm = ReadPressure();
    conditions.Restrictions = problem_.Restrictions;
    // Called right after the pressure is read, before the oxidant, ratio and flow fields are read.
    RefuseFaults(problem_, conditions.PressureAtm);
    const double oxygen = ReadField(*OxygenEdit, tr("Fracción de O2 del oxidante"));
    const double ratio = ReadField(*RatioEdit, tr("Relación H2S/SO2 buscada"));
    run.Flows = FlowFields->Read();
    // The editor's numbers in the case's flow unit, as the command line reads a case.
    Case fed;
    fed.Feed = problem_.Feed;
    run.Feed = CoreFeed(fed, run.Flows);
    run.OxidantAdded = AddOxidantCheck->isChecked();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor when the scope ends, including when the solver throws.
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The data bank the main window's run uses, read at each calculation as the run reads it.
    DataBank bank;
    LoadDataBank(bank, FindDataBank(bankPlaces_));
    // Both trace outputs of the solver go to NullSinks.
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    // The oxygen fraction and ratio are read in every case, but only AirForRatio uses them.
    run.Result = run.OxidantAdded ? AirForRatio(solver, run.Feed, ratio, oxygen, conditions)
                                  : AdiabaticTemperature(solver, run.Feed, conditions);
    // Reached only if nothing above threw, so run_ holds only completed calculations.
    run_ = std::move(run);
    ShowResult();
  });
}

void TFurnaceDialog::UseTemperatureClick() {
  // Only a Solved result gives a temperature; the field gets it back in °C, in FormatReal's text.
  if (LastResult().Status != SolveStatus::Solved) return;
  temperatureField_->setText(Utf8(FormatReal(LastResult().AdiabaticTemperatureK - kCelsiusOffset)));
}

void TFurnaceDialog::ShowResult() {
  // Everything is cleared before run_ is checked, so calling this with no run leaves an empty
  // display.
  StreamsTable->clear();
  StreamsTable->setRowCount(0);
  StreamsTable->setColumnCount(0);
  FiguresTable->setRowCount(0);
  MessageLabel->clear();
  UseTemperatureButton->setEnabled(false);
  if (!run_) return;
  const FurnaceRun& run = *run_;
  const bool found = run.Result.Status == SolveStatus::Solved;
  if (!found)
    MessageLabel->setText(tr("No se encontró la temperatura adiabática.") + "\n" +
                          Said(run.Result.Message));
  // The figures use the unit system from the combo, and IsRate of the run's flow unit decides the
  // form of the flows.
  const PlantUnits units(ShownUnits(), IsRate(run.Flows.Unit));
  const Flowsheet sheet = FurnaceFlowsheet(run.Result, run.Feed, run.Conditions);
  ShowStreamTable(*StreamsTable, sheet, units);
  // Three columns: each headed by its name as well as its number.
  for (int c = 0; c < StreamsTable->columnCount(); ++c) {
    // Column c of the stream table is taken to be sheet.Streams[c].
    const PlantStream& stream = sheet.Streams[static_cast<std::size_t>(c)];
    const QString name =
        stream.Kind == StreamKind::Process ? tr("Gas del horno") : StreamName(sheet, stream);
    StreamsTable->horizontalHeaderItem(c)->setText(QString("%1\n%2").arg(stream.Number).arg(name));
  }
  ShowFigureLines(*FiguresTable, FurnaceFigureLines(run, units));
  // The button is enabled only when the temperature was found.
  UseTemperatureButton->setEnabled(found);
}

}  // namespace tav
