// Every furnace feed that has an equilibrium gets one: feeds without carbon, nitrogen or
// hydrocarbons, oxygen-blown and air-rich furnaces, sour-water-stripper gas, from 200 to 2500 K.
// Feeds that the damped iteration solves keep its passes and trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

// FNV-1a over everything a solve leaves for its caller and in its traces.
class Fingerprint {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  template <typename T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  unsigned long long Value() const { return hash_; }

 private:
  unsigned long long hash_ = 14695981039346656037ull;
};

bool AnsweredBySecondMethod(const std::vector<std::string>& viewer) {
  return std::any_of(viewer.begin(), viewer.end(),
                     [](const std::string& line) { return line.rfind(" Segundo", 0) == 0; });
}

Composition WithFuelGas() {
  Composition feed = DefaultFeed();
  feed[15] = 2.0;  // CH4
  feed[17] = 1.0;  // C2H6
  feed[19] = 1.0;  // C3H8
  feed[sp::O2] += 12.0;
  return feed;
}

// Feeds holding all five elements, solved as they were before absent elements and the second
// method existed: the same passes and the same traces. The fingerprint was taken from that
// solver with the C library's exponential; the results themselves have moved by rounding since
// the exponential is our own (tests/app/reference_outputs_test.cpp holds them to 1e-13).
TEST(EveryFeed, FeedsWithAllFiveElementsKeepTheDampedIterationsPassesAndTraces) {
  const Composition feeds[] = {
      DefaultFeed(),
      Feed({{sp::H2S, 90}, {sp::CO2, 5}, {sp::H2O, 5}, {sp::O2, 30}, {sp::N2, 112.9}}),
      Feed({{sp::H2S, 50},
            {sp::NH3, 20},
            {sp::H2O, 10},
            {sp::CO2, 10},
            {sp::O2, 45},
            {sp::N2, 169.3}}),
      Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}}),
      WithFuelGas(),
  };
  RestrictionAmounts restricted{};
  restricted[2] = 0.01;
  restricted[3] = 2.0;
  Fingerprint print;
  int solved = 0;
  SolverRig rig;
  for (const Composition& feed : feeds) {
    for (double p : {0.5, 1.0, 2.0}) {
      for (double t = 200.0; t <= 2500.0; t += 115.0) {
        for (const RestrictionAmounts& r : {RestrictionAmounts{}, restricted}) {
          rig.viewer.Clear();
          rig.messages.Clear();
          const auto o = rig.Solve(feed, t, p, r);
          if (o.status != 1 || AnsweredBySecondMethod(rig.viewer.Lines())) continue;
          ++solved;
          print.AddValue(o.passes);
          for (const std::string& line : rig.viewer.Lines()) print.Add(line + "\n");
          for (const std::string& line : rig.messages.Lines()) print.Add(line + "\n");
        }
      }
    }
  }
  EXPECT_EQ(solved, 618);
  EXPECT_EQ(print.Value(), 2613098716507628226ull);
}

// Furnace feeds of every kind a Claus unit meets. Amounts in mol.
struct FurnaceFeed {
  const char* Name;
  Composition Feed;
};

Composition Hydrocarbons() {
  Composition feed = Feed({{sp::H2S, 80},
                           {sp::CO2, 5},
                           {sp::H2O, 5},
                           {15, 2},
                           {17, 1},
                           {19, 1},
                           {22, 0.5},
                           {23, 0.3},
                           {24, 0.2}});
  feed[sp::O2] = 40.0 + OxygenDemand(feed);
  feed[sp::N2] = 3.76 * feed[sp::O2];
  return feed;
}

