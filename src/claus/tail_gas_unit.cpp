// The tail-gas treating unit and the closed sulfur recovery unit with its recycle loop.

#include "claus/tail_gas_unit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "claus/sulfur_vapour.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

constexpr int kMaxSteps = 60;
// The hydrogenation's enthalpy balance closes to this fraction of the gas's enthalpy scale, its
// temperature to this width, and its outlet H2 to this fraction of the gas.
constexpr double kBalanceTolerance = 1e-13;
constexpr double kWidthK = 1e-10;
constexpr double kHydrogenTolerance = 1e-13;

std::string Kelvin(double temperatureK) {
  return FormatFixed(temperatureK, 0, 2) + " K";
}

std::string Number(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.3g", value);
  return buffer;
}

double Total(const Composition& amounts) {
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) total += amounts[s];
  return total;
}

double DryHydrogenFraction(const Composition& gas) {
  const double dry = Total(gas) - gas[sp::H2O];
  return dry > 0.0 ? gas[sp::H2] / dry : 0.0;
}

// The adiabatic equilibrium of the 14 species of `inlet`, hydrocarbons passing unchanged.
struct Adiabatic {
  bool Solved = false;
  ProcessGas Outlet{};
  int32_t Solves = 0;
};

// The same elements in the species the reduced gas holds most of (H2S, H2O, CO2, H2, N2), as far
// as its H2 and H2O allow: the equilibrium is the same, and no trace below the solver's least
// amount (1e-8) is dropped with its atoms.
Composition Reduced(Composition gas) {
  gas[sp::S2] += 3.0 * gas[sp::S6] + 4.0 * gas[sp::S8];
  gas[sp::S6] = gas[sp::S8] = 0.0;
  gas[sp::N2] += 0.5 * gas[sp::NH3];
  gas[sp::H2] += 1.5 * gas[sp::NH3];
  gas[sp::NH3] = 0.0;
  const auto react = [&](int species, std::initializer_list<std::pair<int, double>> with) {
    for (const auto& [other, nu] : with)
      if (nu < 0.0 && gas[other] < -nu * gas[species]) return;
    for (const auto& [other, nu] : with) gas[other] += nu * gas[species];
    gas[species] = 0.0;
  };
  react(sp::O2, {{sp::H2, -2.0}, {sp::H2O, 2.0}});
  react(sp::CS2, {{sp::H2O, -2.0}, {sp::CO2, 1.0}, {sp::H2S, 2.0}});
  react(sp::COS, {{sp::H2O, -1.0}, {sp::CO2, 1.0}, {sp::H2S, 1.0}});
  react(sp::CO, {{sp::H2O, -1.0}, {sp::CO2, 1.0}, {sp::H2, 1.0}});
  react(sp::SO2, {{sp::H2, -3.0}, {sp::H2S, 1.0}, {sp::H2O, 2.0}});
  react(sp::S2, {{sp::H2, -2.0}, {sp::H2S, 2.0}});
  return gas;
}

