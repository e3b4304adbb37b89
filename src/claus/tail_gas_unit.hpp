#pragma once
// The tail-gas treating unit after the last condenser (reducing type) and the closed sulfur
// recovery unit around it: hydrogenation reactor, quench, amine absorber of specified
// performance, regenerator, and the acid gas they recover sent back to the furnace.

#include <cstdint>
#include <string>
#include <vector>

#include "claus/claus_train.hpp"

namespace tav {

inline constexpr double kBarToAtm = 1.0 / 1.01325;  // 1 atm = 1.01325 bar

struct TailGasConditions {
  double HydrogenationInletK = 280.0 + kCelsiusToKelvin;
  // Least H2 left at the hydrogenation outlet, mole fraction of the dry gas; below it SO2 would
  // break through, so hydrogen is added from outside to keep it.
  double LeastHydrogenDryFraction = 0.015;
  double QuenchOutletK = 40.0 + kCelsiusToKelvin;
  double H2SSlipPpmv = 10.0;          // H2S left in the treated gas, wet
  double CO2AbsorbedFraction = 0.15;  // of the CO2 entering the absorber
  double RefluxDrumK = 50.0 + kCelsiusToKelvin;
  double RefluxDrumPressureAtm = 1.9 * kBarToAtm;
  // The absorbed acid gas joins the fresh acid gas at the furnace; false: it leaves the unit.
  bool Recycle = true;
  // The recycle loop: the largest relative change of the recycle that ends it, and the passes
  // allowed.
  double LoopTolerance = 1e-10;
  int32_t MaxLoopIterations = 50;
};

// BadInput for settings out of range.
void CheckTailGasConditions(const TailGasConditions& conditions);

// Saturation pressure of water over 273.16-647.096 K, atm (the IAPWS-IF97 saturation line).
double WaterSaturationPressureAtm(double temperatureK);

// Reheated to its inlet temperature with the outside hydrogen (pure H2, joined before the
// reheater), then the equilibrium of the 14 species at the temperature where the outlet's enthalpy
// equals the inlet's. Hydrocarbons pass unchanged.
struct HydrogenationOutlet {
  SolveStatus Status = SolveStatus::Solved;
  std::string Message;
  ProcessGas Inlet{};   // after the reheater, with the outside hydrogen
  ProcessGas Outlet{};  // at the adiabatic outlet temperature
  double HydrogenAddedMol = 0.0;
  double ReheatDutyKJ = 0.0;  // heat given to the gas in the reheater
  double OutletHydrogenDryFraction = 0.0;
  int32_t SolveCount = 0;
};
HydrogenationOutlet HydrogenationReactor(EquilibriumSolver& solver, const ProcessGas& tailGas,
                                         const TailGasConditions& conditions);

// Cooled to `outletK`: water condenses until the gas is saturated (its H2O partial pressure the
// saturation pressure); the sour water leaves with no gas dissolved in it. A gas below saturation
// keeps its water.
struct QuenchOutlet {
  ProcessGas Outlet{};
  double WaterCondensedMol = 0.0;
};
QuenchOutlet Quench(const ProcessGas& inlet, double outletK);

// H2O leaving the reflux drum with each mole of acid gas, saturated at its temperature and
// pressure: x / (1 - x) with x = psat / P.
double RefluxDrumWaterPerMol(double drumK, double drumAtm);

// Specified performance: H2S left in the treated gas at `slipPpmv` (all of it when the gas holds
// less), `co2Fraction` of the CO2 absorbed, nothing else. The lean amine takes from the gas the
// water its acid gas carries off the reflux drum (`waterPerAcidGasMol` per mole absorbed), so the
// amine's water stays constant.
struct AbsorberOutlet {
  SolveStatus Status = SolveStatus::Solved;
  std::string Message;
  ProcessGas TreatedGas{};
  double H2SAbsorbedMol = 0.0;
  double CO2AbsorbedMol = 0.0;
  double WaterToAmineMol = 0.0;
  double H2SPpmv = 0.0;  // in the treated gas, wet
};
AbsorberOutlet AmineAbsorber(const ProcessGas& inlet, double slipPpmv, double co2Fraction,
                             double waterPerAcidGasMol);

// The absorbed H2S and CO2 off the reflux drum, saturated with water at its temperature.
ProcessGas Regenerator(double h2sMol, double co2Mol, double drumK, double drumAtm);

// The units after the train, one pass: hydrogenation, quench, absorber and regenerator.
struct TailGasResult {
  SolveStatus Status = SolveStatus::Failed;
  std::string Message;
  HydrogenationOutlet Hydrogenation{};
  QuenchOutlet QuenchStage{};
  AbsorberOutlet Absorber{};
  ProcessGas AcidGas{};  // off the reflux drum
  int32_t SolveCount = 0;
};
TailGasResult TailGasTreating(EquilibriumSolver& solver, const ProcessGas& tailGas,
                              const TailGasConditions& conditions);

// The closed unit: the train fed with the fresh acid gas and the recycled acid gas (the air
// search of the train inside the loop), the tail-gas unit after it, the recycle solved by
// Wegstein's method on its H2S, CO2 and H2O, and the treated gas burnt in the incinerator.
struct SulfurRecoveryUnitResult {
  SolveStatus Status = SolveStatus::Failed;
  std::string Message;  // why it stopped, with the last residual for a loop that did not close
  TrainResult Train{};  // of the last pass: its feed is the fresh and the recycled acid gas
  TailGasResult TailGas{};
  Composition FreshFeed{};
  ProcessGas Recycle{};  // the acid gas fed to the furnace in the last pass
  double FreshSulfurMol = 0.0;
  double StackSulfurMol = 0.0;  // S atoms in the treated gas
  double Recovery = 0.0;        // 1 - stack sulfur / fresh sulfur
  // The treated gas burnt in the incinerator with the train's stack settings (the train's own
  // Stack burns its tail gas, which no longer leaves the unit); computed when the loop closes.
  IncineratorResult Stack{};
  int32_t LoopIterations = 0;  // trains run
  double LoopResidual = 0.0;   // largest relative change of the recycle in the last pass
  int32_t SolveCount = 0;
};
SulfurRecoveryUnitResult SulfurRecoveryUnit(EquilibriumSolver& solver, const Composition& freshFeed,
                                            const TrainConditions& train,
                                            const TailGasConditions& conditions);

}  // namespace tav
