// Any 24 amounts, any 5 restrictions, any temperature and pressure: a solve ends with status 1
// or -1 within the pass limit, or with a numeric failure raised by a step that nothing guards
// (combustion, the input's comparisons, the final amounts, the total Gibbs energy). Run it in
// the sanitizer build too: no read out of bounds, no undefined behaviour.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

constexpr unsigned kRandomStart = 7001u;
#if defined(NDEBUG)
constexpr int kCases = 6000;
#else
constexpr int kCases = 1500;  // sanitizer and debug builds are some ten times slower
#endif

class BadInputs {
 public:
  explicit BadInputs(unsigned start) : random_(start) {}

  double Amount() {
    const double pick = Uniform(0, 1);
    if (pick < 0.30) return 0.0;
    if (pick < 0.70) return std::pow(10.0, Uniform(-10, 3));
    if (pick < 0.85) return -std::pow(10.0, Uniform(-10, 3));
    if (pick < 0.90) return 5e-9;
    if (pick < 0.94) return std::pow(10.0, Uniform(100, 308));
    if (pick < 0.96) return std::numeric_limits<double>::quiet_NaN();
    if (pick < 0.98) return std::numeric_limits<double>::infinity();
    return EmptyValue;
  }
  double Temperature() {
    const double pick = Uniform(0, 1);
    if (pick < 0.85) return Uniform(150, 2600);
    if (pick < 0.90) return 200.0;
    if (pick < 0.95) return 2500.0;
    if (pick < 0.97) return std::numeric_limits<double>::quiet_NaN();
    return -std::numeric_limits<double>::infinity();
  }
  double Pressure() {
    const double pick = Uniform(0, 1);
    if (pick < 0.80) return std::pow(10.0, Uniform(-3, 2));
    if (pick < 0.85) return 0.0;
    if (pick < 0.90) return -Uniform(0, 5);
    if (pick < 0.93) return 1e-300;
    if (pick < 0.96) return 1e300;
    return std::numeric_limits<double>::quiet_NaN();
  }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  // A plausible furnace feed with a few entries disturbed.
  Composition Feed() {
    Composition feed = DefaultFeed();
    if (Chance(0.5)) {
      for (int i = 1; i <= 24; ++i) feed[i] = i >= 15 && Chance(0.8) ? 0.0 : Amount();
    } else {
      for (int n = static_cast<int>(Uniform(1, 4)); n > 0; --n)
        feed[static_cast<int>(Uniform(1, 24.999))] = Amount();
    }
    return feed;
  }
  RestrictionAmounts Restrictions() {
    RestrictionAmounts r{};
    for (int k = 1; k <= 5; ++k) r[k] = Chance(0.75) ? 0.0 : Amount();
    return r;
  }

 private:
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  std::mt19937_64 random_;
};

bool Extreme(const Composition& feed, const RestrictionAmounts& restrictions) {
  for (double v : feed)
    if (!std::isfinite(v) || std::fabs(v) >= 1e100) return true;
  for (double v : restrictions)
    if (!std::isfinite(v) || std::fabs(v) >= 1e100) return true;
  return false;
}

bool Finite(const Composition& c) {
  for (double v : c)
    if (!std::isfinite(v)) return false;
  return true;
}

TEST(RandomInputs, EverySolveEndsCleanly) {
  BadInputs inputs(kRandomStart);
  SolverRig rig;
  std::map<int, int> outcomes;  // 1, -1, 0 for a numeric failure
  for (int n = 0; n < kCases; ++n) {
    const Composition feed = inputs.Feed();
    const RestrictionAmounts restrictions = inputs.Restrictions();
    const double t = inputs.Temperature();
    const double p = inputs.Pressure();
    SCOPED_TRACE(::testing::Message() << "case " << n << " at " << t << " K, " << p << " atm");
    rig.messages.Clear();
    rig.viewer.Clear();
    SolveResult solve;
    try {
      solve = rig.solver.SolveRestrictedEquilibrium(feed, restrictions, t, p);
    } catch (const NumericFailure& failure) {
      // Only the unguarded steps raise (the guarded ones turn a failure into status -1), and for
      // these inputs only on a non-finite or overflowing amount.
      EXPECT_TRUE(Extreme(feed, restrictions)) << failure.what();
      ++outcomes[0];
      continue;
    }
    const int32_t status = StatusCode(solve.Status);
    ++outcomes[status];
    ASSERT_TRUE(status == 1 || status == -1);
    EXPECT_LE(solve.NewtonPasses, 700);
    if (status == -1) {
      ASSERT_GE(rig.messages.Lines().size(), 2u);
      continue;
    }
    ASSERT_TRUE(solve.Amounts.has_value() && solve.TotalGibbs.has_value());
    const Composition& result = *solve.Amounts;
    ASSERT_TRUE(Finite(result));
    EXPECT_TRUE(std::isfinite(*solve.TotalGibbs));
    const EquilibriumState& s = rig.solver.State();
    for (int k = 1; k <= 5; ++k)
      if (restrictions[k] != 0.0) {
        EXPECT_NEAR(result[RestrictedSpecies[k]], restrictions[k],
                    1e-6 * std::fabs(restrictions[k]));
      }
    // Element rows of the result against the totals the solve set up.
    double largest = 0.0;
    for (int k = 1; k <= s.ElementCount; ++k)
      largest = std::max(largest, std::fabs(s.ElementTotals[k]));
    for (int k = 1; k <= s.ElementCount; ++k) {
      double total = 0.0;
      for (int j = 1; j <= s.SpeciesCount; ++j)
        total += s.ExtendedMatrix[k][j] * result[s.SystemSpecies[j]];
      EXPECT_NEAR(total, s.ElementTotals[k],
                  1e-6 * std::max(std::fabs(s.ElementTotals[k]), 1e-6 * largest))
          << "element row " << k;
    }
  }
  // The mix must exercise every outcome.
  EXPECT_GT(outcomes[1], kCases / 20);
  EXPECT_GT(outcomes[-1], kCases / 20);
  EXPECT_GT(outcomes[0], 0);
  std::cout << "solved " << outcomes[1] << ", failed " << outcomes[-1] << ", numeric failures "
            << outcomes[0] << " of " << kCases << "\n";
}

}  // namespace
}  // namespace tav::testing
