// Warm starts: a solve started from a neighbour's element potentials gives the cold start's
// answer. Both stop on a relative change of the multipliers of 1e-7, which leaves the last
// digits to where each road ended (up to a few 1e-10 apart), so the answers are compared after
// both are polished to rounding by full Newton passes; unpolished, each is compared with the
// polished answer to the accuracy the solve holds its element rows to (1e-6).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

struct WarmCase {
  const char* Name;
  Composition Feed;
  RestrictionAmounts Restrictions;
};

RestrictionAmounts Held(int restriction, double amount) {
  RestrictionAmounts r{};
  r[restriction] = amount;
  return r;
}

Composition WithHydrocarbons() {
  Composition feed = Feed({{sp::H2S, 80}, {sp::CO2, 5}, {sp::H2O, 5}, {15, 2}, {17, 1}});
  feed[sp::O2] = 40.0 + OxygenDemand(feed);
  feed[sp::N2] = 3.76 * feed[sp::O2];
  return feed;
}

const WarmCase kCases[] = {
    {"air", Feed({{sp::H2S, 100}, {sp::CO2, 5}, {sp::H2O, 5}, {sp::O2, 50}, {sp::N2, 188}}), {}},
    {"oxygen, no carbon", Feed({{sp::H2S, 90}, {sp::H2O, 10}, {sp::O2, 45}}), {}},
    {"sour-water-stripper gas",
     Feed({{sp::H2S, 40}, {sp::NH3, 40}, {sp::H2O, 30}, {sp::O2, 50}, {sp::N2, 188}}),
     {}},
    {"lean acid gas",
     Feed({{sp::H2S, 15}, {sp::CO2, 80}, {sp::H2O, 5}, {sp::O2, 7.5}, {sp::N2, 28.2}}),
     {}},
    {"hydrocarbons", WithHydrocarbons(), {}},
    {"too much air", Feed({{sp::H2S, 100}, {sp::CO2, 5}, {sp::O2, 75}, {sp::N2, 282}}), {}},
    {"converter gas",
     Feed({{sp::H2S, 6}, {sp::SO2, 3}, {sp::H2O, 40}, {sp::CO2, 3}, {sp::N2, 120}, {sp::S2, 0.5}}),
     {}},
    {"held COS", DefaultFeed(), Held(2, 0.01)},
};

// Largest |a - b| / |b| over the species, with |b| below 1e-300 compared absolutely.
double WorstRelative(const Composition& a, const Composition& b) {
  double worst = 0.0;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    const double scale = std::max(std::fabs(b[s]), 1e-300);
    worst = std::max(worst, std::fabs(a[s] - b[s]) / scale);
  }
  return worst;
}

// Largest |a - b| over the species, as a share of b's total moles.
double WorstShareOfTotal(const Composition& a, const Composition& b) {
  double total = 0.0, worst = 0.0;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) total += b[s];
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    worst = std::max(worst, std::fabs(a[s] - b[s]) / total);
  return worst;
}

SolveResult ColdSolve(const WarmCase& c, double t, double p, bool polish) {
  NullSink viewer, messages;
  EquilibriumSolver solver(ShippedBank(), TraceFiles{viewer, messages});
  solver.SetPolish(polish);
  return solver.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, t, p);
}

