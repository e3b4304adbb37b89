/*
 * Edits the tail-gas unit settings of the train dialog that owns this dialog. The constructor
 * fills each number field from the train's current TgtuSettings through shown_. Aceptar reads the
 * fields back into a copy of those settings and checks the copy with CheckTgtuSettings. Only when
 * every field reads and passes is the copy handed to the train with SetTailGas, after which the
 * dialog closes. Cancelar leaves the train's settings untouched.
 */
#include "ui/tgtu_dialog.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/errors.hpp"
#include "ui/look.hpp"
#include "ui/message_box.hpp"
#include "ui/train_dialog.hpp"

namespace tav {

void OpenTgtuDialog(TTrainDialog& train) {
  auto* dialog = new TTgtuDialog(train);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // open() shows the dialog window-modal and returns at once; with delete-on-close, the dialog
  // frees itself, so the caller keeps no pointer to it.
  dialog->open();
}

// The dialog is parented to the same train dialog that train_ refers to, so that reference stays
// valid for the dialog's whole life.
TTgtuDialog::TTgtuDialog(TTrainDialog& train) : QDialog(&train), train_(train) {
  setObjectName("TgtuDialog");
  setWindowTitle(tr("Unidad de cola (TGTU)"));
  setFont(WindowFont());
  const auto field = [this](const QString& name) { return MakeNumberField(this, name, 90); };
  HydrogenationEdit = field("HydrogenationEdit");
  H2MinEdit = field("H2MinEdit");
  H2MinEdit->setToolTip(
      tr("Por debajo, el SO2 pasaría el reactor: se añade hidrógeno de fuera para mantenerlo."));
  QuenchEdit = field("QuenchEdit");
  SlipEdit = field("SlipEdit");
  CO2Edit = field("CO2Edit");
  DrumTemperatureEdit = field("DrumTemperatureEdit");
  DrumPressureEdit = field("DrumPressureEdit");

  auto* form = new QFormLayout;
  form->addRow(tr("Entrada al reactor de hidrogenación (°C):"), HydrogenationEdit);
  form->addRow(tr("H2 mínimo a la salida (% en volumen, seco):"), H2MinEdit);
  form->addRow(tr("Salida del enfriamiento (°C):"), QuenchEdit);
  form->addRow(tr("H2S en el gas tratado (ppmv):"), SlipEdit);
  form->addRow(tr("CO2 absorbido por la amina (%):"), CO2Edit);
  form->addRow(tr("Tambor de reflujo del regenerador (°C):"), DrumTemperatureEdit);
  form->addRow(tr("Presión del tambor de reflujo (bar a):"), DrumPressureEdit);
  auto* note = new QLabel(
      tr("El absorbedor es de comportamiento especificado: deja el H2S dado y toma la parte "
         "del CO2 dada, nada más."),
      this);
  note->setWordWrap(true);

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
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addLayout(buttons);

  const TgtuSettings& s = train.TailGas();
  shown_.Show(HydrogenationEdit, s.HydrogenationInletC);
  shown_.Show(H2MinEdit, s.H2MinPercent);
  shown_.Show(QuenchEdit, s.QuenchOutletC);
  shown_.Show(SlipEdit, s.H2SSlipPpmv);
  // The case keeps a fraction; engineers speak of the percent absorbed.
  shown_.Show(CO2Edit, 100.0 * s.CO2AbsorbedFraction);
  // The CO2 text as first shown, kept so ReadSettings can tell whether the user changed it.
  co2Text_ = CO2Edit->text();
  shown_.Show(DrumTemperatureEdit, s.RefluxDrumC);
  shown_.Show(DrumPressureEdit, s.RefluxDrumBar);

  connect(OkButton, &QPushButton::clicked, this, [this] { AcceptClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TgtuSettings TTgtuDialog::ReadSettings() const {
  // Starting from the train's current settings keeps any member this dialog does not show.
  TgtuSettings s = train_.TailGas();
  s.HydrogenationInletC = shown_.Read(*HydrogenationEdit, tr("Entrada al reactor"));
  s.H2MinPercent = shown_.Read(*H2MinEdit, tr("H2 mínimo"));
  s.QuenchOutletC = shown_.Read(*QuenchEdit, tr("Salida del enfriamiento"));
  s.H2SSlipPpmv = shown_.Read(*SlipEdit, tr("H2S en el gas tratado"));
  // The case keeps a fraction: an untouched field gives it back exactly, not 100 × it / 100.
  const double percent = shown_.Read(*CO2Edit, tr("CO2 absorbido"));
  // The field is still read, so a changed text that is not a number is refused. If the text is
  // unchanged, the stored fraction is kept exactly; typing 15 stores 0.15.
  if (CO2Edit->text() != co2Text_) s.CO2AbsorbedFraction = percent / 100.0;
  s.RefluxDrumC = shown_.Read(*DrumTemperatureEdit, tr("Tambor de reflujo"));
  s.RefluxDrumBar = shown_.Read(*DrumPressureEdit, tr("Presión del tambor de reflujo"));
  // The core's ranges, in its words: the key it names is the field's.
  CheckTgtuSettings(s, tr("Unidad de cola").toStdString());
  return s;
}

void TTgtuDialog::AcceptClick() {
  TgtuSettings settings;
  // If reading or checking throws, the dialog stays open with the fields as typed, and the train
  // is not changed.
  if (!RunGuarded(this, [&] { settings = ReadSettings(); })) return;
  // The settings reach the train before accept(), because accept closes the dialog and, when it
  // was opened by OpenTgtuDialog, deletes it.
  train_.SetTailGas(settings);
  accept();
}

}  // namespace tav
