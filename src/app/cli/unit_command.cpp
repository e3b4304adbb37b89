// tavirelo-cli unit: the closed sulfur recovery unit, the Claus train with the tail-gas unit after
// it and the absorbed acid gas recycled to the furnace, and its overall recovery.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cli/commands.hpp"
#include "app/cli/train_output.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/trace_log.hpp"

namespace tav::cli {
namespace {

using Json = nlohmann::ordered_json;

Json AmountsOf(const Composition& amounts) {
  Json json = Json::object();
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    json[std::string(SpeciesNames[s])] = amounts[s];
  return json;
}

TailGasConditions TailGasConditionsFor(const UnitRequest& request) {
  TailGasConditions c;
  if (request.H2SSlipPpmv) c.H2SSlipPpmv = *request.H2SSlipPpmv;
  if (request.CO2AbsorbedPercent) c.CO2AbsorbedFraction = *request.CO2AbsorbedPercent / 100.0;
  if (request.HydrogenationC) c.HydrogenationInletK = *request.HydrogenationC + kCelsiusToKelvin;
  if (request.LeastH2Percent) c.LeastHydrogenDryFraction = *request.LeastH2Percent / 100.0;
  if (request.QuenchC) c.QuenchOutletK = *request.QuenchC + kCelsiusToKelvin;
  if (request.RefluxDrumC) c.RefluxDrumK = *request.RefluxDrumC + kCelsiusToKelvin;
  if (request.RefluxDrumBar) c.RefluxDrumPressureAtm = *request.RefluxDrumBar * kBarToAtm;
  CheckTailGasConditions(c);
  return c;
}

}  // namespace

Json UnitJson(const SulfurRecoveryUnitResult& unit, const TrainConditions& conditions) {
  // The unit runs on the case's amounts as one batch, in mol.
  Json document = TrainCommandJson(unit.Train, conditions, FlowSettings{FlowUnit::Mol, true, {}});
  const bool done = unit.Status == SolveStatus::Solved;
  document["status"] = StatusCode(unit.Status);
  document["message"] = unit.Message;
  document["recovery"] = done ? Json(unit.Recovery) : Json(nullptr);
  document["train_recovery"] =
      unit.Train.Status == SolveStatus::Solved ? Json(unit.Train.Recovery) : Json(nullptr);
  const TailGasResult& t = unit.TailGas;
  Json tgtu;
  tgtu["hydrogenation"] = {
      {"inlet_temperature_K", t.Hydrogenation.Inlet.TemperatureK},
      {"outlet_temperature_K", t.Hydrogenation.Outlet.TemperatureK},
      {"h2_added", t.Hydrogenation.HydrogenAddedMol},
      {"outlet_h2_dry_percent", 100.0 * t.Hydrogenation.OutletHydrogenDryFraction},
      {"reheat_kJ", t.Hydrogenation.ReheatDutyKJ},
      {"amounts", AmountsOf(t.Hydrogenation.Outlet.Amounts)}};
  tgtu["quench"] = {{"temperature_K", t.QuenchStage.Outlet.TemperatureK},
                    {"water_condensed", t.QuenchStage.WaterCondensedMol},
                    {"amounts", AmountsOf(t.QuenchStage.Outlet.Amounts)}};
  tgtu["absorber"] = {{"treated_gas", AmountsOf(t.Absorber.TreatedGas.Amounts)},
                      {"h2s_ppmv", t.Absorber.H2SPpmv},
                      {"h2s_absorbed", t.Absorber.H2SAbsorbedMol},
                      {"co2_absorbed", t.Absorber.CO2AbsorbedMol},
                      {"water_to_amine", t.Absorber.WaterToAmineMol}};
  tgtu["recycle"] = AmountsOf(unit.Recycle.Amounts);
  tgtu["recycle_temperature_K"] = unit.Recycle.TemperatureK;
  tgtu["loop_iterations"] = unit.LoopIterations;
  document["tgtu"] = std::move(tgtu);
  document["loop_residual"] = unit.LoopResidual;
  document["stack_sulfur_mol"] = done ? Json(unit.StackSulfurMol) : Json(nullptr);
  // The incinerator after the tail-gas unit is not built yet: the train's stack (after its last
  // condenser) is not this unit's stack.
  document["stack"] = nullptr;
  // "warnings": the train's, as `train --json` gives them.
  document["solve_count"] = unit.SolveCount;
  return document;
}

void RunUnit(const UnitRequest& request, std::ostream& out, std::ostream& /*err*/) {
  const Case problem = ReadCaseFile(request.Train.ProblemFile);
  const TrainConditions conditions = TrainConditionsFor(request.Train, problem);
  const TailGasConditions tailGas = TailGasConditionsFor(request);
  DataBank bank;
  const auto bankPath = ChooseDataBank(request.Train.BankFile, ".", request.Train.ProgramDir,
                                       request.Train.InstalledBank);
  LoadDataBank(bank, bankPath);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  SulfurRecoveryUnitResult unit;
  try {
    if (request.TailGasUnit) {
      unit = SulfurRecoveryUnit(solver, problem.Feed, conditions, tailGas);
    } else {
      unit.Train = ClausTrain(solver, problem.Feed, conditions);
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
  Json document = UnitJson(unit, conditions);
  if (!request.TailGasUnit) document["tgtu"] = nullptr;
  if (request.Train.Json) {
    out << document.dump(2) << '\n';
    return;
  }
  const bool done = unit.Status == SolveStatus::Solved;
  char line[200];
  out << "status " << StatusCode(unit.Status) << (done ? " (computed)" : " (stopped)") << '\n';
  if (!unit.Message.empty()) out << "message: " << unit.Message << '\n';
  if (unit.Train.Status == SolveStatus::Solved) {
    std::snprintf(line, sizeof line, "train recovery: %.4f %%\n", 100.0 * unit.Train.Recovery);
    out << line;
  }
  if (done && request.TailGasUnit) {
    const TailGasResult& t = unit.TailGas;
    std::snprintf(line, sizeof line,
                  "hydrogenation: %.2f K -> %.2f K, outside H2 %.6g mol, H2 at the outlet %.3f %% "
                  "dry\n",
                  t.Hydrogenation.Inlet.TemperatureK, t.Hydrogenation.Outlet.TemperatureK,
                  t.Hydrogenation.HydrogenAddedMol,
                  100.0 * t.Hydrogenation.OutletHydrogenDryFraction);
    out << line;
    std::snprintf(line, sizeof line, "quench: %.2f K, sour water %.6g mol\n",
                  t.QuenchStage.Outlet.TemperatureK, t.QuenchStage.WaterCondensedMol);
    out << line;
    std::snprintf(line, sizeof line,
                  "absorber: H2S left %.4g ppmv, H2S absorbed %.6g mol, CO2 absorbed %.6g mol\n",
                  t.Absorber.H2SPpmv, t.Absorber.H2SAbsorbedMol, t.Absorber.CO2AbsorbedMol);
    out << line;
    std::snprintf(line, sizeof line, "recycle loop: %d passes, last relative change %.3g\n",
                  unit.LoopIterations, unit.LoopResidual);
    out << line;
    std::snprintf(line, sizeof line, "sulfur to the stack %.6g mol of %.6g fed\n",
                  unit.StackSulfurMol, unit.FreshSulfurMol);
    out << line;
  }
  if (done) {
    std::snprintf(line, sizeof line, "overall recovery: %.4f %%\n", 100.0 * unit.Recovery);
    out << line;
  }
}

}  // namespace tav::cli
