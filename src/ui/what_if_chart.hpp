#pragma once
// "¿Qué pasa si…?": one setting of the train window's case swept over a range, a whole train at
// each point (the rows of the command line's train-sweep), shown as recovery and furnace
// temperature on one chart and the tail gas's H2S/SO2 and the stack's SO2 on another. A point
// whose train has no answer is a gap in the curves, named in a note under them. The rows export
// as CSV and the charts as PNG. The trains run in the background; the window stays usable.

#include <QDialog>
#include <QFutureWatcher>
#include <QString>

#include <exception>
#include <string>
#include <vector>

#include "run/train_sweep.hpp"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScatterSeries;

namespace tav {

class TTrainDialog;

// Shows the train window's what-if window (one per train window), made on first use.
void OpenWhatIfChart(TTrainDialog& train);

// The name a setting of TrainSweepSettingNames() has in the window ("Condensador 2 (C)").
QString WhatIfSettingLabel(const std::string& name);

class TWhatIfChart final : public QDialog {
  Q_OBJECT

 public:
  explicit TWhatIfChart(TTrainDialog& train);
  ~TWhatIfChart() override;

  // Reads the range and the train window's case and starts the trains; a bad value gives a box
  // naming it and nothing runs.
  void CalculateClick();
  bool Running() const { return watcher_.isRunning(); }
  // The rows shown and the setting they vary (empty before the first sweep).
  const std::vector<TrainSweepRow>& Rows() const { return rows_; }
  const std::string& Setting() const { return setting_; }

  // Shows `rows` of a sweep of `setting` (as a sweep's end does).
  void ShowRows(std::string setting, std::vector<TrainSweepRow> rows);

  void CsvClick();
  void PngClick();
  // Write the rows (as train-sweep prints them) or the charts; a box naming the file and the
  // cause when it cannot be written. True when written.
  bool SaveCsv(const QString& path);
  bool SavePng(const QString& path);

  QComboBox* SettingCombo;  // item data: the setting's name
  QLineEdit* FromEdit;
  QLineEdit* ToEdit;
  QLineEdit* StepEdit;
  QPushButton* CalculateButton;
  QProgressBar* BusyBar;
  QWidget* ChartsPanel;    // both charts, as the PNG holds them
  QChartView* UpperChart;  // recovery (left), furnace temperature (right)
  QChartView* LowerChart;  // tail-gas H2S/SO2 (left), stack SO2 (right)
  QLabel* NoteLabel;       // the points without an answer
  QPushButton* CsvButton;
  QPushButton* PngButton;
  QPushButton* CloseButton;
  // The points of each curve (the gaps left out), for the figures the rows give.
  QScatterSeries* RecoveryPoints = nullptr;  // %
  QScatterSeries* FurnacePoints = nullptr;   // °C
  QScatterSeries* TailRatioPoints = nullptr;
  QScatterSeries* StackPoints = nullptr;  // ppmv dry at 0 % O2

 signals:
  void Finished();  // a sweep's rows (or its failure) were shown

 private:
  struct Outcome {
    std::vector<TrainSweepRow> Rows;
    std::exception_ptr Failure;
  };
  void FillSettings(int converters);
  void ShowDefaultRange();
  void SweepDone();
  void DrawRows();

  TTrainDialog& train_;
  QFutureWatcher<Outcome> watcher_;
  std::string pending_;  // the setting being swept
  std::string setting_;
  std::vector<TrainSweepRow> rows_;
};

}  // namespace tav