const FurnaceFeed kFurnaceFeeds[] = {
    {"air, no carbon", Feed({{sp::H2S, 100}, {sp::O2, 50}, {sp::N2, 188}})},
    {"air", Feed({{sp::H2S, 100}, {sp::CO2, 5}, {sp::H2O, 5}, {sp::O2, 50}, {sp::N2, 188}})},
    {"oxygen", Feed({{sp::H2S, 90}, {sp::CO2, 5}, {sp::H2O, 5}, {sp::O2, 45}})},
    {"oxygen, no carbon", Feed({{sp::H2S, 90}, {sp::H2O, 10}, {sp::O2, 45}})},
    {"enriched air",
     Feed({{sp::H2S, 100}, {sp::CO2, 3}, {sp::H2O, 5}, {sp::O2, 50}, {sp::N2, 94}})},
    {"sour-water-stripper gas",
     Feed({{sp::H2S, 40}, {sp::NH3, 40}, {sp::H2O, 30}, {sp::O2, 50}, {sp::N2, 188}})},
    {"lean acid gas",
     Feed({{sp::H2S, 15}, {sp::CO2, 80}, {sp::H2O, 5}, {sp::O2, 7.5}, {sp::N2, 28.2}})},
    {"hydrocarbons to C5", Hydrocarbons()},
    {"too much air", Feed({{sp::H2S, 100}, {sp::CO2, 5}, {sp::O2, 75}, {sp::N2, 282}})},
    {"far too much air", Feed({{sp::H2S, 100}, {sp::CO2, 5}, {sp::O2, 175}, {sp::N2, 658}})},
};

// Checks a solve that answered: the element balance and the equilibrium relations against the
// data, the second method's to its own tighter tolerances. Its element totals are held to
// rounding: its Newton iteration stops when the log-residuals are below 1e-15, so every total of
// the input as the solver takes it (amounts below 1e-8 cut) closes to 1e-14 of itself.
double gWorstSecondMethodBalance = 0.0;  // largest relative element residual seen

void ExpectAnswer(const SolverRig& rig, const Composition& feed, const Composition& result,
                  double t, double p, const RestrictionAmounts& restrictions = {}) {
  if (rig.solver.SecondMethodIterations() > 0) {
    Composition input = BurntByHand(feed);
    for (int i = 1; i <= 14; ++i)
      if (input[i] < 1e-8) input[i] = 0.0;
    for (Element e : {Element::H, Element::S, Element::O, Element::C, Element::N}) {
      const double expected = ElementTotal(e, input);
      if (!(expected > 0.0)) continue;
      const double residual = std::fabs(ElementTotal(e, result) - expected) / expected;
      gWorstSecondMethodBalance = std::max(gWorstSecondMethodBalance, residual);
      EXPECT_LE(residual, 1e-14) << "element " << static_cast<int>(e);
    }
  }
  if (rig.solver.SecondMethodIterations() > 0)
    ExpectRestrictedEquilibrium(rig, feed, result, t, p, restrictions, 1e-10, 1e-9, 1e-280);
  else
    ExpectRestrictedEquilibrium(rig, feed, result, t, p, restrictions);
}

// The feeds of the table that the damped iteration is known not to answer (at any temperature):
// the second method answers them.
bool NeedsTheSecondMethod(const FurnaceFeed& f) {
  return std::strcmp(f.Name, "too much air") == 0;
}

TEST(EveryFeed, EveryFurnaceFeedIsAnswered) {
  std::vector<double> temperatures = {200.0, 250.0};
  for (double t = 298.15; t < 2500.0; t += 50.0) temperatures.push_back(t);
  temperatures.push_back(2500.0);
  SolverRig rig;
  for (const FurnaceFeed& f : kFurnaceFeeds) {
    int second = 0;
    int solves = 0;
    for (double p : {0.5, 1.0, 1.6, 3.0}) {
      for (double t : temperatures) {
        SCOPED_TRACE(::testing::Message() << f.Name << " at " << t << " K, " << p << " atm");
        rig.viewer.Clear();
        const auto o = rig.Solve(f.Feed, t, p);
        ASSERT_EQ(o.status, 1);
        ++solves;
        second += rig.solver.SecondMethodIterations() > 0;
        ExpectAnswer(rig, f.Feed, o.result, t, p);
      }
    }
    std::cout << f.Name << ": " << second << " of " << solves << " by the second method\n";
    EXPECT_LE(second, NeedsTheSecondMethod(f) ? solves : 0) << f.Name;
  }
}

