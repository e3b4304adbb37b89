#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "physics/UFisica.hpp"

namespace tav {
namespace {

struct Amount {
  int species;
  double moles;
};

Composition Make(std::initializer_list<Amount> amounts) {
  Composition c{};
  for (const Amount& a : amounts) c[a.species] += a.moles;
  return c;
}

// 100 mol of non-sulfur gas spread over several entries, hydrocarbons among them.
Composition WithHundredOthers(std::initializer_list<Amount> sulfur) {
  Composition c = Make(sulfur);
  c[sp::H2S] += 10.0;
  c[sp::H2O] += 30.0;
  c[sp::N2] += 55.0;
  c[15] += 5.0;  // CH4
  return c;
}

TEST(SulfurVaporPressureTest, FollowsTheCorrelation) {
  EXPECT_LT(SulfurVaporPressure(500.0), 0.01);
  EXPECT_LT(SulfurVaporPressure(718.0), 1.0);
  EXPECT_GT(SulfurVaporPressure(718.5), 1.0);
  // The square keeps the sign of T, so a negative temperature flips the last term.
  const long double t = -500.0L;
  const long double expected =
      std::exp(-1.61732L + 0.00542412L * t + 1439.83L / t + 2208580.0L / (t * t));
  EXPECT_NEAR(SulfurVaporPressure(-500.0), static_cast<double>(expected),
              static_cast<double>(1e-15L * expected));
  EXPECT_THROW(SulfurVaporPressure(0.0), NumericFailure);
}

struct DewCase {
  std::string name;
  Composition gas;
  double pressureAtm;
  double ratio;
  double lowK, highK;
};

// By name only: the bytes of the whole case would show a pointer in the listed test names.
void PrintTo(const DewCase& c, std::ostream* os) {
  *os << c.name;
}

class SulfurDewPointTest : public testing::TestWithParam<DewCase> {};

TEST_P(SulfurDewPointTest, FindsTheRootOfTheResidual) {
  const DewCase& c = GetParam();
  double ratio = -1.0;
  const double dewK = SulfurDewPoint(c.gas, ratio, c.pressureAtm);
  EXPECT_DOUBLE_EQ(ratio, c.ratio);
  EXPECT_GT(dewK, c.lowK);
  EXPECT_LT(dewK, c.highK);
  // At the dew point the vapour pressure equals the partial pressure of the sulfur vapour.
  EXPECT_NEAR(SulfurVaporPressure(dewK), c.pressureAtm * c.ratio / (1.0 + c.ratio), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SulfurDewPointTest,
    testing::Values(
        DewCase{"FivePercentS2", WithHundredOthers({{sp::S2, 5.0}}), 1.0, 0.05, 560, 561},
        DewCase{"TenPercentS2", WithHundredOthers({{sp::S2, 10.0}}), 1.0, 0.1, 586, 587},
        // Each molecule counts once, whatever its size.
        DewCase{"S2AndS8", WithHundredOthers({{sp::S2, 5.0}, {sp::S8, 5.0}}), 1.0, 0.1, 586, 587},
        DewCase{"S6AndS8", WithHundredOthers({{sp::S6, 4.0}, {sp::S8, 6.0}}), 1.0, 0.1, 586, 587},
        // A higher pressure raises the partial pressure and so the dew point.
        DewCase{"TwoAtm", WithHundredOthers({{sp::S2, 10.0}}), 2.0, 0.1, 587, 650}),
    [](const testing::TestParamInfo<DewCase>& param) { return param.param.name; });

TEST(SulfurDewPointEdgeTest, SulfurSpeciesCountAlikeAndHydrocarbonsCountInTheRest) {
  double ratio = 0.0;
  const double allS2 = SulfurDewPoint(Make({{sp::S2, 10.0}, {sp::N2, 100.0}}), ratio, 1.0);
  const double split =
      SulfurDewPoint(Make({{sp::S2, 5.0}, {sp::S8, 5.0}, {sp::N2, 100.0}}), ratio, 1.0);
  const double withMethane =
      SulfurDewPoint(Make({{sp::S2, 10.0}, {sp::N2, 50.0}, {15, 50.0}}), ratio, 1.0);
  EXPECT_EQ(allS2, split);
  EXPECT_EQ(allS2, withMethane);
  EXPECT_DOUBLE_EQ(ratio, 0.1);
}

TEST(SulfurDewPointEdgeTest, NoSulfurVapourGivesZeroAfterTheSearchGivesUp) {
  double ratio = -1.0;
  EXPECT_EQ(SulfurDewPoint(WithHundredOthers({}), ratio, 1.0), 0.0);
  EXPECT_EQ(ratio, 0.0);
}

// ln p (atm) of liquid sulfur, written out here from the correlation's coefficients.
double VapourPressureAtm(double t) {
  return std::exp(-1.61732 + 0.00542412 * t + 1439.83 / t - 2208580.0 / (t * t));
}

// Where the secant gives up on a gas that has a dew point (a rich gas at 4 atm sends it to a
// temperature where the vapour pressure is enormous and it collapses back onto 500 K; the
// oxygen-blown furnace's gas at 1.6 atm) the bracketing search finds it: the vapour pressure there
// equals the partial pressure of the sulfur vapour.
TEST(SulfurDewPointEdgeTest, WhereTheSecantGivesUpTheBracketFindsTheDewPoint) {
  struct Case {
    const char* name;
    Composition gas;
    double pressureAtm;
    double lowK, highK;
  };
  // The oxygen-blown furnace (H2S 90, CO2 5, H2O 5, O2 45 at 1350 C, 1.6 atm) at equilibrium.
  Composition furnace{};
  furnace[sp::H2S] = 18.1;
  furnace[sp::SO2] = 9.06;
  furnace[sp::H2O] = 75.0;
  furnace[sp::CO2] = 4.9;
  furnace[sp::CO] = 0.1;
  furnace[sp::H2] = 7.0;
  furnace[sp::S2] = 31.9;
  furnace[sp::COS] = 0.05;
  const Case cases[] = {
      {"rich gas at 4 atm", WithHundredOthers({{sp::S2, 40.0}}), 4.0, 600, 800},
      {"oxygen-blown furnace", furnace, 1.6, 600, 700},
      {"very rich gas", WithHundredOthers({{sp::S8, 400.0}}), 1.0, 600, 800},
      {"high pressure", WithHundredOthers({{sp::S2, 20.0}}), 30.0, 600, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double ratio = 0.0;
    const double dewK = SulfurDewPoint(c.gas, ratio, c.pressureAtm);
    EXPECT_GT(dewK, c.lowK);
    EXPECT_LT(dewK, c.highK);
    const double partial = c.pressureAtm * ratio / (1.0 + ratio);
    EXPECT_NEAR(VapourPressureAtm(dewK) / partial, 1.0, 1e-9);
  }
}

TEST(SulfurDewPointEdgeTest, NothingButSulfurIsANumericFailure) {
  struct Case {
    const char* name;
    Composition gas;
    NumericFailure::Kind kind;
  };
  const Case cases[] = {
      {"sulfur only", Make({{sp::S2, 1.0}, {sp::S8, 2.0}}), NumericFailure::Kind::DivisionByZero},
      {"all zero", Composition{}, NumericFailure::Kind::InvalidOperation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double ratio = -1.0;
    try {
      SulfurDewPoint(c.gas, ratio, 1.0);
      ADD_FAILURE() << "no numeric failure";
    } catch (const NumericFailure& failure) {
      EXPECT_EQ(failure.kind(), c.kind);
    }
    EXPECT_EQ(ratio, -1.0) << "the ratio must not be written";
  }
}

// Furnace-like gases at random: the search either gives up (0) or lands on a true root; it never
// fails on the way.
TEST(SulfurDewPointEdgeTest, RandomGasesGiveZeroOrARoot) {
  constexpr unsigned kRandomStart = 20240611u;
  std::mt19937 random(kRandomStart);
  std::uniform_real_distribution<double> amount(0.0, 500.0);
  std::uniform_real_distribution<double> pressure(0.2, 5.0);
  int roots = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    Composition gas{};
    for (int s = 1; s <= kSpeciesCount; ++s)
      gas[s] = trial % 3 == 0 && s > 14 ? 0.0 : amount(random);
    if (trial % 5 == 0) gas[sp::S6] = gas[sp::S8] = 0.0;
    const double p = pressure(random);
    double ratio = 0.0;
    const double dewK = SulfurDewPoint(gas, ratio, p);
    ASSERT_TRUE(std::isfinite(dewK));
    if (dewK == 0.0) continue;
    ++roots;
    EXPECT_NEAR(DewPointResidual(dewK, p, ratio), 0.0, 1e-9) << "trial " << trial;
  }
  EXPECT_GT(roots, 0);
}

}  // namespace
}  // namespace tav
