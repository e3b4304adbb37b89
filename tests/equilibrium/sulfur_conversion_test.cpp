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
  using SlopeFn = std::function<double(double, int32_t&)>;

  // Runs the search; TMinimum starts at a marker so that an unwritten result shows.
  void Search(const SlopeFn& slope) {
    minimumK_ = -1.0;
    status_ = 0;
    calls_.clear();
    SearchZeroSlope(
        [&](double t, int32_t& status) {
          calls_.push_back(t);
          return slope(t, status);
        },
        minimumK_, status_, TraceFiles{viewer_, messages_});
  }

  static SlopeFn LinearThrough(double rootK) {
    return [rootK](double t, int32_t&) { return t - rootK; };
  }

  MemorySink viewer_;
  MemorySink messages_;
  double minimumK_ = 0.0;
  int32_t status_ = 0;
  std::vector<double> calls_;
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
  Search([](double t, int32_t&) { return t == 800.0 ? 0.5 : 0.0; });
  EXPECT_EQ(minimumK_, 900.0);
  EXPECT_EQ(viewer_.Lines().back(), "T mínima =     900.00  Iter = 1");
}

TEST_F(MinimumSearchTest, AFailedSlopeAtTheUpperEndStopsThereWithStatusMinusOne) {
  // The solve half a kelvin above 2500 K is out of the solver's range: slope 0, status -1. The
  // next step gives 2500 K again and the search stops there as converged.
  Search([](double t, int32_t& status) {
    if (t + 0.5 > 2500.0) {
      status = -1;
      return 0.0;
    }
    return t - 2500.0;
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
      Search([&](double, int32_t&) { return c.slope; });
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
  Search([&](double t, int32_t&) {
    double slope = 1.0;
    if (call++ > 0) {
      const double targetK = 850.0 + 50.0 * (call % 4);
      slope = previousSlope * (t - targetK) / (previousK - targetK);
    }
    previousK = t;
    previousSlope = slope;
    return slope;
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
    int32_t status = 0;
    double totalGibbs = 123.0;
    EXPECT_EQ(SulfurConversion(solver_, feed_, restrictions, status, temperatureK, 1.0, totalGibbs,
                               &solves_),
              0.0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(totalGibbs, 123.0);
    EXPECT_EQ(messages_.Lines().back(), "     La temperatura está fuera del intervalo válido.");
  }
  EXPECT_EQ(solves_, 4);
}

TEST_F(ConversionSolveTest, AFailedSolveThatLeftACompositionGivesItsConversion) {
  // Methane beyond what the oxygen can burn: the solve fails and leaves a copy of the feed.
  feed_[15] = 100.0;
  feed_[sp::S2] = 10.0;
  int32_t status = 0;
  double totalGibbs = 0.0;
  const double conversion =
      SulfurConversion(solver_, feed_, RestrictionAmounts{}, status, 1000.0, 1.0, totalGibbs);
  EXPECT_EQ(status, -1);
  EXPECT_DOUBLE_EQ(conversion, 20.0 / (20.0 + 212.3535 + 58.2965));
}

TEST_F(ConversionSolveTest, SlopeAndConversionSeeTheSameCompositions) {
  for (double temperatureK : {600.0, 811.0, 1400.0}) {
    SCOPED_TRACE(temperatureK);
    int32_t status = 0;
    double totalGibbs = 0.0;
    const double c1 = SulfurConversion(solver_, feed_, RestrictionAmounts{}, status, temperatureK,
                                       1.0, totalGibbs);
    ASSERT_EQ(status, 1);
    const double c2 = SulfurConversion(solver_, feed_, RestrictionAmounts{}, status,
                                       temperatureK + 0.5, 1.0, totalGibbs);
    ASSERT_EQ(status, 1);
    int32_t searchStatus = 1;
    Composition result{};
    const double slope =
        ConversionSlope(solver_, feed_, result, temperatureK, 1.0, searchStatus, &solves_);
    EXPECT_EQ(searchStatus, 1);
    EXPECT_EQ(slope, (c2 - c1) / 0.5);
    EXPECT_EQ(Conversion(result), c2) << "the result holds the composition at T + 0.5 K";
  }
  EXPECT_EQ(solves_, 6);
}

TEST_F(ConversionSolveTest, RestrictionsReachTheSolveOfTheConversionOnly) {
  RestrictionAmounts restrictions{};
  restrictions[5] = 100.0;  // H2S held well above its equilibrium amount
  int32_t status = 0;
  double totalGibbs = 0.0;
  const double restricted =
      SulfurConversion(solver_, feed_, restrictions, status, 1273.15, 1.0, totalGibbs);
  ASSERT_EQ(status, 1);
  const double free =
      SulfurConversion(solver_, feed_, RestrictionAmounts{}, status, 1273.15, 1.0, totalGibbs);
  EXPECT_LT(restricted, free - 0.05);
}

TEST_F(ConversionSolveTest, MinimumOfTheDefaultFeedLiesBetween500And600C) {
  Composition result{};
  double minimumK = -1.0;
  int32_t status = 0;
  FindMinimumConversionTemperature(solver_, feed_, result, minimumK, 1.0, status, &solves_);
  EXPECT_EQ(status, 1);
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
  int32_t slopeStatus = 1;
  Composition scratch{};
  const double atMinimum = ConversionSlope(solver_, feed_, scratch, minimumK, 1.0, slopeStatus);
  const double atStart = ConversionSlope(solver_, feed_, scratch, 800.0, 1.0, slopeStatus);
  EXPECT_LT(std::fabs(atMinimum), 1e-4 * std::fabs(atStart));
  int32_t solveStatus = 0;
  double totalGibbs = 0.0;
  Composition near{};
  solver_.SolveRestrictedEquilibrium(feed_, near, RestrictionAmounts{}, minimumK + 0.5, 1.0,
                                     solveStatus, totalGibbs);
  EXPECT_NEAR(Conversion(result), Conversion(near), 1e-6);
}

TEST_F(ConversionSolveTest, SearchThatDoesNotConvergeKeepsTMinimum) {
  // At 100 atm the default feed's secant wanders for all its 99 steps.
  Composition result{};
  double minimumK = -1.0;
  int32_t status = 0;
  FindMinimumConversionTemperature(solver_, feed_, result, minimumK, 100.0, status, &solves_);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(minimumK, -1.0);
  EXPECT_EQ(solves_, 2 * 101);
  EXPECT_EQ(
      messages_.Lines(),
      (std::vector<std::string>{"*****Error", "     No de ha calculado la temperatura mínima."}));
}

}  // namespace
}  // namespace tav
