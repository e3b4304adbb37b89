// tavirelo-cli train: the Claus train of the problem's feed, stage by stage, and its recovery.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/commands.hpp"
#include "app/cli/train_output.hpp"
#include "claus/claus_train.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "run/case_file.hpp"
#include "run/train_settings.hpp"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

using Json = nlohmann::ordered_json;  // keys in the documented order

std::string Readable(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

Json NumberOrNull(double value) {
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json AmountsOf(const Composition& amounts) {
  Json json = Json::object();
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    json[std::string(SpeciesNames[s])] = amounts[s];
  return json;
}

void Check(const char* option, double value, const char* why) {
  if (why != nullptr) throw BadInput(std::string(option) + why + ", not " + Readable(value));
}

// Temperatures in train order from the command line over the case's, from the first unit on; the
// units the option does not reach keep the case's. More than the train has is refused.
template <int N>
void Override(Array1<double, N>& celsius, const std::vector<double>& given, int used,
              const char* option, const char* units) {
  if (static_cast<int>(given.size()) > used)
    throw BadInput(std::string(option) + " gives " + std::to_string(given.size()) +
                   " temperatures for " + std::to_string(used) + " " + units);
  for (std::size_t i = 0; i < given.size(); ++i) {
    Check(option, given[i], InletTemperatureProblem(given[i]));
    celsius[static_cast<int>(i) + 1] = given[i];
  }
}

// The case's train settings with the command's options over them.
TrainSettings SettingsFor(const TrainRequest& request, TrainSettings settings,
                          const FurnaceSettings& furnace) {
  if (request.Converters) settings.Converters = *request.Converters;
  if (!(settings.Converters >= 1 && settings.Converters <= kMaxConverters))
    throw BadInput("--converters must be 1, 2 or 3, not " + std::to_string(settings.Converters));
  if (request.BoilerC) {
    Check("--boiler-c", *request.BoilerC, InletTemperatureProblem(*request.BoilerC));
    settings.BoilerC = *request.BoilerC;
  }
  Override(settings.CondensersC, request.CondensersC, settings.Converters + 1, "--condensers-c",
           "condensers");
  Override(settings.ReheatC, request.ReheatC, settings.Converters, "--reheat-c", "converters");
  if (request.Hydrolysis) {
    if (!(*request.Hydrolysis >= 0.0 && *request.Hydrolysis < 1.0))
      throw BadInput("--hydrolysis must be at least 0 and below 1, not " +
                     Readable(*request.Hydrolysis));
    settings.Hydrolysis = *request.Hydrolysis;
  }
  if (request.AirForRatio) {
    const double ratio =
        request.TargetRatio.value_or(settings.AirForRatio.value_or(furnace.TargetRatio));
    Check("--air-for-ratio", ratio, TargetRatioProblem(ratio));
    settings.AirForRatio = ratio;
    settings.OxidantMol.reset();
  } else if (request.OxidantO2Mol) {
    if (!(std::isfinite(*request.OxidantO2Mol) && *request.OxidantO2Mol >= 0.0))
      throw BadInput("--oxidant-mol must be a number of at least 0, not " +
                     Readable(*request.OxidantO2Mol));
    settings.OxidantMol = *request.OxidantO2Mol;
    settings.AirForRatio.reset();
  }
  if (request.FurnaceC) {
    Check("--furnace-c", *request.FurnaceC, InletTemperatureProblem(*request.FurnaceC));
    settings.FurnaceC = *request.FurnaceC;
  }
  if (settings.AirForRatio && settings.FurnaceC)
    throw BadInput(
        "a fixed furnace temperature (--furnace-c, train.furnace_temperature_C) and the air for a "
        "ratio (--air-for-ratio, train.air_for_ratio) exclude each other: the air for a ratio is "
        "found in the adiabatic furnace only");
  CheckTrainSettings(settings, request.ProblemFile.string());
  return settings;
}

}  // namespace

TrainConditions TrainConditionsFor(const TrainRequest& request, const Case& problem) {
  FurnaceSettings furnace = FurnaceSettingsOf(problem, request.ProblemFile.string());
  if (request.OxidantO2Fraction) {
    Check("--oxidant-o2", *request.OxidantO2Fraction,
          OxidantFractionProblem(*request.OxidantO2Fraction));
    furnace.OxidantO2Fraction = *request.OxidantO2Fraction;
  }
  const TrainSettings settings =
      SettingsFor(request, TrainSettingsOf(problem, request.ProblemFile.string()), furnace);
  return TrainConditionsOf(problem, furnace, settings);
}

nlohmann::ordered_json TrainJson(const TrainResult& result, const TrainConditions& conditions) {
  const bool done = result.Status == SolveStatus::Solved;
  Json document;
  document["status"] = StatusCode(result.Status);
  document["message"] = result.Message;
  document["recovery"] = done ? Json(result.Recovery) : Json(nullptr);
  document["pressure_atm"] = conditions.Furnace.PressureAtm;
  document["converters"] = conditions.ConverterCount;
  document["feed_sulfur_mol"] = result.FeedSulfurMol;
  document["oxidant_o2_added_mol"] = result.Furnace.OxidantO2Mol;
  document["oxidant_n2_added_mol"] = result.Furnace.OxidantN2Mol;
  Json stages = Json::array();
  for (const TrainStage& stage : result.Stages) {
    Json entry;
    entry["unit"] = UnitKey(stage.Unit);
    entry["number"] = stage.Number;
    entry["name"] = UnitName(stage.Unit, stage.Number);
    entry["temperature_in_K"] = stage.TemperatureInK;
    entry["temperature_out_K"] = stage.TemperatureOutK;
    entry["amounts"] = AmountsOf(stage.Outlet);
    entry["sulfur_condensed_mol"] = stage.SulfurCondensedMol;
    entry["sulfur_condensed_percent"] = stage.SulfurCondensedPercent;
    if (stage.Unit == TrainUnit::Converter) {
      entry["dew_point_K"] = stage.DewPointK > 0.0 ? Json(stage.DewPointK) : Json(nullptr);
      entry["dew_point_margin_K"] =
          stage.DewPointK > 0.0 ? Json(stage.DewPointMarginK) : Json(nullptr);
    }
    entry["warnings"] = stage.Warnings;
    stages.push_back(std::move(entry));
  }
  document["stages"] = std::move(stages);
  document["tail_gas"] = done ? AmountsOf(result.TailGas) : Json(nullptr);
  document["h2s_so2_ratio"] = done ? NumberOrNull(result.H2SSO2Ratio) : Json(nullptr);
  document["sulfur_condensed_mol"] = result.SulfurCondensedMol;
  document["sulfur_lost_mol"] = done ? Json(result.SulfurLostMol) : Json(nullptr);
  document["solve_count"] = result.SolveCount;
  return document;
}

void RunTrain(const TrainRequest& request, std::ostream& out, std::ostream& /*err*/) {
  const Case problem = ReadCaseFile(request.ProblemFile);
  const TrainConditions conditions = TrainConditionsFor(request, problem);

  DataBank bank;
  const fs::path bankPath =
      ChooseDataBank(request.BankFile, ".", request.ProgramDir, request.InstalledBank);
  LoadDataBank(bank, bankPath);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  TrainResult result;
  try {
    result = ClausTrain(solver, problem.Feed, conditions);
  } catch (const NumericFailure& failure) {
    throw failure.In("Claus train");
  } catch (const IoError& failure) {
    throw IoError(bankPath.string() + ": " + failure.what());  // a bank without enthalpy data
  }
  const bool done = result.Status == SolveStatus::Solved;

  if (request.Json) {
    out << TrainJson(result, conditions).dump(2) << '\n';
    return;
  }

  out << "status " << StatusCode(result.Status) << (done ? " (computed)" : " (stopped)") << '\n';
  if (!result.Message.empty()) out << "message: " << result.Message << '\n';
  out << "feed sulfur " << Readable(result.FeedSulfurMol) << " mol S, oxidant added "
      << Readable(result.Furnace.OxidantO2Mol) << " mol O2 + "
      << Readable(result.Furnace.OxidantN2Mol)
      << " mol N2, P = " << Readable(conditions.Furnace.PressureAtm) << " atm\n\n";
  out << PadRight("unit", 16) << PadLeft("T in K", 10) << PadLeft("T out K", 10)
      << PadLeft("S cond mol", 14) << PadLeft("% of feed", 11) << PadLeft("H2S/SO2", 10) << '\n';
  for (const TrainStage& stage : result.Stages) {
    const double ratio =
        stage.Outlet[sp::SO2] > 0.0 ? stage.Outlet[sp::H2S] / stage.Outlet[sp::SO2] : std::nan("");
    out << PadRight(UnitName(stage.Unit, stage.Number), 16)
        << PadLeft(FormatFixed(stage.TemperatureInK, 0, 2), 10)
        << PadLeft(FormatFixed(stage.TemperatureOutK, 0, 2), 10)
        << PadLeft(FormatFixed(stage.SulfurCondensedMol, 0, 4), 14)
        << PadLeft(FormatFixed(stage.SulfurCondensedPercent, 0, 2), 11)
        << PadLeft(std::isfinite(ratio) ? FormatFixed(ratio, 0, 3) : std::string("-"), 10);
    if (stage.Unit == TrainUnit::Converter && stage.DewPointK > 0.0)
      out << "  dew point " << FormatFixed(stage.DewPointK, 0, 2) << " K, margin "
          << FormatFixed(stage.DewPointMarginK, 0, 2) << " K";
    out << '\n';
    for (const std::string& warning : stage.Warnings) out << "  warning: " << warning << '\n';
  }
  if (done) {
    out << "\nrecovery: " << FormatFixed(100.0 * result.Recovery, 0, 3) << " % ("
        << Readable(result.SulfurCondensedMol) << " of " << Readable(result.FeedSulfurMol)
        << " mol S)\nsulfur lost in the tail gas: " << Readable(result.SulfurLostMol)
        << " mol S, H2S/SO2 " << Readable(result.H2SSO2Ratio) << "\n\ntail gas at "
        << FormatFixed(result.TailGasTemperatureK, 0, 2) << " K:\n";
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
      out << PadLeft(SpeciesNames[s], 8) << "  " << Readable(result.TailGas[s]) << " mol\n";
  }
}

}  // namespace tav::cli
