#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "equilibrium/minimum_search.hpp"
#include "model/data_bank.hpp"
#include "model/problem_state.hpp"

namespace tav {
namespace {

// ---- The conversion of a composition ----

struct ConversionCase {
  const char* name;
  std::vector<std::pair<int, double>> amounts;
  double expected;
};

TEST(ConversionTest, CountsSulfurVapourByAtomsAndTheCarriersOnce) {
  const ConversionCase cases[] = {
      {"CS2 counts once", {{sp::CS2, 1.0}, {sp::S2, 1.0}}, 2.0 / 3.0},
      {"only vapour", {{sp::S2, 1.0}, {sp::S6, 2.0}, {sp::S8, 0.5}}, 1.0},
      {"no vapour", {{sp::H2S, 2.0}, {sp::SO2, 1.0}, {sp::COS, 0.1}}, 0.0},
      // 2*1 + 6*1 + 8*1 = 16 atoms against 1 + 1 + 1 + 1 carriers.
      {"all seven",
       {{sp::S2, 1},
        {sp::S6, 1},
        {sp::S8, 1},
        {sp::H2S, 1},
        {sp::SO2, 1},
        {sp::COS, 1},
        {sp::CS2, 1}},
       16.0 / 20.0},
      // Species that carry no sulfur, hydrocarbons included, play no part.
      {"inerts ignored",
       {{sp::S2, 1.0}, {sp::H2S, 2.0}, {sp::N2, 500.0}, {sp::H2O, 80.0}, {15, 3.0}},
       0.5},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Composition n{};
    for (auto [species, moles] : c.amounts) n[species] = moles;
    EXPECT_DOUBLE_EQ(Conversion(n), c.expected);
  }
}

TEST(ConversionTest, NoSulfurAtAllIsANumericFailure) {
  Composition n{};
  n[sp::N2] = 10.0;
  n[sp::H2O] = 5.0;
  try {
    Conversion(n);
    ADD_FAILURE() << "no numeric failure";
  } catch (const NumericFailure& failure) {
    EXPECT_EQ(failure.kind(), NumericFailure::Kind::InvalidOperation);  // 0 / 0
  }
}

// ---- The secant search, driven by slope functions of our own ----

class MinimumSearchTest : public testing::Test {
 protected:
  using SlopeFn = std::function<SlopeValue(double)>;

  // Runs the search; TMinimum starts at a marker so that a search that found none shows.
  void Search(const SlopeFn& slope) {
    minimumK_ = -1.0;
    status_ = 0;
    calls_.clear();
    const ZeroSlope found = SearchZeroSlope(
        [&](double t) {
          calls_.push_back(t);
          return slope(t);
        },
        TraceFiles{viewer_, messages_});
    if (found.TemperatureK) minimumK_ = *found.TemperatureK;
    status_ = StatusCode(found.Status);
    atEdge_ = found.AtRangeEdge;
  }

  static SlopeValue Solved(double slope) { return {slope, SolveStatus::Solved}; }

  static SlopeFn LinearThrough(double rootK) {
    return [rootK](double t) { return Solved(t - rootK); };
  }

