// tavirelo-cli train-sweep: one setting of the train swept over a range, a whole train per point.

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/commands.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/trace_log.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/train_settings.hpp"
#include "run/train_sweep.hpp"
#include "run/voice.hpp"

namespace tav::cli {

// Resolves the case, the furnace and the train settings, checks the swept setting's name, runs one
// whole train per sweep value, then writes CSV, or a JSON array with one object per point when
// `--json` is given.
void RunTrainSweep(const TrainSweepRequest& request, std::ostream& out, std::ostream& /*err*/) {
  const TrainRequest& train = request.Train;
  const Case problem = ReadProblem(train.ProblemFile, train.ProblemText);
  FurnaceSettings furnace = FurnaceSettingsOf(problem, train.ProblemFile.string());
  // An oxidant O2 fraction given on the command line replaces the case's. OxidantFractionProblem
  // returns a reason text for a bad value, and that text is appended to the option name in the
  // BadInput message.
  if (train.OxidantO2Fraction) {
    if (const char* why = OxidantFractionProblem(*train.OxidantO2Fraction))
      throw BadInput(std::string("--oxidant-o2") + why);
    furnace.OxidantO2Fraction = *train.OxidantO2Fraction;
  }
  const TrainSettings settings =
      SettingsFor(train, TrainSettingsOf(problem, train.ProblemFile.string()), furnace);
  // The name first, so that an unknown one is named before the range is looked at.
  {
    // Only a copy is changed, with the value 0.0, so the settings each point starts from stay as
    // they are. Any error here can only come from the setting's name.
    TrainSettings probe = settings;
    ApplyTrainSetting(probe, request.Setting, 0.0);
  }
  const std::vector<double> values = TrainSweepValues(request.From, request.To, request.Step);
  const FlowSettings flows =
      FlowsFor(problem, train.ProblemFile.string(), train.FlowUnit, train.FeedTotal);

  const std::filesystem::path bankPath =
      ChooseDataBank(train.BankFile, ".", train.ProgramDir, train.InstalledBank);
  const std::shared_ptr<const DataBank> bank = OpenDataBank(bankPath, train.Banks);
  // Both trace outputs go to null sinks, so the solver's traces are dropped during the sweep.
  NullSink viewer, messages;
  EquilibriumSolver solver(*bank, TraceFiles{viewer, messages});
  std::vector<TrainSweepRow> rows;
  try {
    rows = TrainSweep(solver, problem, furnace, settings, request.Setting, values, flows);
  } catch (const NumericFailure& failure) {
    throw failure.In("train sweep");
  } catch (const IoError& failure) {
    throw IoError(bankPath.string() + ": " + failure.what());
  }
  // Row messages are rewritten in the chosen voice before either output format, so the CSV and the
  // JSON carry the same text.
  for (TrainSweepRow& row : rows) row.Message = Say(row.Message, train.Voice);

  if (!train.Json) {
    out << TrainSweepCsv(request.Setting, rows);
    return;
  }
  using Json = nlohmann::ordered_json;
  // Gives an explicit JSON null when the value does not apply to the point or is not finite, such
  // as an infinite H2S/SO2 ratio.
  const auto number = [](double value, bool exists) {
    return exists && std::isfinite(value) ? Json(value) : Json(nullptr);
  };
  Json list = Json::array();
  for (const TrainSweepRow& row : rows) {
    const bool done = row.Status == SolveStatus::Solved;
    Json entry;
    entry["setting"] = request.Setting;
    entry["value"] = row.Value;
    entry["status"] = StatusCode(row.Status);
    entry["message"] = row.Message;
    // Recovery and the tail-gas ratio need a solved point. The furnace values only need a recorded
    // furnace temperature above zero, so a point that stopped after the furnace still reports
    // them.
    entry["recovery"] = number(row.Recovery, done);
    entry["tail_gas_h2s_so2_ratio"] = number(row.TailRatio, done);
    entry["furnace_temperature_K"] = number(row.FurnaceK, row.FurnaceK > 0.0);
    entry["furnace_h2s_so2_ratio"] = number(row.FurnaceRatio, row.FurnaceK > 0.0);
    entry["oxidant_o2_added_mol"] = row.OxidantO2Mol;
    // The stack figures need the incinerator to have been computed for that point (StackBurnt),
    // not only a solved train.
    entry["stack_so2_kg_h"] = number(row.StackSO2KgH, row.StackBurnt);
    entry["stack_so2_ppmv_dry_0pct_o2"] = number(row.StackSO2PpmvDryZeroO2, row.StackBurnt);
    entry["warnings"] = row.WarningCodes;
    list.push_back(std::move(entry));
  }
  // JsonTree is passed through to WriteJson, which chooses how the JSON is written.
  WriteJson(std::move(list), out, train.JsonTree);
}

}  // namespace tav::cli
