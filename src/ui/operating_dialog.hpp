#pragma once
// "Operación": how the train is run, beside the train window's fields. The air on the furnace's
// or on the tail gas's H2S/SO2 and its target, split flow, preheat of the acid gas and the air,
// each bed's approach to equilibrium, the first bed's hydrolysis with its catalyst presets, and
// the limits the run's warnings are measured against. The target and the hydrolysis are the train
// window's own fields, edited here too; the rest is kept by the train window and saved with the
// case.

#include <QDialog>
#include <QString>

#include "claus/claus_train.hpp"
#include "run/train_settings.hpp"
#include "ui/shown_numbers.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav {

class TTrainDialog;

// Opens the window over `train`, window-modal; it deletes itself when closed.
void OpenOperatingDialog(TTrainDialog& train);

// The label before the train window's ratio field, saying where the air's ratio is measured.
void ShowAirControl(QLabel& label, const TrainSettings& operating);

class TOperatingDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TOperatingDialog(TTrainDialog& train);

  // The train window's operating settings with those the fields hold (the air's mode included);
  // the target and the hydrolysis checked but left to the train window's fields. BadInput naming
  // the field for a value that is no number or out of its range.
  TrainSettings ReadSettings() const;
  // OK: the settings read and given to the train window, or a box naming the field and the
  // window left open.
  void AcceptClick();

  QRadioButton* FurnaceAirRadio;  // air for the ratio at the first converter
  QRadioButton* TailAirRadio;     // air for the ratio in the tail gas
  QLineEdit* TargetEdit;
  QLineEdit* FractionEdit;      // share of the acid gas through the furnace, 1/3 to 1
  QLineEdit* AcidGasInletEdit;  // °C; empty: the furnace's inlet
  QLineEdit* AirInletEdit;      // °C; empty: the acid gas's
  QLineEdit* FurnaceApproachEdit;
  QLineEdit* ApproachEdits[kMaxConverters];
  QComboBox* CatalystCombo;  // none, alumina, titania, other
  QLineEdit* HydrolysisEdit;
  QLineEdit* StableFlameEdit;         // °C
  QLineEdit* AmmoniaDestructionEdit;  // °C
  QLineEdit* AmmoniaSlipEdit;         // ppmv, wet
  QLineEdit* DewPointMarginEdit;      // K
  QLineEdit* TailToleranceEdit;       // relative
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  double Read(const QLineEdit& field, const QString& what) const;
  void ShowCatalyst();

  TTrainDialog& train_;
  ShownNumbers shown_;
  // The train window's texts for the target and the hydrolysis when the window opened.
  QString targetText_;
  QString hydrolysisText_;
};

}  // namespace tav
