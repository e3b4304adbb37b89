// Newton's method on the element potentials pi and nu = ln N, N the total moles, for the Gibbs
// minimum of an ideal gas: n_j = exp(nu + ln Sigma_j + sum_k a_kj pi_k). The equations are taken
// in logarithmic form,
//   F_k = ln(sum_j a_kj n_j) - ln b_k                 (one per element)
//   F_0 = ln(sum_j n_j + held moles) - nu             (the closure),
// and every sum is formed relative to the largest exponent, so no exponential overflows however
// far the iterate is from the answer. Far from it a row is ruled by its largest term and is then
// nearly linear in (pi, nu), which is where Newton's method on the plain sums crawls. Each step
// is cut back until the sum of squares of F falls (Armijo's rule).

#include "equilibrium/gibbs_newton.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {
namespace {

constexpr int kMaxVariables = kGibbsMaxElements + 1;
constexpr int kIterationLimit = 200;
constexpr int kHalvingLimit = 30;
constexpr int kDampingLimit = 40;
constexpr long double kArmijo = 1e-4L;
// Converged when every log-residual is below this; long double carries about 19 digits.
constexpr long double kLogTolerance = 1e-15L;
// Columns of atom counts whose elimination leaves less than this are dependent.
constexpr long double kAtomPivot = 1e-9L;

using Vector = Array1<long double, kMaxVariables>;
using Matrix = Matrix1<long double, kMaxVariables, kMaxVariables + 1>;

struct Evaluation {
  bool Finite = false;
  Vector F{};
  long double Merit = 0.0L;  // sum of F_i^2 / 2
};

class Newton {
 public:
  explicit Newton(const GibbsProblem& p) : p_(p), m_(p.ElementCount), d_(p.ElementCount + 1) {}

  // Exponents t_j at y; returns the largest.
  long double Exponents(const Vector& y, Array1<long double, kGibbsMaxSpecies>& t) const {
    long double largest = -std::numeric_limits<long double>::infinity();
    for (int j = 1; j <= p_.SpeciesCount; ++j) {
      long double sum = y[d_] + p_.LogSigma[j];
      for (int k = 1; k <= m_; ++k) sum += p_.Atoms[k][j] * y[k];
      t[j] = sum;
      largest = std::max(largest, sum);
    }
    return largest;
  }

  // F at y and, when jacobian is given, its derivatives.
  Evaluation Evaluate(const Vector& y, Matrix* jacobian) const {
    Evaluation e;
    Array1<long double, kGibbsMaxSpecies> t{};
    const long double top = Exponents(y, t);
    if (!std::isfinite(top)) return e;
    Array1<long double, kGibbsMaxSpecies> w{};
    long double species = 0.0L;
    for (int j = 1; j <= p_.SpeciesCount; ++j) {
      w[j] = std::exp(t[j] - top);
      species += w[j];
    }
    Vector rows{};
    for (int k = 1; k <= m_; ++k) {
      long double r = 0.0L;
      for (int j = 1; j <= p_.SpeciesCount; ++j) r += p_.Atoms[k][j] * w[j];
      if (!(r > 0.0L)) return e;  // every carrier of the element underflowed
      rows[k] = r;
      e.F[k] = top + std::log(r) - std::log(p_.Totals[k]);
    }
    // ln(species moles + held moles), added in logarithms.
    const long double lnSpecies = top + std::log(species);
    long double lnTotal = lnSpecies;
    if (p_.HeldMoles > 0.0L) {
      const long double lnHeld = std::log(p_.HeldMoles);
      const long double high = std::max(lnSpecies, lnHeld);
      lnTotal = high + std::log1p(std::exp(std::min(lnSpecies, lnHeld) - high));
    }
    e.F[d_] = lnTotal - y[d_];
    for (int i = 1; i <= d_; ++i) {
      if (!std::isfinite(e.F[i])) return e;
      e.Merit += e.F[i] * e.F[i] / 2;
    }
    e.Finite = std::isfinite(e.Merit);
    if (!e.Finite || jacobian == nullptr) return e;

    Matrix& j = *jacobian;
    for (int k = 1; k <= m_; ++k) {
      for (int l = 1; l <= m_; ++l) {
        long double sum = 0.0L;
        for (int s = 1; s <= p_.SpeciesCount; ++s) sum += p_.Atoms[k][s] * p_.Atoms[l][s] * w[s];
        j[k][l] = sum / rows[k];
      }
      j[k][d_] = 1.0L;
    }
    const long double share = std::exp(top - lnTotal);  // 1 / (total moles / e^top)
    for (int l = 1; l <= m_; ++l) j[d_][l] = rows[l] * share;
    j[d_][d_] = species * share - 1.0L;
    return e;
  }

