// tavirelo-cli train: the Claus train of the problem's feed, stage by stage, and its recovery.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/commands.hpp"
#include "app/cli/train_output.hpp"
#include "claus/claus_train.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "run/case_file.hpp"
#include "run/plant_json.hpp"
#include "run/train_settings.hpp"
#include "run/voice.hpp"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

using Json = nlohmann::ordered_json;  // keys in the documented order

// %.10g gives up to ten significant digits with no trailing zeros: 0.5 prints "0.5", 1e12 prints
// "1e+12", and NaN prints "nan". Forty bytes hold any such result.
std::string Readable(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

// Pads on the right only; text already at or beyond the width is returned whole, never cut.
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A null `why` means the value passed its check. Otherwise the reason is appended directly after
// the option name and the value is echoed, so the reason text must supply its own leading space.
void Check(const char* option, double value, const char* why) {
  if (why != nullptr) throw BadInput(std::string(option) + why + ", not " + Readable(value));
}

// Temperatures in train order from the command line over the case's, from the first unit on; the
// units the option does not reach keep the case's. More than the train has is refused.
template <int N>
void Override(Array1<double, N>& celsius, const std::vector<double>& given, int used,
              const char* option, const char* units) {
  // `used` is how many units the train has, for example 3 condensers for 2 converters. Giving 4
  // values then throws, while giving 2 overrides units 1 and 2 and leaves unit 3 at the case's
  // value.
  if (static_cast<int>(given.size()) > used)
    throw BadInput(std::string(option) + " gives " + std::to_string(given.size()) +
                   " temperatures for " + std::to_string(used) + " " + units);
  // Each value is checked before it is stored, so the first bad temperature stops the command with
  // nothing half-applied to the caller.
  for (std::size_t i = 0; i < given.size(); ++i) {
    Check(option, given[i], InletTemperatureProblem(given[i]));
    // Array1 is indexed from 1, so given[0] goes to the first unit.
    celsius[static_cast<int>(i) + 1] = given[i];
  }
}

// --hydrolysis: a share of COS and CS2, or a catalyst's preset by name.
double HydrolysisOf(const std::string& text) {
  // Preset names are tried first, as exact matches, before the text is read as a number.
  for (const HydrolysisPreset& preset : kHydrolysisPresets)
    if (text == preset.Name) return preset.Fraction;
  // `used` counts the characters stod consumed; "0.5x" consumes 3 of 4 and is refused. A parse
  // exception sets it to 0 so that case is refused the same way.
  std::size_t used = 0;
  double value = std::nan("");
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size())
    throw BadInput("--hydrolysis must be a share from 0 to below 1, alumina or titania, not \"" +
                   text + "\"");
  // Written as a negated range so NaN, which stod accepts from "nan", fails the test too.
  if (!(value >= 0.0 && value < 1.0))
    throw BadInput("--hydrolysis must be at least 0 and below 1, not " + Readable(value));
  return value;
}

}  // namespace

// The key written as "air_control" in JSON; a value outside the four cases gives an empty string.
std::string AirControlKey(FurnaceAir air) {
  switch (air) {
    case FurnaceAir::AsFed:
      return "as_fed";
    case FurnaceAir::GivenOxidant:
      return "given_oxidant";
    case FurnaceAir::ForRatio:
      return "furnace_ratio";
    case FurnaceAir::ForTailRatio:
      return "tail_ratio";
  }
  return {};
}

// Text form of the same mode; the two ratio modes show the target through Readable.
std::string AirControlText(const TrainConditions& conditions) {
  switch (conditions.Air) {
    case FurnaceAir::AsFed:
      return "as fed (no oxidant added)";
    case FurnaceAir::GivenOxidant:
      return "as given";
    case FurnaceAir::ForRatio:
      return "for H2S/SO2 " + Readable(conditions.TargetRatio) + " at the first converter's inlet";
    case FurnaceAir::ForTailRatio:
      return "for H2S/SO2 " + Readable(conditions.TargetRatio) + " in the tail gas";
  }
  return {};
}

