// tavirelo-cli furnace: the adiabatic temperature of the problem's feed and the oxidant for an
// H2S/SO2 ratio.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/commands.hpp"
#include "claus/claus_train.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "run/case_file.hpp"
#include "run/plant_json.hpp"
#include "run/voice.hpp"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

using Json = nlohmann::ordered_json;  // keys in the documented order

// Added to a Celsius inlet to get kelvin, and subtracted from the adiabatic result for its °C
// figure: an inlet of 25 °C becomes 298.15 K.
constexpr double kCelsiusOffset = 273.15;

// "%.10g" keeps up to ten significant digits and drops trailing zeros, so 0.21 prints as "0.21"
// and 298.15 as "298.15". The same form serves the text output and the numbers quoted in error
// messages.
std::string Readable(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

// A number, or null where there is none (a ratio without SO2, a temperature not found).
Json NumberOrNull(double value) {
  // Any non-finite value, NaN or either infinity, becomes a JSON null rather than a number.
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// `why` is what a *Problem checker returned; null means the value passed and nothing happens.
// Otherwise the message is the option name, then `why`, then the value, so "--inlet-c" with -300
// ends in ", not -300".
void Check(const char* option, double value, const char* why) {
  if (why != nullptr) throw BadInput(std::string(option) + why + ", not " + Readable(value));
}

// The furnace's message first, then the solver's error entries (each once).
std::vector<std::string> MessagesOf(const FurnaceResult& result, const MemorySink& log,
                                    Language language) {
  std::vector<std::string> messages;
  // The furnace's own message leads, and only when it is not empty.
  if (!result.Message.empty()) messages.push_back(result.Message);
  const auto& lines = log.Lines();
  for (std::size_t i = 1; i < lines.size(); i += 2) {
    std::string_view line = lines[i];
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    bool seen = false;
    for (const auto& m : messages) seen = seen || m == line;
    if (!seen) messages.push_back(Say(line, language));
  }
  return messages;
}

}  // namespace

void RunFurnace(const FurnaceRequest& request, std::ostream& out, std::ostream& /*err*/) {
  const Case problem = ReadProblem(request.ProblemFile, request.ProblemText);
  const FurnaceSettings settings = FurnaceSettingsOf(problem, request.ProblemFile.string());
  // Each unset option falls back to the case's furnace settings, which hold the defaults when the
  // case leaves them out.
  const double inletC = request.InletC.value_or(settings.InletTemperatureC);
  const double lossPercent = request.HeatLossPercent.value_or(settings.HeatLossPercent);
  const double fraction = request.OxidantO2Fraction.value_or(settings.OxidantO2Fraction);
  const double target = request.TargetRatio.value_or(settings.TargetRatio);
  // The checks run after the fallback, so a bad value read from the case file is also refused,
  // reported under the option's name.
  Check("--inlet-c", inletC, InletTemperatureProblem(inletC));
  Check("--heat-loss-percent", lossPercent, HeatLossProblem(lossPercent));
  Check("--oxidant-o2", fraction, OxidantFractionProblem(fraction));
  Check("--air-for-ratio", target, TargetRatioProblem(target));
  // Written as a negated test so that NaN fails too, since every comparison with NaN is false;
  // isfinite then rules out infinity.
  if (request.OxidantO2Mol &&
      !(*request.OxidantO2Mol >= 0.0 && std::isfinite(*request.OxidantO2Mol)))
    throw BadInput("--oxidant-mol must be a number of at least 0, not " +
                   Readable(*request.OxidantO2Mol));

  const FlowSettings flows =
      FlowsFor(problem, request.ProblemFile.string(), request.FlowUnit, request.FeedTotal);
  const Composition feed = CoreFeed(problem, flows);
  const FlowUnit unit = flows.Unit;
  const std::string per(FlowUnitName(unit));

  // "." makes the current directory the first place searched when --bank is not given.
  const fs::path bankPath =
      ChooseDataBank(request.BankFile, ".", request.ProgramDir, request.InstalledBank);
  const std::shared_ptr<const DataBank> bank = OpenDataBank(bankPath, request.Banks);
  NullSink viewer;
  MemorySink messages;
  // The viewer trace is discarded. Only the message trace is kept, and MessagesOf reads it after
  // the solve.
  EquilibriumSolver solver(*bank, TraceFiles{viewer, messages});

  FurnaceConditions conditions;
  conditions.InletTemperatureK = inletC + kCelsiusOffset;
  conditions.HeatLossPercent = lossPercent;
  conditions.PressureAtm = problem.PressureAtm;
  conditions.Restrictions = problem.Restrictions;
  FurnaceResult result;
  try {
    // AirForRatio is tried before an explicit oxidant amount. Neither one gives the plain
    // adiabatic temperature of the feed as it is.
    if (request.AirForRatio)
      result = AirForRatio(solver, feed, target, fraction, conditions);
    else if (request.OxidantO2Mol)
      result = FurnaceWithOxidant(solver, feed, *request.OxidantO2Mol, fraction, conditions);
    else
      result = AdiabaticTemperature(solver, feed, conditions);
  } catch (const NumericFailure& failure) {
    // A numeric failure is rethrown with the calculation named, for main's exit status 4.
    throw failure.In("furnace calculation");
  } catch (const IoError& failure) {
    // The bank's path is prefixed so the one-line error names the file that lacks the data.
    throw IoError(bankPath.string() + ": " + failure.what());  // a bank without enthalpy data
  }
  SayIn(result, request.Voice);
  // Only the Solved status counts as found. Any other status makes the result fields null in JSON
  // and leaves out the temperature, amounts and enthalpies in text.
  const bool found = result.Status == SolveStatus::Solved;
  // An OxidantO2Mol that is present counts even when it is 0, since only its presence is tested.
  const bool oxidant = request.AirForRatio || request.OxidantO2Mol;

  if (request.Json) {
    Json document;
    document["status"] = StatusCode(result.Status);
    document["adiabatic_temperature_K"] =
        found ? Json(result.AdiabaticTemperatureK) : Json(nullptr);
    document["pressure_atm"] = problem.PressureAtm;
    document["inlet_temperature_K"] = conditions.InletTemperatureK;
    document["heat_loss_percent"] = lossPercent;
    Json amounts = Json::object();
    // Species are indexed from 1 to kEquilibriumSpeciesCount, so index 0 is never written.
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
      amounts[std::string(SpeciesNames[s])] =
          found ? Json(InFlowUnit(result.Gas[s], unit, s)) : Json(nullptr);
    document["amounts"] = std::move(amounts);
    document["conversion"] = found ? Json(result.Conversion) : Json(nullptr);
    document["h2s_so2_ratio"] = found ? NumberOrNull(result.H2SSO2Ratio) : Json(nullptr);
    // Written even when not found: the feed's enthalpy does not depend on the solve.
    document["feed_enthalpy_kJ"] = result.FeedEnthalpyKJ;
    document["gas_enthalpy_kJ"] = found ? Json(result.GasEnthalpyKJ) : Json(nullptr);
    document["heat_loss_kJ"] = found ? Json(result.HeatLossKJ) : Json(nullptr);
    // kW only for a rate unit. With the batch unit "mol" there is no time base, so it is null.
    document["heat_loss_kW"] =
        found && IsRate(unit) ? Json(CoreHeatToKW(result.HeatLossKJ)) : Json(nullptr);
    if (oxidant) {
      document["oxidant_o2_fraction"] = fraction;
      if (request.AirForRatio) document["target_ratio"] = target;
      document["oxidant_o2_added_mol"] = InFlowUnit(result.OxidantO2Mol, unit, sp::O2);
      document["oxidant_n2_added_mol"] = InFlowUnit(result.OxidantN2Mol, unit, sp::N2);
      document["oxidant_per_mol_feed"] = result.OxidantPerMolFeed;
    }
    AddFurnaceFlows(document, result, flows);
    document["solve_count"] = result.SolveCount;
    document["messages"] = MessagesOf(result, messages, request.Voice);
    document["notes"] = flows.UnitGiven ? Json::array() : Json::array({kFlowUnitAssumedNote});
    // WriteJson either prints the document or moves it into JsonTree. The return keeps the text
    // form from following it.
    WriteJson(std::move(document), out, request.JsonTree);
    return;
  }

  out << "status " << StatusCode(result.Status) << (found ? " (found)" : " (not found)") << '\n';
  if (!flows.UnitGiven) out << "note: " << kFlowUnitAssumedNote << '\n';
  out << "inlet " << Readable(conditions.InletTemperatureK) << " K, heat loss "
      << Readable(lossPercent) << " %, P = " << Readable(problem.PressureAtm) << " atm\n";
  if (oxidant) {
    out << "oxidant (O2 fraction " << Readable(fraction)
        << ") added: " << Readable(InFlowUnit(result.OxidantO2Mol, unit, sp::O2)) << ' ' << per
        << " O2 + " << Readable(InFlowUnit(result.OxidantN2Mol, unit, sp::N2)) << ' ' << per
        << " N2 = " << Readable(result.OxidantPerMolFeed) << " mol per mol of feed";
    // The volume flow is shown only for a rate unit and only when some O2 was actually added.
    if (IsRate(unit) && result.OxidantO2Mol > 0.0)
      out << ", " << Readable(KmolPerHToNm3PerH(result.OxidantO2Mol + result.OxidantN2Mol))
          << " Nm3/h";
    out << '\n';
  }
  if (found) {
    out << "adiabatic temperature: " << Readable(result.AdiabaticTemperatureK) << " K ("
        << Readable(result.AdiabaticTemperatureK - kCelsiusOffset) << " °C)\n";
    out << "conversion: " << Readable(result.Conversion)
        << ", H2S/SO2: " << Readable(result.H2SSO2Ratio) << "\n\n";
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
      out << PadLeft(SpeciesNames[s], 8) << "  " << Readable(InFlowUnit(result.Gas[s], unit, s))
          << ' ' << per << '\n';
    out << "\nenthalpy: feed " << Readable(result.FeedEnthalpyKJ) << " kJ, gas "
        << Readable(result.GasEnthalpyKJ) << " kJ, heat lost " << Readable(result.HeatLossKJ)
        << " kJ\n";
  }
  for (const std::string& message : MessagesOf(result, messages, request.Voice))
    out << "message: " << message << '\n';
}

}  // namespace tav::cli
