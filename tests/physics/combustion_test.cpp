// Burning the hydrocarbons of a feed to CO2 and H2O before the equilibrium.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/UFisica.hpp"

namespace tav {
namespace {

// Carbon and hydrogen atoms of species 15..24, from their formulas.
struct Formula {
  int Species;
  int Carbon, Hydrogen;
};
// 21 and 22 share C4H10, and 23 and 24 share C5H12, so only the species number tells them apart.
constexpr Formula kFormulas[] = {{15, 1, 4}, {16, 2, 4},  {17, 2, 6},  {18, 3, 6},  {19, 3, 8},
                                 {20, 4, 8}, {21, 4, 10}, {22, 4, 10}, {23, 5, 12}, {24, 5, 12}};

TEST(Combustion, EachHydrocarbonBurnsByItsFormula) {
  for (const Formula& f : kFormulas) {
    SCOPED_TRACE(SpeciesNames[f.Species]);
    // Moles of O2 per mole burnt are C + H/4. CH4 needs 1 + 4/4 = 2, and C3H8 needs 3 + 8/4 = 5.
    const double oxygen = f.Carbon + f.Hydrogen / 4.0;
    Composition feed{};
    feed[f.Species] = 2.0;
    // One mole of O2 above the demand, which should be left in the burnt gas.
    feed[sp::O2] = 2.0 * oxygen + 1.0;
    EXPECT_DOUBLE_EQ(OxygenDemand(feed), 2.0 * oxygen);

    Composition burnt{};
    int32_t status = 0;
    MemorySink log;
    BurnHydrocarbons(feed, burnt, status, log);
    EXPECT_EQ(status, 1);
    // Two moles of fuel give 2·C of CO2 and 2·H/2 = H of H2O.
    EXPECT_DOUBLE_EQ(burnt[sp::CO2], 2.0 * f.Carbon);
    EXPECT_DOUBLE_EQ(burnt[sp::H2O], f.Hydrogen);
    EXPECT_DOUBLE_EQ(burnt[sp::O2], 1.0);
    EXPECT_EQ(burnt[f.Species], 0.0);
    EXPECT_TRUE(log.Lines().empty());
  }
}

struct BurnCase {
  const char* Name;
  Composition Feed;
  int32_t Status;
  double CO2, H2O, O2;  // expected on success
};

// A species listed twice takes its last amount, since each pair assigns rather than adds.
Composition With(std::initializer_list<std::pair<int, double>> amounts) {
  Composition c{};
  for (const auto& [s, a] : amounts) c[s] = a;
  return c;
}

TEST(Combustion, WorkedExamples) {
  // Butanes: 2 × (4 + 10/4) = 13 O2, giving 8 CO2 and 10 H2O. The short case needs 2 for CH4 plus
  // 3.5 for C2H6, which is 5.5 against 4.5.
  const BurnCase cases[] = {
      {"no hydrocarbons", With({{sp::H2S, 3}, {sp::H2O, 4}, {sp::CO2, 5}, {sp::O2, 1}}), 1, 5, 4,
       1},
      {"methane with exactly its oxygen", With({{15, 1}, {sp::O2, 2}}), 1, 1, 2, 0},
      {"two butanes with exactly their oxygen", With({{21, 1}, {22, 1}, {sp::O2, 13}}), 1, 8, 10,
       0},
      {"oxygen one mole short", With({{15, 1}, {17, 1}, {sp::O2, 4.5}}), -1, 0, 0, 0},
      {"no oxygen at all", With({{24, 0.001}}), -1, 0, 0, 0},
  };
  for (const BurnCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Composition burnt{};
    // Filling with -7 makes any entry that BurnHydrocarbons leaves unwritten show up in the
    // comparisons.
    burnt.Fill(-7.0);
    int32_t status = 0;
    MemorySink log;
    BurnHydrocarbons(c.Feed, burnt, status, log);
    ASSERT_EQ(status, c.Status);
    if (c.Status == -1) {
      EXPECT_EQ(burnt, c.Feed);  // unchanged copy, hydrocarbons included
      EXPECT_EQ(
          log.Lines(),
          (std::vector<std::string>{
              "*****Error", "     El oxígeno es insuficiente para oxidar a los hidrocarburos."}));
      continue;
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_DOUBLE_EQ(burnt[sp::CO2], c.CO2);
    EXPECT_DOUBLE_EQ(burnt[sp::H2O], c.H2O);
    EXPECT_DOUBLE_EQ(burnt[sp::O2], c.O2);
    for (int s = 15; s <= 24; ++s) EXPECT_EQ(burnt[s], 0.0) << s;
    // These entries must pass straight from the feed to the burnt gas.
    for (int s : {1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(burnt[s], c.Feed[s]) << s;
  }
}

// Demand is -2, so O2 is 0 - (-2) = 2. CO2 is 3 + (-1) = 2, and H2O is 3 + 2 × (-1) = 1.
TEST(Combustion, NegativeAndZeroAmountsAreTakenAsTheyAre) {
  // A negative hydrocarbon lowers the demand and "unburns" CO2 and H2O; nothing checks it.
  Composition feed = With({{15, -1}, {sp::O2, 0}, {sp::CO2, 3}, {sp::H2O, 3}});
  Composition burnt{};
  int32_t status = 0;
  MemorySink log;
  BurnHydrocarbons(feed, burnt, status, log);
  EXPECT_EQ(status, 1);
  EXPECT_DOUBLE_EQ(burnt[sp::O2], 2.0);
  EXPECT_DOUBLE_EQ(burnt[sp::CO2], 2.0);
  EXPECT_DOUBLE_EQ(burnt[sp::H2O], 1.0);
}

TEST(Combustion, DemandReadsOnlyTheHydrocarbons) {
  Composition feed{};
  // NaN in every entry from 1 to 14 would spoil the demand if any of them were read.
  for (int s = 1; s <= 14; ++s) feed[s] = std::numeric_limits<double>::quiet_NaN();
  feed[19] = 1.0;
  EXPECT_DOUBLE_EQ(OxygenDemand(feed), 5.0);
}

TEST(Combustion, NonFiniteOrOverflowingAmountsAreNumericFailures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The third feed overflows because CH4's demand is twice 1e308.
  const Composition feeds[] = {With({{15, nan}, {sp::O2, 5}}), With({{sp::O2, nan}}),
                               With({{15, 1e308}, {sp::O2, 1e308}}),
                               With({{sp::H2O, std::numeric_limits<double>::infinity()}})};
  for (const Composition& feed : feeds) {
    Composition burnt{};
    int32_t status = 0;
    MemorySink log;
    EXPECT_THROW(BurnHydrocarbons(feed, burnt, status, log), NumericFailure);
  }
}

}  // namespace
}  // namespace tav
