// The restricted equilibrium solve: conservation and equilibrium over the working range, physical
// sanity, restrictions, the temperature range, the failure table and the solve's trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

struct Problem {
  const char* Name;
  Composition Feed;
};

Composition WithHydrocarbons() {  // the default furnace with fuel gas and the air to burn it
  Composition feed = DefaultFeed();
  feed[15] = 2.0;  // CH4
  feed[17] = 1.0;  // C2H6
  feed[19] = 1.0;  // C3H8
  feed[sp::O2] += 12.0;
  return feed;
}

const Problem kProblems[] = {
    {"default", DefaultFeed()},
    {"(a) lean-air furnace",
     Feed({{sp::H2S, 90}, {sp::CO2, 5}, {sp::H2O, 5}, {sp::O2, 30}, {sp::N2, 112.9}})},
    {"(b) ammonia-rich", Feed({{sp::H2S, 50},
                               {sp::NH3, 20},
                               {sp::H2O, 10},
                               {sp::CO2, 10},
                               {sp::O2, 45},
                               {sp::N2, 169.3}})},
    {"(c) oxygen excess",
     Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}})},
    {"(d) with hydrocarbons", WithHydrocarbons()},
};

// Cases of the working range where the damped iteration does not reach a result; the second
// method answers them.
struct KnownFailure {
  const char* Problem;
  double TemperatureK, PressureAtm;  // a pressure of 0 stands for every pressure
};
const KnownFailure kKnownFailures[] = {
    // The S8 Claus estimate at 200 K takes the SO2 estimate to exactly 0 (the extent equals the
    // SO2 to the last bit), so ln of the basis species' fraction fails in the start multipliers.
    {"(a) lean-air furnace", 200.0, 0.0},
    {"(d) with hydrocarbons", 200.0, 0.0},
    // The start point is far off (the H2S estimate nearly cancels against the H2 estimate); the
    // damped iteration wanders and diverges in pass 39, and pass 42 overflows an exponential.
    {"(b) ammonia-rich", 1348.15, 1.0},
};

bool KnownToFail(const char* problem, double t, double p) {
  return std::any_of(
      std::begin(kKnownFailures), std::end(kKnownFailures), [&](const KnownFailure& f) {
        return std::string_view(f.Problem) == problem && std::fabs(f.TemperatureK - t) < 1e-9 &&
               (f.PressureAtm == 0.0 || f.PressureAtm == p);
      });
}

std::vector<double> WorkingTemperatures() {
  std::vector<double> t = {200.0};
  for (double table = 298.15; table < 1948.15; table += 50.0) t.push_back(table);
  t.push_back(2500.0);
  return t;
}

TEST(RestrictedSolve, WorkingRangeConservesElementsAndReachesEquilibrium) {
  SolverRig rig;
  int worst = 0;
  for (const Problem& problem : kProblems) {
    for (double p : {1.0, 0.5, 2.0}) {
      for (double t : WorkingTemperatures()) {
        SCOPED_TRACE(::testing::Message() << problem.Name << " at " << t << " K, " << p << " atm");
        rig.messages.Clear();
        const auto o = rig.Solve(problem.Feed, t, p);
        ASSERT_EQ(o.status, 1);
        EXPECT_EQ(rig.solver.SecondMethodIterations() > 0, KnownToFail(problem.Name, t, p));
        EXPECT_TRUE(rig.messages.Lines().empty());
        if (std::string_view(problem.Name) == "default") {
          EXPECT_LE(o.passes, 50);
        }
        worst = std::max(worst, o.passes);
        ExpectRestrictedEquilibrium(rig, problem.Feed, o.result, t, p);
      }
    }
  }
  EXPECT_LE(worst, 200);
}