  MemorySink viewer_;
  MemorySink messages_;
  double minimumK_ = 0.0;
  int32_t status_ = 0;
  std::vector<double> calls_;
  bool atEdge_ = false;
};

TEST_F(MinimumSearchTest, LinearSlopeConvergesAndTracesTheResult) {
  Search(LinearThrough(850.25));
  EXPECT_DOUBLE_EQ(minimumK_, 850.25);
  EXPECT_EQ(status_, 1);
  EXPECT_EQ(calls_.front(), 800.0);
  EXPECT_EQ(calls_.at(1), 900.0);
  // The first step lands on the root, the second confirms it: "Iter = 2".
  EXPECT_EQ(viewer_.Lines(), (std::vector<std::string>{"", "T mínima =     850.25  Iter = 2"}));
  EXPECT_TRUE(messages_.Lines().empty());
}

// A slope without a zero in the range sends the secant out of it twice in a row; its "minimum" is
// the replacement at 1000 K, flagged as such. A zero inside the range, even one reached through a
// replacement, is not.
TEST_F(MinimumSearchTest, ConvergingOnTheReplacementIsFlaggedAsTheRangesEdge) {
  Search(LinearThrough(5000.0));
  EXPECT_EQ(minimumK_, 1000.0);
  EXPECT_TRUE(atEdge_);
  Search(LinearThrough(150.0));
  EXPECT_EQ(minimumK_, 1000.0);
  EXPECT_TRUE(atEdge_);
  Search(LinearThrough(850.25));
  EXPECT_FALSE(atEdge_);
  // A root at the replacement temperature itself, reached by ordinary steps.
  Search(LinearThrough(1000.0));
  EXPECT_DOUBLE_EQ(minimumK_, 1000.0);
  EXPECT_FALSE(atEdge_);
}

TEST_F(MinimumSearchTest, RangeGuardReplacesOnlyIteratesOutsideTheRange) {
  struct Case {
    double rootK;       // where the linear slope is zero: the first secant step lands there
    double expectedK;   // where the search ends
    double secondCall;  // the temperature of the third slope evaluation
  };
  const Case cases[] = {
      {2600.0, 1000.0, 1000.0},  // above the range: 1000 K in its place, twice, then converged
      {249.9, 1000.0, 1000.0},   // just below the range
      {250.0, 250.0, 250.0},     // the ends of the range stand
      {2500.0, 2500.0, 2500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rootK);
    Search(LinearThrough(c.rootK));
    EXPECT_DOUBLE_EQ(minimumK_, c.expectedK);
    EXPECT_EQ(calls_.at(2), c.secondCall);
    EXPECT_EQ(status_, 1);
  }
}

TEST_F(MinimumSearchTest, ConvergenceAtTheFirstStepTracesIterOne) {
  // Slopes of 0.5 at 800 K and 0 at 900 K put the first step back on 900 K exactly.
  Search([](double t) { return Solved(t == 800.0 ? 0.5 : 0.0); });
  EXPECT_EQ(minimumK_, 900.0);
  EXPECT_EQ(viewer_.Lines().back(), "T mínima =     900.00  Iter = 1");
}

TEST_F(MinimumSearchTest, AFailedSlopeAtTheUpperEndStopsThereWithStatusMinusOne) {
  // The solve half a kelvin above 2500 K is out of the solver's range: slope 0, status -1. The
  // next step gives 2500 K again and the search stops there as converged.
  Search([](double t) {
    if (t + 0.5 > 2500.0) return SlopeValue{0.0, SolveStatus::Failed};
    return Solved(t - 2500.0);
  });
  EXPECT_EQ(minimumK_, 2500.0);
  EXPECT_EQ(status_, -1);
  EXPECT_EQ(viewer_.Lines().back(), "T mínima =    2500.00  Iter = 2");
  EXPECT_TRUE(messages_.Lines().empty());
}

TEST_F(MinimumSearchTest, EqualSuccessiveSlopesAreANumericFailure) {
  struct Case {
    const char* name;
    double slope;
    NumericFailure::Kind kind;
  };
  const Case cases[] = {
      {"equal slopes", 0.25, NumericFailure::Kind::DivisionByZero},
      {"two failed slopes", 0.0, NumericFailure::Kind::InvalidOperation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Search([&](double) { return Solved(c.slope); });
      ADD_FAILURE() << "no numeric failure";
    } catch (const NumericFailure& failure) {
      EXPECT_EQ(failure.kind(), c.kind);
    }
    EXPECT_EQ(minimumK_, -1.0);
  }
}

TEST_F(MinimumSearchTest, NoConvergenceIn99StepsWritesTheEntryAndKeepsTMinimum) {
  // Slopes made up so that each step lands 50 K from the last, between 850 and 1000 K.
  double previousK = 0.0;
  double previousSlope = 0.0;
  int call = 0;
  Search([&](double t) {
    double slope = 1.0;
    if (call++ > 0) {
      const double targetK = 850.0 + 50.0 * (call % 4);
      slope = previousSlope * (t - targetK) / (previousK - targetK);
    }
    previousK = t;
    previousSlope = slope;
    return Solved(slope);
  });
  EXPECT_EQ(status_, -1);
  EXPECT_EQ(minimumK_, -1.0);
  EXPECT_EQ(calls_.size(), 101u);  // two before the loop, one per unconverged step
  EXPECT_EQ(
      messages_.Lines(),
      (std::vector<std::string>{"*****Error", "     No de ha calculado la temperatura mínima."}));
  EXPECT_TRUE(viewer_.Lines().empty());
}

// ---- With the real solver and the shipped data bank ----

class ConversionSolveTest : public testing::Test {
 protected:
  static const DataBank& Bank() {
    static const DataBank bank = [] {
      DataBank b;
      LoadDataBank(b, TAV_BANK_FILE);
      return b;
    }();
    return bank;
  }