// The furnace feeds with species held, as a user holds H2 and the catalytic converter holds COS,
// H2 and CO: the damped iteration answers them, the second method only the feeds where it is
// known to be needed. A start system that sends more of them to the second method fails here,
// though the second method would still answer them.
TEST(EveryFeed, TheDampedIterationAnswersFeedsWithHeldSpecies) {
  RestrictionAmounts hydrogen{};
  hydrogen[3] = 1.0;
  RestrictionAmounts converter{};
  converter[1] = 0.05;
  converter[3] = 1.0;
  converter[4] = 0.5;
  SolverRig rig;
  for (const FurnaceFeed& f : kFurnaceFeeds) {
    const bool carbon = ElementTotal(Element::C, BurntByHand(f.Feed)) > 0.0;
    int second = 0, solves = 0;
    for (const RestrictionAmounts* held : {&hydrogen, &converter}) {
      if (held == &converter && !carbon) continue;  // COS and CO need carbon
      for (double p : {1.0, 2.0}) {
        for (double t = 300.0; t <= 2500.0; t += 100.0) {
          SCOPED_TRACE(::testing::Message() << f.Name << " at " << t << " K, " << p << " atm");
          const auto o = rig.Solve(f.Feed, t, p, *held);
          ASSERT_EQ(o.status, 1);
          ++solves;
          second += rig.solver.SecondMethodIterations() > 0;
          ExpectAnswer(rig, f.Feed, o.result, t, p, *held);
        }
      }
    }
    EXPECT_LE(second, NeedsTheSecondMethod(f) ? solves : 0)
        << f.Name << ": " << second << " of " << solves << " by the second method";
  }
}

// The solves of the report's conversion table (33 rows from 25 °C in steps of 50 K, 1 atm) that
// the second method answers, per feed.
TEST(EveryFeed, ConversionTableRowsNeedingTheSecondMethod) {
  SolverRig rig;
  for (const FurnaceFeed& f : kFurnaceFeeds) {
    int second = 0;
    double t = 298.15;
    for (int row = 1; row <= 33; ++row, t += 50.0) {
      const ConversionResult converted = SulfurConversion(rig.solver, f.Feed, {}, t, 1.0);
      EXPECT_EQ(converted.Status, SolveStatus::Solved) << f.Name << " row " << row;
      second += rig.solver.SecondMethodIterations() > 0;
    }
    std::cout << f.Name << ": " << second << " of 33 table rows by the second method\n";
  }
}

// Random furnace feeds from a fixed rng start value: acid gas with or without carbon, nitrogen,
// ammonia and hydrocarbons, O2 from 0.8 to 3.5 times what the Claus reaction, the ammonia and the
// hydrocarbons take, 200 to 2500 K, 0.5 to 3 atm. Every feed with enough O2 for its
// hydrocarbons has an answer and gets it.
TEST(EveryFeed, RandomFurnaceFeedsAreAnswered) {
  constexpr unsigned kRandomStart = 9091u;
#if defined(NDEBUG)
  constexpr int kCases = 3000;
#else
  constexpr int kCases = 300;  // sanitizer and debug builds are some ten times slower
#endif
  std::mt19937_64 random(kRandomStart);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  SolverRig rig;
  int second = 0, short_ = 0;
  for (int n = 0; n < kCases; ++n) {
    Composition feed{};
    feed[sp::H2S] = uniform(5, 300);
    if (uniform(0, 1) < 0.6) feed[sp::CO2] = uniform(0.5, 400);
    if (uniform(0, 1) < 0.5) feed[sp::H2O] = uniform(0.5, 50);
    if (uniform(0, 1) < 0.3) feed[sp::NH3] = uniform(0.5, 80);
    if (uniform(0, 1) < 0.3)
      for (int s = 15; s <= 24; ++s)
        if (uniform(0, 1) < 0.4) feed[s] = uniform(0.01, 3);
    const double demand = feed[sp::H2S] / 2 + 0.75 * feed[sp::NH3] + OxygenDemand(feed);
    feed[sp::O2] = demand * uniform(0.8, 3.5);
    if (uniform(0, 1) < 0.7) feed[sp::N2] = feed[sp::O2] * uniform(0.5, 3.76);
    RestrictionAmounts restrictions{};
    if (uniform(0, 1) < 0.1) restrictions[3] = uniform(0.1, 2);  // H2
    const double t = uniform(200, 2500);
    const double p = uniform(0.5, 3);
    SCOPED_TRACE(::testing::Message() << "case " << n << " at " << t << " K, " << p << " atm");
    rig.messages.Clear();
    rig.viewer.Clear();
    const auto o = rig.Solve(feed, t, p, restrictions);
    if (feed[sp::O2] < OxygenDemand(feed)) {
      ++short_;
      EXPECT_EQ(o.status, -1);
      EXPECT_EQ(
          rig.messages.Lines(),
          (std::vector<std::string>{
              "*****Error", "     El oxígeno es insuficiente para oxidar a los hidrocarburos."}));
      continue;
    }
    ASSERT_EQ(o.status, 1);
    second += rig.solver.SecondMethodIterations() > 0;
    ExpectAnswer(rig, feed, o.result, t, p, restrictions);
  }
  std::cout << second << " of " << kCases << " answered by the second method, " << short_
            << " short of oxygen for their hydrocarbons; worst relative element residual of "
            << "the second method so far " << gWorstSecondMethodBalance << "\n";
}

