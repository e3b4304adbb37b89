#pragma once
// Shared set-up of the plant tests: the solver, the feeds engineers try, element totals that count
// the hydrocarbons too, and the Claus reaction's equilibrium relation from the bank's Gibbs
// energies.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "claus/claus_train.hpp"
#include "equilibrium/solver_fixture.hpp"

namespace tav::testing {

inline constexpr int kMethane = 15, kEthane = 17;

struct PlantRig {
  NullSink viewer, messages;
  EquilibriumSolver solver{ShippedBank(), TraceFiles{viewer, messages}};
};

inline Composition RichGas() {
  return Feed({{sp::H2S, 90.0}, {sp::CO2, 5.0}, {sp::H2O, 5.0}});
}
inline Composition LeanGas() {
  return Feed({{sp::H2S, 25.0}, {sp::CO2, 70.0}, {sp::H2O, 5.0}});
}
inline Composition AmmoniaGas() {
  return Feed({{sp::H2S, 70.0}, {sp::NH3, 15.0}, {sp::CO2, 5.0}, {sp::H2O, 10.0}});
}
inline Composition HydrocarbonGas() {
  return Feed({{sp::H2S, 60.0}, {kMethane, 8.0}, {kEthane, 2.0}, {sp::CO2, 25.0}, {sp::H2O, 5.0}});
}

// Element totals over all 24 species: species 15-24 are CxHy written out from their formulas.
inline double AllAtoms(Element e, const Composition& c) {
  constexpr std::array<std::array<int, 2>, 10> kCxHy{
      {{1, 4}, {2, 4}, {2, 6}, {3, 6}, {3, 8}, {4, 8}, {4, 10}, {4, 10}, {5, 12}, {5, 12}}};
  double total = ElementTotal(e, c);
  for (int s = 15; s <= 24; ++s) {
    const auto& [x, y] = kCxHy[static_cast<std::size_t>(s - 15)];
    if (e == Element::C) total += x * c[s];
    if (e == Element::H) total += y * c[s];
  }
  return total;
}

// 1.5 mu(S2) + 2 mu(H2O) - 2 mu(H2S) - mu(SO2), in RT, of `gas` at `temperatureK` and
// `pressureAtm`: 0 at the Claus reaction's equilibrium.
inline double ClausAffinity(const Composition& gas, double temperatureK, double pressureAtm = 1.0) {
  SolverRig gibbsAt;
  gibbsAt.solver.State().Temperature = temperatureK;
  gibbsAt.solver.ComputeStandardGibbs();
  const auto& g = gibbsAt.solver.State().StandardGibbs;
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) total += gas[s];
  const auto mu = [&](int s) {
    return std::log(gas[s] / total * pressureAtm) +
           g[s] / (ShippedBank().GasConstant * temperatureK);
  };
  return 1.5 * mu(sp::S2) + 2 * mu(sp::H2O) - 2 * mu(sp::H2S) - mu(sp::SO2);
}

inline const TrainStage* FindStage(const TrainResult& r, TrainUnit unit, int number) {
  for (const TrainStage& stage : r.Stages)
    if (stage.Unit == unit && stage.Number == number) return &stage;
  return nullptr;
}

}  // namespace tav::testing