TEST(RestrictedSolve, RestrictedSpeciesEndAtTheirAmounts) {
  const std::array<double, 5> sets[] = {{0, 2.5, 0, 0, 1.0},  {0, 0, 0, 0, 50.0},
                                        {0.5, 0, 10.0, 0, 0}, {0.1, 0.02, 15.0, 0.5, 60.0},
                                        {0, 0, 0, 2.0, 0},    {1e-3, 0, 0, 0, 0}};
  SolverRig rig;
  for (const auto& set : sets) {
    RestrictionAmounts r{};
    for (int k = 1; k <= 5; ++k) r[k] = set[static_cast<std::size_t>(k - 1)];
    for (double t : {600.0, 900.0, 1273.15, 1800.0}) {
      SCOPED_TRACE(::testing::Message()
                   << "COS " << r[1] << " CS2 " << r[2] << " H2 " << r[3] << " CO " << r[4]
                   << " H2S " << r[5] << " at " << t << " K");
      const auto o = rig.Solve(DefaultFeed(), t, 1.0, r);
      ASSERT_EQ(o.status, 1);
      int active = 0;
      for (int k = 1; k <= 5; ++k) active += r[k] != 0.0;
      EXPECT_EQ(rig.solver.State().ConstraintCount, 5 + active);
      ExpectRestrictedEquilibrium(rig, DefaultFeed(), o.result, t, 1.0, r);
    }
  }
  // In the oxygen-excess system N2 is the inert amount.
  const Composition excess = kProblems[3].Feed;
  RestrictionAmounts r{};
  r[1] = 1e-3;
  r[4] = 2.0;
  const auto o = rig.Solve(excess, 1273.15, 1.0, r);
  ASSERT_EQ(o.status, 1);
  ASSERT_TRUE(rig.solver.State().ReducedSystem);
  EXPECT_NEAR(o.result[sp::N2], rig.solver.State().InertAmount, 1e-6 * o.result[sp::N2]);
  ExpectRestrictedEquilibrium(rig, excess, o.result, 1273.15, 1.0, r);
}

TEST(RestrictedSolve, RestrictionsThatCannotBeHeldFail) {
  SolverRig rig;
  struct Case {
    const char* Name;
    Composition Feed;
    std::array<double, 5> Slots;
    std::vector<std::string> Messages;
  };
  const Case cases[] = {
      // A negative amount is an active restriction; no mole fraction can reach it.
      {"negative H2",
       DefaultFeed(),
       {0, 0, -0.5, 0, 0},
       {"*****Error.", "     Se ha encontrado una matriz singular.", "*****Error",
        "     El equilibrio químico no se resolvió."}},
      // More carbon held as CO than the feed holds.
      {"CO beyond the carbon",
       DefaultFeed(),
       {0, 0, 0, 50.0, 0},
       {"*****Error", "     El equilibrio químico no se resolvió."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    rig.messages.Clear();
    rig.viewer.Clear();
    RestrictionAmounts r{};
    for (int k = 1; k <= 5; ++k) r[k] = c.Slots[static_cast<std::size_t>(k - 1)];
    const auto o = rig.Solve(c.Feed, 1273.15, 1.0, r);
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(rig.messages.Lines(), c.Messages);
    EXPECT_EQ(o.result, BurntByHand(c.Feed));
  }
}

TEST(RestrictedSolve, H2SHeldInOxygenExcessIsAnsweredByTheSecondMethod) {
  // H2S has no position in the oxygen-excess system; the full system holds it.
  SolverRig rig;
  RestrictionAmounts r{};
  r[5] = 1.0;
  const auto o = rig.Solve(kProblems[3].Feed, 1273.15, 1.0, r);
  ASSERT_EQ(o.status, 1);
  EXPECT_GT(rig.solver.SecondMethodIterations(), 0);
  ExpectRestrictedEquilibrium(rig, kProblems[3].Feed, o.result, 1273.15, 1.0, r, 1e-10, 1e-9);
}

TEST(RestrictedSolve, FurnaceGasIsPhysicallySound) {
  SolverRig rig;
  // At 1273.15 K: N2, H2O, S2, H2S and SO2 lead, in that order.
  const auto hot = rig.Solve(DefaultFeed(), 1273.15);
  ASSERT_EQ(hot.status, 1);
  std::vector<int> order(14);
  for (int i = 0; i < 14; ++i) order[static_cast<std::size_t>(i)] = i + 1;
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return hot.result[a] > hot.result[b]; });
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5),
            (std::vector<int>{sp::N2, sp::H2O, sp::S2, sp::H2S, sp::SO2}));

  // Conversion to elemental sulfur falls from nearly complete when cold to about 0.6 at 1273 K.
  const struct {
    double TemperatureK, Conversion, Tolerance;
  } conversions[] = {{1273.15, 0.6, 0.05}, {600.0, 0.8, 0.05}, {400.0, 0.99, 0.01}};
  for (const auto& c : conversions) {
    const auto o = rig.Solve(DefaultFeed(), c.TemperatureK);
    ASSERT_EQ(o.status, 1);
    EXPECT_NEAR(ConversionOf(o.result), c.Conversion, c.Tolerance) << c.TemperatureK;
  }

  // S8 is the largest sulfur-vapour species when cold, S2 when hot.
  for (double t : WorkingTemperatures()) {
    const auto o = rig.Solve(DefaultFeed(), t);
    ASSERT_EQ(o.status, 1);
    const double s2 = o.result[sp::S2], s6 = o.result[sp::S6], s8 = o.result[sp::S8];
    if (t < 600.0) {
      EXPECT_GT(s8, std::max(s2, s6)) << t;
    }
    if (t > 750.0) {
      EXPECT_GT(s2, std::max(s6, s8)) << t;
    }
  }
}