Adiabatic AdiabaticEquilibrium(EquilibriumSolver& solver, const ProcessGas& inlet) {
  const DataBank& bank = solver.Bank();
  Composition gas = inlet.Amounts;
  Composition passing{};
  for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s) std::swap(gas[s], passing[s]);
  gas = Reduced(gas);
  const double inletEnthalpy = CompositionEnthalpy(bank, inlet.Amounts, inlet.TemperatureK);
  double scale = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (inlet.Amounts[s] != 0.0)
      scale += inlet.Amounts[s] * (std::fabs(SpeciesEnthalpy(bank, s, inlet.TemperatureK)) + 1.0);
  const double tolerance = kBalanceTolerance * scale;

  Adiabatic result;
  result.Outlet.PressureAtm = inlet.PressureAtm;
  struct Point {
    double T = 0.0, Residual = 0.0;
    Composition Gas{};
  };
  const auto evaluate = [&](double temperatureK, Point& point) {
    const SolveResult solve = solver.SolveRestrictedEquilibrium(gas, RestrictionAmounts{},
                                                                temperatureK, inlet.PressureAtm);
    ++result.Solves;
    if (solve.Status != SolveStatus::Solved) return false;
    point.T = temperatureK;
    point.Gas = *solve.Amounts;
    for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s) point.Gas[s] = passing[s];
    point.Residual = CompositionEnthalpy(bank, point.Gas, temperatureK) - inletEnthalpy;
    return true;
  };

  // The residual rises with temperature; secant steps from the inlet temperature, the first with
  // the heat capacity of the gas formed there, kept inside the bracket once there is one (else
  // halving it).
  Point last, best;
  if (!evaluate(inlet.TemperatureK, last)) return result;
  best = last;
  double low = kTrainLowestK, high = kTrainHighestK;
  double slope = (CompositionEnthalpy(bank, last.Gas, last.T + 1.0) -
                  CompositionEnthalpy(bank, last.Gas, last.T));
  for (int step = 1; step <= kMaxSteps && std::fabs(best.Residual) > tolerance; ++step) {
    (last.Residual < 0.0 ? low : high) = last.T;
    if (high - low <= kWidthK) break;
    double next = slope > 0.0 ? last.T - last.Residual / slope : (low + high) / 2;
    if (!(next > low && next < high)) next = (low + high) / 2;
    Point point;
    if (!evaluate(next, point)) return result;
    if (point.T != last.T) slope = (point.Residual - last.Residual) / (point.T - last.T);
    last = point;
    if (std::fabs(point.Residual) < std::fabs(best.Residual)) best = point;
  }
  result.Solved = true;
  result.Outlet.Amounts = best.Gas;
  result.Outlet.TemperatureK = best.T;
  return result;
}

}  // namespace

void CheckTailGasConditions(const TailGasConditions& c) {
  const auto inRange = [](double k) { return k >= kTrainLowestK && k <= kTrainHighestK; };
  if (!inRange(c.HydrogenationInletK))
    throw BadInput(
        "La temperatura de entrada del reactor de hidrogenación debe estar entre 200 y "
        "2500 K.");
  if (!(c.LeastHydrogenDryFraction >= 0.0 && c.LeastHydrogenDryFraction < 0.5))
    throw BadInput(
        "El H2 mínimo a la salida del reactor de hidrogenación debe estar entre 0 y "
        "50 % (base seca).");
  if (!(c.QuenchOutletK >= 273.16 && c.QuenchOutletK <= 373.15))
    throw BadInput("La temperatura de salida del enfriador debe estar entre 0.01 y 100 °C.");
  if (!(c.H2SSlipPpmv >= 0.0 && c.H2SSlipPpmv <= 1e5))
    throw BadInput("El H2S que deja el absorbedor debe estar entre 0 y 100000 ppmv.");
  if (!(c.CO2AbsorbedFraction >= 0.0 && c.CO2AbsorbedFraction <= 1.0))
    throw BadInput("La fracción de CO2 absorbida debe estar entre 0 y 1.");
  if (!(c.RefluxDrumK >= 273.16 && c.RefluxDrumK <= 423.15))
    throw BadInput("La temperatura del acumulador de reflujo debe estar entre 0.01 y 150 °C.");
  if (!(c.RefluxDrumPressureAtm > 0.0 && c.RefluxDrumPressureAtm <= 50.0 &&
        WaterSaturationPressureAtm(c.RefluxDrumK) < c.RefluxDrumPressureAtm))
    throw BadInput(
        "La presión del acumulador de reflujo debe estar sobre la presión de vapor del "
        "agua a su temperatura (y no pasar de 50 atm).");
  if (!(c.LoopTolerance > 0.0 && c.LoopTolerance < 1.0) || c.MaxLoopIterations < 1)
    throw BadInput("La tolerancia del reciclo debe estar entre 0 y 1, con una pasada al menos.");
}

