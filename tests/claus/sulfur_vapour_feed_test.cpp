// Sulfur fed as vapour (S2, S6, S8), with oxygen: every element of the feed is in the result, no
// amount is negative, or the solve says it failed. The balances are computed here from the
// species' formulas, not from the rows the solver set up.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>

#include "claus/furnace.hpp"
#include "equilibrium/solver_fixture.hpp"

namespace tav::testing {
namespace {

constexpr Element kElements[] = {Element::H, Element::S, Element::O, Element::C, Element::N};

// The damped iteration stops on the change of its multipliers and holds the element rows to 1e-6
// of the largest total (typically 1e-8 to 1e-7 where it converges slowly); a species lost with
// its atoms is a whole share of the total, orders of magnitude above.
constexpr double kBalance = 1e-6;

// Largest element imbalance of `result` against the burnt feed (amounts below 1e-8 mol left out,
// as the solve takes them), as a share of the largest element total, and the most negative amount.
struct Balance {
  double Imbalance = 0.0;
  double MostNegative = 0.0;
};

Balance BalanceOf(const Composition& feed, const Composition& result) {
  Composition input = BurntByHand(feed);
  for (int i = 1; i <= 14; ++i)
    if (input[i] < 1e-8) input[i] = 0.0;
  double largest = 0.0;
  for (Element e : kElements) largest = std::max(largest, ElementTotal(e, input));
  Balance balance;
  for (Element e : kElements)
    balance.Imbalance = std::max(
        balance.Imbalance, std::fabs(ElementTotal(e, result) - ElementTotal(e, input)) / largest);
  for (int i = 1; i <= 24; ++i) balance.MostNegative = std::min(balance.MostNegative, result[i]);
  return balance;
}

struct VapourCase {
  const char* Name;
  Composition Feed;
  double TemperatureK;
  double SulfurDioxide;  // expected, mol; negative when not checked
  double Oxygen;
};

TEST(SulfurVapourFeed, EverySulfurAtomStaysInTheSolvedGas) {
  const VapourCase cases[] = {
      // With oxygen to spare the sulfur burns to SO2: S2 + 2 O2 -> 2 SO2 leaves 10 - 2 = 8 O2.
      {"S2 with excess oxygen", Feed({{sp::O2, 10}, {sp::S2, 1}, {sp::N2, 100}}), 1500, 2.0, 8.0},
      {"S6 with excess oxygen", Feed({{sp::O2, 10}, {sp::S6, 1}, {sp::N2, 100}}), 1500, 6.0, 4.0},
      {"S8 with excess oxygen", Feed({{sp::O2, 12}, {sp::S8, 1}, {sp::N2, 50}}), 1200, 8.0, 4.0},
      {"H2S and S2, oxygen for both",
       Feed({{sp::H2S, 10}, {sp::S2, 2}, {sp::N2, 162.8}, {sp::O2, 30}}), 1500, 14.0, -1},
      {"H2S and S2, oxygen for the H2S only",
       Feed({{sp::H2S, 10}, {sp::S2, 2}, {sp::N2, 60}, {sp::O2, 16}}), 1500, -1, -1},
      {"S2 and oxygen, nothing else", Feed({{sp::O2, 3}, {sp::S2, 1}}), 1400, 2.0, 1.0},
      {"S2 short of oxygen", Feed({{sp::O2, 1}, {sp::S2, 1}, {sp::N2, 10}}), 1400, -1, -1},
      {"S8 at a low temperature", Feed({{sp::O2, 20}, {sp::S8, 1}, {sp::H2O, 5}}), 600, 8.0, -1},
      {"pure S2", Feed({{sp::S2, 1}}), 1200, -1, -1},
  };
  SolverRig rig;
  for (const VapourCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto o = rig.Solve(c.Feed, c.TemperatureK);
    ASSERT_EQ(o.status, 1);
    const Balance balance = BalanceOf(c.Feed, o.result);
    EXPECT_LE(balance.Imbalance, kBalance);
    EXPECT_GE(balance.MostNegative, 0.0);
    // Oxygen to spare burns the sulfur almost whole: SO2 to a part in 1e4.
    if (c.SulfurDioxide >= 0.0) {
      EXPECT_NEAR(o.result[sp::SO2], c.SulfurDioxide, 1e-4 * c.SulfurDioxide);
    }
    if (c.Oxygen >= 0.0) {
      EXPECT_NEAR(o.result[sp::O2], c.Oxygen, 1e-3 * c.Oxygen);
    }
  }
}

// The oxygen-excess system carries no N2 unless the feed has nitrogen; what the other fractions
// leave of 1 is round-off there, and must not come out as a negative amount.
TEST(SulfurVapourFeed, NoNegativeAmountComesOutSolved) {
  SolverRig rig;
  for (double t = 1000.0; t <= 2500.0; t += 50.0) {
    SCOPED_TRACE(t);
    for (const Composition& feed : {Feed({{sp::H2S, 10}, {sp::O2, 40}, {sp::H2O, 3}}),
                                    Feed({{sp::H2S, 10}, {sp::O2, 40}, {sp::N2, 1e-3}}),
                                    Feed({{sp::S2, 3}, {sp::O2, 20}, {sp::CO2, 2}})}) {
      const auto o = rig.Solve(feed, t);
      if (o.status != 1) continue;
      EXPECT_GE(BalanceOf(feed, o.result).MostNegative, 0.0);
    }
  }
}

// Random feeds with S2, S6 or S8 and oxygen, through the solve and the adiabatic furnace.
class VapourFeeds {
 public:
  explicit VapourFeeds(unsigned rngState) : random_(rngState) {}
  Composition Next() {
    Composition feed{};
    const int vapour[] = {sp::S2, sp::S6, sp::S8};
    for (int s : vapour)
      if (Chance(0.6)) feed[s] = Amount();
    if (feed[sp::S2] == 0.0 && feed[sp::S6] == 0.0 && feed[sp::S8] == 0.0) feed[sp::S2] = Amount();
    feed[sp::O2] = Uniform(0.1, 3.0) * (2 * feed[sp::S2] + 6 * feed[sp::S6] + 8 * feed[sp::S8]);
    for (int s : {sp::H2S, sp::SO2, sp::H2O, sp::CO2, sp::N2, sp::NH3, sp::H2, sp::CO})
      if (Chance(0.4)) feed[s] = Amount();
    if (Chance(0.15)) feed[15] = Uniform(0.01, 0.05) * feed[sp::O2];  // CH4
    return feed;
  }
  double Temperature() { return Uniform(400.0, 2500.0); }
  double Pressure() { return std::pow(10.0, Uniform(-1.0, 1.0)); }