TEST(RestrictedSolve, TemperatureRange) {
  SolverRig rig;
  for (double t : {200.0, 2500.0}) EXPECT_EQ(rig.Solve(DefaultFeed(), t).status, 1) << t;
  const double outside[] = {std::nextafter(200.0, 0.0),
                            std::nextafter(2500.0, 3000.0),
                            -273.15,
                            EmptyValue + 273.15,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double t : outside) {
    rig.messages.Clear();
    rig.viewer.Clear();
    const SolveResult solve = rig.solver.SolveRestrictedEquilibrium(DefaultFeed(), {}, t, 1.0);
    EXPECT_EQ(solve.Status, SolveStatus::Failed) << t;
    EXPECT_FALSE(solve.Amounts.has_value()) << "no amounts for a rejected temperature";
    EXPECT_FALSE(solve.TotalGibbs.has_value());
    EXPECT_TRUE(rig.viewer.Lines().empty());
    EXPECT_EQ(rig.messages.Lines(),
              (std::vector<std::string>{"*****Error",
                                        "     La temperatura está fuera del intervalo válido."}));
  }
}

TEST(RestrictedSolve, FailureTable) {
  Composition shortOfOxygen = DefaultFeed();
  shortOfOxygen[15] = 100.0;  // CH4 needs 200 mol O2
  const std::string solveEntry = "     El equilibrio químico no se resolvió.";
  struct Case {
    const char* Name;
    Composition Feed;
    double TemperatureK, PressureAtm;
    std::vector<std::string> Messages;
    Composition Result;
  };
  const Case cases[] = {
      {"oxygen short of the hydrocarbons",
       shortOfOxygen,
       1273.15,
       1.0,
       {"*****Error", "     El oxígeno es insuficiente para oxidar a los hidrocarburos."},
       shortOfOxygen},
      {"pressure 0", DefaultFeed(), 1273.15, 0.0, {"*****Error", solveEntry}, DefaultFeed()},
      // With a negative pressure the S8 estimate's secant wanders (its pressure factor changes
      // sign) and says so; the split's ln P then fails.
      {"negative pressure",
       DefaultFeed(),
       900.0,
       -2.0,
       {"*****Error.", "     Los valores iniciales no se han podido estimar.", "*****Error",
        solveEntry},
       DefaultFeed()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SolverRig rig;
    const SolveResult solve =
        rig.solver.SolveRestrictedEquilibrium(c.Feed, {}, c.TemperatureK, c.PressureAtm);
    EXPECT_EQ(solve.Status, SolveStatus::Failed);
    EXPECT_FALSE(solve.TotalGibbs.has_value());
    EXPECT_EQ(rig.messages.Lines(), c.Messages);
    ASSERT_TRUE(solve.Amounts.has_value());
    EXPECT_EQ(*solve.Amounts, c.Result);
    // Nothing of the solve's own table is written.
    for (const std::string& line : rig.viewer.Lines())
      EXPECT_EQ(line.find("Especie"), std::string::npos);
  }
}

// A feed without carbon or without nitrogen has no row for it, and the damped iteration solves
// it. Where the damped iteration fails for a feed that has an equilibrium, the second method
// answers; the iteration's own entries stay in the message log, and the viewer log says which
// method answered.
TEST(RestrictedSolve, FeedsTheDampedIterationCannotSolveAreAnswered) {
  const Composition noCarbon =
      Feed({{sp::H2S, 10}, {sp::SO2, 3}, {sp::O2, 2}, {sp::H2O, 5}, {sp::N2, 20}});
  Composition noNitrogen = Feed({{sp::H2S, 10}, {sp::SO2, 3}, {sp::O2, 5}});
  noNitrogen[15] = 1.0;
  struct Case {
    const char* Name;
    Composition Feed;
    double TemperatureK;
    std::vector<std::string> Messages;
    bool SecondMethod;
  };
  const Case cases[] = {
      {"no CO2", noCarbon, 1273.15, {}, false},
      {"no N2 after burning", noNitrogen, 1273.15, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SolverRig rig;
    const auto o = rig.Solve(c.Feed, c.TemperatureK);
    ASSERT_EQ(o.status, 1);
    EXPECT_EQ(rig.messages.Lines(), c.Messages);
    const auto& lines = rig.viewer.Lines();
    ASSERT_GE(lines.size(), 19u);
    if (!c.SecondMethod) {
      EXPECT_EQ(rig.solver.SecondMethodIterations(), 0);
      EXPECT_EQ(lines[lines.size() - 19], " Iteraciones : " + std::to_string(o.passes));
      EXPECT_LT(rig.solver.State().ElementCount, 5);
      ExpectRestrictedEquilibrium(rig, c.Feed, o.result, c.TemperatureK, 1.0);
      continue;
    }
    const int iterations = rig.solver.SecondMethodIterations();
    EXPECT_GT(iterations, 0);
    EXPECT_EQ(lines[lines.size() - 19],
              std::string(EquilibriumSolver::kSecondMethodTrace) + std::to_string(iterations));
    ExpectRestrictedEquilibrium(rig, c.Feed, o.result, c.TemperatureK, 1.0, {}, 1e-10, 1e-9);
  }
}

// The oxygen-excess system has no H2S and no sulfur vapour. An H2S/O2 ratio within 2/3 whose
// oxygen the NH3 or H2 takes first once put these feeds there (with NH3, a negative O2): the
// damped iteration then either gave up or "converged" to SO2 beside H2 with no H2S at all. They
// stay in the full system and reach an equilibrium that holds H2S and sulfur vapour; with oxygen
// left after the NH3 too, the oxygen-excess system is still taken.
TEST(RestrictedSolve, AmmoniaThatTakesTheOxygenKeepsTheFullSystem) {
  const Composition ammoniaLimit =
      Feed({{sp::H2S, 20}, {sp::NH3, 20}, {sp::O2, 30}, {sp::CO2, 3}, {sp::N2, 100}});
  // A furnace's acid gas with its air: H2S 30, NH3 60, H2O 10 and 45 O2, the NH3's whole need.
  const Composition ammoniaFurnace =
      Feed({{sp::H2S, 30}, {sp::NH3, 60}, {sp::H2O, 10}, {sp::O2, 45}, {sp::N2, 169.2}});
  const struct {
    const char* Name;
    Composition Feed;
    double TemperatureK;
  } cases[] = {
      {"H2 takes the oxygen", Feed({{sp::H2S, 10}, {sp::O2, 15}, {sp::H2, 20}, {sp::N2, 50}}),
       1273.15},
      {"CO takes the oxygen", Feed({{sp::H2S, 10}, {sp::O2, 15}, {sp::CO, 20}, {sp::N2, 50}}),
       1273.15},
      {"ammonia limit, cold", ammoniaLimit, 348.15},
      {"ammonia limit, hot", ammoniaLimit, 1273.15},
      {"furnace gas", ammoniaFurnace, 1355.552716},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SolverRig rig;
    const auto o = rig.Solve(c.Feed, c.TemperatureK);
    ASSERT_EQ(o.status, 1);
    EXPECT_FALSE(rig.solver.State().ReducedSystem);
    EXPECT_GT(o.result[sp::H2S], 1e-3);
    EXPECT_GT(o.result[sp::S2] + o.result[sp::S6] + o.result[sp::S8], 1e-3);
    ExpectRestrictedEquilibrium(rig, c.Feed, o.result, c.TemperatureK, 1.0, {}, 1e-6, 1e-6, 1e-12);
  }

  Composition oxygenLeft = ammoniaLimit;
  oxygenLeft[sp::O2] = 50.0;  // 30 for the H2S, 15 for the NH3, 5 left
  SolverRig rig;
  const auto o = rig.Solve(oxygenLeft, 1273.15);
  ASSERT_EQ(o.status, 1);
  EXPECT_TRUE(rig.solver.State().ReducedSystem);
  EXPECT_GT(o.result[sp::O2], 4.0);
}

TEST(RestrictedSolve, AResultThatBreaksTheMassBalanceIsNotASolution) {
  // An empty field's 670106160 mol of SO2 next to 212 mol of H2S: the multiplier of the hydrogen
  // row grows huge, its relative change falls below the tolerance and the iteration stops while
  // the sulfur and oxygen rows are still off by percents. That result is not taken; the second
  // method answers.
  Composition feed = DefaultFeed();
  feed[sp::SO2] = EmptyValue;
  for (double t : {928.0, 1273.15}) {
    SCOPED_TRACE(t);
    SolverRig rig;
    const auto o = rig.Solve(feed, t);
    ASSERT_EQ(o.status, 1);
    EXPECT_TRUE(rig.messages.Lines().empty());
    const auto& lines = rig.viewer.Lines();
    ASSERT_GE(lines.size(), 20u);
    // The iteration thought it done; the check of its result turned it down.
    EXPECT_EQ(lines[lines.size() - 20].rfind(" Iteraciones : ", 0), 0u);
    EXPECT_EQ(lines[lines.size() - 19].rfind(EquilibriumSolver::kSecondMethodTrace, 0), 0u);
    ExpectRestrictedEquilibrium(rig, feed, o.result, t, 1.0, {}, 1e-10, 1e-9);
  }
}

TEST(RestrictedSolve, AmountsBelowTheCutCountAsAbsentButAreShownAsPassedIn) {
  Composition tiny = DefaultFeed();
  tiny[sp::CS2] = 5e-9;
  tiny[sp::H2] = -5.0;
  Composition plain = DefaultFeed();
  plain[sp::H2] = 0.0;
  SolverRig a, b;
  const auto withTiny = a.Solve(tiny, 1273.15);
  const auto without = b.Solve(plain, 1273.15);
  ASSERT_EQ(withTiny.status, 1);
  EXPECT_EQ(withTiny.result, without.result);
  EXPECT_EQ(withTiny.totalGibbs, without.totalGibbs);
  const auto& lines = a.viewer.Lines();
  const auto row = [&](int species) {
    return lines[lines.size() - 14 + static_cast<std::size_t>(species - 1)];
  };
  EXPECT_EQ(row(sp::CS2).substr(0, 20), "       CS2    0.0000");
  EXPECT_EQ(row(sp::H2).substr(0, 20), "        H2   -5.0000");
}

TEST(RestrictedSolve, SuccessfulSolveWritesItsTableAndTotalGibbs) {
  SolverRig rig;
  const Composition feed = WithHydrocarbons();
  const auto o = rig.Solve(feed, 1273.15, 1.0);
  ASSERT_EQ(o.status, 1);
  for (int i = 15; i <= 24; ++i) EXPECT_EQ(o.result[i], 0.0);
  const EquilibriumState& s = rig.solver.State();
  double gibbs = 0.0;
  for (int i = 1; i <= 11; ++i) gibbs += o.result[i] * s.StandardGibbs[i];
  EXPECT_NEAR(o.totalGibbs, gibbs, 1e-12 * std::fabs(gibbs));

  // The matrix block, the pass count, then the table.
  std::vector<std::string> tail = {" Iteraciones : " + std::to_string(o.passes), "",
                                   "   T =    1273.15   P =       1.00", "",
                                   "   Especie   Entrada  Iniciales  Salida"};
  for (int i = 1; i <= 14; ++i)
    tail.push_back(PadLeft(SpeciesNames[i], 10) + FormatFixed(feed[i], 10, 4) +
                   FormatFixed(s.InitialAmounts[i], 10, 4) + FormatFixed(o.result[i], 10, 4));
  const auto& lines = rig.viewer.Lines();
  ASSERT_EQ(lines.size(), 17 + tail.size());
  EXPECT_EQ(lines[1].substr(0, 20), "  Matriz extendida. ");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.end()), tail);
}

