// Sweeps: each point is the equilibrium a single solve gives at its temperature and pressure, the
// points that fail are marked and skipped over, and bad ranges are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "run/report_writer.hpp"
#include "run/run_fixture.hpp"
#include "run/sweep.hpp"

namespace tav::testing {
namespace {

// Fixture for the sweep tests: SetUp loads a fresh DataBank from TAV_BANK_FILE before each test
// body, so no test sees another's bank.
class SweepTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadDataBank(bank_, TAV_BANK_FILE); }
  DataBank bank_;
};

TEST_F(SweepTest, EveryPointIsTheSingleSolveAtItsConditions) {
  const Composition feed = DefaultFeed();
  RestrictionAmounts restricted{};
  restricted[1] = 0.05;  // COS
  restricted[3] = 2.0;   // H2
  const std::vector<double> temperaturesK{600.0, 873.15, 1273.15, 1700.0};
  const std::vector<double> pressuresAtm{1.0, 1.7};
  // Two passes over the same grid: one with nothing held and one holding COS at 0.05 and H2 at
  // 2.0. Each pass must reproduce the single solves made under the same restrictions.
  for (const bool held : {false, true}) {
    const RestrictionAmounts restrictions = held ? restricted : RestrictionAmounts{};
    const std::vector<SweepPoint> points =
        SweepEquilibrium(bank_, feed, restrictions, temperaturesK, pressuresAtm);
    // 4 temperatures times 2 pressures give 8 points.
    ASSERT_EQ(points.size(), 8u);
    NullSink viewer, messages;
    EquilibriumSolver solver(bank_, TraceFiles{viewer, messages});
    for (std::size_t i = 0; i < points.size(); ++i) {
      const SweepPoint& point = points[i];
      // Points are ordered with pressure outside and temperature inside: point i has pressure i /
      // 4 and temperature i % 4. For example, i = 5 gives 1.7 atm and 873.15 K.
      EXPECT_EQ(point.PressureAtm, pressuresAtm[i / 4]);
      EXPECT_EQ(point.TemperatureK, temperaturesK[i % 4]);
      const SolveResult solve = solver.SolveRestrictedEquilibrium(
          feed, restrictions, point.TemperatureK, point.PressureAtm);
      // The status must match the lone solve's and must be Solved; stopping here keeps
      // *solve.Amounts from being read on a failed solve.
      ASSERT_EQ(point.Status, solve.Status);
      ASSERT_EQ(solve.Status, SolveStatus::Solved);
      const Composition& alone = *solve.Amounts;
      // The first point of a block is the cold solve bit for bit; a later one starts from the
      // point before it, the same answer to the solve's accuracy.
      double total = 0.0;
      // Species are indexed from 1 to kEquilibriumSpeciesCount. The total sets the scale of the
      // tolerance, so a species near zero is allowed an error of 1e-9 of the whole mixture.
      for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) total += alone[s];
      for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
        if (i % kSweepBlock == 0)
          EXPECT_EQ(point.Amounts[s], alone[s]);
        else
          EXPECT_NEAR(point.Amounts[s], alone[s], 1e-9 * total);
      }
      // The conversion from its definition.
      const auto& a = point.Amounts;
      // Elemental sulfur is counted in atoms, n per S_n molecule. For example, S2 = 1 and S8 = 0.5
      // give 2 + 4 = 6; with H2S = 2 and no SO2, COS or CS2, the conversion is 6 / 8 = 0.75.
      const double elemental = 2 * a[sp::S2] + 6 * a[sp::S6] + 8 * a[sp::S8];
      EXPECT_NEAR(point.Conversion,
                  elemental / (elemental + a[sp::H2S] + a[sp::SO2] + a[sp::COS] + a[sp::CS2]),
                  1e-14);
      // Only the held pass checks that COS and H2 stay at their given amounts at every point.
      if (!held) continue;
      EXPECT_NEAR(point.Amounts[sp::COS], 0.05, 1e-12);
      EXPECT_NEAR(point.Amounts[sp::H2], 2.0, 1e-12);
    }
  }
}