// Each case along a sweep of temperatures, each solve warmed by the one before, against the
// cold solve of the same point.
TEST(WarmStart, AgreesWithTheColdStartOverTheFeedTable) {
  int warmAnswers = 0, compared = 0;
  double worstPolished = 0.0, worstWarm = 0.0, worstCold = 0.0;
  for (const WarmCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    int caseWarm = 0, caseCompared = 0, warmPasses = 0, coldPasses = 0;
    for (const double p : {0.5, 1.0, 2.0}) {
      NullSink viewer, messages;
      EquilibriumSolver polished(ShippedBank(), TraceFiles{viewer, messages});
      EquilibriumSolver plain(ShippedBank(), TraceFiles{viewer, messages});
      polished.SetPolish(true);
      const WarmStartScope polishedScope(polished);
      const WarmStartScope plainScope(plain);
      for (double t = 350.0; t <= 2300.0; t += 37.5) {
        SCOPED_TRACE("T " + std::to_string(t) + " K, P " + std::to_string(p) + " atm");
        const SolveResult cold = ColdSolve(c, t, p, true);
        const SolveResult warm = polished.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, t, p);
        ASSERT_EQ(warm.Status, cold.Status);
        if (cold.Status != SolveStatus::Solved) continue;
        // The second method's answers are not remembered: only the damped iteration starts warm.
        if (cold.SecondMethodIterations == 0) {
          ++compared;
          ++caseCompared;
        }
        warmAnswers += warm.WarmStart ? 1 : 0;
        caseWarm += warm.WarmStart ? 1 : 0;
        const double polishedGap = WorstRelative(*warm.Amounts, *cold.Amounts);
        EXPECT_LE(polishedGap, 1e-10);
        worstPolished = std::max(worstPolished, polishedGap);

        const SolveResult coldPlain = ColdSolve(c, t, p, false);
        const SolveResult warmPlain =
            plain.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, t, p);
        ASSERT_EQ(warmPlain.Status, SolveStatus::Solved);
        ASSERT_EQ(coldPlain.Status, SolveStatus::Solved);
        const double warmGap = WorstShareOfTotal(*warmPlain.Amounts, *cold.Amounts);
        const double coldGap = WorstShareOfTotal(*coldPlain.Amounts, *cold.Amounts);
        EXPECT_LE(warmGap, 1e-6);
        EXPECT_LE(coldGap, 1e-6);
        worstWarm = std::max(worstWarm, warmGap);
        if (warmPlain.WarmStart) {
          warmPasses += warmPlain.NewtonPasses;
          coldPasses += coldPlain.NewtonPasses;
        }
        worstCold = std::max(worstCold, coldGap);
      }
    }
    std::printf("%s: %d of %d warm, passes %d warm against %d cold\n", c.Name, caseWarm,
                caseCompared, warmPasses, coldPasses);
  }
  // Nearly every solve the damped iteration answers starts warm (the first of each sweep, and
  // where the system changes, such as sulfur vapour turning up, do not).
  EXPECT_GT(warmAnswers, compared * 9 / 10);
  std::printf(
      "worst: polished warm against cold %.3g relative; unpolished against polished, "
      "warm %.3g and cold %.3g of the total moles\n",
      worstPolished, worstWarm, worstCold);
}

// A neighbour far away (another temperature band, another pressure) still gives the answer:
// its start either converges to it or hands over to the cold start, which then makes the start
// estimate the warm attempt did without and gives the cold solve's bits.
TEST(WarmStart, AFarNeighbourStillGivesTheColdAnswer) {
  int handedOver = 0;
  for (const WarmCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    for (const auto& [from, to] : {std::pair{2300.0, 350.0}, std::pair{350.0, 2300.0},
                                   std::pair{600.0, 1273.15}, std::pair{1273.15, 600.0}}) {
      NullSink viewer, messages;
      EquilibriumSolver solver(ShippedBank(), TraceFiles{viewer, messages});
      solver.SetPolish(true);
      const WarmStartScope warm(solver);
      solver.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, from, 3.0);
      const SolveResult answer = solver.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, to, 1.0);
      const SolveResult cold = ColdSolve(c, to, 1.0, true);
      ASSERT_EQ(answer.Status, cold.Status);
      if (cold.Status == SolveStatus::Solved) {
        EXPECT_LE(WorstRelative(*answer.Amounts, *cold.Amounts), 1e-10);
        if (!answer.WarmStart && cold.SecondMethodIterations == 0) {
          ++handedOver;
          EXPECT_EQ(*answer.Amounts, *cold.Amounts);
          EXPECT_EQ(answer.NewtonPasses, cold.NewtonPasses);
        }
      }
    }
  }
  EXPECT_GT(handedOver, 0);  // some far starts do hand over
}

