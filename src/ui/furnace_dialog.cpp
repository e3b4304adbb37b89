#include "ui/furnace_dialog.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <string>

#include "claus/claus_train.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "run/calculation_run.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/shown_numbers.hpp"

namespace tav {

namespace {

constexpr double kCelsiusOffset = 273.15;

std::string Fixed(double value, int width, int decimals) {
  return FormatFixed(value, width, decimals);
}

}  // namespace

TFurnaceDialog::TFurnaceDialog(ProblemState& problem, const DataBankPlaces& bankPlaces,
                               QLineEdit* pressureField, QLineEdit* temperatureField,
                               QWidget* parent)
    : QDialog(parent),
      problem_(problem),
      bankPlaces_(bankPlaces),
      pressureField_(pressureField),
      temperatureField_(temperatureField) {
  setObjectName("FurnaceDialog");
  setWindowTitle("Horno adiabático");
  setFont(WindowFont());

  // Number fields; ShowSettings gives them their texts.
  InletEdit = MakeNumberField(this, "InletEdit", 89);
  HeatLossEdit = MakeNumberField(this, "HeatLossEdit", 89);
  OxygenEdit = MakeNumberField(this, "OxygenEdit", 89);
  RatioEdit = MakeNumberField(this, "RatioEdit", 89);
  AddOxidantCheck = new QCheckBox("Añadir el oxidante que da la relación H2S/SO2", this);
  AddOxidantCheck->setObjectName("AddOxidantCheck");
  AddOxidantCheck->setChecked(true);

  auto* form = new QFormLayout;
  form->addRow("Temperatura de entrada (°C):", InletEdit);
  form->addRow("Pérdida de calor (% del liberado):", HeatLossEdit);
  form->addRow("Fracción de O2 del oxidante:", OxygenEdit);
  form->addRow("Relación H2S/SO2 buscada:", RatioEdit);
  form->addRow(AddOxidantCheck);

  CalculateButton = new QPushButton(ButtonIcon(ButtonPicture::Calculate), "&Calcular", this);
  CalculateButton->setObjectName("CalculateButton");
  UseTemperatureButton = new QPushButton("&Usar esta temperatura", this);
  UseTemperatureButton->setObjectName("UseTemperatureButton");
  UseTemperatureButton->setEnabled(false);
  CloseButton = new QPushButton(ButtonIcon(ButtonPicture::Exit), "C&errar", this);
  CloseButton->setObjectName("CloseButton");
  for (QPushButton* button : {CalculateButton, UseTemperatureButton, CloseButton})
    button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CalculateButton);
  buttons->addWidget(UseTemperatureButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);

  ResultsPane = new QPlainTextEdit(this);
  ResultsPane->setObjectName("ResultsPane");
  ResultsPane->setReadOnly(true);
  ResultsPane->setLineWrapMode(QPlainTextEdit::NoWrap);
  ResultsPane->setFont(FixedFont(12));
  ResultsPane->setMinimumSize(470, 420);  // the whole result without scrolling
  ResultsPane->setPlaceholderText(
      "Temperatura adiabática del gas en equilibrio de la alimentación del editor, a la presión "
      "de la ventana principal.");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(ResultsPane);

  connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
  connect(UseTemperatureButton, &QPushButton::clicked, this, [this] { UseTemperatureClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  ShowSettings(FurnaceSettings{});
  for (QLineEdit* field : {InletEdit, HeatLossEdit, OxygenEdit, RatioEdit})
    connect(field, &QLineEdit::textChanged, this, [this] { emit SettingsChanged(); });
}

void TFurnaceDialog::ShowSettings(const FurnaceSettings& settings) {
  shown_ = settings;
  shownNumbers_.Clear();
  shownNumbers_.Show(InletEdit, settings.InletTemperatureC);
  shownNumbers_.Show(HeatLossEdit, settings.HeatLossPercent);
  shownNumbers_.Show(OxygenEdit, settings.OxidantO2Fraction);
  shownNumbers_.Show(RatioEdit, settings.TargetRatio);
}

bool TFurnaceDialog::SettingsEdited() const {
  return shownNumbers_.Edited();
}

FurnaceSettings TFurnaceDialog::ReadSettings() const {
  FurnaceSettings settings;
  settings.InletTemperatureC = ReadField(*InletEdit, "Temperatura de entrada");
  settings.HeatLossPercent = ReadField(*HeatLossEdit, "Pérdida de calor");
  settings.OxidantO2Fraction = ReadField(*OxygenEdit, "Fracción de O2 del oxidante");
  settings.TargetRatio = ReadField(*RatioEdit, "Relación H2S/SO2 buscada");
  // The ranges a case file accepts, so that what is saved opens again.
  if (InletTemperatureProblem(settings.InletTemperatureC) != nullptr)
    throw BadInput("La temperatura de entrada debe estar entre -73.15 y 2226.85 °C.");
  if (HeatLossProblem(settings.HeatLossPercent) != nullptr)
    throw BadInput(
        "La pérdida de calor debe estar entre 0 y 100 % del calor liberado (sin llegar a 100).");
  if (OxidantFractionProblem(settings.OxidantO2Fraction) != nullptr)
    throw BadInput(
        "La fracción de O2 del oxidante debe estar entre 0.21 (aire) y 1 (oxígeno puro).");
  if (TargetRatioProblem(settings.TargetRatio) != nullptr)
    throw BadInput("La relación H2S/SO2 buscada debe ser mayor que 0.");
  return settings;
}

double TFurnaceDialog::ReadField(const QLineEdit& field, const char* what) const {
  return shownNumbers_.Read(field, what);
}

void TFurnaceDialog::CalculateClick() {
  result_ = FurnaceResult{};
  UseTemperatureButton->setEnabled(false);
  ResultsPane->clear();
  RunGuarded(this, [this] {
    FurnaceConditions conditions;
    conditions.InletTemperatureK = ReadField(*InletEdit, "Temperatura de entrada") + kCelsiusOffset;
    conditions.HeatLossPercent = ReadField(*HeatLossEdit, "Pérdida de calor");
    conditions.PressureAtm = ReadField(*pressureField_, "Presión de la ventana principal");
    conditions.Restrictions = problem_.Restrictions;
    RefuseFaults(problem_, conditions.PressureAtm);
    const double oxygen = ReadField(*OxygenEdit, "Fracción de O2 del oxidante");
    const double ratio = ReadField(*RatioEdit, "Relación H2S/SO2 buscada");

    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The data bank the main window's run uses, read at each calculation as the run reads it.
    DataBank bank;
    LoadDataBank(bank, FindDataBank(bankPlaces_));
    NullSink viewer, messages;
    EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
    result_ = AddOxidantCheck->isChecked()
                  ? AirForRatio(solver, problem_.Feed, ratio, oxygen, conditions)
                  : AdiabaticTemperature(solver, problem_.Feed, conditions);
    ShowResult();
  });
}

void TFurnaceDialog::UseTemperatureClick() {
  if (result_.Status != SolveStatus::Solved) return;
  temperatureField_->setText(Utf8(FormatReal(result_.AdiabaticTemperatureK - kCelsiusOffset)));
}

void TFurnaceDialog::ShowResult() {
  const FurnaceResult& r = result_;
  std::string text;
  const auto line = [&](const std::string& s) { text += s + "\n"; };
  if (r.Status != SolveStatus::Solved) {
    line("No se encontró la temperatura adiabática.");
    line(Said(r.Message).toStdString());
    ResultsPane->setPlainText(Utf8(text));
    return;
  }
  line("Temperatura adiabática  " + Fixed(r.AdiabaticTemperatureK - kCelsiusOffset, 10, 2) +
       " C  (" + Fixed(r.AdiabaticTemperatureK, 0, 2) + " K)");
  if (AddOxidantCheck->isChecked()) {
    line("Oxidante añadido        " + Fixed(r.OxidantO2Mol, 10, 4) + " mol O2");
    line("                        " + Fixed(r.OxidantN2Mol, 10, 4) + " mol N2");
    line("                        " + Fixed(r.OxidantPerMolFeed, 10, 4) +
         " mol por mol de alimentación");
  }
  line("Conversión a azufre     " + Fixed(100.0 * r.Conversion, 10, 2) + " %");
  line("Relación H2S/SO2        " +
       (std::isfinite(r.H2SSO2Ratio) ? Fixed(r.H2SSO2Ratio, 10, 4) : std::string("  sin SO2")));
  line("Calor perdido           " + Fixed(r.HeatLossKJ, 10, 2) + " kJ");
  line("");
  line(" Especie       mol     % molar");
  double total = 0.0;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) total += r.Gas[s];
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    line(PadLeft(SpeciesNames[s], 8) + Fixed(r.Gas[s], 12, 4) +
         Fixed(100.0 * r.Gas[s] / total, 10, 4));
  line("   Total" + Fixed(total, 12, 4));
  ResultsPane->setPlainText(Utf8(text));
  UseTemperatureButton->setEnabled(true);
}

}  // namespace tav
