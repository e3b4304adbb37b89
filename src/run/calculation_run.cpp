#include "run/calculation_run.hpp"

#include <optional>

#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "model/safe_files.hpp"
#include "physics/UFisica.hpp"
#include "run/report_writer.hpp"

namespace fs = std::filesystem;

namespace tav {
namespace {

constexpr double kFirstTableK = 298.15;
constexpr long double kTableStepK = 50.0L;
constexpr double kSearchFailedK = 0.0;  // what the report shows for a search that failed

// The two trace files of a run, on disk or (for benchmarks) in memory. Whatever is still open when
// the run is abandoned is closed by the destructor, so the next run can create the files again.
class RunTraces {
 public:
  RunTraces(const RunOptions& options, MemorySink& viewerMemory, MemorySink& messagesMemory)
      : viewerMemory_(viewerMemory), messagesMemory_(messagesMemory) {
    if (options.TracesInMemory) {
      viewerMemory_.Clear();
      messagesMemory_.Clear();
      return;
    }
    viewerFile_.emplace(options.WorkDir / CalculationRun::kViewerLogName);
    messageFile_.emplace(options.WorkDir / CalculationRun::kMessageLogName);
  }

  LineSink& Viewer() { return viewerFile_ ? static_cast<LineSink&>(*viewerFile_) : viewerMemory_; }
  LineSink& Messages() {
    return messageFile_ ? static_cast<LineSink&>(*messageFile_) : messagesMemory_;
  }
  bool OnDisk() const { return viewerFile_.has_value(); }
  // Removes the two files this run created, if they are still the ones at their names.
  void Remove() const {
    if (!OnDisk()) return;
    RemoveIfSame(viewerFile_->Path(), viewerFile_->Identity());
    RemoveIfSame(messageFile_->Path(), messageFile_->Identity());
  }

  void Close() {
    if (!OnDisk()) return;
    viewerFile_->Close();
    messageFile_->Close();
  }

