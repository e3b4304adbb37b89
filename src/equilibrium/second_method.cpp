// When the damped iteration gives no answer, the same minimum is sought by the second method
// (gibbs_newton.cpp): the 14 species, the held amounts, the standard Gibbs energies at T and the
// pressure of the solve. The oxygen-excess shortcut is not used here: it is exact only while the
// H2S, NH3 and sulfur vapour it leaves out are negligible, and where it failed they may not be.

#include <cmath>

#include "equilibrium/UEquil.hpp"
#include "equilibrium/gibbs_newton.hpp"
#include "model/trace_line.hpp"

namespace tav {
namespace {

constexpr double kAbsentBelow = 1e-8;
// The answer must hold the element totals and the equilibrium relations this closely.
constexpr long double kElementTolerance = 1e-10L;
constexpr long double kRelationTolerance = 1e-9L;
// An element total that the held species use up to this share is taken as used up.
constexpr long double kUsedUp = 1e-12L;

constexpr int kElements = 5;

}  // namespace

bool AcceptedAsAnswer(const GibbsMinimum& minimum) {
  return minimum.Converged && minimum.ElementResidual < kElementTolerance &&
         minimum.RelationResidual < kRelationTolerance;
}

bool EquilibriumSolver::AnswerBySecondMethod(const Composition& burnt) {
  EquilibriumState& s = state_;
  secondMethodIterations_ = 0;
  const long double pressure = s.Pressure;
  const long double temperature = s.Temperature;
  if (!(std::isfinite(pressure) && pressure > 0.0L)) return false;
  if (!(bank_.GasConstant > 0.0)) return false;

  Array1<double, kEquilibriumSpeciesCount> input{};
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) {
    if (!std::isfinite(burnt[i])) return false;
    input[i] = burnt[i] < kAbsentBelow ? 0.0 : burnt[i];
  }
  Array1<long double, kElements> totals{};
  for (int e = 1; e <= kElements; ++e)
    for (int i = 1; i <= kEquilibriumSpeciesCount; ++i)
      totals[e] += static_cast<long double>(bank_.ElementMatrix[e][i]) * input[i];

  // Held species: their atoms leave the totals the free species must hold.
  Array1<double, kEquilibriumSpeciesCount> held{};
  Array1<bool, kEquilibriumSpeciesCount> isHeld{};
  Array1<long double, kElements> free = totals;
  long double heldMoles = 0.0L;
  for (int r = 1; r <= 6 && s.RestrictionList[r].Amount != 0.0; ++r) {
    const RestrictionEntry& entry = s.RestrictionList[r];
    if (!(std::isfinite(entry.Amount) && entry.Amount > 0.0)) return false;
    if (entry.Species < 1 || entry.Species > kEquilibriumSpeciesCount) return false;
    isHeld[entry.Species] = true;
    held[entry.Species] = entry.Amount;
    heldMoles += entry.Amount;
    for (int e = 1; e <= kElements; ++e)
      free[e] -= static_cast<long double>(bank_.ElementMatrix[e][entry.Species]) * entry.Amount;
  }
  Array1<bool, kElements> present{};
  for (int e = 1; e <= kElements; ++e) {
    if (free[e] < -kUsedUp * totals[e]) return false;  // more held than the feed holds
    present[e] = free[e] > kUsedUp * totals[e];
  }

  GibbsProblem problem;
  Array1<int32_t, kEquilibriumSpeciesCount> speciesOf{};
  const long double rt = static_cast<long double>(bank_.GasConstant) * temperature;
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) {
    bool allowed = !isHeld[i];
    for (int e = 1; allowed && e <= kElements; ++e)
      allowed = bank_.ElementMatrix[e][i] == 0 || present[e];
    if (!allowed) continue;
    speciesOf[++problem.SpeciesCount] = i;
    problem.LogSigma[problem.SpeciesCount] = -s.StandardGibbs[i] / rt - std::log(pressure);
  }
  for (int e = 1; e <= kElements; ++e) {
    if (!present[e]) continue;
    const int row = ++problem.ElementCount;
    problem.Totals[row] = free[e];
    bool carried = false;
    for (int j = 1; j <= problem.SpeciesCount; ++j) {
      problem.Atoms[row][j] = bank_.ElementMatrix[e][speciesOf[j]];
      carried = carried || problem.Atoms[row][j] > 0.0L;
    }
    if (!carried) return false;  // only held species could carry it
  }
  problem.HeldMoles = heldMoles;

  Array1<double, kEquilibriumSpeciesCount> amounts = held;
  if (problem.ElementCount > 0) {
    const GibbsMinimum minimum = MinimiseGibbs(problem);
    secondMethodIterations_ = minimum.Iterations;
    if (!AcceptedAsAnswer(minimum)) return false;
    for (int j = 1; j <= problem.SpeciesCount; ++j)
      amounts[speciesOf[j]] = static_cast<double>(minimum.Amounts[j]);
  } else if (!(heldMoles > 0.0L)) {
    return false;  // nothing in the feed
  }

  // The working record as the conservation check of the solve reads it: the full system, one
  // row per element of the feed, one per held species, no inert.
  s.ReducedSystem = false;
  s.SpeciesCount = kEquilibriumSpeciesCount;
  for (int j = 1; j <= kEquilibriumSpeciesCount; ++j) s.SystemSpecies[j] = j;
  int rows = 0;
  for (int e = 1; e <= kElements; ++e) {
    if (!(totals[e] > 0.0L)) continue;
    ++rows;
    for (int j = 1; j <= kEquilibriumSpeciesCount; ++j)
      s.ExtendedMatrix[rows][j] = bank_.ElementMatrix[e][j];
    s.ElementTotals[rows] = static_cast<double>(totals[e]);
  }
  s.ElementCount = rows;
  for (int r = 1; r <= 6 && s.RestrictionList[r].Amount != 0.0; ++r) {
    ++rows;
    for (int j = 1; j <= kEquilibriumSpeciesCount; ++j) s.ExtendedMatrix[rows][j] = 0;
    s.ExtendedMatrix[rows][s.RestrictionList[r].Species] = 1;
    s.ElementTotals[rows] = s.RestrictionList[r].Amount;
  }
  s.ConstraintCount = rows;
  long double total = 0.0L;
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) total += amounts[i];
  s.InertAmount = 0.0;
  s.InertFraction = 0.0;
  s.TotalMoles = static_cast<double>(total);
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) {
    s.FinalAmounts[i] = amounts[i];
    s.MoleFractions[i] = static_cast<double>(amounts[i] / total);
  }
  s.SolveStatus = 1;
  return true;
}

void EquilibriumSolver::TraceSecondMethod() {
  FixedLine line;
  line.Text(kSecondMethodTrace).Integer(secondMethodIterations_, 0);
  traces_.Viewer.WriteLine(line.View());
}

}  // namespace tav
