// The furnace's adiabatic temperature and air demand, checked against the enthalpies and the
// equilibrium recomputed here, against a combustion worked out by hand from the NASA records, and
// for each way the search can fail.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "claus/claus_train.hpp"
#include "equilibrium/solver_fixture.hpp"
#include "physics/nasa_polynomials.hpp"

namespace tav {
namespace {

using testing::Element;
using testing::ElementTotal;
using testing::Feed;
using testing::SolverRig;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The default feed, the lean acid gas and H2S, each with a trace of CO2 and N2 so that every
// element is present.
Composition LeanAcidGas() {
  return Feed({{sp::H2S, 25.0}, {sp::CO2, 70.0}, {sp::H2O, 5.0}, {sp::N2, 0.01}});
}
Composition RichH2S() {
  return Feed({{sp::H2S, 100.0}, {sp::CO2, 0.01}, {sp::N2, 0.01}});
}

// Re-solves the result's feed at its temperature with a solver of its own (a cold start, where
// the search's solves start warm from each other: the same answer to the solve's accuracy) and
// checks that the enthalpy balance closes and the elements are kept.
void ExpectBalanceCloses(const FurnaceResult& r, const FurnaceConditions& c) {
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  SolverRig rig;
  const auto gas = rig.Solve(r.Feed, r.AdiabaticTemperatureK, c.PressureAtm, c.Restrictions);
  ASSERT_EQ(gas.status, 1);
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) total += gas.result[s];
  for (int s = 1; s <= kSpeciesCount; ++s) EXPECT_NEAR(gas.result[s], r.Gas[s], 1e-9 * total) << s;
  const DataBank& bank = rig.bank;
  const double feedEnthalpy = CompositionEnthalpy(bank, r.Feed, c.InletTemperatureK);
  const double released = feedEnthalpy - CompositionEnthalpy(bank, r.Gas, c.InletTemperatureK);
  const double loss = c.HeatLossPercent / 100.0 * std::max(released, 0.0);
  const double gasEnthalpy = CompositionEnthalpy(bank, r.Gas, r.AdiabaticTemperatureK);
  EXPECT_LE(std::fabs(gasEnthalpy - (feedEnthalpy - loss)), 1e-9 * std::fabs(feedEnthalpy))
      << "gas " << gasEnthalpy << " feed " << feedEnthalpy << " loss " << loss;
  // As closely as the search claims: to 1e-12 of the feed's enthalpy scale, the sum of its
  // species' enthalpies in magnitude (with 1 kJ/mol for those near 0).
  double scale = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s)
    scale += r.Feed[s] * (std::fabs(SpeciesEnthalpy(bank, s, c.InletTemperatureK)) + 1.0);
  EXPECT_LE(std::fabs(gasEnthalpy - (feedEnthalpy - loss)), 1e-12 * scale)
      << (gasEnthalpy - (feedEnthalpy - loss)) / scale << " of the scale";
  EXPECT_NEAR(r.HeatLossKJ, loss, 1e-9 * std::fabs(feedEnthalpy));
  const Composition burnt = testing::BurntByHand(r.Feed);
  for (Element e : {Element::H, Element::S, Element::O, Element::C, Element::N})
    EXPECT_NEAR(ElementTotal(e, r.Gas), ElementTotal(e, burnt), 1e-6 * ElementTotal(e, burnt));
}

