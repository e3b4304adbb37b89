// Standard Gibbs energies at the solve temperature from the data bank's table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

TEST(StandardGibbs, AtATabulatedTemperatureEachEntryIsItsColumnInKilojoules) {
  const DataBank& bank = ShippedBank();
  SolverRig rig;
  for (int row = 1; row <= 24; ++row) {
    rig.solver.State().Temperature = bank.GibbsTable[row][0];
    rig.solver.ComputeStandardGibbs();
    for (int j = 1; j <= 11; ++j) {
      const double expected = bank.GibbsTable[row][static_cast<std::size_t>(j)] * 0.004187;
      EXPECT_NEAR(rig.solver.State().StandardGibbs[j], expected, 1e-12 * std::fabs(expected))
          << "row " << row << " species " << j;
    }
  }
}

// Each column a different cubic of T, the rows in shuffled order: the interpolation must give the
// cubic itself at any temperature, tabulated or not, inside or outside the table, and each
// column must land on its own species.
TEST(StandardGibbs, CubicColumnsAreReproducedWhateverTheRowOrder) {
  DataBank bank = ShippedBank();
  auto cubic = [](int j, double t) {
    return -1000.0 * j + 3.0 * j * t - 1e-3 * t * t + 2e-7 * (12 - j) * t * t * t;
  };
  std::array<double, 24> temperatures{};
  for (int r = 0; r < 24; ++r) temperatures[static_cast<std::size_t>(r)] = 200.0 + 100.0 * r;
  constexpr unsigned kRandomStart = 20240611u;
  std::mt19937 random(kRandomStart);
  std::shuffle(temperatures.begin(), temperatures.end(), random);
  for (int r = 1; r <= 24; ++r) {
    const double t = temperatures[static_cast<std::size_t>(r - 1)];
    bank.GibbsTable[r][0] = t;
    for (int j = 1; j <= 11; ++j) bank.GibbsTable[r][static_cast<std::size_t>(j)] = cubic(j, t);
  }
  SolverRig rig(bank);
  for (double t : {200.0, 555.5, 1000.0, 1234.56, 2499.9, 150.0, 2700.0}) {
    rig.solver.State().Temperature = t;
    rig.solver.ComputeStandardGibbs();
    for (int j = 1; j <= 11; ++j) {
      const double expected = cubic(j, t) * 0.004187;
      EXPECT_NEAR(rig.solver.State().StandardGibbs[j], expected, 1e-9 * std::fabs(expected) + 1e-9)
          << "T " << t << " species " << j;
    }
  }
}

TEST(StandardGibbs, ANewTemperatureOverwritesEverythingAndH2N2O2StayZero) {
  SolverRig first;
  SolverRig fresh;
  first.solver.State().Temperature = 450.0;
  first.solver.ComputeStandardGibbs();
  first.solver.State().Temperature = 1873.0;
  first.solver.ComputeStandardGibbs();
  fresh.solver.State().Temperature = 1873.0;
  fresh.solver.ComputeStandardGibbs();
  EXPECT_EQ(first.solver.State().StandardGibbs, fresh.solver.State().StandardGibbs);
  for (int j = 12; j <= 14; ++j) EXPECT_EQ(first.solver.State().StandardGibbs[j], 0.0);

  // Also after whole solves at several temperatures.
  for (double t : {300.0, 900.0, 2400.0}) first.Solve(DefaultFeed(), t);
  for (int j = 12; j <= 14; ++j) EXPECT_EQ(first.solver.State().StandardGibbs[j], 0.0);
}

}  // namespace
}  // namespace tav::testing
