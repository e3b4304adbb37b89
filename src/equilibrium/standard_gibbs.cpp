// Standard Gibbs energies of the equilibrium species at the solve temperature, interpolated from
// the data bank's table (cal/mol) and converted to kJ/mol.

#include "equilibrium/UEquil.hpp"

namespace tav {

void EquilibriumSolver::ComputeStandardGibbs() {
  constexpr int kRows = 24;
  PointTable table{};
  for (int k = 1; k <= kRows; ++k) table.X[k] = bank_.GibbsTable[k][0];
  // H2, N2 and O2 (12..14) have no column: they stay 0 kJ/mol.
  for (int j = 1; j <= 11; ++j) {
    for (int k = 1; k <= kRows; ++k) table.Y[k] = bank_.GibbsTable[k][static_cast<std::size_t>(j)];
    const double g = LagrangeInterpolate(kRows, table, state_.Temperature);
    state_.StandardGibbs[j] = (XReal(g) * kCaloriesToKilojoules).ToDouble();
  }
}

}  // namespace tav