HydrogenationOutlet HydrogenationReactor(EquilibriumSolver& solver, const ProcessGas& tailGas,
                                         const TailGasConditions& conditions) {
  const WarmStartScope warm(solver);
  const DataBank& bank = solver.Bank();
  RequireEnthalpyData(bank, kEquilibriumSpeciesCount);
  HydrogenationOutlet out;
  const double least = conditions.LeastHydrogenDryFraction;

  // One pass with `hydrogen` mol of outside H2; false when the equilibrium was not found.
  const auto pass = [&](double hydrogen) {
    ProcessGas inlet = tailGas;
    inlet.Amounts[sp::H2] += hydrogen;
    inlet.TemperatureK = conditions.HydrogenationInletK;
    const Adiabatic outlet = AdiabaticEquilibrium(solver, inlet);
    out.SolveCount += outlet.Solves;
    out.Inlet = inlet;
    out.HydrogenAddedMol = hydrogen;
    if (!outlet.Solved) {
      out.Status = SolveStatus::Failed;
      out.Message = "No se resolvió el equilibrio del reactor de hidrogenación.";
      return false;
    }
    out.Outlet = outlet.Outlet;
    out.OutletHydrogenDryFraction = DryHydrogenFraction(out.Outlet.Amounts);
    return true;
  };
  // Outlet H2 above (positive) or below the least share of the dry gas, mol.
  const auto excess = [&] {
    const Composition& gas = out.Outlet.Amounts;
    return gas[sp::H2] - least * (Total(gas) - gas[sp::H2O]);
  };

  if (!pass(0.0)) return out;
  double h0 = 0.0, g0 = excess();
  if (g0 < 0.0) {
    // Each mole of H2 added leaves (1 - least) mol more of H2 over the least once the sulfur is
    // reduced: secant steps from there.
    const double tolerance = kHydrogenTolerance * Total(tailGas.Amounts);
    double h1 = -g0 / (1.0 - least);
    bool closed = false;
    for (int step = 1; step <= kMaxSteps; ++step) {
      if (!pass(h1)) return out;
      const double g1 = excess();
      if (std::fabs(g1) <= tolerance || h1 == h0) {
        closed = true;
        break;
      }
      const double next = g1 != g0 ? h1 - g1 * (h1 - h0) / (g1 - g0) : h1 - g1 / (1.0 - least);
      h0 = h1;
      g0 = g1;
      h1 = std::max(next, 0.5 * h1);
    }
    if (!closed) {
      out.Status = SolveStatus::Failed;
      out.Message =
          "No se halló el H2 que mantiene el mínimo a la salida del reactor de "
          "hidrogenación.";
      return out;
    }
  }
  out.ReheatDutyKJ = CompositionEnthalpy(bank, out.Inlet.Amounts, out.Inlet.TemperatureK) -
                     CompositionEnthalpy(bank, tailGas.Amounts, tailGas.TemperatureK) -
                     out.HydrogenAddedMol * SpeciesEnthalpy(bank, sp::H2, out.Inlet.TemperatureK);
  return out;
}

QuenchOutlet Quench(const ProcessGas& inlet, double outletK) {
  QuenchOutlet out;
  out.Outlet = inlet;
  out.Outlet.TemperatureK = outletK;
  const double fraction = WaterSaturationPressureAtm(outletK) / inlet.PressureAtm;
  if (!(fraction < 1.0))
    throw BadInput("El agua hierve a la salida del enfriador a " + Kelvin(outletK) +
                   " y la presión del gas.");
  Composition& gas = out.Outlet.Amounts;
  const double dry = Total(gas) - gas[sp::H2O];
  const double saturated = fraction * dry / (1.0 - fraction);
  if (gas[sp::H2O] > saturated) {
    out.WaterCondensedMol = gas[sp::H2O] - saturated;
    gas[sp::H2O] = saturated;
  }
  return out;
}

