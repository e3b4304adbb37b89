// The second method's answers against what it promises: a minimum is taken only within its
// stated limits, and what it answers holds the element totals to rounding, counted here.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "equilibrium/gibbs_newton.hpp"
#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

// A minimum just inside or just over the limits of 1e-10 in the element totals and 1e-9 in the
// equilibrium relations.
TEST(SecondMethod, AMinimumIsTakenOnlyWithinItsStatedLimits) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* name;
    bool converged;
    long double element, relation;
    bool accepted;
  } cases[] = {
      {"exact", true, 0.0L, 0.0L, true},
      {"just inside both", true, 0.99e-10L, 0.99e-9L, true},
      {"elements just over", true, 1.01e-10L, 0.0L, false},
      {"elements well over", true, 1e-9L, 0.0L, false},
      {"relations just over", true, 0.0L, 1.01e-9L, false},
      {"not converged", false, 0.0L, 0.0L, false},
      {"element residual not a number", true, nan, 0.0L, false},
      {"relation residual not a number", true, 0.0L, nan, false},
  };
  for (const auto& c : cases) {
    GibbsMinimum minimum;
    minimum.Converged = c.converged;
    minimum.ElementResidual = c.element;
    minimum.RelationResidual = c.relation;
    EXPECT_EQ(AcceptedAsAnswer(minimum), c.accepted) << c.name;
  }
}

}  // namespace
}  // namespace tav::testing