// A solver whose traces are discarded leaves the start estimate until a cold start needs it; one
// whose traces are kept makes it first. Along the same sweep both give the same bits.
TEST(WarmStart, TracesKeptOrNotGiveTheSameAnswers) {
  for (const WarmCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    NullSink nullViewer, nullMessages;
    MemorySink viewer, messages;
    EquilibriumSolver quiet(ShippedBank(), TraceFiles{nullViewer, nullMessages});
    EquilibriumSolver traced(ShippedBank(), TraceFiles{viewer, messages});
    const WarmStartScope quietScope(quiet);
    const WarmStartScope tracedScope(traced);
    // Up the range and back down, with jumps across the bands that make some starts hand over.
    for (const double t : {350.0, 425.0, 500.0, 650.0, 800.0, 950.0, 1273.15, 1600.0, 2300.0, 600.0,
                           1100.0, 400.0}) {
      SCOPED_TRACE("T " + std::to_string(t) + " K");
      const SolveResult a = quiet.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, t, 1.0);
      const SolveResult b = traced.SolveRestrictedEquilibrium(c.Feed, c.Restrictions, t, 1.0);
      ASSERT_EQ(a.Status, b.Status);
      EXPECT_EQ(a.WarmStart, b.WarmStart);
      EXPECT_EQ(a.NewtonPasses, b.NewtonPasses);
      if (a.Status == SolveStatus::Solved) {
        EXPECT_EQ(*a.Amounts, *b.Amounts);
      }
      viewer.Clear();
      messages.Clear();
    }
  }
}

// The first solve of a scope is cold, and a solve after the scope has ended is the cold solve
// bit for bit: no answer of one search leaks into the next or into the specified calculation.
// The warm attempt writes nothing to the traces.
TEST(WarmStart, ScopesLeaveTheColdSolveUntouched) {
  const Composition feed = DefaultFeed();
  MemorySink viewer, messages;
  EquilibriumSolver solver(ShippedBank(), TraceFiles{viewer, messages});
  MemorySink coldViewer, coldMessages;
  EquilibriumSolver cold(ShippedBank(), TraceFiles{coldViewer, coldMessages});
  const SolveResult reference = cold.SolveRestrictedEquilibrium(feed, {}, 1273.15, 1.0);
  {
    const WarmStartScope warm(solver);
    const SolveResult first = solver.SolveRestrictedEquilibrium(feed, {}, 1273.15, 1.0);
    EXPECT_FALSE(first.WarmStart);
    EXPECT_EQ(*first.Amounts, *reference.Amounts);
    viewer.Clear();
    messages.Clear();
    const SolveResult second = solver.SolveRestrictedEquilibrium(feed, {}, 1283.15, 1.0);
    EXPECT_TRUE(second.WarmStart);
    EXPECT_LT(second.NewtonPasses, reference.NewtonPasses);
    // One count of iterations in the trace, as a cold solve writes, and no error entry.
    EXPECT_EQ(std::count_if(viewer.Lines().begin(), viewer.Lines().end(),
                            [](const std::string& l) { return l.rfind(" Iteraciones", 0) == 0; }),
              1);
    EXPECT_TRUE(messages.Lines().empty());
  }
  viewer.Clear();
  const SolveResult after = solver.SolveRestrictedEquilibrium(feed, {}, 1273.15, 1.0);
  EXPECT_FALSE(after.WarmStart);
  EXPECT_EQ(*after.Amounts, *reference.Amounts);
  EXPECT_EQ(after.NewtonPasses, reference.NewtonPasses);
  EXPECT_EQ(viewer.Lines(), coldViewer.Lines());
}

// A solver keeps what its rows make from one solve to the next while the rows stay the same.
// Cold solves of other systems in turn (full, oxygen-excess, held species, other elements, a
// temperature band) on one solver give the bits of a fresh solver each.
TEST(WarmStart, OneSolverGivesEachSystemAFreshSolversBits) {
  const WarmCase* order[] = {&kCases[0], &kCases[5], &kCases[7], &kCases[1], &kCases[0],
                             &kCases[3], &kCases[7], &kCases[2], &kCases[5], &kCases[0]};
  NullSink viewer, messages;
  EquilibriumSolver shared(ShippedBank(), TraceFiles{viewer, messages});
  int step = 0;
  for (const WarmCase* c : order) {
    for (const double t : {600.0, 1273.15}) {
      SCOPED_TRACE(std::string(c->Name) + " at " + std::to_string(t) + " K, step " +
                   std::to_string(++step));
      const SolveResult fresh = ColdSolve(*c, t, 1.0, false);
      const SolveResult got = shared.SolveRestrictedEquilibrium(c->Feed, c->Restrictions, t, 1.0);
      ASSERT_EQ(got.Status, fresh.Status);
      if (fresh.Status != SolveStatus::Solved) continue;
      EXPECT_EQ(*got.Amounts, *fresh.Amounts);
      EXPECT_EQ(got.NewtonPasses, fresh.NewtonPasses);
    }
  }
}

}  // namespace
}  // namespace tav::testing
