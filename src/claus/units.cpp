// The units that change the gas without the Claus reaction at equilibrium over a catalyst: the
// waste-heat boiler, the sulfur condensers and the reheaters.

#include <algorithm>
#include <cmath>
#include <string>

#include "claus/claus_train.hpp"
#include "claus/sulfur_vapour.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

std::string Kelvin(double temperatureK) {
  return FormatFixed(temperatureK, 0, 2) + " K";
}

void CheckTemperature(double temperatureK, const char* unit) {
  if (!(temperatureK >= kTrainLowestK && temperatureK <= kTrainHighestK))
    throw BadInput(std::string("La temperatura de ") + unit +
                   " debe estar entre 200 y 2500 K (-73.15 y 2226.85 °C).");
}

// A unit that cools the gas (boiler, condenser) asked for a hotter outlet, or one that heats it
// (reheater) asked for a colder one, runs as asked: the temperatures are the user's to choose,
// and a train studied at odd settings still gives its balances. The stage says so.
void WarnAgainstPurpose(UnitOutlet& out, const char* unit, double inletK, double outletK,
                        bool heats) {
  if (heats ? !(outletK < inletK) : !(outletK > inletK)) return;
  out.Warnings.push_back(std::string(unit) + (heats ? " enfría" : " calienta") + " el gas, de " +
                         Kelvin(inletK) + " a " + Kelvin(outletK) + ".");
}

}  // namespace

double SulfurAtoms(const Composition& amounts) {
  return amounts[sp::H2S] + amounts[sp::SO2] + amounts[sp::COS] + 2.0 * amounts[sp::CS2] +
         2.0 * amounts[sp::S2] + 6.0 * amounts[sp::S6] + 8.0 * amounts[sp::S8];
}

UnitOutlet WasteHeatBoiler(EquilibriumSolver& solver, const ProcessGas& inlet, double outletK) {
  const WarmStartScope warm(solver);
  CheckTemperature(outletK, "salida de la caldera");
  UnitOutlet out;
  const Composition& gas = inlet.Amounts;
  // Slots in the solver's order: COS, CS2, H2, CO, H2S.
  const RestrictionAmounts held{
      {{gas[sp::COS], gas[sp::CS2], gas[sp::H2], gas[sp::CO], gas[sp::H2S]}}};
  // The vapour given as S2: the solve splits it again, and an S8 below the solver's least amount
  // (1e-8) would otherwise be dropped with its sulfur.
  Composition lumped = gas;
  lumped[sp::S2] += 3.0 * lumped[sp::S6] + 4.0 * lumped[sp::S8];
  lumped[sp::S6] = lumped[sp::S8] = 0.0;
  const SolveResult solve =
      solver.SolveRestrictedEquilibrium(lumped, held, outletK, inlet.PressureAtm);
  out.SolveCount = 1;
  WarnAgainstPurpose(out, "La caldera", inlet.TemperatureK, outletK, false);
  out.Outlet.Amounts = solve.Amounts.value_or(Composition{});
  out.Outlet.TemperatureK = outletK;
  out.Outlet.PressureAtm = inlet.PressureAtm;
  if (solve.Status != SolveStatus::Solved) {
    out.Status = SolveStatus::Failed;
    out.Message = "No se resolvió el equilibrio de la caldera a " + Kelvin(outletK) + ".";
  }
  return out;
}

UnitOutlet SulfurCondenser(EquilibriumSolver& solver, const ProcessGas& inlet,
                           double temperatureK) {
  const WarmStartScope warm(solver);
  CheckTemperature(temperatureK, "un condensador");
  UnitOutlet out;
  out.Outlet = inlet;
  out.Outlet.TemperatureK = temperatureK;
  WarnAgainstPurpose(out, "El condensador", inlet.TemperatureK, temperatureK, false);
  Composition& gas = out.Outlet.Amounts;
  const SulfurSplit split = SulfurSplitAt(solver, temperatureK);

  double rest = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (s != sp::S2 && s != sp::S6 && s != sp::S8) rest += gas[s];
  const double atomsIn = 2.0 * gas[sp::S2] + 6.0 * gas[sp::S6] + 8.0 * gas[sp::S8];
  if (!(atomsIn > 0.0)) return out;

  const double pressure = inlet.PressureAtm;
  const double vapour = SulfurVaporPressure(temperatureK);
  // The saturated gas: vapour at the vapour pressure of liquid sulfur, per molecule, beside the
  // rest of the gas (the dew-point relation p = (P - p) x sulfur / rest solved for the sulfur).
  if (vapour < pressure && rest > 0.0) {
    const Array1<double, 3> p = split.PartialPressures(vapour);
    const double scale = rest / (pressure - vapour);
    const double atomsSaturated = scale * (2.0 * p[1] + 6.0 * p[2] + 8.0 * p[3]);
    if (atomsIn > atomsSaturated) {
      gas[sp::S2] = scale * p[1];
      gas[sp::S6] = scale * p[2];
      gas[sp::S8] = scale * p[3];
      out.SulfurRemovedMol = atomsIn - atomsSaturated;
      return out;
    }
  }
  // Unsaturated: the same atoms re-split at the new temperature; nothing condenses.
  const Array1<double, 3> n = split.MoleculesFor(atomsIn, rest, pressure);
  gas[sp::S2] = n[1];
  gas[sp::S6] = n[2];
  gas[sp::S8] = n[3];
  return out;
}

UnitOutlet Reheater(const ProcessGas& inlet, double outletK) {
  CheckTemperature(outletK, "un recalentador");
  UnitOutlet out;
  out.Outlet = inlet;
  out.Outlet.TemperatureK = outletK;
  WarnAgainstPurpose(out, "El recalentador", inlet.TemperatureK, outletK, true);
  return out;
}

}  // namespace tav
