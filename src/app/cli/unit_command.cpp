// tavirelo-cli unit: the closed sulfur recovery unit, the Claus train with the tail-gas unit after
// it and the absorbed acid gas recycled to the furnace, and its overall recovery.

#include <cstdio>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/commands.hpp"
#include "app/cli/train_output.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/trace_log.hpp"
#include "model/units.hpp"
#include "run/plant_flows.hpp"
#include "run/plant_json.hpp"
#include "run/train_settings.hpp"
#include "run/voice.hpp"

namespace tav::cli {
namespace {

using Json = nlohmann::ordered_json;

// The case's "tgtu" settings, each option given on the command line in place of its key.
TailGasConditions TailGasConditionsFor(const UnitRequest& request, const Case& problem) {
  // Starts from the case's tgtu settings. Each option that was given overrides one field, with
  // units converted. Percentages are divided by 100, so 20 becomes 0.20. Celsius values have
  // kCelsiusToKelvin added, and bar values are multiplied by kBarToAtm.
  TailGasConditions c =
      TailGasConditionsOf(TgtuSettingsOf(problem, request.Train.ProblemFile.string()));
  if (request.H2SSlipPpmv) c.H2SSlipPpmv = *request.H2SSlipPpmv;
  if (request.CO2AbsorbedPercent) c.CO2AbsorbedFraction = *request.CO2AbsorbedPercent / 100.0;
  if (request.HydrogenationC) c.HydrogenationInletK = *request.HydrogenationC + kCelsiusToKelvin;
  if (request.LeastH2Percent) c.LeastHydrogenDryFraction = *request.LeastH2Percent / 100.0;
  if (request.QuenchC) c.QuenchOutletK = *request.QuenchC + kCelsiusToKelvin;
  if (request.RefluxDrumC) c.RefluxDrumK = *request.RefluxDrumC + kCelsiusToKelvin;
  if (request.RefluxDrumBar) c.RefluxDrumPressureAtm = *request.RefluxDrumBar * kBarToAtm;
  // The check runs after all overrides, so command-line values are validated like case values. A
  // bad setting is reported before the data bank is opened.
  CheckTailGasConditions(c);
  return c;
}

}  // namespace

// The unit's JSON is the train's document with the unit's keys added by AddUnitKeys, in the same
// flow unit, so both commands share the train's keys.
Json UnitJson(const SulfurRecoveryUnitResult& unit, const TrainConditions& conditions,
              const FlowSettings& flows, Language language) {
  Json document = TrainCommandJson(unit.Train, conditions, flows, language);
  AddUnitKeys(document, unit, flows.Unit);
  return document;
}

// Resolves and checks all conditions first, then opens the bank, solves the closed unit or the
// bare train, puts the messages in the chosen voice, and prints JSON or text.
void RunUnit(const UnitRequest& request, std::ostream& out, std::ostream& /*err*/) {
  const Case problem = ReadProblem(request.Train.ProblemFile, request.Train.ProblemText);
  const TrainConditions conditions = TrainConditionsFor(request.Train, problem);
  const TailGasConditions tailGas = TailGasConditionsFor(request, problem);
  const FlowSettings flows = FlowsFor(problem, request.Train.ProblemFile.string(),
                                      request.Train.FlowUnit, request.Train.FeedTotal);
  // CoreFeed builds the fresh feed from the case in the flow settings. The train and the unit both
  // start from it.
  const Composition feed = CoreFeed(problem, flows);
  const auto bankPath = ChooseDataBank(request.Train.BankFile, ".", request.Train.ProgramDir,
                                       request.Train.InstalledBank);
  const std::shared_ptr<const DataBank> bank = OpenDataBank(bankPath, request.Train.Banks);
  NullSink viewer, messages;
  EquilibriumSolver solver(*bank, TraceFiles{viewer, messages});
  SulfurRecoveryUnitResult unit;
  try {
    // Without the tail-gas unit, the result is filled from the bare train so that the same JSON
    // and text code serves both cases. In that case the stack sulfur is the train's sulfur lost,
    // there is one loop pass, and the overall recovery equals the train's.
    if (request.TailGasUnit) {
      unit = SulfurRecoveryUnit(solver, feed, conditions, tailGas);
    } else {
      unit.Train = ClausTrain(solver, feed, conditions);
      unit.FreshFeed = feed;
      unit.FreshSulfurMol = unit.Train.FeedSulfurMol;
      unit.StackSulfurMol = unit.Train.SulfurLostMol;
      unit.Stack = unit.Train.Stack;
      unit.Status = unit.Train.Status;
      unit.Message = unit.Train.Message;
      unit.Recovery = unit.Train.Recovery;
      unit.LoopIterations = 1;
      unit.SolveCount = unit.Train.SolveCount;
    }
  } catch (const NumericFailure& failure) {
    throw failure.In("sulfur recovery unit");
  } catch (const IoError& failure) {
    throw IoError(bankPath.string() + ": " + failure.what());
  }
  // SayIn rewrites the result's messages in the chosen voice before either output is built from
  // them.
  SayIn(unit, request.Train.Voice);
  Json document = UnitJson(unit, conditions, flows, request.Train.Voice);
  // When the tail-gas unit was not run, the tgtu key is present but null.
  if (!request.TailGasUnit) document["tgtu"] = nullptr;
  if (request.Train.Json) {
    // Notes hold the assumed-flow-unit note only when the case gave no unit; otherwise they are an
    // empty array.
    document["notes"] = flows.UnitGiven ? Json::array() : Json::array({kFlowUnitAssumedNote});
    WriteJson(std::move(document), out, request.Train.JsonTree);
    return;
  }
  // done is the whole unit's status. The train line below tests the train's own status, so a train
  // that solved inside a unit that stopped still shows its recovery.
  const bool done = unit.Status == SolveStatus::Solved;
  const FlowUnit u = flows.Unit;
  const std::string unitName(FlowUnitName(u));
  // per points into unitName, which lives until the function returns, so it stays valid for every
  // snprintf below.
  const char* per = unitName.c_str();
  // Every text line is formatted into this 240-character buffer; snprintf cuts off a longer line
  // instead of writing past it.
  char line[240];
  out << "status " << StatusCode(unit.Status) << (done ? " (computed)" : " (stopped)") << '\n';
  if (!flows.UnitGiven) out << "note: " << kFlowUnitAssumedNote << '\n';
  if (!unit.Message.empty()) out << "message: " << unit.Message << '\n';
  if (unit.Train.Status == SolveStatus::Solved) {
    std::snprintf(line, sizeof line, "train recovery: %.4f %%\n", 100.0 * unit.Train.Recovery);
    out << line;
  }
  // The hydrogenation, quench, absorber and loop lines appear only when the unit solved with the
  // tail-gas unit in it.
  if (done && request.TailGasUnit) {
    const TailGasResult& t = unit.TailGas;
    std::snprintf(line, sizeof line,
                  "hydrogenation: %.2f K -> %.2f K, outside H2 %.6g %s, H2 at the outlet %.3f %% "
                  "dry\n",
                  t.Hydrogenation.Inlet.TemperatureK, t.Hydrogenation.Outlet.TemperatureK,
                  InFlowUnit(t.Hydrogenation.HydrogenAddedMol, u, sp::H2), per,
                  100.0 * t.Hydrogenation.OutletHydrogenDryFraction);
    out << line;
    std::snprintf(line, sizeof line, "quench: %.2f K, sour water %.6g %s\n",
                  t.QuenchStage.Outlet.TemperatureK,
                  InFlowUnit(t.QuenchStage.WaterCondensedMol, u, sp::H2O), per);
    out << line;
    std::snprintf(line, sizeof line,
                  "absorber: H2S left %.4g ppmv, H2S absorbed %.6g %s, CO2 absorbed %.6g %s\n",
                  t.Absorber.H2SPpmv, InFlowUnit(t.Absorber.H2SAbsorbedMol, u, sp::H2S), per,
                  InFlowUnit(t.Absorber.CO2AbsorbedMol, u, sp::CO2), per);
    out << line;
    std::snprintf(line, sizeof line, "recycle loop: %d passes, last relative change %.3g\n",
                  unit.LoopIterations, unit.LoopResidual);
    out << line;
  }
  if (done) {
    // Sulfur amounts are converted as sulfur with SulfurInFlowUnit. The other species use
    // InFlowUnit with their own index.
    std::snprintf(line, sizeof line, "sulfur to the stack %.6g of %.6g %s S fed\n",
                  SulfurInFlowUnit(unit.StackSulfurMol, u),
                  SulfurInFlowUnit(unit.FreshSulfurMol, u), per);
    out << line;
    const IncineratorResult& stack = unit.Stack;
    std::snprintf(line, sizeof line,
                  "stack after the incinerator at %.1f C: ", stack.TemperatureK - kCelsiusToKelvin);
    out << line;
    // When the incinerator did not solve, its message takes the place of the fuel, air and SO2
    // figures on the same line.
    if (stack.Status != SolveStatus::Solved) {
      out << stack.Message << '\n';
    } else {
      std::snprintf(line, sizeof line,
                    "fuel %.6g %s CH4, air %.6g %s O2 + %.6g %s N2\n  SO2 %.1f ppmv dry (%.2f %% "
                    "O2 dry), %.1f ppmv dry at 0 %% O2",
                    InFlowUnit(stack.Fuel[15], u, 15), per,
                    InFlowUnit(stack.Air[sp::O2], u, sp::O2), per,
                    InFlowUnit(stack.Air[sp::N2], u, sp::N2), per, stack.SO2PpmvDry,
                    stack.O2PercentDry, stack.SO2PpmvDryZeroO2);
      out << line;
      // The SO2 mass rate is printed only when the flow unit is a rate. The flue gas SO2 amount
      // times its molar mass gives kg/h, which is then converted to tonnes per day.
      if (IsRate(u)) {
        const double kgh = stack.FlueGas[sp::SO2] * MolarMass(sp::SO2);
        std::snprintf(line, sizeof line, ", %.2f kg/h, %.3f t/d", kgh, KgPerHToTonnesPerDay(kgh));
        out << line;
      }
      out << '\n';
    }
    // The overall recovery is printed only when the unit solved, as a percentage with four
    // decimals.
    std::snprintf(line, sizeof line, "overall recovery: %.4f %%\n", 100.0 * unit.Recovery);
    out << line;
  }
}

}  // namespace tav::cli
