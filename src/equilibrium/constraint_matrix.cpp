// The constraint system of the element-potential method: one row per element, one per active
// restriction, normalised so that neither the total moles nor the inert amount is a variable.

#include "equilibrium/UEquil.hpp"
#include "model/trace_line.hpp"

namespace tav {

void EquilibriumSolver::BuildExtendedMatrix() {
  EquilibriumState& s = state_;
  const int restrictionRows = RestrictionRowCount();
  if (!RestrictionsFit(restrictionRows)) {
    s.SolveStatus = -1;
    return;
  }

  absentElements_ = false;
  try {
    FillElementRows();
    if (DropAbsentElements() && (s.ElementCount == 0 || s.SpeciesCount == 0 ||
                                 s.ElementCount + restrictionRows > kMaxRows)) {
      s.SolveStatus = -1;  // nothing in the feed
      return;
    }
    if (!AddRestrictionRows(restrictionRows)) {
      s.SolveStatus = -1;
      return;
    }
    NormaliseRows();
  } catch (const NumericFailure&) {
    s.SolveStatus = -1;
    return;
  }

  // A failed write is not a failed solve: it ends the run with an error the user sees.
  TraceExtendedMatrix();
}

int EquilibriumSolver::RestrictionRowCount() const {
  int rows = 0;
  for (int r = 1; r <= 6 && state_.RestrictionList[r].Amount != 0.0; ++r) ++rows;
  return rows;
}

// Every restriction needs a column of its own and a free row. H2S has no position in the
// oxygen-excess system, so a restriction on it there cannot be held: the solve fails before any
// index is used.
bool EquilibriumSolver::RestrictionsFit(int restrictionRows) const {
  const EquilibriumState& s = state_;
  const int elementRows = s.ConstraintCount;
  const int n = s.SpeciesCount;
  bool sound = elementRows >= 1 && elementRows <= 5 && n >= 1 && n <= 14 &&
               elementRows + restrictionRows <= kMaxRows;
  for (int r = 1; sound && r <= restrictionRows; ++r) {
    const int species = s.RestrictionList[r].Species;
    if (species < 1 || species > kEquilibriumSpeciesCount) {
      sound = false;
    } else {
      const int column =
          !s.ReducedSystem ? species : (species == sp::H2S ? 0 : s.ReducedPosition[species]);
      sound = column >= 1 && column <= n;
    }
  }
  return sound;
}

// The element rows of the system's species from the bank, and their totals in the input.
void EquilibriumSolver::FillElementRows() {
  EquilibriumState& s = state_;
  const int elementRows = s.ConstraintCount;
  const int n = s.SpeciesCount;
  auto& a = s.ExtendedMatrix;
  auto& b = s.ElementTotals;
  for (int k = 1; k <= elementRows; ++k)
    for (int j = 1; j <= n; ++j) a[k][j] = bank_.ElementMatrix[k][s.SystemSpecies[j]];
  for (int k = elementRows + 1; k <= kMaxRows; ++k)
    for (int j = 1; j <= n; ++j) a[k][j] = 0;
  for (int k = 1; k <= s.ElementCount; ++k) {
    double total = 0.0;
    for (int j = 1; j <= n; ++j)
      total = (XReal(total) + XReal(a[k][j]) * s.InputAmounts[s.SystemSpecies[j]]).ToDouble();
    b[k] = total;
  }
}

// One row per restriction under the element rows: a 1 in the column of the held species, its
// amount as the total. False when a held species is made of an element the feed does not hold.
bool EquilibriumSolver::AddRestrictionRows(int restrictionRows) {
  EquilibriumState& s = state_;
  const int elementRows = s.ConstraintCount;
  for (int r = 1; r <= restrictionRows; ++r) {
    const RestrictionEntry& entry = s.RestrictionList[r];
    int column = s.ReducedSystem ? s.ReducedPosition[entry.Species] : entry.Species;
    if (absentElements_) column = PositionOf(entry.Species);
    if (column == 0) return false;
    s.ExtendedMatrix[elementRows + r][column] = 1;
    s.ElementTotals[elementRows + r] = entry.Amount;
  }
  s.ConstraintCount = elementRows + restrictionRows;
  return true;
}

// Rows divided through by the first total, so that neither the total moles nor the inert amount
// is a variable, and the Sigma factors of the species.
void EquilibriumSolver::NormaliseRows() {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  const auto& a = s.ExtendedMatrix;
  const auto& b = s.ElementTotals;
  auto& q = s.RowRatios;
  q[1] = (XReal(s.InertAmount) / b[1]).ToDouble();
  for (int k = 2; k <= m; ++k) q[k] = (XReal(b[k]) / b[1]).ToDouble();

  auto& d = s.ConstraintMatrix;
  auto& e = s.ExponentMatrix;
  for (int j = 1; j <= n; ++j) d[1][j] = (XReal(a[1][j]) * q[1] + 1).ToDouble();
  for (int k = 2; k <= m; ++k)
    for (int j = 1; j <= n; ++j) d[k][j] = (XReal(a[k][j]) - XReal(a[1][j]) * q[k]).ToDouble();
  const XReal rt = XReal(bank_.GasConstant) * s.Temperature;
  const XReal logPressure = Ln(s.Pressure);
  for (int j = 1; j <= n; ++j) {
    e[1][j] = a[1][j];
    const double g = s.StandardGibbs[s.SystemSpecies[j]];
    s.Sigma[j] = Exp(-XReal(g) / rt - logPressure).ToDouble();
  }
  for (int k = 2; k <= m; ++k)
    for (int j = 1; j <= n; ++j) e[k][j] = d[k][j];
  s.RowTargets[1] = 1.0;
  for (int k = 2; k <= m; ++k) s.RowTargets[k] = 0.0;
}

void EquilibriumSolver::TraceExtendedMatrix() {
  const EquilibriumState& s = state_;
  LineSink& viewer = traces_.Viewer;
  if (viewer.Discards()) return;
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  FixedLine line;
  viewer.WriteLine("");
  line.Text("  Matriz extendida.    T ( ")
      .Fixed(s.Temperature, 6, 2)
      .Text(" )")
      .Text("  P(")
      .Fixed(s.Pressure, 6, 3)
      .Text(" )");
  viewer.WriteLine(line.View());
  for (int j = 1; j <= n; ++j) {
    const int species = s.SystemSpecies[j];
    line.Clear();
    line.Padded(SpeciesNames[species], 8);
    for (int k = 1; k <= m; ++k) line.Integer(s.ExtendedMatrix[k][j], 3);
    line.Text("   Sigma = ")
        .Scientific(s.Sigma[j], 15)
        .Text("  G = ")
        .Fixed(s.StandardGibbs[species], 10, 3)
        .Text(" kJ/mol");
    viewer.WriteLine(line.View());
  }
  viewer.WriteLine("");
}

}  // namespace tav