TEST(RestrictedSolve, CallersArraysAreCopiesAndSolversShareNothing) {
  // Two solvers on two threads give the results of the same solves one after the other.
  const double temperatures[] = {400.0, 700.0, 1000.0, 1273.15, 1600.0, 2000.0};
  auto run = [&](const Composition& feed, std::vector<Composition>& out) {
    SolverRig rig;
    for (double t : temperatures) out.push_back(rig.Solve(feed, t).result);
  };
  std::vector<Composition> seqA, seqB, parA, parB;
  run(DefaultFeed(), seqA);
  run(kProblems[2].Feed, seqB);
  std::thread first([&] { run(DefaultFeed(), parA); });
  std::thread second([&] { run(kProblems[2].Feed, parB); });
  first.join();
  second.join();
  EXPECT_EQ(parA, seqA);
  EXPECT_EQ(parB, seqB);

  SolverRig rig;
  const Composition feed = DefaultFeed();
  RestrictionAmounts r{};
  r[2] = 0.01;
  const Composition feedCopy = feed;
  const RestrictionAmounts restrictionsCopy = r;
  rig.Solve(feed, 1273.15, 1.0, r);
  EXPECT_EQ(feed, feedCopy);
  EXPECT_EQ(r, restrictionsCopy);
}

}  // namespace
}  // namespace tav::testing