  // The start: the composition of least Gibbs energy without the mixing term, a linear programme
  // whose answer is a vertex with at most one species per element. The vertices are few (at most
  // 14 over 5), so all are tried. The potentials then give the vertex species their amounts;
  // every other species comes out below them, by the vertex's optimality.
  bool LinearStart(Vector& y) const {
    Array1<int, kGibbsMaxElements> pick{};
    for (int k = 1; k <= m_; ++k) pick[k] = k;
    if (m_ > p_.SpeciesCount) return false;
    bool found = false;
    long double best = std::numeric_limits<long double>::infinity();
    Array1<int, kGibbsMaxElements> bestPick{};
    Array1<long double, kGibbsMaxElements> bestAmounts{};
    while (true) {
      Matrix a{};
      for (int k = 1; k <= m_; ++k) {
        for (int c = 1; c <= m_; ++c) a[k][c] = p_.Atoms[k][pick[c]];
        a[k][m_ + 1] = p_.Totals[k];
      }
      Array1<long double, kGibbsMaxElements> n{};
      if (Solve(a, m_, n, kAtomPivot)) {
        bool feasible = true;
        long double cost = 0.0L;
        for (int c = 1; c <= m_; ++c) {
          if (n[c] < 0.0L) feasible = false;
          cost -= n[c] * p_.LogSigma[pick[c]];
        }
        if (feasible && cost < best) {
          best = cost;
          bestPick = pick;
          bestAmounts = n;
          found = true;
        }
      }
      // Next combination in lexicographic order.
      int k = m_;
      while (k >= 1 && pick[k] == p_.SpeciesCount - m_ + k) --k;
      if (k < 1) break;
      ++pick[k];
      for (int i = k + 1; i <= m_; ++i) pick[i] = pick[i - 1] + 1;
    }
    if (!found) return false;

    long double total = p_.HeldMoles;
    for (int c = 1; c <= m_; ++c) total += bestAmounts[c];
    // A species the vertex leaves at 0 (a feed on an edge of the vertex) starts small instead.
    const long double floor = 1e-6L * total / m_;
    y[d_] = std::log(total);
    Matrix a{};
    for (int c = 1; c <= m_; ++c) {
      const int j = bestPick[c];
      for (int k = 1; k <= m_; ++k) a[c][k] = p_.Atoms[k][j];
      a[c][m_ + 1] = std::log(std::max(bestAmounts[c], floor)) - y[d_] - p_.LogSigma[j];
    }
    Array1<long double, kGibbsMaxElements> pi{};
    if (!Solve(a, m_, pi, kAtomPivot)) return false;
    for (int k = 1; k <= m_; ++k) y[k] = pi[k];
    return true;
  }