// Points on 1, 2 and 4 threads: the same bits, whatever worker ran which block; and the same
// with two pressures, whose points share blocks.
TEST_F(SweepTest, PointsAreTheSameOnAnyNumberOfThreads) {
  const Composition feed = DefaultFeed();
  // 25 to 1625 °C in steps of 10 gives 161 temperatures in K.
  const std::vector<double> temperaturesK = TemperatureRangeK(25.0, 1625.0, 10.0);
  const std::vector<double> pressuresAtm{1.0, 0.5};
  const std::vector<SweepPoint> one =
      SweepEquilibrium(bank_, feed, RestrictionAmounts{}, temperaturesK, pressuresAtm, 1);
  // Two pressures double the count, giving 322 points.
  ASSERT_EQ(one.size(), 2 * temperaturesK.size());
  // Counts points whose amounts differ in any species from the cold solve. A nonzero count shows
  // that the sweep did not just repeat cold solves.
  int warmed = 0;
  for (const unsigned threads : {2u, 4u}) {
    const std::vector<SweepPoint> many =
        SweepEquilibrium(bank_, feed, RestrictionAmounts{}, temperaturesK, pressuresAtm, threads);
    ASSERT_EQ(many.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      SCOPED_TRACE(std::to_string(threads) + " threads, point " + std::to_string(i));
      EXPECT_EQ(many[i].Status, one[i].Status);
      EXPECT_EQ(many[i].TemperatureK, one[i].TemperatureK);
      EXPECT_EQ(many[i].PressureAtm, one[i].PressureAtm);
      // Comparing bytes demands agreement to the last bit. It also lets the NaN amounts of failed
      // points match, which == on doubles would not.
      EXPECT_EQ(std::memcmp(&many[i].Amounts, &one[i].Amounts, sizeof one[i].Amounts), 0);
      EXPECT_EQ(std::memcmp(&many[i].Conversion, &one[i].Conversion, sizeof(double)), 0);
    }
  }
  // Against cold solves: the warm points are the same answers to the solve's accuracy.
  NullSink viewer, messages;
  EquilibriumSolver solver(bank_, TraceFiles{viewer, messages});
  for (std::size_t i = 0; i < one.size(); ++i) {
    const SolveResult cold =
        solver.SolveRestrictedEquilibrium(feed, {}, one[i].TemperatureK, one[i].PressureAtm);
    // Failed points must fail cold too; they are skipped below because they have no amounts.
    ASSERT_EQ(cold.Status, one[i].Status);
    if (cold.Status != SolveStatus::Solved) continue;
    double total = 0.0;
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) total += (*cold.Amounts)[s];
    bool same = true;
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
      EXPECT_NEAR(one[i].Amounts[s], (*cold.Amounts)[s], 1e-9 * total);
      same = same && one[i].Amounts[s] == (*cold.Amounts)[s];
    }
    warmed += same ? 0 : 1;
  }
  EXPECT_GT(warmed, 0);  // the warm starts did take place
}

// The chart's curve at the run's conditions passes through the conversion table's 33 points.
TEST_F(RunTest, ChartRangeHoldsTheConversionTable) {
  problem_.Restrictions[4] = 0.01;  // CO held: the table is made with the restrictions
  const RunResults results = Run();
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  const std::vector<double> temperaturesK = ChartTemperaturesK();
  // 161 chart temperatures from 298.15 K (25 °C) to 1898.15 K (1625 °C), 10 °C apart.
  ASSERT_EQ(temperaturesK.size(), 161u);
  EXPECT_EQ(temperaturesK.front(), 298.15);
  EXPECT_NEAR(temperaturesK.back(), 1898.15, 1e-9);
  const std::vector<SweepPoint> points = SweepEquilibrium(
      bank, problem_.Feed, problem_.Restrictions, temperaturesK, {{results.PressureAtm}});
  for (int row = 0; row < kConversionRows; ++row) {
    // Every fifth chart point is 50 °C apart, lining up with the table's rows. For example, row 1
    // is index 5 at 348.15 K (75 °C), and row 32 is index 160 at 1625 °C.
    const SweepPoint& point = points[static_cast<std::size_t>(row) * 5];
    const ConversionRow& table = results.ConversionTable[static_cast<std::size_t>(row)];
    EXPECT_NEAR(ToCelsius(point.TemperatureK), table.TemperatureC, 1e-9);
    EXPECT_EQ(point.Status, table.Status);
    EXPECT_NEAR(100.0 * point.Conversion, table.ConversionPercent, 1e-9) << table.TemperatureC;
  }
}

