// The adiabatic catalytic converter: a root search in the outlet temperature on the enthalpy
// balance, each point a restricted equilibrium with the species the catalyst leaves alone held.

#include <algorithm>
#include <cmath>
#include <string>

#include "claus/claus_train.hpp"
#include "claus/sulfur_vapour.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

constexpr int kMaxSteps = 200;
constexpr double kFirstStepK = 25.0;
// The balance closes to this fraction of the gas's enthalpy scale, or the bracket is this narrow.
constexpr double kBalanceTolerance = 1e-13;
constexpr double kWidthK = 1e-10;

std::string Kelvin(double temperatureK) {
  return FormatFixed(temperatureK, 0, 2) + " K";
}

struct Point {
  double T = 0.0;
  double Residual = 0.0;  // outlet enthalpy less inlet enthalpy, kJ
  Composition Gas{};
};

}  // namespace

void CheckApproach(double approachK) {
  if (!(approachK >= 0.0 && approachK <= kLargestApproachK))
    throw BadInput("La aproximación al equilibrio debe estar entre 0 y " +
                   FormatFixed(kLargestApproachK, 0, 0) + " K.");
}

UnitOutlet CatalyticConverter(EquilibriumSolver& solver, const ProcessGas& inlet,
                              double hydrolysisFraction, double approachK) {
  const WarmStartScope warm(solver);
  if (!(hydrolysisFraction >= 0.0 && hydrolysisFraction < 1.0))
    throw BadInput("La fracción hidrolizada de COS y CS2 debe estar entre 0 y 1 (sin llegar a 1).");
  CheckApproach(approachK);
  if (!(inlet.TemperatureK >= kTrainLowestK && inlet.TemperatureK <= kTrainHighestK))
    throw BadInput("La temperatura de entrada del convertidor debe estar entre 200 y 2500 K.");
  const DataBank& bank = solver.Bank();
  RequireEnthalpyData(bank, kEquilibriumSpeciesCount);
  UnitOutlet out;
  out.Outlet = inlet;

  // COS + H2O -> CO2 + H2S and CS2 + 2 H2O -> CO2 + 2 H2S on the catalyst, before the Claus
  // reaction; what is left of them is held.
  Composition gas = inlet.Amounts;
  const double cos = hydrolysisFraction * gas[sp::COS];
  const double cs2 = hydrolysisFraction * gas[sp::CS2];
  gas[sp::COS] -= cos;
  gas[sp::CS2] -= cs2;
  gas[sp::H2O] -= cos + 2.0 * cs2;
  gas[sp::CO2] += cos + cs2;
  gas[sp::H2S] += cos + 2.0 * cs2;
  if (gas[sp::H2O] < 0.0) {
    out.Status = SolveStatus::Failed;
    out.Message = "No hay H2O bastante para la hidrólisis de COS y CS2 pedida.";
    return out;
  }
  const RestrictionAmounts held{{{gas[sp::COS], gas[sp::CS2], gas[sp::H2], gas[sp::CO], 0.0}}};
  // Hydrocarbons that bypassed the furnace pass the catalyst as they came; the solver would burn
  // them with the gas's oxygen.
  Composition inert{};
  for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s) std::swap(inert[s], gas[s]);

  const double inletEnthalpy = CompositionEnthalpy(bank, inlet.Amounts, inlet.TemperatureK);
  double scale = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (inlet.Amounts[s] != 0.0)
      scale += inlet.Amounts[s] * (std::fabs(SpeciesEnthalpy(bank, s, inlet.TemperatureK)) + 1.0);
  const double tolerance = kBalanceTolerance * scale;

  bool failed = false;
  // The bed falls short of equilibrium by `approachK`: the gas leaving at T has the equilibrium
  // composition of T + approachK.
  const auto evaluate = [&](double temperatureK) {
    Point point;
    point.T = temperatureK;
    const double equilibriumK = temperatureK + approachK;
    if (equilibriumK > kTrainHighestK) {
      failed = true;
      out.Status = SolveStatus::Failed;
      out.Message = "La temperatura de equilibrio del convertidor (" + Kelvin(equilibriumK) +
                    ") supera 2500 K.";
      return point;
    }
    const SolveResult solve =
        solver.SolveRestrictedEquilibrium(gas, held, equilibriumK, inlet.PressureAtm);
    ++out.SolveCount;
    if (solve.Status != SolveStatus::Solved) {
      failed = true;
      out.Status = SolveStatus::Failed;
      out.Message = "No se resolvió el equilibrio del convertidor a " + Kelvin(equilibriumK) + ".";
      return point;
    }
    point.Gas = *solve.Amounts;
    for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s) point.Gas[s] = inert[s];
    point.Residual = CompositionEnthalpy(bank, point.Gas, temperatureK) - inletEnthalpy;
    return point;
  };

  // The residual rises with temperature: walk from the inlet temperature towards its sign change
  // in doubling steps, then close the bracket by the Illinois false position.
  Point a = evaluate(inlet.TemperatureK);
  if (failed) return out;
  Point found = a;
  if (std::fabs(a.Residual) > tolerance) {
    const double direction = a.Residual < 0.0 ? 1.0 : -1.0;
    double step = kFirstStepK;
    Point b = a;
    bool bracketed = false;
    for (int count = 1; count <= kMaxSteps; ++count) {
      const double next = std::clamp(b.T + direction * step, kTrainLowestK, kTrainHighestK);
      if (next == b.T) break;
      a = b;
      b = evaluate(next);
      if (failed) return out;
      if ((b.Residual > 0.0) != (a.Residual > 0.0)) {
        bracketed = true;
        break;
      }
      step *= 2.0;
    }
    if (!bracketed) {
      out.Status = SolveStatus::Failed;
      out.Message = "El balance de entalpía del convertidor no se cierra entre 200 y 2500 K.";
      return out;
    }
    if (a.T > b.T) std::swap(a, b);
    double fa = a.Residual, fb = b.Residual;
    int side = 0;
    found = std::fabs(a.Residual) < std::fabs(b.Residual) ? a : b;
    for (int count = 1; count <= kMaxSteps && b.T - a.T > kWidthK; ++count) {
      double t = b.T - fb * (b.T - a.T) / (fb - fa);
      if (!(t > a.T && t < b.T)) t = a.T + (b.T - a.T) / 2;
      Point c = evaluate(t);
      if (failed) return out;
      if (std::fabs(c.Residual) < std::fabs(found.Residual)) found = c;
      if (std::fabs(c.Residual) <= tolerance) break;
      if ((c.Residual > 0.0) == (a.Residual > 0.0)) {
        a = c;
        fa = c.Residual;
        if (side == -1) fb /= 2;
        side = -1;
      } else {
        b = c;
        fb = c.Residual;
        if (side == 1) fa /= 2;
        side = 1;
      }
    }
  }
  out.Outlet.Amounts = found.Gas;
  out.Outlet.TemperatureK = found.T;
  return out;
}

}  // namespace tav