// A negative Stage marks a warning for the whole train, written with null unit and number.
// Otherwise Stage indexes result.Stages.
nlohmann::ordered_json WarningsJson(const TrainResult& result) {
  Json list = Json::array();
  for (const TrainWarning& warning : result.Warnings) {
    Json entry;
    entry["code"] = warning.Code;
    if (warning.Stage >= 0) {
      // Stage is used directly as an index into Stages, with no bounds check here.
      const TrainStage& stage = result.Stages[static_cast<std::size_t>(warning.Stage)];
      entry["unit"] = UnitKey(stage.Unit);
      entry["number"] = stage.Number;
    } else {
      entry["unit"] = nullptr;
      entry["number"] = nullptr;
    }
    entry["message"] = warning.Message;
    list.push_back(std::move(entry));
  }
  return list;
}

// The case's train settings with the command's options over them.
TrainSettings SettingsFor(const TrainRequest& request, TrainSettings settings,
                          const FurnaceSettings& furnace) {
  // Converters is settled first because the limits on condenser, reheat and approach values below
  // depend on it.
  if (request.Converters) settings.Converters = *request.Converters;
  if (!(settings.Converters >= 1 && settings.Converters <= kMaxConverters))
    throw BadInput("--converters must be 1, 2 or 3, not " + std::to_string(settings.Converters));
  if (request.BoilerC) {
    Check("--boiler-c", *request.BoilerC, InletTemperatureProblem(*request.BoilerC));
    settings.BoilerC = *request.BoilerC;
  }
  // The train has one more condenser than converters, so that is the limit for --condensers-c.
  Override(settings.CondensersC, request.CondensersC, settings.Converters + 1, "--condensers-c",
           "condensers");
  Override(settings.ReheatC, request.ReheatC, settings.Converters, "--reheat-c", "converters");
  if (request.Hydrolysis) settings.Hydrolysis = HydrolysisOf(*request.Hydrolysis);
  if (request.AirForRatio) {
    // Precedence runs from the option's --target-ratio, to the case's air_for_ratio, to the
    // furnace's TargetRatio. The chosen air mode then clears the other two, so only one air
    // control is ever left set.
    const double ratio =
        request.TargetRatio.value_or(settings.AirForRatio.value_or(furnace.TargetRatio));
    Check("--air-for-ratio", ratio, TargetRatioProblem(ratio));
    settings.AirForRatio = ratio;
    settings.OxidantMol.reset();
    settings.AirForTailRatio.reset();
  } else if (request.AirForTailRatio) {
    // The fallback chain also reaches the case's AirForRatio before the furnace target, so a case
    // set for an inlet ratio hands that ratio on to tail-ratio control.
    const double ratio = request.TailTargetRatio.value_or(
        settings.AirForTailRatio.value_or(settings.AirForRatio.value_or(furnace.TargetRatio)));
    Check("--air-for-tail-ratio", ratio, TargetRatioProblem(ratio));
    settings.AirForTailRatio = ratio;
    settings.OxidantMol.reset();
    settings.AirForRatio.reset();
  } else if (request.OxidantO2Mol) {
    // isfinite is tested before the sign because NaN would pass neither comparison's negation the
    // intended way.
    if (!(std::isfinite(*request.OxidantO2Mol) && *request.OxidantO2Mol >= 0.0))
      throw BadInput("--oxidant-mol must be a number of at least 0, not " +
                     Readable(*request.OxidantO2Mol));
    settings.OxidantMol = *request.OxidantO2Mol;
    settings.AirForRatio.reset();
    settings.AirForTailRatio.reset();
  }
  if (request.FurnaceFraction) {
    // kLeastFurnaceFraction is the lower bound; the range is inclusive at both ends, and NaN
    // fails.
    if (!(*request.FurnaceFraction >= kLeastFurnaceFraction && *request.FurnaceFraction <= 1.0))
      throw BadInput("--furnace-fraction must be from 1/3 to 1, not " +
                     Readable(*request.FurnaceFraction));
    settings.FurnaceFraction = *request.FurnaceFraction;
  }
  if (request.AcidGasInletC) {
    Check("--acid-gas-inlet-c", *request.AcidGasInletC,
          InletTemperatureProblem(*request.AcidGasInletC));
    settings.AcidGasInletC = *request.AcidGasInletC;
  }
  if (request.AirInletC) {
    Check("--air-inlet-c", *request.AirInletC, InletTemperatureProblem(*request.AirInletC));
    settings.AirInletC = *request.AirInletC;
  }
  // Shared range check from 0 to kLargestApproachK K, both inclusive; the message quotes 500. It
  // also serves --furnace-approach-k and --dew-point-margin-k.
  const auto approach = [](const char* option, double value) {
    if (!(value >= 0.0 && value <= kLargestApproachK))
      throw BadInput(std::string(option) + " must be from 0 to 500 K, not " + Readable(value));
    return value;
  };
  // A single value sets every slot up to kMaxConverters, even beyond Converters. Several values
  // are positional: with 3 converters, "5,10" sets converters 1 and 2 and leaves 3 as the case had
  // it.
  if (request.ApproachK.size() == 1) {
    const double each = approach("--approach-k", request.ApproachK.front());
    for (int i = 1; i <= kMaxConverters; ++i) settings.ApproachK[i] = each;
  } else if (!request.ApproachK.empty()) {
    if (static_cast<int>(request.ApproachK.size()) > settings.Converters)
      throw BadInput("--approach-k gives " + std::to_string(request.ApproachK.size()) +
                     " approaches for " + std::to_string(settings.Converters) + " converters");
    for (std::size_t i = 0; i < request.ApproachK.size(); ++i)
      settings.ApproachK[static_cast<int>(i) + 1] = approach("--approach-k", request.ApproachK[i]);
  }
  if (request.FurnaceApproachK)
    settings.FurnaceApproachK = approach("--furnace-approach-k", *request.FurnaceApproachK);
  if (request.StableFlameC) {
    Check("--stable-flame-c", *request.StableFlameC,
          InletTemperatureProblem(*request.StableFlameC));
    settings.StableFlameC = *request.StableFlameC;
  }
  if (request.AmmoniaDestructionC) {
    Check("--ammonia-destruction-c", *request.AmmoniaDestructionC,
          InletTemperatureProblem(*request.AmmoniaDestructionC));
    settings.AmmoniaDestructionC = *request.AmmoniaDestructionC;
  }
  if (request.AmmoniaSlipPpmv) {
    if (!(std::isfinite(*request.AmmoniaSlipPpmv) && *request.AmmoniaSlipPpmv >= 0.0))
      throw BadInput("--ammonia-slip-ppmv must be a number of at least 0, not " +
                     Readable(*request.AmmoniaSlipPpmv));
    settings.AmmoniaSlipPpmv = *request.AmmoniaSlipPpmv;
  }
  if (request.DewPointMarginK)
    settings.DewPointMarginK = approach("--dew-point-margin-k", *request.DewPointMarginK);
  if (request.TailRatioTolerance) {
    if (!(std::isfinite(*request.TailRatioTolerance) && *request.TailRatioTolerance > 0.0))
      throw BadInput("--tail-ratio-tolerance must be a number above 0, not " +
                     Readable(*request.TailRatioTolerance));
    settings.TailRatioTolerance = *request.TailRatioTolerance;
  }
  if (request.FurnaceC) {
    Check("--furnace-c", *request.FurnaceC, InletTemperatureProblem(*request.FurnaceC));
    settings.FurnaceC = *request.FurnaceC;
  }
  // Checked after both values are merged from the case and the options, so the clash is caught
  // whichever source set either one.
  if (settings.AirForRatio && settings.FurnaceC)
    throw BadInput(
        "a fixed furnace temperature (--furnace-c, train.furnace_temperature_C) and the air for a "
        "ratio (--air-for-ratio, train.air_for_ratio) exclude each other: the air for a ratio is "
        "found in the adiabatic furnace only");
  if (!request.SteamBar.empty()) {
    // Exactly two pressures are required: the boiler's, then the condensers'.
    if (request.SteamBar.size() != 2)
      throw BadInput("--steam-bar takes two pressures in bar a (boiler, condensers), not " +
                     std::to_string(request.SteamBar.size()));
    settings.SteamBar = {request.SteamBar[0], request.SteamBar[1]};
  }
  // These three take the option values unchecked here; CheckTrainSettings below checks the merged
  // settings as a whole.
  if (request.FeedwaterC) settings.FeedwaterC = *request.FeedwaterC;
  if (request.IncineratorC) settings.IncineratorC = *request.IncineratorC;
  if (request.StackO2Percent) settings.StackO2Percent = *request.StackO2Percent;
  CheckTrainSettings(settings, request.ProblemFile.string());
  return settings;
}