 private:
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
  double Amount() { return std::pow(10.0, Uniform(-3.0, 2.5)); }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  std::mt19937_64 random_;
};

#if defined(NDEBUG)
constexpr int kSolves = 3000;
constexpr int kFurnaces = 150;
#else
constexpr int kSolves = 600;
constexpr int kFurnaces = 30;
#endif

TEST(SulfurVapourFeed, RandomFeedsBalanceEveryElementOrFail) {
  VapourFeeds feeds(20261217u);
  SolverRig rig;
  int solved = 0, imbalanced = 0, negative = 0;
  double worst = 0.0;
  for (int n = 0; n < kSolves; ++n) {
    const Composition feed = feeds.Next();
    const double t = feeds.Temperature();
    const double p = feeds.Pressure();
    SCOPED_TRACE(::testing::Message() << "case " << n << " at " << t << " K, " << p << " atm");
    const auto o = rig.Solve(feed, t, p);
    ASSERT_TRUE(o.status == 1 || o.status == -1);
    if (o.status != 1) {
      EXPECT_FALSE(rig.messages.Lines().empty()) << "a failed solve says so";
      continue;
    }
    ++solved;
    const Balance balance = BalanceOf(feed, o.result);
    worst = std::max(worst, balance.Imbalance);
    imbalanced += balance.Imbalance > kBalance;
    negative += balance.MostNegative < 0.0;
  }
  std::cout << "solved " << solved << " of " << kSolves << ", imbalanced " << imbalanced
            << ", with a negative amount " << negative << ", worst imbalance " << worst << "\n";
  EXPECT_EQ(imbalanced, 0);
  EXPECT_EQ(negative, 0);
  EXPECT_GT(solved, kSolves * 9 / 10);
}

TEST(SulfurVapourFeed, RandomFeedsKeepTheirSulfurThroughTheFurnace) {
  VapourFeeds feeds(20261218u);
  SolverRig rig;
  int solved = 0, imbalanced = 0, negative = 0;
  for (int n = 0; n < kFurnaces; ++n) {
    const Composition feed = feeds.Next();
    FurnaceConditions conditions;
    conditions.PressureAtm = feeds.Pressure();
    SCOPED_TRACE(::testing::Message() << "case " << n);
    const FurnaceResult furnace = AdiabaticTemperature(rig.solver, feed, conditions);
    if (furnace.Status != SolveStatus::Solved) {
      EXPECT_FALSE(furnace.Message.empty());
      continue;
    }
    ++solved;
    const Balance balance = BalanceOf(feed, furnace.Gas);
    imbalanced += balance.Imbalance > kBalance;
    negative += balance.MostNegative < 0.0;
  }
  std::cout << "furnaces solved " << solved << " of " << kFurnaces << ", imbalanced " << imbalanced
            << ", with a negative amount " << negative << "\n";
  EXPECT_EQ(imbalanced, 0);
  EXPECT_EQ(negative, 0);
  EXPECT_GT(solved, 0);
}

}  // namespace
}  // namespace tav::testing
