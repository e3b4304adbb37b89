// Standard Gibbs energies of the equilibrium species at the solve temperature, interpolated from
// the data bank's table (cal/mol) and converted to kJ/mol.

#include "equilibrium/UEquil.hpp"

namespace tav {

void EquilibriumSolver::ComputeStandardGibbs() {
  constexpr int kRows = 24;
  LagrangeBasis::Abscissae temperatures{};
  for (int k = 1; k <= kRows; ++k) temperatures[k] = bank_.GibbsTable[k][0];
  // Every species column shares the table's temperatures: the nearest rows are found once.
  const LagrangeBasis basis(kRows, temperatures, state_.Temperature);
  // H2, N2 and O2 (12..14) have no column: they stay 0 kJ/mol.
  for (int j = 1; j <= 11; ++j) {
    const auto column = static_cast<std::size_t>(j);
    const double g = basis.Interpolate([&](int32_t k) { return bank_.GibbsTable[k][column]; });
    state_.StandardGibbs[j] = (XReal(g) * kCaloriesToKilojoules).ToDouble();
  }
}

}  // namespace tav