double RefluxDrumWaterPerMol(double drumK, double drumAtm) {
  const double fraction = WaterSaturationPressureAtm(drumK) / drumAtm;
  return fraction / (1.0 - fraction);
}

AbsorberOutlet AmineAbsorber(const ProcessGas& inlet, double slipPpmv, double co2Fraction,
                             double waterPerAcidGasMol) {
  AbsorberOutlet out;
  out.TreatedGas = inlet;
  Composition& gas = out.TreatedGas.Amounts;
  const double r = waterPerAcidGasMol;
  const double y = slipPpmv * 1e-6;
  const double h2s = gas[sp::H2S];
  const double co2 = co2Fraction * gas[sp::CO2];
  // The gas without its H2S, less the CO2 absorbed and the water that goes with it; the H2S left,
  // x, then makes y of the treated gas: x = y (rest - r (h2s - x) + x).
  const double rest = Total(gas) - h2s - co2 * (1.0 + r);
  double left = y * (rest - r * h2s) / (1.0 - y * (1.0 + r));
  if (!(left >= 0.0) || left > h2s) left = h2s;
  out.H2SAbsorbedMol = h2s - left;
  out.CO2AbsorbedMol = co2;
  out.WaterToAmineMol = r * (out.H2SAbsorbedMol + co2);
  if (out.WaterToAmineMol > gas[sp::H2O]) {
    out.Status = SolveStatus::Failed;
    out.Message = "El gas no trae el agua que el gas ácido se lleva del acumulador de reflujo.";
    return out;
  }
  gas[sp::H2S] = left;
  gas[sp::CO2] -= co2;
  gas[sp::H2O] -= out.WaterToAmineMol;
  const double total = Total(gas);
  out.H2SPpmv = total > 0.0 ? 1e6 * left / total : 0.0;
  return out;
}

ProcessGas Regenerator(double h2sMol, double co2Mol, double drumK, double drumAtm) {
  ProcessGas acid;
  acid.Amounts[sp::H2S] = h2sMol;
  acid.Amounts[sp::CO2] = co2Mol;
  acid.Amounts[sp::H2O] = RefluxDrumWaterPerMol(drumK, drumAtm) * (h2sMol + co2Mol);
  acid.TemperatureK = drumK;
  acid.PressureAtm = drumAtm;
  return acid;
}

TailGasResult TailGasTreating(EquilibriumSolver& solver, const ProcessGas& tailGas,
                              const TailGasConditions& conditions) {
  const WarmStartScope warm(solver);
  CheckTailGasConditions(conditions);
  TailGasResult result;
  result.Hydrogenation = HydrogenationReactor(solver, tailGas, conditions);
  result.SolveCount = result.Hydrogenation.SolveCount;
  if (result.Hydrogenation.Status != SolveStatus::Solved) {
    result.Message = result.Hydrogenation.Message;
    return result;
  }
  result.QuenchStage = Quench(result.Hydrogenation.Outlet, conditions.QuenchOutletK);
  result.Absorber = AmineAbsorber(
      result.QuenchStage.Outlet, conditions.H2SSlipPpmv, conditions.CO2AbsorbedFraction,
      RefluxDrumWaterPerMol(conditions.RefluxDrumK, conditions.RefluxDrumPressureAtm));
  if (result.Absorber.Status != SolveStatus::Solved) {
    result.Message = result.Absorber.Message;
    return result;
  }
  result.AcidGas = Regenerator(result.Absorber.H2SAbsorbedMol, result.Absorber.CO2AbsorbedMol,
                               conditions.RefluxDrumK, conditions.RefluxDrumPressureAtm);
  result.Status = SolveStatus::Solved;
  return result;
}

