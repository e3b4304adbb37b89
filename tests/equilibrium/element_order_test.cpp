// The data bank chooses the order of the hydrogen, sulfur, oxygen and carbon rows (nitrogen stays
// last). Row 1 has a role of its own (the normalised rows divide by its total), so the order
// changes the path of the iteration, but it must not change the equilibrium.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

TEST(ElementOrder, OtherOrdersOfTheFirstFourRowsGiveTheSameEquilibrium) {
  const Composition feeds[] = {
      DefaultFeed(),
      Feed({{sp::H2S, 50},
            {sp::NH3, 20},
            {sp::H2O, 10},
            {sp::CO2, 10},
            {sp::O2, 45},
            {sp::N2, 169.3}}),
      Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}}),
  };
  std::vector<double> temperatures = {200.0};
  for (double t = 298.15; t < 1948.15; t += 50.0) temperatures.push_back(t);
  temperatures.push_back(2500.0);

  // Solves that fail today: the ammonia feed at 1348.15 K in every order of the rows, the
  // oxygen-rich feed at 200 K in some orders. Every other solve must succeed, so that the
  // comparison below is made for all of them.
  const auto mayFail = [&](std::size_t feed, double t) {
    return (feed == 1 && std::fabs(t - 1348.15) < 1e-6) || (feed == 2 && t == 200.0);
  };

  SolverRig reference;
  std::vector<SolverRig::Outcome> expected;
  for (std::size_t f = 0; f < std::size(feeds); ++f) {
    for (double t : temperatures) {
      expected.push_back(reference.Solve(feeds[f], t));
      if (!mayFail(f, t)) {
        EXPECT_EQ(expected.back().status, 1) << "feed " << f << ", " << t << " K";
      }
    }
  }

  // Each element once in row 1, and other orders of the rows after it.
  const std::array<int, 4> orders[] = {{2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3},
                                       {1, 4, 3, 2}, {3, 2, 1, 4}, {2, 1, 4, 3}};
  for (const auto& rows : orders) {
    DataBank bank = ShippedBank();
    for (int r = 1; r <= 4; ++r)
      bank.ElementMatrix[r] = ShippedBank().ElementMatrix[rows[static_cast<std::size_t>(r - 1)]];
    SolverRig rig(bank);
    std::size_t n = 0;
    for (std::size_t f = 0; f < std::size(feeds); ++f) {
      for (double t : temperatures) {
        SCOPED_TRACE(::testing::Message() << "rows " << rows[0] << rows[1] << rows[2] << rows[3]
                                          << ", " << t << " K, feed " << f);
        const auto o = rig.Solve(feeds[f], t);
        const auto& e = expected[n++];
        if (!mayFail(f, t)) {
          EXPECT_EQ(o.status, 1);
        }
        if (o.status != 1 || e.status != 1) continue;
        double total = 0.0;
        for (int i = 1; i <= 14; ++i) total += e.result[i];
        for (int i = 1; i <= 14; ++i)
          EXPECT_NEAR(o.result[i], e.result[i], 1e-6 * e.result[i] + 1e-12 * total)
              << SpeciesNames[i];
      }
    }
  }
}

}  // namespace
}  // namespace tav::testing
