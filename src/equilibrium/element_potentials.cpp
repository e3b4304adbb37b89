// The damped Newton iteration on the multipliers of the normalised constraint rows, and the
// final amounts from the converged multipliers.

#include <cmath>

#include "equilibrium/UEquil.hpp"
#include "model/trace_line.hpp"

namespace tav {
namespace {

constexpr double kStartChange = 10.0;
constexpr double kTolerance = 1e-7;
constexpr int kPassLimit = 700;
constexpr int kPolishPasses = 8;
constexpr double kPolishedChange = 1e-14;

// The sums of a pass run in plain extended arithmetic, stored as doubles as the checked forms
// store them, and each stage tests its results once at its end. They only add, multiply and
// store, and IEEE arithmetic carries an overflow (an infinity) or an invalid operation (a
// not-a-number) through all of these to the stage's results, so a failure is caught in the same
// stage and pass as by a test after every operation. What would hide one keeps its own test:
// the argument of each exponential (Exp), each divisor (XReal division).
using Extended = long double;

double Store(Extended value) {
  return static_cast<double>(value);
}

}  // namespace

double EquilibriumSolver::StepFactor(double change) {
  if (std::isnan(change) || change >= 0.1) return 0.05;
  if (change >= 0.05) return 0.08;
  if (change >= 0.01) return 0.2;
  if (change >= 0.005) return 0.3;
  if (change >= 0.001) return 0.9;
  return 1.0;
}

void EquilibriumSolver::UpdateElementPotentials() {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  for (int k = 2; k <= m; ++k) s.ElementPotentials[k] = s.Multipliers[k];
  double shift = 0.0;
  for (int k = 2; k <= m; ++k)
    shift = (XReal(shift) + XReal(s.RowRatios[k]) * s.Multipliers[k]).ToDouble();
  s.ElementPotentials[1] = (XReal(s.Multipliers[1]) - shift).ToDouble();
}

bool EquilibriumSolver::PassConstants::SameRows(const EquilibriumState& s) const {
  if (!Built || s.ConstraintCount != Rows || s.SpeciesCount != Columns) return false;
  for (int k = 1; k <= Rows; ++k)
    for (int j = 1; j <= Columns; ++j)
      if (s.ExtendedMatrix[k][j] != Atoms[k][j] || s.ConstraintMatrix[k][j] != Constraint[k][j] ||
          s.ExponentMatrix[k][j] != Exponent[k][j])
        return false;
  return true;
}

void EquilibriumSolver::PassConstants::Prepare(const EquilibriumState& s) {
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  // A sweep or a search solves the same rows at other temperatures: only the weights change.
  if (!SameRows(s)) {
    bool symmetric = true;
    for (int k = 2; k <= m; ++k)
      for (int j = 1; j <= n; ++j)
        symmetric = symmetric && s.ExponentMatrix[k][j] == s.ConstraintMatrix[k][j];
    EntryCount = 0;
    for (int i = 1; i <= m; ++i) {
      for (int k = 1; k <= m; ++k) {
        if (symmetric && i >= 2 && k >= 2 && k < i) continue;
        ++EntryCount;
        EntryOf[i][k] = EntryCount;
        for (int j = 1; j <= n; ++j)
          Products[j][EntryCount] = XReal(s.ConstraintMatrix[i][j]) * s.ExponentMatrix[k][j];
      }
    }
    for (int i = 2; symmetric && i <= m; ++i)
      for (int k = 2; k < i; ++k) EntryOf[i][k] = EntryOf[k][i];
    for (int j = 1; j <= n; ++j) {
      AtomRows[j] = {};
      ExponentRows[j] = {};
      EntryTerms[j] = {};
      for (int k = 1; k <= m; ++k) {
        if (s.ExtendedMatrix[k][j] != 0) AtomRows[j].Add(k);
        if (s.ExponentMatrix[k][j] != 0.0) ExponentRows[j].Add(k);
      }
      for (int e = 1; e <= EntryCount; ++e)
        if (Products[j][e].value() != 0.0L) EntryTerms[j].Add(e);
    }
    Rows = m;
    Columns = n;
    for (int k = 1; k <= m; ++k)
      for (int j = 1; j <= n; ++j) {
        Atoms[k][j] = s.ExtendedMatrix[k][j];
        Constraint[k][j] = s.ConstraintMatrix[k][j];
        Exponent[k][j] = s.ExponentMatrix[k][j];
      }
    Built = true;
  }
  for (int j = 1; j <= n; ++j) {
    WeightRows[j] = {};
    for (int i = 1; i <= m; ++i) {
      WeightedSigma[i][j] = (XReal(s.ConstraintMatrix[i][j]) * s.Sigma[j]).value();
      if (WeightedSigma[i][j] != 0.0L) WeightRows[j].Add(i);
    }
  }
}

double EquilibriumSolver::JacobianEntry(int32_t row, int32_t column) const {
  const EquilibriumState& s = state_;
  const auto& d = s.ConstraintMatrix[row];
  const auto& e = s.ExponentMatrix[column];
  double sum = 0.0;
  for (int j = 1; j <= s.SpeciesCount; ++j)
    sum = (XReal(sum) + XReal(d[j]) * e[j] * s.MoleFractions[j]).ToDouble();
  return sum;
}

void EquilibriumSolver::FillJacobian(const PassConstants& constants) {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  const int entries = constants.EntryCount;
  // All entries advance together over j, so that their sums overlap; each entry is still summed
  // in order of j.
  Array1<double, PassConstants::kMaxEntries> sum{};
  for (int j = 1; j <= n; ++j) {
    const Extended x = s.MoleFractions[j];
    const auto& products = constants.Products[j];
    const auto& terms = constants.EntryTerms[j];
    for (int t = 1; t <= terms.Count; ++t) {
      const int e = terms.Index[t];
      sum[e] = Store(sum[e] + products[e].value() * x);
    }
  }
  for (int e = 1; e <= entries; ++e) CheckedDouble(sum[e], "Jacobian");
  for (int i = 1; i <= m; ++i)
    for (int k = 1; k <= m; ++k) s.AugmentedMatrix[i][k] = sum[constants.EntryOf[i][k]];
}

void EquilibriumSolver::ComputeResiduals() {
  passConstants_.Prepare(state_);
  ComputeResiduals(passConstants_);
}

void EquilibriumSolver::ComputeResiduals(const PassConstants& constants) {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  // exp(t_j) does not depend on the row: each is computed once per call, with the same
  // operations in the same order, so the residuals are those of the row-by-row formula.
  Array1<Extended, 14> growth{};
  for (int j = 1; j <= n; ++j) {
    double t = 0.0;
    const auto& rows = constants.ExponentRows[j];
    for (int r = 1; r <= rows.Count; ++r) {
      const int k = rows.Index[r];
      t = Store(t + Extended(s.ExponentMatrix[k][j]) * s.Multipliers[k]);
    }
    growth[j] = Exp(t).value();
  }
  Array1<double, kMaxRows> sum{};
  for (int j = 1; j <= n; ++j) {
    const auto& rows = constants.WeightRows[j];
    for (int r = 1; r <= rows.Count; ++r) {
      const int i = rows.Index[r];
      sum[i] = Store(sum[i] + growth[j] * constants.WeightedSigma[i][j]);
    }
  }
  for (int i = 1; i <= m; ++i)
    s.Residuals[i] = CheckedDouble(Store(sum[i] - Extended(s.RowTargets[i])), "residual");
}

void EquilibriumSolver::IterateElementPotentials() {
  Iterate(kStartChange, kPassLimit);
}

void EquilibriumSolver::Iterate(double startChange, int32_t passLimit) {
  constexpr double kFullSteps = 0.0;
  EquilibriumState& s = state_;
  s.SolveStatus = 1;
  passCount_ = 0;
  logSigma_ = {};
  double change = startChange;
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  PassConstants& constants = passConstants_;
  // A pass: the Newton step at the multipliers, damped by the change of the pass before.
  const auto pass = [&] {
    ++passCount_;
    UpdateElementPotentials();
    if (passCount_ == 1) {
      for (int j = 1; j <= n; ++j) constants.LogSigma[j] = Ln(s.Sigma[j]);
      logSigma_ = {constants.LogSigma, s.Sigma, n};
      constants.Prepare(s);
    }
    ComputeMoleFractions(constants);
    FillJacobian(constants);
    ComputeResiduals(constants);
    for (int i = 1; i <= m; ++i) s.AugmentedMatrix[i][m + 1] = s.Residuals[i];
    if (!SolveNewtonStep()) return false;
    // A warm start takes full steps: its start is near, where the damping only slows it.
    change = TakeDampedStep(startChange == kFullSteps ? 0.0 : change);
    return true;
  };
  try {
    // At least one pass, whatever the start's change (a warm start gives 0, for a full step).
    do {
      if (!pass()) {
        s.SolveStatus = -1;
        return;
      }
      // The limit is tested before convergence: the last pass allowed fails even when it
      // converges.
      if (passCount_ == passLimit) {
        WriteError(ErrorEntry::IterationLimit);
        s.SolveStatus = -1;
        return;
      }
    } while (change > kTolerance);
    // Polishing: the steps are full by now (the change is below 0.001); a handful of them takes
    // the multipliers to rounding, where the change stops falling.
    for (int extra = 1; polish_ && extra <= kPolishPasses && change > kPolishedChange; ++extra) {
      const double before = change;
      const Array1<double, kMaxRows> kept = s.Multipliers;
      if (!pass()) {
        s.SolveStatus = -1;
        return;
      }
      if (!(change < before)) {
        s.Multipliers = kept;
        break;
      }
    }
  } catch (const NumericFailure&) {
    s.SolveStatus = -1;
    return;
  }
  if (!quiet_) TraceIterations();
}

void EquilibriumSolver::TraceIterations() {
  if (traces_.Viewer.Discards()) return;
  FixedLine line;
  line.Text(" Iteraciones : ").Integer(passCount_, 0);
  traces_.Viewer.WriteLine(line.View());
}

void EquilibriumSolver::WriteError(ErrorEntry entry) {
  if (!quiet_) WriteErrorEntry(traces_.Messages, entry);
}

void EquilibriumSolver::ComputeMoleFractions(const PassConstants& constants) {
  EquilibriumState& s = state_;
  // An overflowing sum fails in the addition that takes it to the exponential.
  for (int j = 1; j <= s.SpeciesCount; ++j) {
    double sum = 0.0;
    const auto& rows = constants.AtomRows[j];
    for (int r = 1; r <= rows.Count; ++r) {
      const int k = rows.Index[r];
      sum = Store(sum + Extended(s.ExtendedMatrix[k][j]) * s.ElementPotentials[k]);
    }
    s.MoleFractions[j] = Exp(constants.LogSigma[j] + sum).ToDouble();
  }
}

bool EquilibriumSolver::SolveNewtonStep() {
  EquilibriumState& s = state_;
  const LinearStatus linear =
      SolveLinearSystem(s.ConstraintCount, s.AugmentedMatrix, s.LinearSolution);
  s.LinearStatus = static_cast<int32_t>(linear);
  if (linear == LinearStatus::NumericFailure) {
    WriteError(ErrorEntry::LinearSystemFailed);
    return false;
  }
  if (linear == LinearStatus::Singular) {
    // A singular Jacobian gives no new step; going on would reuse a stale solution.
    WriteError(ErrorEntry::SingularMatrix);
    return false;
  }
  return true;
}

double EquilibriumSolver::TakeDampedStep(double change) {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  const double factor = StepFactor(change);
  Array1<double, kMaxRows> updated{};
  for (int k = 1; k <= m; ++k)
    updated[k] = (XReal(s.Multipliers[k]) - XReal(factor) * s.LinearSolution[k]).ToDouble();
  double largest = 0.0;
  for (int k = 1; k <= m; ++k) {
    const double r = Abs(XReal(1.0) - XReal(updated[k]) / s.Multipliers[k]).ToDouble();
    if (r > largest) largest = r;
  }
  for (int k = 1; k <= m; ++k) s.Multipliers[k] = updated[k];
  return largest;
}

void EquilibriumSolver::ComputeFinalMoles() {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  const int n = s.SpeciesCount;
  UpdateElementPotentials();
  for (int j = 1; j <= n; ++j) {
    double sum = 0.0;
    for (int k = 1; k <= m; ++k)
      sum = (XReal(sum) + XReal(s.ExtendedMatrix[k][j]) * s.ElementPotentials[k]).ToDouble();
    s.MoleFractions[j] = Exp(logSigma_.Of(s.Sigma, j) + sum).ToDouble();
  }
  double fractionSum = 0.0;
  for (int j = 1; j <= n; ++j) fractionSum = (XReal(fractionSum) + s.MoleFractions[j]).ToDouble();
  s.InertFraction = (XReal(1.0) - fractionSum).ToDouble();
  // Row 1 of the constraints: sum_j a_1j x_j = b_1 / total moles.
  double rowOne = 0.0;
  for (int j = 1; j <= n; ++j)
    rowOne = (XReal(rowOne) + XReal(s.ExtendedMatrix[1][j]) * s.MoleFractions[j]).ToDouble();
  s.TotalMoles = (XReal(s.ElementTotals[1]) / rowOne).ToDouble();

  if (s.ReducedSystem || absentElements_) {
    Array1<double, 14> byPosition = s.MoleFractions;
    s.MoleFractions.Fill(0.0);
    for (int j = 1; j <= n; ++j) s.MoleFractions[s.SystemSpecies[j]] = byPosition[j];
    if (s.ReducedSystem) s.MoleFractions[sp::N2] = s.InertFraction;
  }
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i)
    s.FinalAmounts[i] = (XReal(s.MoleFractions[i]) * s.TotalMoles).ToDouble();
}

}  // namespace tav