TEST(AdiabaticTemperature, BalanceClosesAtTheTemperatureFound) {
  const struct {
    const char* name;
    Composition feed;
    double inletK, lossPercent;
  } cases[] = {
      {"default feed", DefaultFeed(), 298.15, 0.0},
      {"default feed, 5 % lost", DefaultFeed(), 298.15, 5.0},
      {"default feed at 250 C", DefaultFeed(), 523.15, 0.0},
      {"lean acid gas with air", LeanAcidGas(), 298.15, 0.0},
      {"H2S with air", RichH2S(), 298.15, 2.0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    if (c.feed[sp::O2] == 0.0) {  // air for about a third of the H2S
      c.feed[sp::O2] = 0.45 * c.feed[sp::H2S];
      c.feed[sp::N2] += 3.76 * c.feed[sp::O2];
    }
    SolverRig rig;
    FurnaceConditions conditions;
    conditions.InletTemperatureK = c.inletK;
    conditions.HeatLossPercent = c.lossPercent;
    const FurnaceResult r = AdiabaticTemperature(rig.solver, c.feed, conditions);
    ExpectBalanceCloses(r, conditions);
    EXPECT_GT(r.AdiabaticTemperatureK, c.inletK);
    EXPECT_NEAR(r.Conversion, testing::ConversionOf(r.Gas), 1e-12);
    EXPECT_EQ(r.H2SSO2Ratio, r.Gas[sp::H2S] / r.Gas[sp::SO2]);
    EXPECT_EQ(r.OxidantO2Mol, 0.0);
    EXPECT_LT(r.SolveCount, 20);
  }
}

// CH4 + 2 O2 -> CO2 + 2 H2O and H2S + 3/2 O2 -> SO2 + H2O, burnt completely in excess oxygen and
// nitrogen: the temperature where the NASA enthalpies of the products match those of the feed.
TEST(AdiabaticTemperature, LeanCombustionMatchesTheHandCalculation) {
  using testing::NasaEnthalpyKJ;
  const Composition feed = Feed({{15, 1.0}, {sp::H2S, 0.01}, {sp::O2, 4.0}, {sp::N2, 30.0}});
  const double co2 = 1.0, h2o = 2.01, so2 = 0.01, o2 = 4.0 - 2.0 - 0.015, n2 = 30.0;
  const auto products = [&](double t) {
    return co2 * NasaEnthalpyKJ(testing::kNasaCO2, t) + h2o * NasaEnthalpyKJ(testing::kNasaH2O, t) +
           so2 * NasaEnthalpyKJ(testing::kNasaSO2, t) + o2 * NasaEnthalpyKJ(testing::kNasaO2, t) +
           n2 * NasaEnthalpyKJ(testing::kNasaN2, t);
  };
  const struct {
    double inletK, lossPercent;
  } cases[] = {{298.15, 0.0}, {600.0, 0.0}, {298.15, 10.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.inletK) + " K, " + std::to_string(c.lossPercent) + " %");
    const double t0 = c.inletK;
    const double feedEnthalpy =
        NasaEnthalpyKJ(testing::kNasaCH4, t0) + 0.01 * NasaEnthalpyKJ(testing::kNasaH2S, t0) +
        4.0 * NasaEnthalpyKJ(testing::kNasaO2, t0) + 30.0 * NasaEnthalpyKJ(testing::kNasaN2, t0);
    const double target = feedEnthalpy - c.lossPercent / 100.0 * (feedEnthalpy - products(t0));
    double low = t0, high = 2500.0;
    while (high - low > 1e-6) {
      const double middle = (low + high) / 2;
      (products(middle) > target ? high : low) = middle;
    }

    SolverRig rig;
    FurnaceConditions conditions;
    conditions.InletTemperatureK = c.inletK;
    conditions.HeatLossPercent = c.lossPercent;
    const FurnaceResult r = AdiabaticTemperature(rig.solver, feed, conditions);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    // The fits follow the records to a few hundredths of a kJ/mol; over 37 moles of gas that is
    // a few tenths of a kelvin.
    EXPECT_NEAR(r.AdiabaticTemperatureK, low, 1.0);
    EXPECT_NEAR(r.Gas[sp::CO2], co2, 1e-6);
    EXPECT_NEAR(r.Gas[sp::H2O], h2o, 1e-6);
    EXPECT_NEAR(r.Gas[sp::SO2], so2, 1e-6);
    EXPECT_NEAR(r.Gas[sp::O2], o2, 1e-6);
    EXPECT_NEAR(r.Gas[sp::N2], n2, 1e-6);
  }
}

