#pragma once
// Shared set-up of the equilibrium tests: data banks, feeds, traces and independent checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "model/atoms_fixture.hpp"
#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "model/text_format.hpp"

namespace tav::testing {

// A bank built from the reference table of formation Gibbs energies (kJ/mol, converted back to
// cal/mol) with the element rows in the given order; nitrogen must stay last.
inline DataBank ReferenceBank(std::array<Element, 5> rows = {Element::H, Element::S, Element::O,
                                                             Element::C, Element::N}) {
  DataBank bank{};
  std::ifstream in(std::string(TAV_TEST_DATA_DIR) + "/formation-gibbs-1atm.csv");
  if (!in) throw std::runtime_error("formation-gibbs-1atm.csv missing");
  std::string line;
  int row = 0;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    ++row;
    std::stringstream fields(line);
    std::string cell;
    for (std::size_t c = 0; c < 12 && std::getline(fields, cell, ','); ++c) {
      const double v = std::stod(cell);
      bank.GibbsTable[row][c] = c == 0 ? v : v / kCaloriesToKilojoules;
    }
  }
  if (row != 24) throw std::runtime_error("formation-gibbs-1atm.csv: expected 24 rows");
  for (int e = 1; e <= 5; ++e)
    for (int s = 1; s <= 14; ++s)
      bank.ElementMatrix[e][s] = AtomsOf(rows[static_cast<std::size_t>(e - 1)], s);
  bank.GasConstant = kGasConstant;
  return bank;
}

// The shipped data bank.
inline const DataBank& ShippedBank() {
  static const DataBank bank = [] {
    DataBank b{};
    LoadDataBank(b, TAV_BANK_FILE);
    return b;
  }();
  return bank;
}

inline Composition Feed(std::initializer_list<std::pair<int, double>> amounts) {
  Composition feed{};
  for (const auto& [species, amount] : amounts) feed[species] = amount;
  return feed;
}

// Element totals of species 1..14 of a composition.
inline double ElementTotal(Element e, const Composition& c) {
  double total = 0.0;
  for (int s = 1; s <= 14; ++s) total += AtomsOf(e, s) * c[s];
  return total;
}

// Hydrocarbons burnt by hand, for the element balance of a feed with hydrocarbons.
inline Composition BurntByHand(Composition feed) {
  constexpr std::array<std::array<double, 3>, 10> kCxHy{{{1, 4, 0},
                                                         {2, 4, 0},
                                                         {2, 6, 0},
                                                         {3, 6, 0},
                                                         {3, 8, 0},
                                                         {4, 8, 0},
                                                         {4, 10, 0},
                                                         {4, 10, 0},
                                                         {5, 12, 0},
                                                         {5, 12, 0}}};
  for (int s = 15; s <= 24; ++s) {
    const auto& [x, y, unused] = kCxHy[static_cast<std::size_t>(s - 15)];
    (void)unused;
    feed[sp::O2] -= feed[s] * (x + y / 4);
    feed[sp::CO2] += feed[s] * x;
    feed[sp::H2O] += feed[s] * y / 2;
    feed[s] = 0.0;
  }
  return feed;
}

// Share of the sulfur present as vapour: E / (E + H2S + SO2 + COS + CS2), E = 2 S2 + 6 S6 + 8 S8.
inline double ConversionOf(const Composition& n) {
  const double e = 2 * n[8] + 6 * n[9] + 8 * n[10];
  return e / (e + n[1] + n[2] + n[6] + n[7]);
}

inline double Relative(double a, double b) {
  return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), 1e-300});
}

// A solver with its own data bank and in-memory traces.
struct SolverRig {
  explicit SolverRig(const DataBank& b = ShippedBank())
      : bank(b), solver(bank, {viewer, messages}) {}
  DataBank bank;
  MemorySink viewer;
  MemorySink messages;
  EquilibriumSolver solver;

  // The working record as a solve leaves it just before the start multipliers: no hydrocarbons,
  // amounts below 1e-8 cut, the active restrictions listed, the Gibbs energies at T.
  void PrepareStart(const Composition& input, double temperatureK, double pressureAtm = 1.0,
                    RestrictionAmounts restrictions = {}) {
    EquilibriumState& s = solver.State();
    s.SolveStatus = 1;
    s.SpeciesCount = 14;
    s.ConstraintCount = 5;
    s.Temperature = temperatureK;
    s.Pressure = pressureAtm;
    for (int j = 1; j <= 14; ++j) s.SystemSpecies[j] = j;
    for (int i = 1; i <= 14; ++i) s.InputAmounts[i] = input[i] < 1e-8 ? 0.0 : input[i];
    s.RestrictionList.Fill(RestrictionEntry{});
    int entries = 0;
    for (int k = 1; k <= 5; ++k)
      if (restrictions[k] != 0.0)
        s.RestrictionList[++entries] = RestrictionEntry{RestrictedSpecies[k], restrictions[k]};
    solver.ComputeStandardGibbs();
  }

