/*
 * Edits the train's operating settings in a dialog owned by the train window. OpenOperatingDialog
 * creates the dialog on the heap and opens it window-modal. The constructor fills the fields from
 * the train window's settings and copies the text of that window's target-ratio and hydrolysis
 * fields. On OK, AcceptClick runs ReadSettings under RunGuarded. ReadSettings checks every field
 * and throws BadInput naming the first bad one, so the error box shows it and the dialog stays
 * open. Only a successful read writes the edited texts back to the train window and passes the
 * settings to SetOperating.
 */
#include "ui/operating_dialog.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "model/text_format.hpp"
#include "run/case_file.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/train_dialog.hpp"

namespace tav {
namespace {

// The width in pixels that MakeNumberField gives every numeric field of this dialog.
constexpr int kFieldWidth = 90;

QString Number(double value) {
  return Utf8(FormatReal(value));
}

// The "field: reason" text reaches DescribeCurrentFailure, which shows it after "Dato no válido:"
// once it has gone through Said.
[[noreturn]] void Refuse(const QString& field, const QString& why) {
  throw BadInput(QString("%1: %2").arg(field, why).toStdString());
}

// A field's number; nothing for the empty marker or text that is no number (or beyond a double).
std::optional<double> Parse(const QString& text) {
  try {
    const std::optional<double> value = TryParseReal(text.toStdString());
    // The empty-field marker counts as no number, just like unparsable text. A NumericFailure from
    // TryParseReal, such as a value beyond a double, is caught below and also gives no number.
    if (!value || *value == EmptyValue) return std::nullopt;
    return value;
  } catch (const NumericFailure&) {
    return std::nullopt;
  }
}

// "1/3" as well as "0.5": a third of the acid gas is the least the furnace takes, and no decimal
// reaches it.
std::optional<double> ReadFraction(const QString& text) {
  // Only the first slash splits the text. "1/3" gives 1 / 3 = 0.333…, while "1/0" or a non-number
  // on either side gives nothing.
  const qsizetype slash = text.indexOf('/');
  if (slash < 0) return Parse(text);
  const std::optional<double> over = Parse(text.left(slash));
  const std::optional<double> under = Parse(text.mid(slash + 1));
  if (!over || !under || *under == 0.0) return std::nullopt;
  return *over / *under;
}

}  // namespace

void ShowAirControl(QLabel& label, const TrainSettings& operating) {
  // The caption depends on whether the settings hold a tail-gas ratio target.
  label.setText(
      operating.AirForTailRatio
          ? QCoreApplication::translate("tav::TOperatingDialog", "Aire para H2S/SO2 en cola =")
          : QCoreApplication::translate("tav::TOperatingDialog", "Aire para H2S/SO2 ="));
}

void OpenOperatingDialog(TTrainDialog& train) {
  auto* dialog = new TOperatingDialog(train);
  // Nothing else keeps this pointer, so the dialog is freed when it closes. open() returns at once
  // and does not wait for the dialog.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// As the train window's child, the dialog is modal to that window and never outlives it, which
// keeps the train_ reference valid.
TOperatingDialog::TOperatingDialog(TTrainDialog& train) : QDialog(&train), train_(train) {
  setObjectName("OperatingDialog");
  setWindowTitle(tr("Operación del tren"));
  setFont(WindowFont());
  const auto field = [this](const QString& name) {
    return MakeNumberField(this, name, kFieldWidth);
  };

  FurnaceAirRadio = new QRadioButton(tr("en la entrada del 1.er convertidor"), this);
  FurnaceAirRadio->setObjectName("FurnaceAirRadio");
  TailAirRadio = new QRadioButton(tr("en el gas de cola (analizador)"), this);
  TailAirRadio->setObjectName("TailAirRadio");
  TargetEdit = field("TargetEdit");
  auto* air = new QGroupBox(tr("Aire: relación H2S/SO2"), this);
  auto* airLayout = new QGridLayout(air);
  airLayout->addWidget(FurnaceAirRadio, 0, 0);
  airLayout->addWidget(TailAirRadio, 1, 0);
  airLayout->addWidget(new QLabel(tr("Objetivo:"), this), 0, 1);
  airLayout->addWidget(TargetEdit, 0, 2);

  FractionEdit = field("FractionEdit");
  FractionEdit->setToolTip(
      tr("De 1 (todo el gas ácido al horno) a 1/3; el resto va a la "
         "entrada del primer convertidor."));
  AcidGasInletEdit = field("AcidGasInletEdit");
  AcidGasInletEdit->setPlaceholderText(tr("= horno"));
  AirInletEdit = field("AirInletEdit");
  AirInletEdit->setPlaceholderText(tr("= gas ácido"));
  FurnaceApproachEdit = field("FurnaceApproachEdit");
  auto* furnace = new QGroupBox(tr("Horno"), this);
  auto* furnaceLayout = new QFormLayout(furnace);
  furnaceLayout->addRow(tr("Fracción del gas ácido al horno:"), FractionEdit);
  furnaceLayout->addRow(tr("Gas ácido, entrada (°C):"), AcidGasInletEdit);
  furnaceLayout->addRow(tr("Aire, entrada (°C):"), AirInletEdit);
  furnaceLayout->addRow(tr("Aproximación al equilibrio (K):"), FurnaceApproachEdit);

  auto* converters = new QGroupBox(tr("Convertidores"), this);
  auto* convertersLayout = new QGridLayout(converters);
  convertersLayout->addWidget(new QLabel(tr("Aproximación al equilibrio (K):"), this), 0, 0);
  // Fields past the train's converter count are disabled but are still filled and still read. Each
  // of them must therefore hold a valid approach.
  const int count = train.ConvertersSpin->value();
  for (int i = 0; i < kMaxConverters; ++i) {
    ApproachEdits[i] = field(QString("ApproachEdit%1").arg(i + 1));
    ApproachEdits[i]->setToolTip(tr("Convertidor %1").arg(i + 1));
    ApproachEdits[i]->setEnabled(i < count);
    convertersLayout->addWidget(ApproachEdits[i], 0, 1 + i);
  }
  CatalystCombo = new QComboBox(this);
  CatalystCombo->setObjectName("CatalystCombo");
  // "Sin hidrólisis" carries 0.0 and each preset carries its fraction. "Otra" carries no data,
  // which the activated handler below uses to leave the field as typed.
  CatalystCombo->addItem(tr("Sin hidrólisis"), 0.0);
  for (const HydrolysisPreset& preset : kHydrolysisPresets) {
    // Any preset not named "alumina" is shown as "Titania".
    const QString name = std::string_view(preset.Name) == "alumina" ? tr("Alúmina") : tr("Titania");
    CatalystCombo->addItem(QString("%1 (%2)").arg(name).arg(preset.Fraction), preset.Fraction);
    // Each preset's Source text becomes that item's tooltip.
    CatalystCombo->setItemData(CatalystCombo->count() - 1, QString(preset.Source), Qt::ToolTipRole);
  }
  CatalystCombo->addItem(tr("Otra"));
  HydrolysisEdit = field("HydrolysisEdit");
  convertersLayout->addWidget(new QLabel(tr("Hidrólisis COS/CS2 en el 1.er convertidor:"), this), 1,
                              0);
  convertersLayout->addWidget(CatalystCombo, 1, 1, 1, 2);
  convertersLayout->addWidget(HydrolysisEdit, 1, 3);

  StableFlameEdit = field("StableFlameEdit");
  AmmoniaDestructionEdit = field("AmmoniaDestructionEdit");
  AmmoniaSlipEdit = field("AmmoniaSlipEdit");
  DewPointMarginEdit = field("DewPointMarginEdit");
  TailToleranceEdit = field("TailToleranceEdit");
  auto* warnings = new QGroupBox(tr("Advertencias"), this);
  auto* warningsLayout = new QFormLayout(warnings);
  warningsLayout->addRow(tr("Llama estable (°C):"), StableFlameEdit);
  warningsLayout->addRow(tr("Destrucción del amoníaco (°C):"), AmmoniaDestructionEdit);
  warningsLayout->addRow(tr("NH3 a la salida del horno, máx. (ppmv):"), AmmoniaSlipEdit);
  warningsLayout->addRow(tr("Margen al punto de rocío (K):"), DewPointMarginEdit);
  warningsLayout->addRow(tr("Desvío de H2S/SO2 en cola, máx. (fracción):"), TailToleranceEdit);

  OkButton = new QPushButton(tr("Aceptar"), this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancelar"), this);
  CancelButton->setObjectName("CancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(air);
  layout->addWidget(furnace);
  layout->addWidget(converters);
  layout->addWidget(warnings);
  layout->addLayout(buttons);

  // What the train window holds now.
  const TrainSettings& s = train.Operating();
  (s.AirForTailRatio ? TailAirRadio : FurnaceAirRadio)->setChecked(true);
  // These copies let ReadSettings and AcceptClick tell whether the user edited the train window's
  // two fields here.
  targetText_ = train.RatioEdit->text();
  hydrolysisText_ = train.HydrolysisEdit->text();
  TargetEdit->setText(targetText_);
  HydrolysisEdit->setText(hydrolysisText_);
  shown_.Show(FractionEdit, s.FurnaceFraction);
  // An unset inlet leaves its field empty, and the placeholder says which temperature then
  // applies.
  if (s.AcidGasInletC) shown_.Show(AcidGasInletEdit, *s.AcidGasInletC);
  if (s.AirInletC) shown_.Show(AirInletEdit, *s.AirInletC);
  shown_.Show(FurnaceApproachEdit, s.FurnaceApproachK);
  // Converter i + 1 takes element i + 1 of ApproachK, so converter 1 is element 1.
  for (int i = 0; i < kMaxConverters; ++i) shown_.Show(ApproachEdits[i], s.ApproachK[i + 1]);
  shown_.Show(StableFlameEdit, s.StableFlameC);
  shown_.Show(AmmoniaDestructionEdit, s.AmmoniaDestructionC);
  shown_.Show(AmmoniaSlipEdit, s.AmmoniaSlipPpmv);
  shown_.Show(DewPointMarginEdit, s.DewPointMarginK);
  shown_.Show(TailToleranceEdit, s.TailRatioTolerance);
  // Selects the combo item that matches the hydrolysis text just loaded.
  ShowCatalyst();

  // activated fires only on a user's choice, not on setCurrentIndex, so ShowCatalyst selecting an
  // item never rewrites the field.
  connect(CatalystCombo, &QComboBox::activated, this, [this](int index) {
    const QVariant fraction = CatalystCombo->itemData(index);
    if (fraction.isValid()) HydrolysisEdit->setText(Number(fraction.toDouble()));
  });
  // textEdited fires only when the user types, not on setText, so choosing a preset does not
  // re-run this handler.
  connect(HydrolysisEdit, &QLineEdit::textEdited, this, [this] { ShowCatalyst(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { AcceptClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The preset the hydrolysis field holds, or "Otra".
void TOperatingDialog::ShowCatalyst() {
  // Text that is empty or not a number selects "Otra".
  const std::optional<double> fraction = Parse(HydrolysisEdit->text());
  // The search starts from "Otra", the last item, and skips it. A match needs exact equality with
  // an item's double, so a typed "0" selects "Sin hidrólisis".
  int chosen = CatalystCombo->count() - 1;
  for (int i = 0; fraction && i + 1 < CatalystCombo->count(); ++i)
    if (CatalystCombo->itemData(i).toDouble() == *fraction) chosen = i;
  CatalystCombo->setCurrentIndex(chosen);
}

double TOperatingDialog::Read(const QLineEdit& field, const QString& what) const {
  return shown_.Read(field, what);
}

TrainSettings TOperatingDialog::ReadSettings() const {
  // Starting from the train's settings keeps every member this dialog does not show unchanged.
  TrainSettings s = train_.Operating();
  const QString limits = tr("debe estar entre -73.15 y 2226.85 °C, no %1");
  const auto temperature = [&](const QLineEdit& field, const QString& what) {
    const double celsius = Read(field, what);
    // A non-null problem means the temperature is outside the limits the message states.
    if (InletTemperatureProblem(celsius) != nullptr)
      Refuse(what, limits.arg(field.text().trimmed()));
    return celsius;
  };
  const auto approach = [&](const QLineEdit& field, const QString& what) {
    const double kelvin = Read(field, what);
    // The test is written as a negated range check, so a NaN is refused as well.
    if (!(kelvin >= 0.0 && kelvin <= kLargestApproachK))
      Refuse(what, tr("debe estar entre 0 y 500 K, no %1").arg(field.text().trimmed()));
    return kelvin;
  };

  // The target and the hydrolysis are the train window's fields: checked here when edited here.
  if (TargetEdit->text() != targetText_) {
    // An unchanged target is not checked here, because it still belongs to the train window's
    // field.
    const std::optional<double> target = Parse(TargetEdit->text());
    if (!target || TargetRatioProblem(*target) != nullptr)
      Refuse(tr("Objetivo H2S/SO2"),
             tr("debe ser un número mayor que 0, no %1").arg(TargetEdit->text().trimmed()));
  }
  if (HydrolysisEdit->text() != hydrolysisText_) {
    const std::optional<double> share = Parse(HydrolysisEdit->text());
    // The share must satisfy 0 <= share < 1, so a share of exactly 1 is refused.
    if (!share || !(*share >= 0.0 && *share < 1.0))
      Refuse(tr("Hidrólisis COS/CS2"),
             tr("debe ser al menos 0 y menor que 1, no %1").arg(HydrolysisEdit->text().trimmed()));
  }
  // The mode changes; the train window's field keeps the target.
  if (TailAirRadio->isChecked() && !s.AirForTailRatio) {
    // Switching to tail control carries over the furnace-side ratio, or the default when none was
    // set. AirForRatio, OxidantMol and FurnaceC are then cleared.
    s.AirForTailRatio = s.AirForRatio.value_or(kDefaultTargetRatio);
    s.AirForRatio.reset();
    s.OxidantMol.reset();
    s.FurnaceC.reset();
  } else if (FurnaceAirRadio->isChecked() && s.AirForTailRatio) {
    // Switching back moves the tail ratio into AirForRatio. Leaving a radio unchanged leaves both
    // members as they were.
    s.AirForRatio = s.AirForTailRatio;
    s.AirForTailRatio.reset();
  }

  const QString fractionName = tr("Fracción del gas ácido al horno");
  // Text containing a slash is read as a fraction and yields nothing when unreadable. Any other
  // text goes through Read, which throws for a bad value itself.
  const std::optional<double> fraction = FractionEdit->text().contains('/')
                                             ? ReadFraction(FractionEdit->text().trimmed())
                                             : Read(*FractionEdit, fractionName);
  // "1/3" reads as 0.333… and must be at least kLeastFurnaceFraction. The negated test also
  // refuses a NaN.
  if (!fraction || !(*fraction >= kLeastFurnaceFraction && *fraction <= 1.0))
    Refuse(fractionName, tr("debe estar entre 1/3 y 1 (se puede escribir 1/3), no %1")
                             .arg(FractionEdit->text().trimmed()));
  s.FurnaceFraction = *fraction;

  // An empty inlet is the furnace's (the acid gas) or the acid gas's (the air).
  const auto inlet = [&](const QLineEdit& field, const QString& what) -> std::optional<double> {
    // A field holding only spaces counts as empty, which leaves the inlet unset.
    if (field.text().trimmed().isEmpty()) return std::nullopt;
    return temperature(field, what);
  };
  s.AcidGasInletC = inlet(*AcidGasInletEdit, tr("Gas ácido, entrada"));
  s.AirInletC = inlet(*AirInletEdit, tr("Aire, entrada"));
  s.FurnaceApproachK = approach(*FurnaceApproachEdit, tr("Aproximación del horno"));
  // All kMaxConverters fields are read, including the disabled ones.
  for (int i = 0; i < kMaxConverters; ++i)
    s.ApproachK[i + 1] =
        approach(*ApproachEdits[i], tr("Aproximación del convertidor %1").arg(i + 1));

  s.StableFlameC = temperature(*StableFlameEdit, tr("Llama estable"));
  s.AmmoniaDestructionC = temperature(*AmmoniaDestructionEdit, tr("Destrucción del amoníaco"));
  const QString slipName = tr("NH3 a la salida del horno");
  s.AmmoniaSlipPpmv = Read(*AmmoniaSlipEdit, slipName);
  // isfinite refuses infinity and NaN, which the ">= 0" test alone would let through for infinity.
  if (!(std::isfinite(s.AmmoniaSlipPpmv) && s.AmmoniaSlipPpmv >= 0.0))
    Refuse(slipName,
           tr("debe ser un número de al menos 0, no %1").arg(AmmoniaSlipEdit->text().trimmed()));
  s.DewPointMarginK = approach(*DewPointMarginEdit, tr("Margen al punto de rocío"));
  const QString toleranceName = tr("Desvío de H2S/SO2 en cola");
  s.TailRatioTolerance = Read(*TailToleranceEdit, toleranceName);
  if (!(std::isfinite(s.TailRatioTolerance) && s.TailRatioTolerance > 0.0))
    Refuse(toleranceName,
           tr("debe ser un número mayor que 0, no %1").arg(TailToleranceEdit->text().trimmed()));
  return s;
}

void TOperatingDialog::AcceptClick() {
  TrainSettings settings;
  // On failure the error box has already been shown. Nothing is written, and the dialog stays open
  // for correction.
  if (!RunGuarded(this, [&] { settings = ReadSettings(); })) return;
  // Only texts edited here are written back, so an untouched field keeps its exact original text.
  if (TargetEdit->text() != targetText_) train_.RatioEdit->setText(TargetEdit->text());
  if (HydrolysisEdit->text() != hydrolysisText_)
    train_.HydrolysisEdit->setText(HydrolysisEdit->text());
  train_.SetOperating(settings);
  accept();
}

}  // namespace tav