TEST_F(SweepTest, FailedPointsAreGapsAndTheSweepGoesOn) {
  // Below 200 K and above 2500 K the solver refuses the temperature before it computes anything;
  // a feed without oxygen for its hydrocarbons cannot be burnt.
  Composition noOxygen{};
  noOxygen[kFirstHydrocarbon] = 10.0;  // CH4
  noOxygen[sp::H2S] = 1.0;
  // 150 K and 3000 K fall outside 200 to 2500 K and must fail; 1000 K lies between them and must
  // still be solved.
  const std::vector<double> temperaturesK{150.0, 1000.0, 3000.0};
  const std::vector<SweepPoint> points =
      SweepEquilibrium(bank_, DefaultFeed(), {}, temperaturesK, {{1.0}});
  ASSERT_EQ(points.size(), 3u);
  // A failed point stays in place with NaN conversion and amounts, so indices keep matching the
  // temperatures.
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(points[i].Status, SolveStatus::Failed);
    EXPECT_TRUE(std::isnan(points[i].Conversion));
    EXPECT_TRUE(std::isnan(points[i].Amounts[sp::H2S]));
  }
  EXPECT_EQ(points[1].Status, SolveStatus::Solved);
  EXPECT_GT(points[1].Conversion, 0.0);
  // The oxygen-free feed fails at both pressures, and both failures are still returned as points.
  const std::vector<SweepPoint> burnt =
      SweepEquilibrium(bank_, noOxygen, {}, {{1000.0}}, {{1.0, 2.0}});
  ASSERT_EQ(burnt.size(), 2u);
  for (const SweepPoint& point : burnt) {
    EXPECT_EQ(point.Status, SolveStatus::Failed);
    EXPECT_TRUE(std::isnan(point.Conversion));
  }
}

// Each row gives a range in °C, the expected number of points (both ends included) and the last
// point. {100, 149.9, 50} stops at 100 because 150 passes the end. {-50, 50, 25} gives -50, -25,
// 0, 25 and 50.
TEST(TemperatureRangeTest, RangesAndRefusals) {
  struct Range {
    double fromC, toC, stepC;
    std::size_t count;
    double lastC;
  };
  for (const Range& r :
       std::vector<Range>{{25, 1625, 10, 161, 1625},
                          {0, 0.3, 0.1, 4, 0.3},  // 0.3 / 0.1 falls short of 3 by rounding
                          {500, 500, 1, 1, 500},
                          {100, 149.9, 50, 1, 100},
                          {-50, 50, 25, 5, 50}}) {
    const std::vector<double> k = TemperatureRangeK(r.fromC, r.toC, r.stepC);
    ASSERT_EQ(k.size(), r.count) << r.fromC << " " << r.toC << " " << r.stepC;
    EXPECT_NEAR(k.front(), r.fromC + 273.15, 1e-12);
    // The looser tolerance on the last point allows for rounding in stepping from the first.
    EXPECT_NEAR(k.back(), r.lastC + 273.15, 1e-9);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Bad {
    double fromC, toC, stepC;
    std::string fault;
  };
  // Each bad range must throw BadInput whose message holds the given text. A step of 1e-300 over 0
  // to 1 °C would mean about 1e300 points.
  for (const Bad& b : std::vector<Bad>{{25, 1625, 0, "step must be above 0"},
                                       {25, 1625, -10, "step must be above 0"},
                                       {1625, 25, 10, "is above the last"},
                                       {nan, 25, 10, "must be finite"},
                                       {25, inf, 10, "must be finite"},
                                       {25, 1625, nan, "must be finite"},
                                       {0, 1e6, 1, "more than 100000 points"},
                                       {0, 1, 1e-300, "more than 100000 points"}}) {
    try {
      TemperatureRangeK(b.fromC, b.toC, b.stepC);
      // Reached only when TemperatureRangeK returned without throwing.
      ADD_FAILURE() << "accepted " << b.fromC << " " << b.toC << " " << b.stepC;
    } catch (const BadInput& error) {
      EXPECT_NE(std::string(error.what()).find(b.fault), std::string::npos) << error.what();
    }
  }
}

TEST_F(SweepTest, TooManyPointsAreRefusedBeforeAnySolve) {
  // kMaxSweepPoints / 2 + 1 temperatures at two pressures make at least kMaxSweepPoints + 1
  // points. That is one or two over the limit, so the sweep must throw before solving.
  const std::vector<double> temperaturesK(kMaxSweepPoints / 2 + 1, 1000.0);
  EXPECT_THROW(SweepEquilibrium(bank_, DefaultFeed(), {}, temperaturesK, {{1.0, 2.0}}), BadInput);
}

}  // namespace
}  // namespace tav::testing