// What has no answer fails cleanly: a failed solve with its entry, never a numeric failure.
TEST(EveryFeed, WhatHasNoAnswerFailsWithItsMessage) {
  const std::string solveEntry = "     El equilibrio químico no se resolvió.";
  Composition shortOfOxygen = DefaultFeed();
  shortOfOxygen[22] = 50.0;  // nC4H10 needs 325 mol O2
  RestrictionAmounts negative{};
  negative[3] = -1.0;
  RestrictionAmounts tooMuchCarbon{};
  tooMuchCarbon[2] = 10.0;  // CS2: 10 mol of carbon from a feed that holds about 4
  struct Case {
    const char* Name;
    Composition Feed;
    RestrictionAmounts Restrictions;
    double TemperatureK, PressureAtm;
    std::string LastMessage;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"temperature above the bank",
       DefaultFeed(),
       {},
       2600.0,
       1.0,
       "     La temperatura está fuera del intervalo válido."},
      {"temperature not a number",
       DefaultFeed(),
       {},
       nan,
       1.0,
       "     La temperatura está fuera del intervalo válido."},
      {"pressure 0", DefaultFeed(), {}, 1273.15, 0.0, solveEntry},
      {"negative pressure", DefaultFeed(), {}, 1273.15, -1.0, solveEntry},
      {"pressure not a number", DefaultFeed(), {}, 1273.15, nan, solveEntry},
      {"oxygen short of the hydrocarbons",
       shortOfOxygen,
       {},
       1273.15,
       1.0,
       "     El oxígeno es insuficiente para oxidar a los hidrocarburos."},
      {"negative restriction", DefaultFeed(), negative, 1273.15, 1.0, solveEntry},
      {"more CS2 held than the carbon allows", DefaultFeed(), tooMuchCarbon, 1273.15, 1.0,
       solveEntry},
      {"nothing in the feed", Composition{}, {}, 1273.15, 1.0, solveEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SolverRig rig;
    SolveResult solve;
    EXPECT_NO_THROW(solve = rig.solver.SolveRestrictedEquilibrium(c.Feed, c.Restrictions,
                                                                  c.TemperatureK, c.PressureAtm));
    EXPECT_EQ(solve.Status, SolveStatus::Failed);
    EXPECT_FALSE(solve.TotalGibbs.has_value());
    ASSERT_FALSE(rig.messages.Lines().empty());
    EXPECT_EQ(rig.messages.Lines().back(), c.LastMessage);
    EXPECT_FALSE(AnsweredBySecondMethod(rig.viewer.Lines()));
  }
}

}  // namespace
}  // namespace tav::testing
