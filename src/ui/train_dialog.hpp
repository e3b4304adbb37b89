#pragma once
// "Tren Claus": the whole unit after the furnace. From the problem's feed, the main window's
// pressure and the train's settings, it shows each stage, the overall sulfur recovery, a chart of
// the sulfur recovered per condenser and of the temperatures along the train, and writes the
// stages to a CSV file. Its settings are the open case's: the main window shows them here and
// saves them with the case once they have been edited.

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>
#include <utility>

#include "claus/claus_train.hpp"
#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/train_settings.hpp"
#include "ui/plant_view.hpp"
#include "ui/shown_numbers.hpp"

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tav {

class TFlowFields;
class TFlowsheetView;
struct TrainReportInput;

// A converter's dew-point margin (K) and dew point (C) as the window shows them: numbers, or
// words where there is none ("sin vapor de azufre", "no hallada"); empty for other units.
std::pair<QString, QString> DewPointTexts(const TrainStage& stage);

class TTrainDialog final : public QDialog {
  Q_OBJECT

 public:
  // `pressureField` is the main window's pressure field (atm); the data bank is looked for where
  // the main window's run looks for it.
  TTrainDialog(ProblemState& problem, const DataBankPlaces& bankPlaces, QLineEdit* pressureField,
               QWidget* parent);

  // Handlers.
  void CalculateClick();
  void ExportClick();
  // Writes the last result's CSV to `path`; IoError when it cannot.
  void ExportTo(const QString& path) const;
  void PrintClick();
  void ExportPdfClick();
  // Writes the last run's report as PDF to `path`; an error box when it cannot. True when written.
  bool ExportPdfTo(const QString& path);
  // The open case's file name, for the printed report.
  void SetCaseName(const QString& name) { caseName_ = name; }

  // The settings of a case, shown in the fields: the train's own and, for its furnace, the case's
  // furnace settings (the inlet temperature is shown and may be edited; the heat loss and the
  // oxidant are taken as the case gives them). The ratio field shows the train's ratio, else the
  // furnace's target ratio.
  // The case's flow unit and feed total come with them (a case without a flow unit: kmol/h, said
  // beside the field).
  // The tail-gas unit's settings (the case's "tgtu") are kept for the "TGTU…" window.
  void ShowSettings(const TrainSettings& train, const FurnaceSettings& furnace,
                    const FlowSettings& flows = {}, const TgtuSettings& tailGas = {});
  // Whether a field or the number of converters differs from what ShowSettings showed.
  bool SettingsEdited() const;
  const FurnaceSettings& ShownFurnace() const { return shownFurnace_; }
  struct WindowSettings {
    TrainSettings Train;
    FurnaceSettings Furnace;
    FlowSettings Flows;
    TgtuSettings TailGas;
  };
  // The settings the fields hold, the furnace always with the air for the ratio (the window's
  // only furnace). A field still showing its case's text stands for the case's exact number.
  // BadInput naming the field when one holds no number.
  WindowSettings ReadSettings() const;

  // The operating settings (air control, split flow, preheat, approach, warning limits) kept
  // beside the fields: those ShowSettings showed until the "Operación" window replaces them.
  const TrainSettings& Operating() const { return operating_; }
  void SetOperating(const TrainSettings& settings);

  // The tail-gas unit's settings: those ShowSettings showed until the "TGTU…" window replaces
  // them; whether they differ from the shown ones (the case's "tgtu" is written only then).
  const TgtuSettings& TailGas() const { return tailGas_; }
  void SetTailGas(const TgtuSettings& settings);
  bool TailGasEdited() const { return !(tailGas_ == shownTailGas_); }

  // What a run of the window starts from: the case as the window holds it and the data bank.
  // BadInput naming a field, or the feed's or the pressure's fault.
  struct RunCase {
    Case Problem;  // pressure, restrictions and feed
    FurnaceSettings Furnace;
    TrainSettings Train;
    FlowSettings Flows;
    std::filesystem::path BankFile;
  };
  RunCase CurrentCase() const;

  QSpinBox* ConvertersSpin;
  QLineEdit* BoilerEdit;                      // °C
  QLineEdit* CondenserEdits[kMaxCondensers];  // °C, in train order
  QLineEdit* ReheatEdits[kMaxConverters];     // °C, converter inlets
  QLineEdit* HydrolysisEdit;                  // fraction of COS and CS2, first converter
  QLineEdit* InletEdit;                       // °C, feed and air into the furnace
  QLineEdit* RatioEdit;                       // H2S/SO2 the air is set for
  TFlowFields* FlowFields;                    // the feed's flow unit and total, shared
  QComboBox* FlowUnitCombo;                   // the unit of the feed's numbers
  QLineEdit* FeedTotalEdit;                   // empty: the feed's numbers are flows
  QLabel* FlowNoteLabel;                      // says when the case gives no flow unit
  QComboBox* UnitsCombo;                      // SI or US for the figures shown
  QCheckBox* TailGasCheck;                    // the closed unit instead of the bare train
  QPushButton* TailGasButton;                 // "TGTU…": the tail-gas unit's settings
  QLabel* RatioLabel;                         // says where: furnace or tail gas
  QPushButton* CalculateButton;
  QPushButton* ExportButton;
  QPushButton* PrintButton;
  QPushButton* PdfButton;
  QPushButton* CloseButton;
  QPushButton* OperatingButton;  // "Operación…"
  QPushButton* WhatIfButton;     // "¿Qué pasa si…?"
  QLabel* RecoveryLabel;
  QTabWidget* ResultTabs;  // "Etapas", "Gráficos", "Corrientes", "Calor y chimenea", ...
  QTableWidget* StagesTable;
  QChartView* SulfurChart;
  QChartView* TemperatureChart;
  TPlantView* PlantView;
  TFlowsheetView* FlowsheetView;  // "Diagrama"
  QListWidget* WarningsList;      // the last run's warnings

  const TrainResult& LastResult() const { return result_; }
  // The last calculation with what it was run from; nullptr before one.
  const PlantRun* LastRun() const { return run_.has_value() ? &*run_ : nullptr; }
  UnitSystem ShownUnits() const;
  // The open case's pressure as the main window shows it (its text) and its exact number: while
  // the main window's field shows that text, a calculation takes the exact number, as the
  // command line does.
  void SetCasePressure(const QString& text, double atm) {
    casePressureText_ = text;
    casePressureAtm_ = atm;
  }

 signals:
  // A field or the number of converters changed (by the user or by ShowSettings).
  void SettingsChanged();

 private:
  // A field's number: the shown setting's exact value while the field shows its text.
  double ReadField(const QLineEdit& field, const QString& what) const;
  void EnableUnits();
  double ReadPressure() const;
  void ShowResult();
  void ShowPlant();  // the plant's figures of the last run in the units chosen
  TrainReportInput ReportInput() const;

  ProblemState& problem_;
  const DataBankPlaces& bankPlaces_;
  QLineEdit* pressureField_;
  TrainResult result_;
  std::optional<PlantRun> run_;
  QString caseName_;
  QString casePressureText_;
  double casePressureAtm_ = 0.0;
  // What ShowSettings showed, and the texts it showed the numbers as.
  TrainSettings shownTrain_;
  FurnaceSettings shownFurnace_;
  TrainSettings operating_;
  TgtuSettings shownTailGas_;
  TgtuSettings tailGas_;
  ShownNumbers shownNumbers_;
};

}  // namespace tav
