// An input amount below 1e-8 mol counts as absent; from 1e-8 mol up it takes part in the solve.
// Both sides of that line, seen in the amounts the solve starts from and, for carbon that comes
// only from a trace of CO2, in the carbon of the result.

#include <gtest/gtest.h>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

struct AbsentCase {
  const char* name;
  int species;
  double amount;
  bool kept;
};

TEST(AbsentAmount, AmountsBelowOneHundredMillionthOfAMoleAreCutAndTheRestKept) {
  const AbsentCase cases[] = {
      {"CO2 5e-9", sp::CO2, 5e-9, false}, {"CO2 9.9e-9", sp::CO2, 9.9e-9, false},
      {"CO2 1e-8", sp::CO2, 1e-8, true},  {"CO2 5e-7", sp::CO2, 5e-7, true},
      {"CO2 2e-6", sp::CO2, 2e-6, true},  {"H2 5e-9", sp::H2, 5e-9, false},
      {"H2 1e-8", sp::H2, 1e-8, true},    {"H2 5e-7", sp::H2, 5e-7, true},
      {"NH3 5e-9", sp::NH3, 5e-9, false}, {"NH3 5e-7", sp::NH3, 5e-7, true},
  };
  for (const AbsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The default feed; a small amount of CO2 is its only carbon.
    Composition feed = DefaultFeed();
    if (c.species == sp::CO2) feed[sp::CO] = 0.0;
    feed[c.species] = c.amount;
    SolverRig rig;
    const SolverRig::Outcome o = rig.Solve(feed, 1273.15);
    EXPECT_EQ(rig.solver.State().InputAmounts[c.species], c.kept ? c.amount : 0.0);

    // A trace of CO2 that is kept is carbon the result must hold, and the solve finds it.
    if (c.species == sp::CO2 && c.kept) {
      ASSERT_EQ(o.status, 1);
      EXPECT_NEAR(ElementTotal(Element::C, o.result), c.amount, 1e-6 * c.amount);
    }
    // Cut carbon is none: a result, if there is one, holds no carbon.
    if (c.species == sp::CO2 && !c.kept && o.status == 1) {
      EXPECT_EQ(ElementTotal(Element::C, o.result), 0.0);
    }
  }
}

}  // namespace
}  // namespace tav::testing
