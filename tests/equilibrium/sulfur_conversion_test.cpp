#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "equilibrium/minimum_search.hpp"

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

}  // namespace
}  // namespace tav