  // Solves the square system [a | right side] of order n by elimination with partial pivoting.
  // A pivot not above `smallest` in magnitude makes the system singular.
  template <int N>
  static bool Solve(Matrix& a, int n, Array1<long double, N>& x, long double smallest) {
    for (int c = 1; c <= n; ++c) {
      int pivot = c;
      for (int r = c + 1; r <= n; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      if (!(std::fabs(a[pivot][c]) > smallest)) return false;
      if (pivot != c) std::swap(a[pivot], a[c]);
      for (int r = c + 1; r <= n; ++r) {
        const long double factor = a[r][c] / a[c][c];
        for (int k = c; k <= n + 1; ++k) a[r][k] -= factor * a[c][k];
      }
    }
    for (int r = n; r >= 1; --r) {
      long double sum = a[r][n + 1];
      for (int k = r + 1; k <= n; ++k) sum -= a[r][k] * x[k];
      x[r] = sum / a[r][r];
      if (!std::isfinite(x[r])) return false;
    }
    return true;
  }

  // Gaussian elimination with partial pivoting on [J | -F]; false when J is singular.
  bool Step(Matrix& a, const Vector& f, Vector& step) const {
    for (int i = 1; i <= d_; ++i) a[i][d_ + 1] = -f[i];
    return Solve(a, d_, step, 0.0L);
  }

  static long double Largest(const Vector& f, int count) {
    long double largest = 0.0L;
    for (int i = 1; i <= count; ++i) largest = std::max(largest, std::fabs(f[i]));
    return largest;
  }

  GibbsMinimum Run() {
    GibbsMinimum out;
    Vector y{};
    const bool started = LinearStart(y);
    if (!started) {
      // Potentials 0 and as many moles as there are atoms, a bound on the total from above.
      long double atoms = p_.HeldMoles;
      for (int k = 1; k <= m_; ++k) atoms += p_.Totals[k];
      y[d_] = std::log(atoms);
    }
    const Vector start = y;
    if (!LogNewton(y, out.Iterations)) {
      y = start;
      if (!Dual(y, out.Iterations)) return out;
    }
    return Finish(y, out);
  }

  // Newton on the log-residuals from y; false when it stalls or runs out of iterations.
  bool LogNewton(Vector& y, int32_t& iterations) {
    Matrix jacobian{};
    Evaluation now = Evaluate(y, &jacobian);
    if (!now.Finite) return false;
    for (int iteration = 1; iteration <= kIterationLimit; ++iteration) {
      ++iterations;
      const Matrix exact = jacobian;
      Vector step{};
      Vector trial{};
      Evaluation next;
      bool accepted = false;
      if (Step(jacobian, now.F, step)) {
        long double alpha = 1.0L;
        for (int halving = 0; !accepted && halving <= kHalvingLimit; ++halving, alpha /= 2) {
          for (int i = 1; i <= d_; ++i) trial[i] = y[i] + alpha * step[i];
          next = Evaluate(trial, nullptr);
          accepted = next.Finite && next.Merit <= (1.0L - 2.0L * kArmijo * alpha) * now.Merit;
        }
      }
      // A Newton step that finds no decrease (the Jacobian close to singular, where some rows
      // are ruled by the same species) gives way to Levenberg-Marquardt steps, which turn
      // towards steepest descent of the sum of squares as their damping grows.
      if (!accepted) {
        Matrix normal{};
        Vector gradient{};
        long double largestDiagonal = 0.0L;
        for (int r = 1; r <= d_; ++r) {
          for (int c = 1; c <= d_; ++c) {
            long double sum = 0.0L;
            for (int i = 1; i <= d_; ++i) sum += exact[i][r] * exact[i][c];
            normal[r][c] = sum;
          }
          long double g = 0.0L;
          for (int i = 1; i <= d_; ++i) g += exact[i][r] * now.F[i];
          gradient[r] = g;
          largestDiagonal = std::max(largestDiagonal, normal[r][r]);
        }
        long double damping = 1e-6L * largestDiagonal;
        for (int attempt = 0; !accepted && attempt < kDampingLimit; ++attempt, damping *= 10) {
          Matrix a = normal;
          for (int r = 1; r <= d_; ++r) a[r][r] += damping;
          for (int r = 1; r <= d_; ++r) a[r][d_ + 1] = -gradient[r];
          if (!Solve(a, d_, step, 0.0L)) continue;
          for (int i = 1; i <= d_; ++i) trial[i] = y[i] + step[i];
          next = Evaluate(trial, nullptr);
          accepted = next.Finite && next.Merit < now.Merit;
        }
      }
      if (!accepted) {
        // No decrease left to find: either the answer is reached to rounding, or the iterate is
        // stuck and the problem has no interior answer.
        return Largest(now.F, d_) <= kLogTolerance * 100;
      }
      y = trial;
      now = Evaluate(y, &jacobian);
      if (Largest(now.F, d_) <= kLogTolerance) return true;
    }
    return false;
  }

  // The convex road, for where the log-residuals stall. At a fixed total N = e^nu the potentials
  // minimise f(pi) = sum_j n_j - b.pi, a strictly convex function whose minimum holds the element
  // totals; Newton's method with Armijo's rule on f itself cannot stall short of it. The species
  // moles S(nu) at that minimum grow more slowly than N, so ln(S + held) - nu falls from positive
  // to negative across [ln(held + B / most atoms per molecule), ln(held + B)], B the sum of the
  // totals: the closure's root is bracketed and found by false position (Illinois).
  bool Dual(Vector& y, int32_t& iterations) {
    long double atoms = 0.0L;
    for (int k = 1; k <= m_; ++k) atoms += p_.Totals[k];
    long double mostAtoms = 1.0L;
    for (int j = 1; j <= p_.SpeciesCount; ++j) {
      long double count = 0.0L;
      for (int k = 1; k <= m_; ++k) count += p_.Atoms[k][j];
      mostAtoms = std::max(mostAtoms, count);
    }
    long double low = std::log(p_.HeldMoles + atoms / mostAtoms) - 1e-9L;
    long double high = std::log(p_.HeldMoles + atoms) + 1e-9L;
    Vector pi = y;
    long double closureLow = 0.0L, closureHigh = 0.0L;
    if (!Closure(low, pi, iterations, closureLow) || !Closure(high, pi, iterations, closureHigh))
      return false;
    if (!(closureLow >= 0.0L && closureHigh <= 0.0L)) return false;
    int side = 0;
    for (int step = 1; step <= kIterationLimit; ++step) {
      long double nu = (low * closureHigh - high * closureLow) / (closureHigh - closureLow);
      if (!(nu > low && nu < high)) nu = (low + high) / 2;
      long double closure = 0.0L;
      if (!Closure(nu, pi, iterations, closure)) return false;
      if (std::fabs(closure) <= kLogTolerance || high - low <= kLogTolerance) {
        for (int k = 1; k <= m_; ++k) y[k] = pi[k];
        y[d_] = nu;
        return true;
      }
      if (closure > 0.0L) {
        low = nu;
        closureLow = closure;
        if (side == 1) closureHigh /= 2;
        side = 1;
      } else {
        high = nu;
        closureHigh = closure;
        if (side == -1) closureLow /= 2;
        side = -1;
      }
    }
    return false;
  }

  // Minimises f at nu from pi (left at the minimum) and gives ln(S + held) - nu.
  bool Closure(long double nu, Vector& pi, int32_t& iterations, long double& closure) const {
    Array1<long double, kGibbsMaxSpecies> n{};
    auto value = [&](const Vector& at, bool& finite) {
      long double sum = 0.0L;
      for (int j = 1; j <= p_.SpeciesCount; ++j) {
        long double t = nu + p_.LogSigma[j];
        for (int k = 1; k <= m_; ++k) t += p_.Atoms[k][j] * at[k];
        n[j] = std::exp(t);
        sum += n[j];
      }
      for (int k = 1; k <= m_; ++k) sum -= p_.Totals[k] * at[k];
      finite = std::isfinite(sum);
      return sum;
    };
    bool finite = false;
    long double f = value(pi, finite);
    if (!finite) return false;
    for (int pass = 1; pass <= kIterationLimit; ++pass) {
      ++iterations;
      Matrix h{};
      Vector gradient{};
      long double worst = 0.0L;
      for (int k = 1; k <= m_; ++k) {
        long double g = -p_.Totals[k];
        for (int j = 1; j <= p_.SpeciesCount; ++j) g += p_.Atoms[k][j] * n[j];
        gradient[k] = g;
        worst = std::max(worst, std::fabs(g) / p_.Totals[k]);
        for (int l = 1; l <= m_; ++l) {
          long double sum = 0.0L;
          for (int j = 1; j <= p_.SpeciesCount; ++j) sum += p_.Atoms[k][j] * p_.Atoms[l][j] * n[j];
          h[k][l] = sum;
        }
        h[k][m_ + 1] = -g;
      }
      if (worst <= kLogTolerance) break;
      Vector step{};
      if (!Solve(h, m_, step, 0.0L)) return false;
      long double descent = 0.0L;
      for (int k = 1; k <= m_; ++k) descent += gradient[k] * step[k];
      long double alpha = 1.0L;
      bool accepted = false;
      Vector trial{};
      long double next = f;
      for (int halving = 0; !accepted && halving <= 2 * kHalvingLimit; ++halving, alpha /= 2) {
        for (int k = 1; k <= m_; ++k) trial[k] = pi[k] + alpha * step[k];
        next = value(trial, finite);
        accepted = finite && next <= f + kArmijo * alpha * descent;
      }
      if (!accepted) {
        value(pi, finite);
        if (worst <= 1e3L * kLogTolerance) break;  // rounding stops f from falling further
        return false;
      }
      pi = trial;
      f = next;
    }
    long double species = 0.0L;
    for (int j = 1; j <= p_.SpeciesCount; ++j) species += n[j];
    closure = std::log(species + p_.HeldMoles) - nu;
    return std::isfinite(closure);
  }

  GibbsMinimum Finish(const Vector& y, GibbsMinimum out) const {
    Array1<long double, kGibbsMaxSpecies> t{};
    Exponents(y, t);
    long double total = p_.HeldMoles;
    for (int j = 1; j <= p_.SpeciesCount; ++j) {
      out.Amounts[j] = std::exp(t[j]);
      total += out.Amounts[j];
    }
    out.TotalMoles = total;
    for (int k = 1; k <= m_; ++k) {
      long double row = 0.0L;
      for (int j = 1; j <= p_.SpeciesCount; ++j) row += p_.Atoms[k][j] * out.Amounts[j];
      out.ElementResidual =
          std::max(out.ElementResidual, std::fabs(row - p_.Totals[k]) / p_.Totals[k]);
    }
    // ln x_j + G_j/RT + ln P - a_j pi = nu - ln(total) for every species alike.
    out.RelationResidual = std::fabs(y[d_] - std::log(total));
    out.Converged = std::isfinite(total) && total > 0.0L;
    return out;
  }

 private:
  const GibbsProblem& p_;
  int m_;
  int d_;
};

}  // namespace

GibbsMinimum MinimiseGibbs(const GibbsProblem& problem) {
  if (problem.ElementCount < 1 || problem.ElementCount > kGibbsMaxElements ||
      problem.SpeciesCount < 1 || problem.SpeciesCount > kGibbsMaxSpecies)
    return {};
  return Newton(problem).Run();
}

}  // namespace tav