SulfurRecoveryUnitResult SulfurRecoveryUnit(EquilibriumSolver& solver, const Composition& freshFeed,
                                            const TrainConditions& train,
                                            const TailGasConditions& conditions) {
  const WarmStartScope warm(solver);
  CheckTailGasConditions(conditions);
  SulfurRecoveryUnitResult result;
  result.FreshFeed = freshFeed;
  result.FreshSulfurMol = SulfurAtoms(freshFeed);
  constexpr int kTorn[] = {sp::H2S, sp::CO2, sp::H2O};

  // The tear stream: the recycled acid gas fed to the furnace (x) and the one the pass gives
  // back (g); Wegstein's step on each of its species after the first pass.
  Composition x{}, xBefore{}, gBefore{};
  bool fed = false;  // x holds an acid gas (the first pass runs on the fresh feed alone)
  // Each pass's air search starts from the oxidant the pass before found, its feed differing by
  // the recycle's change alone; its equilibria start from the answers of the pass before.
  TrainConditions passTrain = train;
  for (int pass = 1; pass <= conditions.MaxLoopIterations; ++pass) {
    Composition feed = freshFeed;
    if (fed)
      for (int s : kTorn) feed[s] += x[s];
    result.Train = ClausTrain(solver, feed, passTrain);
    if (result.Train.Status == SolveStatus::Solved && train.OxidantStartO2Mol == 0.0)
      passTrain.OxidantStartO2Mol = result.Train.Furnace.OxidantO2Mol;
    result.LoopIterations = pass;
    result.SolveCount += result.Train.SolveCount;
    result.Recycle.Amounts = x;
    result.Recycle.TemperatureK = conditions.RefluxDrumK;
    result.Recycle.PressureAtm = conditions.RefluxDrumPressureAtm;
    if (result.Train.Status != SolveStatus::Solved) {
      result.Message = result.Train.Message;
      return result;
    }
    const ProcessGas tail{result.Train.TailGas, result.Train.TailGasTemperatureK,
                          train.Furnace.PressureAtm};
    result.TailGas = TailGasTreating(solver, tail, conditions);
    result.SolveCount += result.TailGas.SolveCount;
    if (result.TailGas.Status != SolveStatus::Solved) {
      result.Message = result.TailGas.Message;
      return result;
    }
    const Composition& g = result.TailGas.AcidGas.Amounts;
    double change = 0.0, size = 0.0;
    for (int s : kTorn) {
      change = std::max(change, std::fabs(g[s] - x[s]));
      size = std::max(size, std::fabs(g[s]));
    }
    result.LoopResidual = size > 0.0 ? change / size : 0.0;
    if (!conditions.Recycle || result.LoopResidual < conditions.LoopTolerance) {
      if (!conditions.Recycle) result.LoopResidual = 0.0;
      result.Status = SolveStatus::Solved;
      break;
    }
    Composition next = g;
    if (pass > 1)
      for (int s : kTorn)
        if (x[s] != xBefore[s]) {
          const double slope = (g[s] - gBefore[s]) / (x[s] - xBefore[s]);
          // q bounded to [-5, 0]: acceleration only, never past a fivefold step.
          const double q = std::clamp(slope / (slope - 1.0), -5.0, 0.0);
          if (std::isfinite(q)) next[s] = q * x[s] + (1.0 - q) * g[s];
        }
    xBefore = x;
    gBefore = g;
    x = next;
    fed = true;
  }
  if (result.Status != SolveStatus::Solved) {
    result.Message = "El lazo del reciclo no se cerró en " +
                     std::to_string(conditions.MaxLoopIterations) +
                     " pasadas: último cambio relativo " + Number(result.LoopResidual) + ".";
    return result;
  }
  result.StackSulfurMol = SulfurAtoms(result.TailGas.Absorber.TreatedGas.Amounts);
  result.Recovery = 1.0 - result.StackSulfurMol / result.FreshSulfurMol;
  result.Stack = Incinerator(solver.Bank(), result.TailGas.Absorber.TreatedGas, train.Stack);
  return result;
}

}  // namespace tav
