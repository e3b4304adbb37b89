#pragma once
// "Horno adiabático": the furnace's own temperature and air. From the problem's feed, the inlet
// temperature, the heat loss and the oxidant, it finds the adiabatic temperature and, when asked,
// the oxidant for an H2S/SO2 ratio; "Usar esta temperatura" puts the temperature found into the
// main window's temperature field. Its settings are the open case's furnace settings: the main
// window shows them here and saves them with the case once they have been edited.

#include <QDialog>
#include <QString>

#include "claus/claus_train.hpp"
#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "run/case_file.hpp"
#include "ui/shown_numbers.hpp"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tav {

class TFurnaceDialog final : public QDialog {
  Q_OBJECT

 public:
  // `pressureField` and `temperatureField` are the main window's fields (atm, °C); the data bank
  // is looked for where the main window's run looks for it.
  TFurnaceDialog(ProblemState& problem, const DataBankPlaces& bankPlaces, QLineEdit* pressureField,
                 QLineEdit* temperatureField, QWidget* parent);

  // Handlers.
  void CalculateClick();
  void UseTemperatureClick();

  // The furnace settings of a case, shown in the fields.
  void ShowSettings(const FurnaceSettings& settings);
  // Whether a field differs from what ShowSettings showed.
  bool SettingsEdited() const;
  const FurnaceSettings& ShownSettings() const { return shown_; }
  // The settings the fields hold; a field still showing its case's text stands for the case's
  // exact number. BadInput naming the field when one holds no number or is out of its range.
  FurnaceSettings ReadSettings() const;

  QLineEdit* InletEdit;        // °C
  QLineEdit* HeatLossEdit;     // percent of the heat released
  QLineEdit* OxygenEdit;       // O2 mole fraction of the oxidant
  QLineEdit* RatioEdit;        // H2S/SO2 to reach
  QCheckBox* AddOxidantCheck;  // add the oxidant for the ratio, or take the feed as it is
  QPushButton* CalculateButton;
  QPushButton* UseTemperatureButton;
  QPushButton* CloseButton;
  QPlainTextEdit* ResultsPane;

  // The last result; Status 1 when "Usar esta temperatura" has a temperature to give.
  const FurnaceResult& LastResult() const { return result_; }

 signals:
  // A field changed (by the user or by ShowSettings).
  void SettingsChanged();

 private:
  // A field's number: the shown setting's exact value while the field shows its text.
  double ReadField(const QLineEdit& field, const char* what) const;
  void ShowResult();

  ProblemState& problem_;
  const DataBankPlaces& bankPlaces_;
  QLineEdit* pressureField_;
  QLineEdit* temperatureField_;
  FurnaceResult result_;
  FurnaceSettings shown_;
  ShownNumbers shownNumbers_;  // the fields' texts as ShowSettings gave them
};

}  // namespace tav
