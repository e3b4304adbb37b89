// Equilibrium split of the sulfur vapour: solved in the logarithm of the sulfur activity, where
// the sum of the partial pressures is a convex, rising function and Newton's method from above
// the root never overshoots it.

#include "claus/sulfur_vapour.hpp"

#include <algorithm>
#include <cmath>

namespace tav {
namespace {

constexpr Array1<double, 3> kAtoms{{{2.0, 6.0, 8.0}}};
constexpr int kMaxSteps = 200;

}  // namespace

Array1<double, 3> SulfurSplit::PartialPressures(double total) const {
  Array1<double, 3> p{};
  if (!(total > 0.0)) return p;
  const double target = std::log(total);
  // Where the largest single term alone reaches the total: the sum is at or above it there.
  double u = -HUGE_VAL;
  for (int j = 1; j <= 3; ++j) u = std::max(u, (target - logK_[j]) / kAtoms[j]);
  for (int step = 1; step <= kMaxSteps; ++step) {
    double top = -HUGE_VAL;
    for (int j = 1; j <= 3; ++j) top = std::max(top, logK_[j] + kAtoms[j] * u);
    double sum = 0.0, weighted = 0.0;
    for (int j = 1; j <= 3; ++j) {
      const double term = std::exp(logK_[j] + kAtoms[j] * u - top);
      sum += term;
      weighted += kAtoms[j] * term;
    }
    const double g = top + std::log(sum) - target;
    const double change = g / (weighted / sum);
    u -= change;
    if (std::fabs(change) <= 1e-15 * std::max(1.0, std::fabs(u))) break;
  }
  double sum = 0.0;
  for (int j = 1; j <= 3; ++j) sum += (p[j] = std::exp(logK_[j] + kAtoms[j] * u));
  // The last rounding goes to the total so that the parts add up to it.
  for (int j = 1; j <= 3; ++j) p[j] *= total / sum;
  return p;
}

Array1<double, 3> SulfurSplit::MoleculesFor(double atoms, double rest, double pressureAtm) const {
  Array1<double, 3> n{};
  if (!(atoms > 0.0)) return n;
  // Atoms held at a vapour partial pressure s rise with s; bisection on s in (0, P).
  const auto atomsAt = [&](double s, Array1<double, 3>& molecules) {
    const Array1<double, 3> p = PartialPressures(s);
    const double scale = rest / (pressureAtm - s);
    double a = 0.0;
    for (int j = 1; j <= 3; ++j) {
      molecules[j] = scale * p[j];
      a += kAtoms[j] * molecules[j];
    }
    return a;
  };
  if (!(rest > 0.0)) {
    // Nothing but sulfur vapour: the split at the whole pressure.
    const Array1<double, 3> p = PartialPressures(pressureAtm);
    const double perMolecule =
        (kAtoms[1] * p[1] + kAtoms[2] * p[2] + kAtoms[3] * p[3]) / pressureAtm;
    for (int j = 1; j <= 3; ++j) n[j] = atoms / perMolecule * p[j] / pressureAtm;
    return n;
  }
  double low = 0.0, high = pressureAtm;
  for (int step = 1; step <= kMaxSteps && high - low > 1e-15 * pressureAtm; ++step) {
    const double middle = low + (high - low) / 2;
    if (atomsAt(middle, n) > atoms)
      high = middle;
    else
      low = middle;
  }
  const double held = atomsAt(low + (high - low) / 2, n);
  // Scaled to the atoms exactly, so that the sulfur balance closes to rounding.
  for (int j = 1; j <= 3; ++j) n[j] *= atoms / held;
  return n;
}

SulfurSplit SulfurSplitAt(EquilibriumSolver& solver, double temperatureK) {
  EquilibriumState& state = solver.State();
  state.Temperature = temperatureK;
  solver.ComputeStandardGibbs();
  const double rt = solver.Bank().GasConstant * temperatureK;
  return SulfurSplit(
      Array1<double, 3>{{{-state.StandardGibbs[sp::S2] / rt, -state.StandardGibbs[sp::S6] / rt,
                          -state.StandardGibbs[sp::S8] / rt}}});
}

}  // namespace tav