namespace {

// Units of the text: a batch in mol, a flow in its unit.
std::string AmountUnit(FlowUnit unit) {
  // Only the name of the flow unit is used as the unit label.
  return std::string(FlowUnitName(unit));
}

// A number, or null where there is none (a ratio without SO2).
Json NumberOrNull(double value) {
  // JSON has no NaN or infinity, so a ratio without SO2 is written as null.
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

}  // namespace

// Starts from the case's flow settings; --flow-unit and --feed-total override them. UnitGiven
// marks a unit the user chose, which decides whether the "unit assumed" note is printed.
FlowSettings FlowsFor(const Case& problem, const std::string& source,
                      const std::optional<std::string>& unit, const std::optional<double>& total) {
  FlowSettings flows = FlowSettingsOf(problem, source);
  if (unit) {
    const auto named = FlowUnitNamed(*unit);
    if (!named)
      throw BadInput("--flow-unit must be one of " + std::string(FlowUnitNames()) + ", not " +
                     *unit);
    flows.Unit = *named;
    flows.UnitGiven = true;
  }
  if (total) {
    // NaN and zero are both refused; the total must be finite and above 0.
    if (!(std::isfinite(*total) && *total > 0.0))
      throw BadInput("--feed-total must be a number above 0, not " + Readable(*total));
    flows.FeedTotal = *total;
  }
  return flows;
}

// --oxidant-o2 is applied to the furnace before SettingsFor runs, and SettingsFor reads the
// furnace's TargetRatio as the last fallback for the ratio controls.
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

// Extends TrainJson with the air control and the three H2S/SO2 ratios.
nlohmann::ordered_json TrainCommandJson(const TrainResult& result,
                                        const TrainConditions& conditions,
                                        const FlowSettings& flows, Language language) {
  const bool done = result.Status == SolveStatus::Solved;
  Json document = TrainJson(result, conditions, flows, language);
  document["air_control"] = AirControlKey(conditions.Air);
  document["target_ratio"] = conditions.TargetRatio;
  document["furnace_fraction"] = conditions.FurnaceFraction;
  // The furnace ratio needs only a furnace stage, but the inlet and tail ratios are written only
  // for a solved train, since a stopped run may not have reached those units.
  document["furnace_h2s_so2_ratio"] =
      result.Stages.empty() ? Json(nullptr) : NumberOrNull(result.FurnaceRatio);
  document["converter_inlet_h2s_so2_ratio"] =
      done ? NumberOrNull(result.ConverterInletRatio) : Json(nullptr);
  document["tail_gas_h2s_so2_ratio"] = done ? NumberOrNull(result.H2SSO2Ratio) : Json(nullptr);
  document["train_runs"] = result.TrainRuns;
  document["warnings"] = WarningsJson(result);
  return document;
}

// Returns an empty string on success and the solver's message otherwise. The output is written in
// both cases, including for a stopped run.
std::string RunTrain(const TrainRequest& request, std::ostream& out, std::ostream& /*err*/) {
  const Case problem = ReadProblem(request.ProblemFile, request.ProblemText);
  const TrainConditions conditions = TrainConditionsFor(request, problem);
  const FlowSettings flows =
      FlowsFor(problem, request.ProblemFile.string(), request.FlowUnit, request.FeedTotal);
  const Composition feed = CoreFeed(problem, flows);
  const FlowUnit unit = flows.Unit;
  const std::string per = AmountUnit(unit);

  const fs::path bankPath =
      ChooseDataBank(request.BankFile, ".", request.ProgramDir, request.InstalledBank);
  const std::shared_ptr<const DataBank> bank = OpenDataBank(bankPath, request.Banks);
  // Both trace outputs go to null sinks, so the train run writes no trace files.
  NullSink viewer, messages;
  EquilibriumSolver solver(*bank, TraceFiles{viewer, messages});
  TrainResult result;
  try {
    result = ClausTrain(solver, feed, conditions);
  } catch (const NumericFailure& failure) {
    // Numeric failures are rethrown with "Claus train" as context. Read errors gain the bank path,
    // since they come from the bank's data.
    throw failure.In("Claus train");
  } catch (const IoError& failure) {
    throw IoError(bankPath.string() + ": " + failure.what());  // a bank without enthalpy data
  }
  // Messages are put into the requested language before either output form uses them.
  SayIn(result, request.Voice);
  const bool done = result.Status == SolveStatus::Solved;

  if (request.Json) {
    Json document = TrainCommandJson(result, conditions, flows, request.Voice);
    // The note is listed only when the flow unit was assumed rather than given.
    document["notes"] = flows.UnitGiven ? Json::array() : Json::array({kFlowUnitAssumedNote});
    WriteJson(std::move(document), out, request.JsonTree);
    return done ? std::string() : result.Message;
  }

  // In a rate unit, extra columns and figures appear: t/d, Nm3/h, kW duty and steam.
  const bool rates = IsRate(unit);
  out << "status " << StatusCode(result.Status) << (done ? " (computed)" : " (stopped)") << '\n';
  if (!flows.UnitGiven) out << "note: " << kFlowUnitAssumedNote << '\n';
  if (!result.Message.empty()) out << "message: " << result.Message << '\n';
  out << "feed sulfur " << Readable(SulfurInFlowUnit(result.FeedSulfurMol, unit)) << ' ' << per
      << " S";
  if (rates)
    out << " (" << FormatFixed(SulfurKmolPerHToTonnesPerDay(result.FeedSulfurMol), 0, 2) << " t/d)";
  out << ", oxidant added " << Readable(InFlowUnit(result.Furnace.OxidantO2Mol, unit, sp::O2))
      << ' ' << per << " O2 + " << Readable(InFlowUnit(result.Furnace.OxidantN2Mol, unit, sp::N2))
      << ' ' << per << " N2";
  // Nm3/h is shown only when oxidant was actually added.
  if (rates && result.Furnace.OxidantO2Mol > 0.0)
    out << " ("
        << Readable(KmolPerHToNm3PerH(result.Furnace.OxidantO2Mol + result.Furnace.OxidantN2Mol))
        << " Nm3/h)";
  out << ", P = " << Readable(conditions.Furnace.PressureAtm) << " atm\n";
  out << "air set " << AirControlText(conditions) << "; furnace fraction "
      << Readable(conditions.FurnaceFraction) << "\n";
  // Inlet and tail ratios print "-" when the run stopped, matching the nulls in JSON.
  if (!result.Stages.empty())
    out << "H2S/SO2: furnace " << Readable(result.FurnaceRatio) << ", first converter inlet "
        << (done ? Readable(result.ConverterInletRatio) : std::string("-")) << ", tail gas "
        << (done ? Readable(result.H2SSO2Ratio) : std::string("-")) << "\n";
  out << '\n';
  out << PadRight("unit", 16) << PadLeft("T in K", 10) << PadLeft("T out K", 10)
      << PadLeft("S cond", 14) << PadLeft("% of feed", 11) << PadLeft("H2S/SO2", 10)
      << PadLeft(rates ? "duty kW" : "heat kJ", 14) << PadLeft(rates ? "steam kg/h" : "", 12)
      << '\n';
  for (const TrainStage& stage : result.Stages) {
    // Without SO2 the ratio is NaN, and the column shows "-".
    const double ratio =
        stage.Outlet[sp::SO2] > 0.0 ? stage.Outlet[sp::H2S] / stage.Outlet[sp::SO2] : std::nan("");
    out << PadRight(UnitName(stage.Unit, stage.Number, request.Voice), 16)
        << PadLeft(FormatFixed(stage.TemperatureInK, 0, 2), 10)
        << PadLeft(FormatFixed(stage.TemperatureOutK, 0, 2), 10)
        << PadLeft(FormatFixed(SulfurInFlowUnit(stage.SulfurCondensedMol, unit), 0, 4), 14)
        << PadLeft(FormatFixed(stage.SulfurCondensedPercent, 0, 2), 11)
        << PadLeft(std::isfinite(ratio) ? FormatFixed(ratio, 0, 3) : std::string("-"), 10)
        << PadLeft(FormatFixed(rates ? CoreHeatToKW(stage.HeatKJ) : stage.HeatKJ, 0, 1), 14)
        << PadLeft(
               rates && stage.SteamHeatKJPerKg > 0.0
                   ? FormatFixed(CoreHeatToKW(stage.HeatKJ) * 3600.0 / stage.SteamHeatKJPerKg, 0, 1)
                   : std::string(rates ? "-" : ""),
               12);
    // Dew point and margin are printed only for converters, and only when a positive dew point was
    // found.
    if (stage.Unit == TrainUnit::Converter && stage.DewPointK > 0.0)
      out << "  dew point " << FormatFixed(stage.DewPointK, 0, 2) << " K, margin "
          << FormatFixed(stage.DewPointMarginK, 0, 2) << " K";
    out << '\n';
    for (const std::string& warning : stage.Warnings) out << "  warning: " << warning << '\n';
  }
  // Recovery, losses, tail gas and stack are shown only for a solved train.
  if (done) {
    out << "\nrecovery: " << FormatFixed(100.0 * result.Recovery, 0, 3) << " % ("
        << Readable(SulfurInFlowUnit(result.SulfurCondensedMol, unit)) << " of "
        << Readable(SulfurInFlowUnit(result.FeedSulfurMol, unit)) << ' ' << per << " S";
    if (rates) {
      const double tonnes = SulfurKmolPerHToTonnesPerDay(result.SulfurCondensedMol);
      // Long tons per day come from the metric figure through kilograms: tonnes × kg per tonne /
      // kg per long ton.
      out << ", " << FormatFixed(tonnes, 0, 2) << " t/d, "
          << FormatFixed(tonnes * kKilogramPerTonne / kKilogramPerLongTon, 0, 2) << " LT/D";
    }
    out << ")\nsulfur lost in the tail gas: "
        << Readable(SulfurInFlowUnit(result.SulfurLostMol, unit)) << ' ' << per << " S, H2S/SO2 "
        << Readable(result.H2SSO2Ratio) << "\n\ntail gas at "
        << FormatFixed(result.TailGasTemperatureK, 0, 2) << " K:\n";
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
      out << PadLeft(SpeciesNames[s], 8) << "  " << Readable(InFlowUnit(result.TailGas[s], unit, s))
          << ' ' << per << '\n';
    const IncineratorResult& stack = result.Stack;
    // The stack temperature is kept in kelvin and shown in °C.
    out << "\nstack after the incinerator at "
        << FormatFixed(stack.TemperatureK - kCelsiusToKelvin, 0, 1) << " °C: ";
    // When the incinerator did not solve, only its message is printed.
    if (stack.Status != SolveStatus::Solved) {
      out << stack.Message << '\n';
    } else {
      out << "fuel " << Readable(InFlowUnit(stack.Fuel[15], unit, 15)) << ' ' << per << " CH4, air "
          << Readable(InFlowUnit(stack.Air[sp::O2], unit, sp::O2)) << ' ' << per << " O2 + "
          << Readable(InFlowUnit(stack.Air[sp::N2], unit, sp::N2)) << ' ' << per << " N2\n  SO2 "
          << FormatFixed(stack.SO2PpmvDry, 0, 1) << " ppmv dry ("
          << FormatFixed(stack.O2PercentDry, 0, 2) << " % O2 dry), "
          << FormatFixed(stack.SO2PpmvDryZeroO2, 0, 1) << " ppmv dry at 0 % O2";
      if (rates) {
        const double kgh = stack.FlueGas[sp::SO2] * MolarMass(sp::SO2);
        out << ", " << FormatFixed(kgh, 0, 2) << " kg/h, "
            << FormatFixed(KgPerHToTonnesPerDay(kgh), 0, 3) << " t/d";
      }
      out << '\n';
    }
  }
  // The header reads "warnings: none" when the list is empty; otherwise one line follows per
  // warning, with its code.
  out << "\nwarnings: " << (result.Warnings.empty() ? "none" : "") << '\n';
  for (const TrainWarning& warning : result.Warnings)
    out << "  [" << warning.Code << "] " << warning.Message << '\n';
  return done ? std::string() : result.Message;
}

}  // namespace tav::cli
