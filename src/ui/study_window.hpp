#pragma once
// "Estudio de incertidumbre": the open case's train run over many cases drawn around it, with
// spreads on the feed's species and the main settings (normal, uniform or triangular), a number
// of samples and a seed. The samples are the core's (the same as the Python module's
// tavirelo.study.monte_carlo for the same seed); they are computed in the background with a
// progress bar, and a cancel keeps those already computed. Histograms of recovery and stack SO2,
// their 5th, 50th and 95th percentiles, and the samples with their results as CSV.

#include <QDialog>
#include <QFutureWatcher>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/data_bank.hpp"
#include "run/case_file.hpp"
#include "run/study.hpp"

class QChartView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tav {

class TStudyWindow final : public QDialog {
  Q_OBJECT

 public:
  // `currentCase` gives the case to study at each calculation (the main window's, with its train
  // and furnace settings), or nothing when it cannot (it has said why).
  TStudyWindow(std::function<std::optional<Case>()> currentCase, const DataBankPlaces& bankPlaces,
               QWidget* parent);
  ~TStudyWindow() override;

  // The table's rows: one per species of the case's feed, then the main settings. Called at
  // each opening; spreads already given to a quantity still there are kept.
  void ShowCase(const Case& problem);

  // Handlers.
  void CalculateClick();
  void CancelClick();
  void ExportClick();
  // Writes the computed samples and their results to `path`; IoError when it cannot.
  void ExportTo(const QString& path) const;
  // The same, with an error box naming the file when it cannot; whether it was written.
  bool ExportStudy(const QString& path);

  // The base case the last study drew its samples around (air and settings written out), its
  // spreads and samples; the outcomes of those computed, by sample.
  const CaseJson& StudyBase() const { return base_; }
  const std::vector<Spread>& StudySpreads() const { return spreads_; }
  const std::vector<CaseJson>& Samples() const { return samples_; }
  std::vector<int> ComputedRows() const;  // in sample order
  const StudyOutcome& Outcome(int sample) const {
    return outcomes_[static_cast<std::size_t>(sample)];
  }
  // From Calcular until the results of the study (whole or cancelled) are shown.
  bool Running() const;
  bool Cancelled() const { return cancelled_; }

  // Column of each spread's numbers in SpreadTable.
  enum Column { kQuantity, kValue, kKind, kSd, kLow, kMode, kHigh, kColumns };

  QTableWidget* SpreadTable;
  QSpinBox* SamplesSpin;
  QSpinBox* SeedSpin;
  QComboBox* CommandCombo;
  QPushButton* CalculateButton;
  QPushButton* CancelButton;
  QPushButton* ExportButton;
  QPushButton* CloseButton;
  QProgressBar* Progress;
  QLabel* StatusLabel;
  QTableWidget* PercentileTable;  // recovery %, stack SO2 ppmv; p5, p50, p95
  QChartView* RecoveryChart;
  QChartView* StackChart;

 signals:
  void StudyFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The spreads the table gives; BadInput naming the quantity for a bad one.
  std::vector<Spread> ReadSpreads() const;
  void Finish();
  void ShowResults();
  void ShowHistogram(QChartView* view, const QString& title, const QString& unit,
                     const std::vector<double>& values);
  void SetRunning(bool running);

  std::function<std::optional<Case>()> currentCase_;
  const DataBankPlaces& bankPlaces_;
  CaseJson base_;
  std::vector<Spread> spreads_;
  std::vector<CaseJson> samples_;
  std::vector<StudyOutcome> outcomes_;
  std::unique_ptr<std::atomic<bool>[]> done_;  // per sample, set by the worker that computed it
  std::shared_ptr<std::atomic<bool>> stop_;
  std::shared_ptr<const DataBank> bank_;
  std::vector<int> indices_;  // what the background map runs over
  QFutureWatcher<void> watcher_;
  bool running_ = false;  // from the start until the results are shown
  bool cancelled_ = false;
};

}  // namespace tav