  // A solve's result with the status as the front ends print it; amounts and total Gibbs energy
  // the solve did not give stay 0.
  struct Outcome {
    int32_t status = 0;
    Composition result{};
    double totalGibbs = 0.0;
    int passes = 0;
  };
  Outcome Solve(const Composition& feed, double temperatureK, double pressureAtm = 1.0,
                RestrictionAmounts restrictions = {}) {
    const SolveResult solve =
        solver.SolveRestrictedEquilibrium(feed, restrictions, temperatureK, pressureAtm);
    Outcome o;
    o.status = StatusCode(solve.Status);
    if (solve.Amounts) o.result = *solve.Amounts;
    if (solve.TotalGibbs) o.totalGibbs = *solve.TotalGibbs;
    o.passes = solve.NewtonPasses;
    return o;
  }
};

// Element totals of the result against those of the burnt input (amounts below 1e-8 cut), the
// restricted amounts, and the equilibrium relations of reactions among the free species.
// Amounts below `smallest` are left out of the relations: a double that small has lost digits.
inline void ExpectRestrictedEquilibrium(const SolverRig& rig, const Composition& feed,
                                        const Composition& result, double t, double p,
                                        const RestrictionAmounts& restrictions = {},
                                        double elementTolerance = 1e-6,
                                        double relationTolerance = 1e-6, double smallest = 0.0) {
  Composition input = BurntByHand(feed);
  for (int i = 1; i <= 14; ++i)
    if (input[i] < 1e-8) input[i] = 0.0;
  const bool reduced = rig.solver.State().ReducedSystem;
  for (Element e : {Element::H, Element::S, Element::O, Element::C, Element::N}) {
    const double expected = ElementTotal(e, input);
    EXPECT_NEAR(ElementTotal(e, result), expected, elementTolerance * std::max(expected, 1e-3))
        << "element " << static_cast<int>(e);
  }
  bool restricted[15] = {};
  for (int k = 1; k <= 5; ++k) {
    if (restrictions[k] == 0.0) continue;
    const int species = RestrictedSpecies[k];
    restricted[species] = true;
    EXPECT_NEAR(result[species], restrictions[k], 1e-6 * std::fabs(restrictions[k]))
        << SpeciesNames[species];
  }

  // sum nu_i (ln x_i + ln P + G_i / RT) = 0 for each reaction, x_i = n_i / total.
  struct Reaction {
    const char* Name;
    std::vector<std::pair<int, double>> Nu;
  };
  const Reaction reactions[] = {
      {"2 H2S + SO2 = 1.5 S2 + 2 H2O", {{sp::H2S, -2}, {sp::SO2, -1}, {sp::S2, 1.5}, {sp::H2O, 2}}},
      {"S8 = 4 S2", {{sp::S8, -1}, {sp::S2, 4}}},
      {"S6 = 3 S2", {{sp::S6, -1}, {sp::S2, 3}}},
      {"H2O + CO = H2 + CO2", {{sp::H2O, -1}, {sp::CO, -1}, {sp::H2, 1}, {sp::CO2, 1}}},
      {"H2S = H2 + 0.5 S2", {{sp::H2S, -1}, {sp::H2, 1}, {sp::S2, 0.5}}},
      {"COS + H2O = CO2 + H2S", {{sp::COS, -1}, {sp::H2O, -1}, {sp::CO2, 1}, {sp::H2S, 1}}},
      {"CS2 + 2 H2O = CO2 + 2 H2S", {{sp::CS2, -1}, {sp::H2O, -2}, {sp::CO2, 1}, {sp::H2S, 2}}},
      {"2 NH3 = N2 + 3 H2", {{sp::NH3, -2}, {sp::N2, 1}, {sp::H2, 3}}},
      {"2 H2 + O2 = 2 H2O", {{sp::H2, -2}, {sp::O2, -1}, {sp::H2O, 2}}},
      {"2 CO + O2 = 2 CO2", {{sp::CO, -2}, {sp::O2, -1}, {sp::CO2, 2}}},
      {"COS + 1.5 O2 = CO2 + SO2", {{sp::COS, -1}, {sp::O2, -1.5}, {sp::CO2, 1}, {sp::SO2, 1}}},
  };
  double total = 0.0;
  for (int i = 1; i <= 14; ++i) total += result[i];
  const auto& g = rig.solver.State().StandardGibbs;
  const double rt = kGasConstant * t;
  for (const Reaction& r : reactions) {
    bool usable = true;
    double affinity = 0.0;
    for (const auto& [species, nu] : r.Nu) {
      // The inert N2 of the oxygen-excess system is not in equilibrium with anything.
      if (restricted[species] || !(result[species] > smallest) || (reduced && species == sp::N2))
        usable = false;
      if (usable)
        affinity += nu * (std::log(result[species] / total) + std::log(p) + g[species] / rt);
    }
    if (usable) {
      EXPECT_NEAR(affinity, 0.0, relationTolerance) << r.Name;
    }
  }
}

}  // namespace tav::testing
