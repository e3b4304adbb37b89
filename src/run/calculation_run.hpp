#pragma once
// The calculation run: the one command that computes anything. It loads the data bank, computes
// the three dew points, the minimum-conversion temperature, the restricted equilibrium and the
// conversion table, writes the 83-line report "salida.txt", hands it to the front end and removes
// its files.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/language.hpp"
#include "model/problem_state.hpp"
#include "model/trace_log.hpp"
#include "run/report_writer.hpp"

namespace tav {

// What a run needs from the window (or program) that started it.
class RunFrontEnd {
 public:
  virtual ~RunFrontEnd() = default;
  // The solve at the specified conditions failed: a modal error box; returns when it is closed.
  virtual void ShowSolveFailure(std::string_view message) = 0;
  // The whole report as written: Windows-1252 bytes, lines ended by CR LF.
  virtual void ShowReport(std::string_view reportBytes) = 0;
  // Called once the trace files are closed, just before they are deleted.
  virtual void TraceFilesClosed(const std::filesystem::path& /*viewerLog*/,
                                const std::filesystem::path& /*messageLog*/) {}
};

// What a run computes from.
struct RunInputs {
  double PressureAtm = 0.0;
  double TemperatureK = 0.0;
  Composition Feed{};
  RestrictionAmounts Restrictions{};
};

// The problem's own pressure, temperature, feed and restrictions.
RunInputs InputsOf(const ProblemState& problem);

// The inputs of a problem with pressure and temperature (°C) taken from the two field texts, as
// the fields show them (an empty field is EmptyValue, in K too). A number beyond the range of a
// double is a NumericFailure naming the field.
RunInputs InputsFromFields(const ProblemState& problem, std::string_view pressureText,
                           std::string_view temperatureText);

// The first value of the inputs no run may start from (FindProblemFault).
std::optional<ProblemFault> FindInputFault(const RunInputs& inputs);

struct ConversionRow {
  double TemperatureC = 0.0;
  double PressureAtm = 0.0;
  double ConversionPercent = 0.0;
  SolveStatus Status = SolveStatus::Failed;
};

inline constexpr int kConversionRows = 33;

// The figures of the report, unrounded.
struct RunResults {
  double PressureAtm = 0.0;
  double SpecifiedTemperatureK = 0.0;
  std::optional<double> MinimumTemperatureK;  // set when this run's minimum search converged
  // Failed also when the search converged past a slope it could not compute.
  SolveStatus MinimumSearchStatus = SolveStatus::Failed;
  SolveStatus FinalStatus = SolveStatus::Failed;
  // Why the minimum-conversion temperature has no value (Found when it has one).
  FigureState MinimumState = FigureState::NotFound;
  // In K as the report shows them (the feed's 273.15 K, the others' 0 K where there is none); the
  // states say which have a value and why the others have none.
  double DewPointFeedK = 0.0;
  double DewPointMinimumK = 0.0;
  double DewPointFinalK = 0.0;
  FigureState DewPointFeedState = FigureState::NotFound;
  FigureState DewPointMinimumState = FigureState::NotFound;
  FigureState DewPointFinalState = FigureState::NotFound;
  std::array<ConversionRow, kConversionRows> ConversionTable{};
  int32_t SolveCount = 0;  // equilibrium solves the run made
  // The report as the run wrote it (Windows-1252, CR LF), for saving it elsewhere.
  std::string ReportBytes;
};

struct RunOptions {
  std::filesystem::path WorkDir = ".";                // where the run writes its three files
  std::filesystem::path BankPath{kDataBankFileName};  // relative paths are taken from WorkDir
  bool TracesInMemory = false;  // keep the two trace files in memory (benchmarks)
  // How long a run waits for another run in the same working folder to end before it gives up.
  std::chrono::milliseconds FolderWait{3000};
  // The report's language: Spanish, or its English translation with the same lines and figures.
  Language ReportLanguage = Language::Spanish;
};

class CalculationRun {
 public:
  // `record` is the problem the run leaves its inputs and figures in (the main window's problem,
  // kept between runs). Every figure of the report is this run's own: a minimum search that does
  // not converge leaves 0 K, a final solve that writes no result leaves zeros.
  CalculationRun(ProblemState& record, RunOptions options = {});

  // Step 1 on its own: loads and checks the data bank (IoError naming the file, and the record
  // of a value the checks refuse). A front end that checks anything of its own calls it first, so
  // that a missing or damaged bank is reported before anything else.
  void LoadBank();

  // First the inputs are checked: an empty or impossible value (FindInputFault) is a BadInput
  // naming it, before anything is computed or written. Then steps 1 to 16 in order (step 1 only
  // when LoadBank was not called), holding the working folder
  // for itself (FolderLock) throughout. An IoError or a NumericFailure stops the run where it
  // happens and propagates to the caller; whatever the run left open is closed on the way out, so
  // the next run can create its files again. The files are new files of this run, and only they
  // are removed at its end.
  RunResults Execute(const RunInputs& inputs, RunFrontEnd& frontEnd);

  // With RunOptions::TracesInMemory: the lines of the last run's two trace files (UTF-8).
  const MemorySink& ViewerLines() const { return viewerMemory_; }
  const MemorySink& MessageLines() const { return messagesMemory_; }

  // The names of the run's files in the working directory.
  static constexpr std::string_view kViewerLogName = "visor.vis";
  static constexpr std::string_view kMessageLogName = "mensajes.men";
  static constexpr std::string_view kReportName = "salida.txt";
  // The one failure the run reports itself (step 9).
  static constexpr std::string_view kSolveFailureMessage =
      "No se resolvió la minimización de la energía libre de Gibbs.";

 private:
  ProblemState& problem_;
  RunOptions options_;
  std::optional<DataBank> bank_;
  MemorySink viewerMemory_;
  MemorySink messagesMemory_;
};

}  // namespace tav