 private:
  MemorySink& viewerMemory_;
  MemorySink& messagesMemory_;
  std::optional<TextFile> viewerFile_;
  std::optional<TextFile> messageFile_;
};

// Runs one step; a numeric failure that escapes it is named after the step.
template <typename Step>
auto Named(const char* step, Step&& run) {
  try {
    return run();
  } catch (const NumericFailure& failure) {
    throw failure.In(step);
  }
}

// Dew point of a result composition. A composition with no gas besides sulfur vapour (the zeros
// that a solve rejected before producing anything leaves in a fresh problem) has no dew point:
// it is shown as a failed search instead of ending the run.
double LaterDewPoint(const Composition& composition, double pressureAtm) {
  bool hasGas = false;
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (s != sp::S2 && s != sp::S6 && s != sp::S8 && composition[s] != 0.0) hasGas = true;
  if (!hasGas) return 0.0;
  double ratio = 0.0;
  return SulfurDewPoint(composition, ratio, pressureAtm);
}

// Why a dew point of `composition` has no value: a gas that holds no sulfur vapour has none; where
// there is no gas (a solve that left nothing) or the search found none, it was not found.
FigureState DewPointState(double dewK, const Composition& composition) {
  if (dewK != 0.0) return FigureState::Found;
  bool vapour = false;
  bool other = false;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    const bool isVapour = s == sp::S2 || s == sp::S6 || s == sp::S8;
    if (composition[s] > 0.0) (isVapour ? vapour : other) = true;
  }
  return !vapour && other ? FigureState::NoSulfurVapour : FigureState::NotFound;
}

// Steps 3 and 4: the problem takes the run's pressure, temperature, feed and restrictions.
void TakeInputs(ProblemState& problem, const RunInputs& inputs, RunResults& results) {
  problem.SpecifiedPressure = inputs.PressureAtm;
  problem.SpecifiedTemperature = inputs.TemperatureK;
  problem.Feed = inputs.Feed;
  problem.Restrictions = inputs.Restrictions;
  results.PressureAtm = problem.SpecifiedPressure;
  results.SpecifiedTemperatureK = problem.SpecifiedTemperature;
}

// Step 5: dew point of the feed; a failed search is shown as 0 °C.
double FeedDewPoint(const ProblemState& problem, FigureState& state) {
  const double dewK = Named("dew point of the feed", [&] {
    double ratio = 0.0;
    return SulfurDewPoint(problem.Feed, ratio, problem.SpecifiedPressure);
  });
  state = DewPointState(dewK, problem.Feed);
  return dewK == 0.0 ? kZeroCelsiusK : dewK;
}

// Step 6: the minimum-conversion temperature. A search that does not converge shows 0 K
// (-273.15 C), never the temperature of an earlier run; its composition starts from zeros for
// the same reason.
void SearchMinimum(EquilibriumSolver& solver, ProblemState& problem, RunResults& results) {
  problem.MinimumComposition = Composition{};
  const MinimumSearchResult search = Named("minimum-conversion search", [&] {
    return FindMinimumConversionTemperature(solver, problem.Feed, problem.SpecifiedPressure);
  });
  problem.MinimumComposition = search.Amounts;
  results.MinimumSearchStatus = search.Status;
  results.SolveCount += search.Solves;
  results.MinimumState = search.TemperatureK ? FigureState::Found : FigureState::NotFound;
  // A search that converged on the middle of its range after leaving it found no minimum.
  if (search.TemperatureK && search.AtRangeEdge) {
    results.MinimumState = FigureState::NoMinimum;
    results.MinimumSearchStatus = SolveStatus::Failed;
    problem.MinimumTemperature = kSearchFailedK;
    return;
  }
  problem.MinimumTemperature = search.TemperatureK.value_or(kSearchFailedK);
  results.MinimumTemperatureK = search.TemperatureK;
}

// Steps 8 and 9: the restricted equilibrium at the specified conditions. A solve that rejects
// the temperature writes no result: its column then shows zeros, not the last run's amounts.
void SolveAtSpecifiedConditions(EquilibriumSolver& solver, ProblemState& problem,
                                RunResults& results, RunFrontEnd& frontEnd) {
  problem.FinalComposition = Composition{};
  const SolveResult solve = Named("equilibrium at the specified conditions", [&] {
    return solver.SolveRestrictedEquilibrium(problem.Feed, problem.Restrictions,
                                             problem.SpecifiedTemperature,
                                             problem.SpecifiedPressure);
  });
  if (solve.Amounts) problem.FinalComposition = *solve.Amounts;
  results.FinalStatus = solve.Status;
  ++results.SolveCount;
  if (solve.Status != SolveStatus::Solved)
    frontEnd.ShowSolveFailure(CalculationRun::kSolveFailureMessage);
}

// One row of the conversion table; returns the conversion the report shows (0 for a row that
// failed before it had a composition). A gas without any sulfur has no conversion: that row has
// failed.
double ConvertAt(EquilibriumSolver& solver, const ProblemState& problem, double tableK,
                 ConversionRow& row) {
  double conversion = 0.0;
  try {
    const ConversionResult converted = SulfurConversion(solver, problem.Feed, problem.Restrictions,
                                                        tableK, problem.SpecifiedPressure);
    conversion = converted.Conversion;
    row.Status = converted.Status;
  } catch (const NumericFailure&) {
    row.Status = SolveStatus::Failed;
  }
  row.TemperatureC = ToCelsius(tableK);
  row.PressureAtm = problem.SpecifiedPressure;
  row.ConversionPercent = (XReal(100) * conversion).ToDouble();
  return conversion;
}

// Steps 11 to 13: the report file, its head and its table. The table has 33 rows whatever
// rounding the running sum of its temperatures collects. Returns the file's identity, for its
// removal at the end.
FileIdentity WriteReport(const fs::path& reportPath, EquilibriumSolver& solver,
                         const ProblemState& problem, const ReportDewPoints& dew,
                         RunResults& results, Language language) {
  TextFile report(reportPath);
  const FileIdentity identity = report.Identity();
  WriteReportHead(report, problem, dew, results.MinimumState, language);
  const double pressureAtm = problem.SpecifiedPressure;
  double tableK = kFirstTableK;
  for (ConversionRow& row : results.ConversionTable) {
    const double conversion = ConvertAt(solver, problem, tableK, row);
    ++results.SolveCount;
    report.WriteLine(ConversionLine(tableK, pressureAtm, conversion));
    tableK = (XReal(tableK) + kTableStepK).ToDouble();
  }
  report.Close();
  return identity;
}

}  // namespace

