#pragma once
// "Horno adiabático": the furnace's own temperature and air. From the problem's feed in the case's
// flow unit, the inlet temperature, the heat loss and the oxidant, it finds the adiabatic
// temperature and, when asked, the oxidant for an H2S/SO2 ratio, and shows the furnace's streams
// and figures in the unit system chosen; "Usar esta temperatura" puts the temperature found into
// the main window's temperature field. Its settings are the open case's furnace settings and flow
// unit: the main window shows them here and saves them with the case once they have been edited.

#include <QDialog>
#include <QString>

#include <optional>

#include "claus/claus_train.hpp"
#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/plant_tables.hpp"
#include "ui/shown_numbers.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tav {

class TFlowFields;

// What a calculation of the furnace window gave and what it was run from.
struct FurnaceRun {
  FurnaceResult Result{};
  Composition Feed{};  // the acid gas as the core took it (core amounts)
  FurnaceConditions Conditions{};
  FlowSettings Flows{};
  bool OxidantAdded = false;  // the air was searched for the ratio
};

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

  // The furnace settings and flow settings of a case, shown in the fields.
  void ShowSettings(const FurnaceSettings& settings, const FlowSettings& flows = {});
  // Whether a field (the flow unit and total included) differs from what ShowSettings showed.
  bool SettingsEdited() const;
  // Whether one of the four furnace fields does.
  bool FurnaceEdited() const;
  const FurnaceSettings& ShownSettings() const { return shown_; }
  // The settings the fields hold; a field still showing its case's text stands for the case's
  // exact number. BadInput naming the field when one holds no number or is out of its range.
  FurnaceSettings ReadSettings() const;
  UnitSystem ShownUnits() const;
  // The open case's pressure as the main window shows it (its text) and its exact number: while
  // the main window's field shows that text, a calculation takes the exact number, as the
  // command line does.
  void SetCasePressure(const QString& text, double atm) {
    casePressureText_ = text;
    casePressureAtm_ = atm;
  }

  QLineEdit* InletEdit;        // °C
  QLineEdit* HeatLossEdit;     // percent of the heat released
  QLineEdit* OxygenEdit;       // O2 mole fraction of the oxidant
  QLineEdit* RatioEdit;        // H2S/SO2 to reach
  QCheckBox* AddOxidantCheck;  // add the oxidant for the ratio, or take the feed as it is
  TFlowFields* FlowFields;     // the case's flow unit and total, shared with the train window
  QComboBox* UnitsCombo;       // SI or US for the figures shown
  QPushButton* CalculateButton;
  QPushButton* UseTemperatureButton;
  QPushButton* CloseButton;
  QLabel* MessageLabel;        // why no temperature was found
  QTableWidget* FiguresTable;  // label and value
  QTableWidget* StreamsTable;  // acid gas, air, furnace gas

  // The last result; Status 1 when "Usar esta temperatura" has a temperature to give.
  const FurnaceResult& LastResult() const { return run_ ? run_->Result : none_; }
  // The last calculation with what it was run from; nullptr before one.
  const FurnaceRun* LastRun() const { return run_ ? &*run_ : nullptr; }

 signals:
  // A field changed (by the user or by ShowSettings).
  void SettingsChanged();

 private:
  // A field's number: the shown setting's exact value while the field shows its text.
  double ReadField(const QLineEdit& field, const QString& what) const;
  void ShowResult();  // the last run in the units chosen
  double ReadPressure() const;

  ProblemState& problem_;
  const DataBankPlaces& bankPlaces_;
  QLineEdit* pressureField_;
  QLineEdit* temperatureField_;
  std::optional<FurnaceRun> run_;
  FurnaceResult none_;
  QString casePressureText_;
  double casePressureAtm_ = 0.0;
  FurnaceSettings shown_;
  ShownNumbers shownNumbers_;  // the fields' texts as ShowSettings gave them
};

// The furnace's figures as label and value lines, as the window shows them.
std::vector<std::pair<QString, QString>> FurnaceFigureLines(const FurnaceRun& run,
                                                            const PlantUnits& units);

}  // namespace tav