TEST(AirForRatio, RatioOfTheGasAtItsAdiabaticTemperatureMeetsTheTarget) {
  const struct {
    const char* name;
    Composition feed;
    double target, oxygenFraction, inletK, lossPercent;
  } cases[] = {
      {"default feed, air", DefaultFeed(), 2.0, 0.21, 298.15, 0.0},
      {"default feed, air, 1.5", DefaultFeed(), 1.5, 0.21, 298.15, 0.0},
      {"default feed, air at 250 C, 5 % lost", DefaultFeed(), 2.0, 0.21, 523.15, 5.0},
      {"lean acid gas, air", LeanAcidGas(), 2.0, 0.21, 298.15, 0.0},
      {"H2S, air", RichH2S(), 2.0, 0.21, 298.15, 0.0},
      {"H2S, 50 % O2", RichH2S(), 2.0, 0.5, 298.15, 0.0},
      {"H2S, oxygen, 3", RichH2S(), 3.0, 1.0, 298.15, 0.0},
      // Sour-water stripper gas: the NH3 takes the oxygen the H2S would need near the answer.
      {"NH3-rich gas, air", Feed({{sp::H2S, 30.0}, {sp::NH3, 60.0}, {sp::H2O, 10.0}}), 2.0, 0.21,
       298.15, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolverRig rig;
    FurnaceConditions conditions;
    conditions.InletTemperatureK = c.inletK;
    conditions.HeatLossPercent = c.lossPercent;
    const FurnaceResult r = AirForRatio(rig.solver, c.feed, c.target, c.oxygenFraction, conditions);
    ExpectBalanceCloses(r, conditions);
    EXPECT_NEAR(r.Gas[sp::H2S] / r.Gas[sp::SO2], c.target, 1e-6 * c.target);
    EXPECT_EQ(r.H2SSO2Ratio, r.Gas[sp::H2S] / r.Gas[sp::SO2]);

    // The oxidant added is in the feed, with its nitrogen.
    const double nitrogenPerOxygen =
        c.oxygenFraction == 0.21 ? 3.76 : (1 - c.oxygenFraction) / c.oxygenFraction;
    EXPECT_GT(r.OxidantO2Mol, 0.0);
    EXPECT_NEAR(r.OxidantN2Mol, nitrogenPerOxygen * r.OxidantO2Mol, 1e-12 * r.OxidantO2Mol);
    EXPECT_EQ(r.Feed[sp::O2], c.feed[sp::O2] + r.OxidantO2Mol);
    EXPECT_EQ(r.Feed[sp::N2], c.feed[sp::N2] + r.OxidantN2Mol);
    double moles = 0.0;
    for (double n : c.feed) moles += n;
    EXPECT_NEAR(r.OxidantPerMolFeed, (r.OxidantO2Mol + r.OxidantN2Mol) / moles, 1e-12);

    // The reverse: that amount of oxidant gives the target back.
    SolverRig again;
    const FurnaceResult back =
        FurnaceWithOxidant(again.solver, c.feed, r.OxidantO2Mol, c.oxygenFraction, conditions);
    ASSERT_EQ(back.Status, SolveStatus::Solved) << back.Message;
    EXPECT_NEAR(back.H2SSO2Ratio, c.target, 1e-6 * c.target);
    EXPECT_NEAR(back.AdiabaticTemperatureK, r.AdiabaticTemperatureK, 1e-6);
  }
}

constexpr int kMethane = 15, kEthane = 17, kPropane = 19;

// The oxidant the search for a ratio looks between, against the stoichiometry worked out here:
// at most what burns H2S, COS, CS2 and sulfur vapour to SO2, NH3 to N2, hydrocarbons, CO and H2 to
// CO2 and H2O, less the feed's own O2; at least what the hydrocarbons still need; from the 2:1
// gas, where the sulfur is elemental and SO2 gives its oxygen back.
TEST(AirForRatio, TheOxidantSearchSpansTheStoichiometry) {
  const struct {
    const char* name;
    Composition feed;
    double least, start, most;
  } cases[] = {
      {"ammonia-rich", Feed({{sp::H2S, 40.0}, {sp::NH3, 40.0}, {sp::H2O, 20.0}}), 0.0,
       0.5 * 40 + 0.75 * 40, 1.5 * 40 + 0.75 * 40},
      {"hydrocarbon-rich",
       Feed({{sp::H2S, 40.0}, {sp::CO2, 10.0}, {kMethane, 10.0}, {kEthane, 5.0}, {kPropane, 2.0}}),
       2 * 10 + 3.5 * 5 + 5 * 2, 0.5 * 40 + 2 * 10 + 3.5 * 5 + 5 * 2,
       1.5 * 40 + 2 * 10 + 3.5 * 5 + 5 * 2},
      {"hydrocarbons with some O2", Feed({{sp::H2S, 50.0}, {kMethane, 4.0}, {sp::O2, 3.0}}),
       2 * 4 - 3.0, 0.5 * 50 + 2 * 4 - 3.0, 1.5 * 50 + 2 * 4 - 3.0},
      {"every burnable species",
       Feed({{sp::H2S, 10.0},
             {sp::SO2, 1.0},
             {sp::CO, 2.0},
             {sp::COS, 1.0},
             {sp::CS2, 0.5},
             {sp::S2, 0.5},
             {sp::S6, 0.1},
             {sp::S8, 0.1},
             {sp::NH3, 4.0},
             {sp::H2, 2.0}}),
       0.0, 0.5 * 10 - 1.0 + 0.5 * 2 + 0.5 * 1 + 1.0 * 0.5 + 0.75 * 4 + 0.5 * 2,
       1.5 * 10 + 0.5 * 2 + 1.5 * 1 + 3 * 0.5 + 2 * 0.5 + 6 * 0.1 + 8 * 0.1 + 0.75 * 4 + 0.5 * 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OxidantBracket bracket = OxidantSearchBracket(c.feed);
    EXPECT_NEAR(bracket.LeastO2Mol, c.least, 1e-12 * c.most);
    EXPECT_NEAR(bracket.StartO2Mol, c.start, 1e-12 * c.most);
    EXPECT_NEAR(bracket.MostO2Mol, c.most, 1e-12 * c.most);
  }
}

// At a target ratio far below 2 the oxidant is near what burns everything, and the search finds
// it there, short of complete combustion (worked out here).
TEST(AirForRatio, AVeryLowTargetIsFoundShortOfCompleteCombustion) {
  const Composition feed =
      Feed({{sp::H2S, 40.0}, {sp::CO2, 10.0}, {kMethane, 10.0}, {kEthane, 5.0}, {kPropane, 2.0}});
  const double completeO2 = 1.5 * 40 + 2 * 10 + 3.5 * 5 + 5 * 2;
  const FurnaceConditions conditions;
  double lastO2 = 0.0;
  for (double target : {0.1, 0.01, 0.001}) {
    SCOPED_TRACE(target);
    SolverRig rig;
    const FurnaceResult r = AirForRatio(rig.solver, feed, target, 0.21, conditions);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    EXPECT_NEAR(r.H2SSO2Ratio, target, 1e-6 * target);
    EXPECT_GT(r.OxidantO2Mol, lastO2);
    EXPECT_LT(r.OxidantO2Mol, completeO2);
    ExpectBalanceCloses(r, conditions);
    lastO2 = r.OxidantO2Mol;
  }
}

// More oxidant: a hotter gas with less H2S to each SO2.
TEST(FurnaceWithOxidant, MoreOxidantHeatsTheGasAndLowersTheRatio) {
  SolverRig rig;
  const FurnaceConditions conditions;
  double lastK = 0.0, lastRatio = std::numeric_limits<double>::infinity();
  for (double oxygen : {38.0, 42.0, 46.0, 50.0}) {
    SCOPED_TRACE(oxygen);
    const FurnaceResult r = FurnaceWithOxidant(rig.solver, RichH2S(), oxygen, 0.21, conditions);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    EXPECT_GT(r.AdiabaticTemperatureK, lastK);
    EXPECT_LT(r.H2SSO2Ratio, lastRatio);
    lastK = r.AdiabaticTemperatureK;
    lastRatio = r.H2SSO2Ratio;
  }
}

TEST(FurnaceSearches, NoTemperatureInTheRangeIsAFailureThatSaysWhy) {
  SolverRig rig;
  FurnaceConditions conditions;
  // H2S burnt to SO2 with pure oxygen: far above 2500 K.
  const FurnaceResult hot = FurnaceWithOxidant(rig.solver, RichH2S(), 100.0, 1.0, conditions);
  EXPECT_EQ(hot.Status, SolveStatus::Failed);
  EXPECT_TRUE(Contains(hot.Message, "supera 2500 K")) << hot.Message;

  // A gas that hardly reacts, entering colder than the range.
  conditions.InletTemperatureK = 250.0;
  const Composition inert =
      Feed({{sp::N2, 100.0}, {sp::CO2, 1.0}, {sp::H2O, 1.0}, {sp::H2S, 1.0}, {sp::SO2, 0.5}});
  const FurnaceResult cold = AdiabaticTemperature(rig.solver, inert, conditions);
  EXPECT_EQ(cold.Status, SolveStatus::Failed);
  EXPECT_TRUE(Contains(cold.Message, "no alcanza 298.15 K")) << cold.Message;

  // Hydrocarbons without the oxygen to burn them: no solve runs.
  conditions.InletTemperatureK = 298.15;
  const FurnaceResult unburnt = AdiabaticTemperature(
      rig.solver, Feed({{15, 1.0}, {sp::O2, 1.0}, {sp::H2S, 1.0}, {sp::N2, 4.0}}), conditions);
  EXPECT_EQ(unburnt.Status, SolveStatus::Failed);
  EXPECT_EQ(unburnt.Message, ErrorMessage(ErrorEntry::InsufficientOxygen));
  EXPECT_EQ(unburnt.SolveCount, 0);
}

TEST(FurnaceSearches, AirDemandThatCannotMeetTheTargetSaysWhy) {
  SolverRig rig;
  const FurnaceConditions conditions;
  // Without any oxidant the default feed's gas is already at 2.04.
  const FurnaceResult low = AirForRatio(rig.solver, DefaultFeed(), 2.5, 0.21, conditions);
  EXPECT_EQ(low.Status, SolveStatus::Failed);
  EXPECT_TRUE(Contains(low.Message, "ya es 2.0390, menor que 2.5000")) << low.Message;
  EXPECT_EQ(low.OxidantO2Mol, 0.0);

  const FurnaceResult noSulfur = AirForRatio(
      rig.solver, Feed({{sp::CO2, 10.0}, {sp::H2O, 1.0}, {sp::N2, 1.0}}), 2.0, 0.21, conditions);
  EXPECT_EQ(noSulfur.Status, SolveStatus::Failed);
  EXPECT_TRUE(Contains(noSulfur.Message, "no contiene H2S")) << noSulfur.Message;
}

TEST(FurnaceSearches, InputOutOfRangeIsBadInput) {
  SolverRig rig;
  const Composition feed = DefaultFeed();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double inletK : {150.0, 2600.0, nan}) {
    FurnaceConditions c;
    c.InletTemperatureK = inletK;
    EXPECT_THROW(AdiabaticTemperature(rig.solver, feed, c), BadInput) << inletK;
  }
  for (double loss : {-1.0, 100.0, nan}) {
    FurnaceConditions c;
    c.HeatLossPercent = loss;
    EXPECT_THROW(AdiabaticTemperature(rig.solver, feed, c), BadInput) << loss;
  }
  const FurnaceConditions c;
  for (double fraction : {0.2, 1.01, nan})
    EXPECT_THROW(AirForRatio(rig.solver, feed, 2.0, fraction, c), BadInput) << fraction;
  for (double target : {0.0, -2.0, nan, std::numeric_limits<double>::infinity()})
    EXPECT_THROW(AirForRatio(rig.solver, feed, target, 0.21, c), BadInput) << target;
  EXPECT_THROW(FurnaceWithOxidant(rig.solver, feed, -1.0, 0.21, c), BadInput);
  EXPECT_THROW(AdiabaticTemperature(rig.solver, Composition{}, c), BadInput);
  Composition negative = feed;
  negative[sp::H2O] = -1.0;
  EXPECT_THROW(AdiabaticTemperature(rig.solver, negative, c), BadInput);

  EXPECT_EQ(OxidantNitrogenPerOxygen(0.21), 3.76);
  EXPECT_EQ(OxidantNitrogenPerOxygen(0.5), 1.0);
  EXPECT_EQ(OxidantNitrogenPerOxygen(1.0), 0.0);
}

// A data bank from before the enthalpy data still solves, but has no energy balance.
// A bank without enthalpy data is an unsound bank for the furnace, as for the command line's exit
// status; the report still runs on it.
TEST(FurnaceSearches, DataBankWithoutEnthalpiesIsRefused) {
  DataBank old = testing::ShippedBank();
  old.Block2 = {};
  old.Block3 = {};
  SolverRig rig(old);
  EXPECT_EQ(rig.Solve(DefaultFeed(), 1273.15).status, 1);
  try {
    AdiabaticTemperature(rig.solver, DefaultFeed(), FurnaceConditions{});
    FAIL() << "no failure";
  } catch (const IoError& failure) {
    EXPECT_TRUE(Contains(failure.Spanish(), "no contiene datos de entalpía")) << failure.Spanish();
  }
}

}  // namespace
}  // namespace tav
