/*
 * Runs one train setting over a range of values, each value a whole Claus train, and turns the
 * results into CSV rows. TrainSweepValues builds the values from a range and a step, and
 * ApplyTrainSetting writes one value into a copy of the case's TrainSettings by its sweep name.
 * TrainSweep checks and converts every point's settings to TrainConditions before any train runs.
 * It then runs the points in blocks of kTrainSweepBlock on worker solvers, each block warm-started
 * only from its own earlier rows. TrainSweepCsv writes the rows out, passing NaN to the number
 * formatter where a row has no answer.
 */
#include "run/train_sweep.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "model/errors.hpp"
#include "run/results_csv.hpp"
#include "run/sweep.hpp"

namespace tav {
namespace {

// "reheat_C.2" -> 2 when `name` is "reheat_C." followed by a unit number in 1..most, else 0.
int UnitNumber(std::string_view name, std::string_view prefix, int most) {
  // Exactly one character may follow the prefix, so unit numbers are single digits: "reheat_C." or
  // "reheat_C.12" give 0.
  if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return 0;
  // A character that is not a digit lands outside 1..most through its code minus '0'. For example,
  // 'a' gives 49 and '/' gives -1.
  const int number = name.back() - '0';
  // 0 doubles as "no match", which lets the callers test the result inside an if with an
  // initializer. For example, "approach_K.4" with most 3 yields 4, which is out of range, so the
  // result is 0.
  return number >= 1 && number <= most ? number : 0;
}

std::string Text(double value) {
  // Values in messages are formatted as the CSV writes them, so a point named in an error reads
  // the same as in the table.
  return CsvNumber(value);
}

// A number in a message, "inf" and "nan" included.
std::string Shown(double value) {
  // std::to_string spells infinities and NaN as "inf" and "nan" with their sign, where CsvNumber
  // is used only for finite values.
  return std::isfinite(value) ? CsvNumber(value) : std::to_string(value);
}

}  // namespace

// The order of this list is the order the unknown-setting message shows. Per-unit names follow
// kMaxConverters and kMaxCondensers, while the approach_K.K names are written out for converters 1
// to 3.
std::vector<std::string> TrainSweepSettingNames() {
  std::vector<std::string> names{"target_ratio", "furnace_fraction"};
  for (int k = 1; k <= kMaxConverters; ++k) names.push_back("reheat_C." + std::to_string(k));
  for (int k = 1; k <= kMaxCondensers; ++k) names.push_back("condensers_C." + std::to_string(k));
  for (const char* name :
       {"boiler_C", "acid_gas_inlet_C", "air_inlet_C", "preheat_C", "approach_K", "approach_K.1",
        "approach_K.2", "approach_K.3", "furnace_approach_K", "hydrolysis"})
    names.emplace_back(name);
  return names;
}

void ApplyTrainSetting(TrainSettings& train, std::string_view name, double value) {
  if (name == "target_ratio") {
    // A case that sets the air on the tail gas keeps doing so, and only its ratio changes.
    // Otherwise the ratio applies at the first converter's inlet, and OxidantMol is cleared
    // because the settings refuse it together with AirForRatio.
    if (train.AirForTailRatio) {
      train.AirForTailRatio = value;
    } else {
      train.AirForRatio = value;
      train.OxidantMol.reset();
    }
  } else if (name == "furnace_fraction") {
    train.FurnaceFraction = value;
  } else if (const int k = UnitNumber(name, "reheat_C.", kMaxConverters)) {
    // k is already within 1..kMaxConverters, the same range the approach_K loop below uses as
    // indices.
    train.ReheatC[k] = value;
  } else if (const int c = UnitNumber(name, "condensers_C.", kMaxCondensers)) {
    train.CondensersC[c] = value;
  } else if (name == "boiler_C") {
    train.BoilerC = value;
  } else if (name == "acid_gas_inlet_C") {
    train.AcidGasInletC = value;
  } else if (name == "air_inlet_C") {
    train.AirInletC = value;
  } else if (name == "preheat_C") {
    // preheat_C sets both inlets to one value, so neither falls back to the other or to the
    // furnace settings' inlet.
    train.AcidGasInletC = value;
    train.AirInletC = value;
  } else if (name == "approach_K") {
    // Every converter gets the value, including those a train of fewer converters leaves unused.
    for (int i = 1; i <= kMaxConverters; ++i) train.ApproachK[i] = value;
  } else if (const int a = UnitNumber(name, "approach_K.", kMaxConverters)) {
    train.ApproachK[a] = value;
  } else if (name == "furnace_approach_K") {
    train.FurnaceApproachK = value;
  } else if (name == "hydrolysis") {
    train.Hydrolysis = value;
  } else {
    std::string known;
    // The message lists every accepted name joined with ", ", so a mistyped name shows the
    // choices.
    for (const std::string& n : TrainSweepSettingNames()) known += (known.empty() ? "" : ", ") + n;
    throw BadInput("unknown setting \"" + std::string(name) + "\" (expected " + known + ")");
  }
}

std::vector<double> TrainSweepValues(double from, double to, double step) {
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
    throw BadInput("the range must be finite numbers, not from " + Shown(from) + " to " +
                   Shown(to) + " by " + Shown(step));
  // The finite check runs first, so this test sees only real numbers and refuses 0 and negative
  // steps.
  if (!(step > 0.0)) throw BadInput("the step must be above 0, not " + Shown(step));
  // Each value from its index, so that no rounding collects along the range.
  const double steps = std::floor(std::fabs(to - from) / step * (1.0 + 1e-12));
  // steps counts intervals, so there are steps + 1 values, and staying below kMaxTrainSweepPoints
  // keeps them at kMaxTrainSweepPoints or fewer. A quotient that overflows to infinity for a tiny
  // step fails this test too.
  if (!(steps < static_cast<double>(kMaxTrainSweepPoints)))
    throw BadInput("the range has more than " + std::to_string(kMaxTrainSweepPoints) +
                   " points (from " + Text(from) + " to " + Text(to) + " by " + Text(step) + ")");
  // When from equals to, steps is 0 and the only value is from.
  const double direction = to >= from ? 1.0 : -1.0;
  std::vector<double> values;
  for (std::size_t i = 0; i <= static_cast<std::size_t>(steps); ++i)
    values.push_back(from + direction * static_cast<double>(i) * step);
  return values;
}

std::vector<TrainSweepRow> TrainSweep(EquilibriumSolver& solver, const Case& problem,
                                      const FurnaceSettings& furnace, const TrainSettings& train,
                                      std::string_view setting, const std::vector<double>& values,
                                      const FlowSettings& flows, unsigned threads) {
  // The feed is built once for every point; only the conditions differ from row to row.
  const Composition feed = CoreFeed(problem, flows);
  // When the flow unit is not a rate, the stack's SO2 in kg/h is left as NaN.
  const bool rates = IsRate(flows.Unit);
  // Every point's settings are checked before the first train runs.
  std::vector<TrainConditions> conditions;
  conditions.reserve(values.size());
  for (double value : values) {
    TrainSettings settings = train;
    ApplyTrainSetting(settings, setting, value);
    // The source named in a BadInput is the setting's name, " = " and the point's value, so a
    // refusal points at one value of the range.
    CheckTrainSettings(settings, std::string(setting) + " = " + Text(value));
    conditions.push_back(TrainConditionsOf(problem, furnace, settings));
    // The converted conditions in K are checked here as well, so a refusal at this stage also
    // comes before any train runs.
    CheckTrainConditions(conditions.back());
  }
  // Rows are sized up front, so each worker writes only its own indices and no row moves while
  // another thread fills one.
  std::vector<TrainSweepRow> rows(values.size());
  const auto runRow = [&](EquilibriumSolver& rowSolver, std::size_t i) {
    TrainSweepRow& row = rows[i];
    row.Value = values[i];
    const TrainResult r = ClausTrain(rowSolver, feed, conditions[i]);
    row.Status = r.Status;
    row.Message = r.Message;
    row.OxidantO2Mol = InFlowUnit(r.Furnace.OxidantO2Mol, flows.Unit, sp::O2);
    // The first stage's outlet is taken as the furnace temperature. Without stages, FurnaceK stays
    // 0, which the CSV reads as no furnace answer.
    if (!r.Stages.empty()) {
      row.FurnaceK = r.Stages.front().TemperatureOutK;
      row.FurnaceRatio = r.FurnaceRatio;
    }
    // Recovery, tail ratio and StackBurnt are set only for a solved train, so an unsolved row
    // keeps StackBurnt false.
    if (r.Status == SolveStatus::Solved) {
      row.Recovery = r.Recovery;
      row.TailRatio = r.H2SSO2Ratio;
      row.StackBurnt = r.Stack.Status == SolveStatus::Solved;
    }
    if (row.StackBurnt) {
      // The stack fields need both the train and the incinerator solved. SO2 in kg/h needs a rate
      // unit as well, and is NaN for a batch.
      row.StackSO2KgH = rates ? r.Stack.FlueGas[sp::SO2] * MolarMass(sp::SO2) : std::nan("");
      row.StackSO2PpmvDryZeroO2 = r.Stack.SO2PpmvDryZeroO2;
    }
    // Only the warning codes are kept; the warnings' messages are not carried into the row.
    for (const TrainWarning& warning : r.Warnings) row.WarningCodes.push_back(warning.Code);
  };
  // Ceiling division: 10 values in blocks of 4 give 3 blocks, the last holding 2 rows.
  const std::size_t blocks = (values.size() + kTrainSweepBlock - 1) / kTrainSweepBlock;
  // The workers' solvers trace nothing; a caller that reads its solver's traces gets every row
  // on that solver, one after another.
  const TraceFiles traces = solver.Traces();
  const bool traced = !traces.Viewer.Discards() || !traces.Messages.Discards();
  // WorkerCount chooses from the requested threads and the number of blocks. A traced sweep always
  // has one worker, and that worker uses the caller's solver.
  const unsigned workers = traced ? 1 : WorkerCount(threads, blocks);
  NullSink viewer, messages;
  std::vector<std::unique_ptr<EquilibriumSolver>> own;
  // Each worker gets its own solver on the caller's bank, writing to the null sinks. own is
  // declared after the sinks, so its solvers are destroyed before the sinks they write to.
  for (unsigned w = 0; w < workers && !traced; ++w)
    own.push_back(std::make_unique<EquilibriumSolver>(solver.Bank(), TraceFiles{viewer, messages}));
  ForEachBlock(blocks, workers, [&](std::size_t block, unsigned worker) {
    // The worker index picks that worker's own solver, so no two threads share one.
    EquilibriumSolver& rowSolver = traced ? solver : *own[worker];
    // The scope covers a single block, so a warm start never crosses from one block into the next
    // on the same worker.
    const WarmStartScope warm(rowSolver);
    const std::size_t first = block * kTrainSweepBlock;
    // std::min stops the last block at the end of the values when it holds fewer than
    // kTrainSweepBlock rows.
    for (std::size_t i = first; i < std::min(values.size(), first + kTrainSweepBlock); ++i)
      runRow(rowSolver, i);
  });
  return rows;
}

std::string TrainSweepCsv(std::string_view setting, const std::vector<TrainSweepRow>& rows) {
  std::string csv =
      std::string(setting) +
      ",status,recovery,tail_h2s_so2_ratio,furnace_temperature_C,"
      "furnace_h2s_so2_ratio,oxidant_o2_mol,stack_so2_kg_h,stack_so2_ppmv_dry_0pct_o2,"
      "warnings,message\n";
  const auto nan = std::nan("");
  for (const TrainSweepRow& row : rows) {
    // Status is written as 1 for a solved train and -1 for any other status.
    const bool done = row.Status == SolveStatus::Solved;
    std::string warnings;
    for (const std::string& code : row.WarningCodes)
      warnings += (warnings.empty() ? "" : " ") + code;
    // Recovery and tail ratio depend on the status, the furnace fields on FurnaceK above 0, and
    // the stack fields on StackBurnt; a missing value goes in as NaN. The furnace temperature is
    // turned into °C, OxidantO2Mol is written for every row, and the message goes through CsvText.
    csv += Text(row.Value) + ',' + (done ? "1" : "-1") + ',' + Text(done ? row.Recovery : nan) +
           ',' + Text(done ? row.TailRatio : nan) + ',' +
           Text(row.FurnaceK > 0.0 ? row.FurnaceK - kCelsiusToKelvin : nan) + ',' +
           Text(row.FurnaceK > 0.0 ? row.FurnaceRatio : nan) + ',' + Text(row.OxidantO2Mol) + ',' +
           Text(row.StackBurnt ? row.StackSO2KgH : nan) + ',' +
           Text(row.StackBurnt ? row.StackSO2PpmvDryZeroO2 : nan) + ',' + warnings + ',' +
           CsvText(row.Message) + '\n';
  }
  return csv;
}

}  // namespace tav