RunInputs InputsOf(const ProblemState& problem) {
  return {problem.SpecifiedPressure, problem.SpecifiedTemperature, problem.Feed,
          problem.Restrictions};
}

RunInputs InputsFromFields(const ProblemState& problem, std::string_view pressureText,
                           std::string_view temperatureText) {
  RunInputs inputs = InputsOf(problem);
  inputs.PressureAtm = Named("pressure field", [&] { return ParseReal(pressureText); });
  inputs.TemperatureK =
      Named("temperature field", [&] { return KelvinKeepingEmpty(ParseReal(temperatureText)); });
  return inputs;
}

std::optional<ProblemFault> FindInputFault(const RunInputs& inputs) {
  ProblemState problem;
  problem.SpecifiedPressure = inputs.PressureAtm;
  problem.SpecifiedTemperature = inputs.TemperatureK;
  problem.Feed = inputs.Feed;
  problem.Restrictions = inputs.Restrictions;
  return FindProblemFault(problem);
}

CalculationRun::CalculationRun(ProblemState& record, RunOptions options)
    : problem_(record), options_(std::move(options)) {}

void CalculationRun::LoadBank() {
  DataBank bank;
  LoadDataBank(bank, options_.WorkDir / options_.BankPath);
  bank_ = bank;
}

RunResults CalculationRun::Execute(const RunInputs& inputs, RunFrontEnd& frontEnd) {
  // An empty field or an impossible value never enters the calculation, and nothing is written.
  if (const std::optional<ProblemFault> fault = FindInputFault(inputs))
    throw BadInput("cannot calculate: " + DescribeProblemFaultEnglish(*fault));

  ProblemState& problem = problem_;
  RunResults results;

  // The working folder is this run's until it ends: a second run there would replace and remove
  // this one's files.
  const FolderLock folder(options_.WorkDir, options_.FolderWait);

  // 1. The data bank, before any file is created.
  if (!bank_) LoadBank();

  // 2. The trace files.
  RunTraces traces(options_, viewerMemory_, messagesMemory_);
  EquilibriumSolver solver(*bank_, TraceFiles{traces.Viewer(), traces.Messages()});

  TakeInputs(problem, inputs, results);
  const double pressureAtm = problem.SpecifiedPressure;
  ReportDewPoints dew;
  dew.FeedK = FeedDewPoint(problem, dew.FeedState);
  SearchMinimum(solver, problem, results);
  // 7. Dew point at the minimum.
  dew.MinimumK = Named("dew point at the minimum",
                       [&] { return LaterDewPoint(problem.MinimumComposition, pressureAtm); });
  dew.MinimumState = DewPointState(dew.MinimumK, problem.MinimumComposition);
  SolveAtSpecifiedConditions(solver, problem, results, frontEnd);
  // 10. Dew point at the specified conditions.
  dew.FinalK = Named("dew point at the specified conditions",
                     [&] { return LaterDewPoint(problem.FinalComposition, pressureAtm); });
  dew.FinalState = DewPointState(dew.FinalK, problem.FinalComposition);
  results.DewPointFeedK = dew.FeedK;
  results.DewPointMinimumK = dew.MinimumK;
  results.DewPointFinalK = dew.FinalK;
  results.DewPointFeedState = dew.FeedState;
  results.DewPointMinimumState = dew.MinimumState;
  results.DewPointFinalState = dew.FinalState;

  const fs::path reportPath = options_.WorkDir / kReportName;
  const FileIdentity reportIdentity =
      WriteReport(reportPath, solver, problem, dew, results, options_.ReportLanguage);

  // 14. The report to the front end, as the file holds it.
  results.ReportBytes = ReadFileBytes(reportPath);
  frontEnd.ShowReport(results.ReportBytes);

  // 15, 16. Close and remove the run's files; a removal that fails leaves the file.
  traces.Close();
  if (traces.OnDisk()) {
    frontEnd.TraceFilesClosed(options_.WorkDir / kViewerLogName,
                              options_.WorkDir / kMessageLogName);
  }
  RemoveIfSame(reportPath, reportIdentity);
  traces.Remove();
  return results;
}

}  // namespace tav