  MemorySink viewer_;
  MemorySink messages_;
  EquilibriumSolver solver_{Bank(), TraceFiles{viewer_, messages_}};
  Composition feed_ = DefaultFeed();
  int32_t solves_ = 0;
};

TEST_F(ConversionSolveTest, RejectedTemperatureGivesZeroAndStatusMinusOne) {
  RestrictionAmounts restrictions{};
  restrictions[3] = 5.0;
  for (double temperatureK : {150.0, 199.9, 2500.1, 1e9}) {
    SCOPED_TRACE(temperatureK);
    const ConversionResult converted =
        SulfurConversion(solver_, feed_, restrictions, temperatureK, 1.0);
    EXPECT_EQ(converted.Conversion, 0.0);
    EXPECT_EQ(converted.Status, SolveStatus::Failed);
    EXPECT_FALSE(converted.TotalGibbs.has_value());
    EXPECT_EQ(messages_.Lines().back(), "     La temperatura está fuera del intervalo válido.");
  }
  // One solve per conversion, each with its two-line entry.
  EXPECT_EQ(messages_.Lines().size(), 4u * 2u);
}

TEST_F(ConversionSolveTest, AFailedSolveThatLeftACompositionGivesItsConversion) {
  // Methane beyond what the oxygen can burn: the solve fails and leaves a copy of the feed.
  feed_[15] = 100.0;
  feed_[sp::S2] = 10.0;
  const ConversionResult converted =
      SulfurConversion(solver_, feed_, RestrictionAmounts{}, 1000.0, 1.0);
  EXPECT_EQ(converted.Status, SolveStatus::Failed);
  EXPECT_DOUBLE_EQ(converted.Conversion, 20.0 / (20.0 + 212.3535 + 58.2965));
}

TEST_F(ConversionSolveTest, SlopeAndConversionSeeTheSameCompositions) {
  for (double temperatureK : {600.0, 811.0, 1400.0}) {
    SCOPED_TRACE(temperatureK);
    const ConversionResult c1 =
        SulfurConversion(solver_, feed_, RestrictionAmounts{}, temperatureK, 1.0);
    ASSERT_EQ(c1.Status, SolveStatus::Solved);
    const ConversionResult c2 =
        SulfurConversion(solver_, feed_, RestrictionAmounts{}, temperatureK + 0.5, 1.0);
    ASSERT_EQ(c2.Status, SolveStatus::Solved);
    const SlopeResult slope = ConversionSlope(solver_, feed_, temperatureK, 1.0);
    solves_ += slope.Solves;
    EXPECT_EQ(slope.Status, SolveStatus::Solved);
    EXPECT_EQ(slope.Slope, (c2.Conversion - c1.Conversion) / 0.5);
    ASSERT_TRUE(slope.Amounts.has_value());
    EXPECT_EQ(Conversion(*slope.Amounts), c2.Conversion)
        << "the result holds the composition at T + 0.5 K";
  }
  EXPECT_EQ(solves_, 6);
}

TEST_F(ConversionSolveTest, RestrictionsReachTheSolveOfTheConversionOnly) {
  RestrictionAmounts restrictions{};
  restrictions[5] = 100.0;  // H2S held well above its equilibrium amount
  const ConversionResult restricted = SulfurConversion(solver_, feed_, restrictions, 1273.15, 1.0);
  ASSERT_EQ(restricted.Status, SolveStatus::Solved);
  const ConversionResult free =
      SulfurConversion(solver_, feed_, RestrictionAmounts{}, 1273.15, 1.0);
  EXPECT_LT(restricted.Conversion, free.Conversion - 0.05);
}

TEST_F(ConversionSolveTest, MinimumOfTheDefaultFeedLiesBetween500And600C) {
  const MinimumSearchResult search = FindMinimumConversionTemperature(solver_, feed_, 1.0);
  solves_ += search.Solves;
  EXPECT_EQ(search.Status, SolveStatus::Solved);
  ASSERT_TRUE(search.TemperatureK.has_value());
  const double minimumK = *search.TemperatureK;
  EXPECT_GT(minimumK, 773.15);
  EXPECT_LT(minimumK, 873.15);
  // Two solves per slope: two before the loop, one per step that did not converge.
  const std::string& trace = viewer_.Lines().back();
  ASSERT_EQ(trace.rfind("T mínima = " + FormatFixed(minimumK, 10, 2) + "  Iter = ", 0), 0u);
  const int steps = std::stoi(trace.substr(trace.rfind('=') + 1));
  EXPECT_EQ(solves_, 2 * (steps + 1));
  EXPECT_TRUE(messages_.Lines().empty());

  // The slope there is flat compared with the slopes the search started from; the result is the
  // composition half a kelvin above the last iterate.
  const double atMinimum = ConversionSlope(solver_, feed_, minimumK, 1.0).Slope;
  const double atStart = ConversionSlope(solver_, feed_, 800.0, 1.0).Slope;
  EXPECT_LT(std::fabs(atMinimum), 1e-4 * std::fabs(atStart));
  const SolveResult near =
      solver_.SolveRestrictedEquilibrium(feed_, RestrictionAmounts{}, minimumK + 0.5, 1.0);
  ASSERT_TRUE(near.Amounts.has_value());
  EXPECT_NEAR(Conversion(search.Amounts), Conversion(*near.Amounts), 1e-6);
}

TEST_F(ConversionSolveTest, SearchThatDoesNotConvergeKeepsTMinimum) {
  // At 100 atm the default feed's secant wanders for all its 99 steps.
  const MinimumSearchResult search = FindMinimumConversionTemperature(solver_, feed_, 100.0);
  EXPECT_EQ(search.Status, SolveStatus::Failed);
  EXPECT_FALSE(search.TemperatureK.has_value());
  EXPECT_EQ(search.Solves, 2 * 101);
  EXPECT_EQ(
      messages_.Lines(),
      (std::vector<std::string>{"*****Error", "     No de ha calculado la temperatura mínima."}));
}

}  // namespace
}  // namespace tav
