// A feed without some element (acid gas burnt with air has no carbon, an oxygen-blown furnace no
// nitrogen) has no row for it: a row with a total of 0 would hold every species made of that
// element at a mole fraction of exactly 0, which no exponential reaches, and its basis species
// would have no estimate to take the logarithm of. Those species are left out of the system and
// end at exactly 0, and the start system takes its basis species among those present.

#include <cmath>

#include "equilibrium/UEquil.hpp"

namespace tav {

bool EquilibriumSolver::DropAbsentElements() {
  EquilibriumState& s = state_;
  auto& a = s.ExtendedMatrix;
  auto& b = s.ElementTotals;
  const int rows = s.ElementCount;
  bool any = false;
  for (int k = 1; k <= rows; ++k) any = any || b[k] == 0.0;
  if (!any) return false;
  absentElements_ = true;

  int n = 0;
  for (int j = 1; j <= s.SpeciesCount; ++j) {
    bool keep = true;
    for (int k = 1; k <= rows; ++k) keep = keep && (b[k] != 0.0 || a[k][j] == 0);
    if (!keep) continue;
    ++n;
    s.SystemSpecies[n] = s.SystemSpecies[j];
    for (int k = 1; k <= rows; ++k) a[k][n] = a[k][j];
  }
  int m = 0;
  for (int k = 1; k <= rows; ++k) {
    if (b[k] == 0.0) continue;
    ++m;
    for (int j = 1; j <= n; ++j) a[m][j] = a[k][j];
    b[m] = b[k];
  }
  for (int k = m + 1; k <= kMaxRows; ++k)
    for (int j = 1; j <= kEquilibriumSpeciesCount; ++j) a[k][j] = 0;
  s.ElementCount = m;
  s.ConstraintCount = m;
  s.SpeciesCount = n;
  return true;
}

int32_t EquilibriumSolver::PositionOf(int32_t species) const {
  const EquilibriumState& s = state_;
  for (int j = 1; j <= s.SpeciesCount; ++j)
    if (s.SystemSpecies[j] == species) return j;
  return 0;
}

bool EquilibriumSolver::ChooseBasisAmongPresent() {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  const int elements = s.ElementCount;

  // Columns taken so far, reduced against each other, with the row each one was pivoted on.
  Matrix1<long double, kMaxRows, kMaxRows> taken{};
  Array1<int, kMaxRows> pivotRow{};
  Array1<bool, kEquilibriumSpeciesCount> chosen{};
  int count = 0;
  auto take = [&](int position) {
    Array1<long double, kMaxRows> v{};
    for (int k = 1; k <= m; ++k) v[k] = s.ExtendedMatrix[k][position];
    for (int c = 1; c <= count; ++c) {
      const long double factor = v[pivotRow[c]] / taken[c][pivotRow[c]];
      for (int k = 1; k <= m; ++k) v[k] -= factor * taken[c][k];
    }
    int best = 1;
    for (int k = 2; k <= m; ++k)
      if (std::fabs(v[k]) > std::fabs(v[best])) best = k;
    if (!(std::fabs(v[best]) > 1e-9L)) return false;
    ++count;
    taken[count] = v;
    pivotRow[count] = best;
    chosen[position] = true;
    return true;
  };

  for (int r = 1; r <= m - elements; ++r) {
    const int position = PositionOf(s.RestrictionList[r].Species);
    if (position == 0 || chosen[position] || !take(position)) return false;
    s.BasisSpecies[elements + r] = position;
  }
  int row = 0;
  auto consider = [&](int species) {
    const int position = PositionOf(species);
    if (row == elements || position == 0 || chosen[position]) return;
    if (!(s.InitialFractions[species] > 0.0)) return;
    if (take(position)) s.BasisSpecies[++row] = position;
  };
  // The usual basis species first, then the rest by their estimated amounts, largest first.
  if (s.ReducedSystem) {
    for (int species : {sp::SO2, sp::H2O, sp::CO2, sp::O2}) consider(species);
  } else {
    const int sulfur = s.Temperature < 700.0 ? sp::S8 : sp::S2;
    for (int species : {sp::H2S, sp::SO2, sp::CO2, sulfur, sp::N2}) consider(species);
  }
  while (row < elements) {
    int next = 0;
    for (int j = 1; j <= s.SpeciesCount; ++j) {
      const int species = s.SystemSpecies[j];
      if (chosen[j] || !(s.InitialFractions[species] > 0.0)) continue;
      if (next == 0 || s.InitialFractions[species] > s.InitialFractions[s.SystemSpecies[next]])
        next = j;
    }
    if (next == 0) return false;
    const int before = row;
    consider(s.SystemSpecies[next]);
    // A dependent species is passed over for good.
    if (row == before) chosen[next] = true;
  }
  return true;
}

}  // namespace tav
