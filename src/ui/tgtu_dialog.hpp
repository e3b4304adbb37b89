#pragma once
// "Unidad de cola": the tail-gas unit's settings beside the train window's check box (the
// hydrogenation reactor's inlet and the least H2 kept at its outlet, the quench's outlet, the
// absorber's H2S slip and CO2 share, the regenerator's reflux drum). The train window keeps them
// and saves them with the case under "tgtu".

#include <QDialog>
#include <QString>

#include "run/train_settings.hpp"
#include "ui/shown_numbers.hpp"

class QLineEdit;
class QPushButton;

namespace tav {

class TTrainDialog;

// Opens the window over `train`, window-modal; it deletes itself when closed.
void OpenTgtuDialog(TTrainDialog& train);

class TTgtuDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TTgtuDialog(TTrainDialog& train);

  // The settings the fields hold. BadInput naming the field for a value that is no number or out
  // of its range.
  TgtuSettings ReadSettings() const;
  // OK: the settings read and given to the train window, or a box naming the field and the
  // window left open.
  void AcceptClick();

  QLineEdit* HydrogenationEdit;    // °C
  QLineEdit* H2MinEdit;            // % by volume, dry
  QLineEdit* QuenchEdit;           // °C
  QLineEdit* SlipEdit;             // ppmv
  QLineEdit* CO2Edit;              // % of the CO2 absorbed
  QLineEdit* DrumTemperatureEdit;  // °C
  QLineEdit* DrumPressureEdit;     // bar a
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  TTrainDialog& train_;
  ShownNumbers shown_;
  QString co2Text_;  // what the CO2 field showed
};

}  // namespace tav
