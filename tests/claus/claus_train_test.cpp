// The Claus train against physics computed here: element balances through every unit, the
// converters' enthalpy balances, the condensers' outlet against the vapour-pressure relation of
// liquid sulfur, and the recovery's response to the converters and the air.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "claus/claus_train.hpp"
#include "equilibrium/solver_fixture.hpp"

namespace tav {
namespace {

using testing::Element;
using testing::ElementTotal;
using testing::Feed;
using testing::ShippedBank;

constexpr int kMethane = 15;
constexpr Element kElements[] = {Element::H, Element::S, Element::O, Element::C, Element::N};

// ln p (atm) of liquid sulfur, the correlation written out here from its coefficients.
double VapourPressureAtm(double t) {
  return std::exp(-1.61732 + 0.00542412 * t + 1439.83 / t - 2208580.0 / (t * t));
}

Composition RichAcidGas() {
  return Feed({{sp::H2S, 90.0}, {sp::CO2, 5.0}, {sp::H2O, 5.0}});
}
Composition LeanAcidGas() {
  return Feed({{sp::H2S, 40.0}, {sp::CO2, 50.0}, {sp::H2O, 8.0}, {kMethane, 2.0}});
}
Composition AmmoniaAcidGas() {
  return Feed({{sp::H2S, 70.0}, {sp::NH3, 15.0}, {sp::CO2, 5.0}, {sp::H2O, 10.0}});
}

struct Rig {
  NullSink viewer, messages;
  EquilibriumSolver solver{ShippedBank(), TraceFiles{viewer, messages}};
};

TrainConditions ForRatio(int converters) {
  TrainConditions settings;
  settings.ConverterCount = converters;
  settings.Air = FurnaceAir::ForRatio;
  return settings;
}

// Every unit keeps every element: what leaves plus the liquid sulfur equals what entered.
void ExpectBalancedThroughEveryUnit(const TrainResult& r) {
  Composition previous = r.Feed;
  for (const TrainStage& stage : r.Stages) {
    SCOPED_TRACE(UnitName(stage.Unit, stage.Number));
    Composition in = previous;
    if (stage.Unit == TrainUnit::Furnace) in = testing::BurntByHand(previous);
    for (Element e : kElements) {
      double out = ElementTotal(e, stage.Outlet);
      if (e == Element::S) out += stage.SulfurCondensedMol;
      const double expected = ElementTotal(e, in);
      // The furnace is the solver's own business (checked with its tests); here each unit after.
      const double tolerance = stage.Unit == TrainUnit::Furnace ? 1e-6 : 1e-9;
      EXPECT_NEAR(out, expected, tolerance * std::max(expected, 1e-300))
          << "element " << static_cast<int>(e);
    }
    if (stage.Unit != TrainUnit::Condenser) {
      EXPECT_EQ(stage.SulfurCondensedMol, 0.0);
    }
    previous = stage.Outlet;
  }
}

TEST(ClausTrain, BalancesClosePerUnitForEveryFeedAndConverterCount) {
  const struct {
    const char* name;
    Composition feed;
  } feeds[] = {{"rich", RichAcidGas()}, {"lean", LeanAcidGas()}, {"ammonia", AmmoniaAcidGas()}};
  Rig rig;
  const DataBank& bank = ShippedBank();
  for (const auto& f : feeds) {
    for (int converters = 1; converters <= kMaxConverters; ++converters) {
      SCOPED_TRACE(std::string(f.name) + ", converters " + std::to_string(converters));
      const TrainResult r = ClausTrain(rig.solver, f.feed, ForRatio(converters));
      ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
      ASSERT_EQ(r.Stages.size(), 3u + 3u * static_cast<unsigned>(converters));
      ExpectBalancedThroughEveryUnit(r);

      double condensed = 0.0;
      int condensers = 0, convertersSeen = 0;
      for (std::size_t i = 0; i < r.Stages.size(); ++i) {
        const TrainStage& stage = r.Stages[i];
        SCOPED_TRACE(UnitName(stage.Unit, stage.Number));
        const Composition& in = i == 0 ? r.Feed : r.Stages[i - 1].Outlet;
        const double inT = i == 0 ? stage.TemperatureInK : r.Stages[i - 1].TemperatureOutK;
        EXPECT_EQ(stage.TemperatureInK, inT);
        condensed += stage.SulfurCondensedMol;
        if (stage.Unit == TrainUnit::Converter) {
          ++convertersSeen;
          // Adiabatic: outlet enthalpy at the outlet temperature equals the inlet's.
          const double hIn = CompositionEnthalpy(bank, in, inT);
          const double hOut = CompositionEnthalpy(bank, stage.Outlet, stage.TemperatureOutK);
          EXPECT_NEAR(hOut, hIn, 1e-9 * std::fabs(hIn));
          EXPECT_GT(stage.TemperatureOutK, stage.TemperatureInK);  // the Claus reaction warms
          // 2 H2S + SO2 = 1.5 S2 + 2 H2O at equilibrium at the outlet temperature.
          testing::SolverRig gibbsAt;
          gibbsAt.solver.State().Temperature = stage.TemperatureOutK;
          gibbsAt.solver.ComputeStandardGibbs();
          const auto& g = gibbsAt.solver.State().StandardGibbs;
          double total = 0.0;
          for (int s = 1; s <= kSpeciesCount; ++s) total += stage.Outlet[s];
          const auto mu = [&](int s) {
            return std::log(stage.Outlet[s] / total) +
                   g[s] / (bank.GasConstant * stage.TemperatureOutK);
          };
          EXPECT_NEAR(1.5 * mu(sp::S2) + 2 * mu(sp::H2O) - 2 * mu(sp::H2S) - mu(sp::SO2), 0.0,
                      1e-6);
          // COS, CS2, H2 and CO pass the catalyst unchanged.
          for (int s : {sp::COS, sp::CS2, sp::H2, sp::CO}) {
            EXPECT_NEAR(stage.Outlet[s], in[s], 1e-12 * in[s]) << s;
          }
        }
        if (stage.Unit == TrainUnit::Condenser) {
          ++condensers;
          const double t = stage.TemperatureOutK;
          double total = 0.0;
          for (int s = 1; s <= kSpeciesCount; ++s) total += stage.Outlet[s];
          const double vapour = stage.Outlet[sp::S2] + stage.Outlet[sp::S6] + stage.Outlet[sp::S8];
          const double partial = vapour / total * 1.0;  // atm at 1 atm
          if (stage.SulfurCondensedMol > 0.0)
            EXPECT_NEAR(partial, VapourPressureAtm(t), 1e-9 * VapourPressureAtm(t));
          else
            EXPECT_LE(partial, VapourPressureAtm(t) * (1 + 1e-12));
          // Only the sulfur vapour changes.
          for (int s = 1; s <= kSpeciesCount; ++s)
            if (s != sp::S2 && s != sp::S6 && s != sp::S8) {
              EXPECT_EQ(stage.Outlet[s], in[s]) << s;
            }
        }
        if (stage.Unit == TrainUnit::Boiler) {
          for (int s : {sp::H2S, sp::H2, sp::CO, sp::COS, sp::CS2})
            EXPECT_NEAR(stage.Outlet[s], in[s], 1e-9 * in[s]) << s;
        }
      }
      EXPECT_EQ(condensers, converters + 1);
      EXPECT_EQ(convertersSeen, converters);
      EXPECT_NEAR(condensed, r.SulfurCondensedMol, 1e-12 * r.FeedSulfurMol);
      EXPECT_NEAR(r.Recovery + r.SulfurLostMol / r.FeedSulfurMol, 1.0, 1e-9);
      EXPECT_EQ(r.TailGas, r.Stages.back().Outlet);
    }
  }
}

// Each converter closes its enthalpy balance as tightly as it claims: outlet and inlet enthalpies
// equal to 1e-12 of the gas's enthalpy scale (the sum of its species' enthalpies in magnitude),
// for every feed, converter count and a hydrolysing first converter.
TEST(ClausTrain, ConvertersCloseTheirEnthalpyBalanceToTheClaimedPrecision) {
  Rig rig;
  const DataBank& bank = ShippedBank();
  TrainConditions hydrolysing = ForRatio(3);
  hydrolysing.HydrolysisFraction = 0.5;
  const struct {
    const char* name;
    Composition feed;
    TrainConditions settings;
  } cases[] = {
      {"rich", RichAcidGas(), ForRatio(3)},
      {"lean", LeanAcidGas(), ForRatio(3)},
      {"ammonia", AmmoniaAcidGas(), ForRatio(3)},
      {"rich, hydrolysis", RichAcidGas(), hydrolysing},
      {"lean, one converter", LeanAcidGas(), ForRatio(1)},
  };
  for (const auto& c : cases) {
    const TrainResult r = ClausTrain(rig.solver, c.feed, c.settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    for (std::size_t i = 1; i < r.Stages.size(); ++i) {
      const TrainStage& stage = r.Stages[i];
      if (stage.Unit != TrainUnit::Converter) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + UnitName(stage.Unit, stage.Number));
      const Composition& in = r.Stages[i - 1].Outlet;
      const double inK = r.Stages[i - 1].TemperatureOutK;
      double scale = 0.0;
      for (int s = 1; s <= kSpeciesCount; ++s)
        scale += in[s] * std::fabs(SpeciesEnthalpy(bank, s, inK));
      const double imbalance = CompositionEnthalpy(bank, stage.Outlet, stage.TemperatureOutK) -
                               CompositionEnthalpy(bank, in, inK);
      EXPECT_LE(std::fabs(imbalance), 1e-12 * scale) << imbalance / scale;
    }
  }
}

// The S2/S6/S8 split of a condenser's outlet: 3 S2 = S6 and 4 S2 = S8 at equilibrium with the
// bank's Gibbs energies.
TEST(ClausTrain, CondenserVapourIsAtEquilibriumAmongItsMolecules) {
  Rig rig;
  const TrainResult r = ClausTrain(rig.solver, RichAcidGas(), ForRatio(2));
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  for (const TrainStage& stage : r.Stages) {
    if (stage.Unit != TrainUnit::Condenser) continue;
    double total = 0.0;
    for (int s = 1; s <= kSpeciesCount; ++s) total += stage.Outlet[s];
    const double t = stage.TemperatureOutK;
    testing::SolverRig gibbsAt;
    gibbsAt.solver.State().Temperature = t;
    gibbsAt.solver.ComputeStandardGibbs();
    const auto& gibbs = gibbsAt.solver.State().StandardGibbs;
    const double rt = ShippedBank().GasConstant * t;
    const double p2 = stage.Outlet[sp::S2] / total, p6 = stage.Outlet[sp::S6] / total,
                 p8 = stage.Outlet[sp::S8] / total;
    EXPECT_NEAR(std::log(p6) - 3 * std::log(p2), -(gibbs[sp::S6] - 3 * gibbs[sp::S2]) / rt, 1e-8);
    EXPECT_NEAR(std::log(p8) - 4 * std::log(p2), -(gibbs[sp::S8] - 4 * gibbs[sp::S2]) / rt, 1e-8);
  }
}

TEST(ClausTrain, RecoveryRisesWithTheNumberOfConverters) {
  Rig rig;
  for (const Composition& feed : {RichAcidGas(), LeanAcidGas()}) {
    double last = 0.0;
    for (int converters = 1; converters <= kMaxConverters; ++converters) {
      const TrainResult r = ClausTrain(rig.solver, feed, ForRatio(converters));
      ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
      EXPECT_GT(r.Recovery, last) << converters;
      EXPECT_LT(r.Recovery, 1.0);
      last = r.Recovery;
    }
  }
}

// Varying the air around the 2:1 amount: the recovery is highest where the tail gas holds H2S
// and SO2 near 2:1, and falls on both sides.
TEST(ClausTrain, RecoveryPeaksNearTwoToOneWhenTheAirIsVaried) {
  Rig rig;
  const FurnaceResult twoToOne =
      AirForRatio(rig.solver, RichAcidGas(), 2.0, kAirOxygenFraction, FurnaceConditions{});
  ASSERT_EQ(twoToOne.Status, SolveStatus::Solved) << twoToOne.Message;
  std::vector<double> recovery, ratio;
  for (double factor = 0.94; factor <= 1.0601; factor += 0.01) {
    TrainConditions settings;
    settings.Air = FurnaceAir::GivenOxidant;
    settings.OxidantO2Mol = factor * twoToOne.OxidantO2Mol;
    const TrainResult r = ClausTrain(rig.solver, RichAcidGas(), settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    recovery.push_back(r.Recovery);
    ratio.push_back(r.H2SSO2Ratio);
  }
  const auto best = std::max_element(recovery.begin(), recovery.end()) - recovery.begin();
  EXPECT_GT(best, 0);
  EXPECT_LT(best, static_cast<long>(recovery.size()) - 1);
  EXPECT_GT(ratio[static_cast<std::size_t>(best)], 1.0);
  EXPECT_LT(ratio[static_cast<std::size_t>(best)], 4.0);
  // Ratio falls steadily with more air.
  for (std::size_t i = 1; i < ratio.size(); ++i) EXPECT_LT(ratio[i], ratio[i - 1]);
}

TEST(ClausTrain, UnsaturatedGasCondensesNothing) {
  Rig rig;
  ProcessGas gas;
  gas.Amounts = Feed({{sp::N2, 100.0}, {sp::H2O, 20.0}, {sp::S8, 1e-6}});
  gas.TemperatureK = 500.0;
  const UnitOutlet out = SulfurCondenser(rig.solver, gas, 440.0);
  ASSERT_EQ(out.Status, SolveStatus::Solved);
  EXPECT_EQ(out.SulfurRemovedMol, 0.0);
  const double atoms = 2 * out.Outlet.Amounts[sp::S2] + 6 * out.Outlet.Amounts[sp::S6] +
                       8 * out.Outlet.Amounts[sp::S8];
  EXPECT_NEAR(atoms, 8e-6, 1e-15);
  // A saturated gas at the same temperature does condense, down to the vapour pressure.
  gas.Amounts[sp::S8] = 1.0;
  const UnitOutlet wet = SulfurCondenser(rig.solver, gas, 440.0);
  double total = 0.0;
  for (double n : wet.Outlet.Amounts) total += n;
  const Composition& left = wet.Outlet.Amounts;
  EXPECT_NEAR((left[sp::S2] + left[sp::S6] + left[sp::S8]) / total, VapourPressureAtm(440.0),
              1e-9 * VapourPressureAtm(440.0));
  EXPECT_NEAR(wet.SulfurRemovedMol + 2 * left[sp::S2] + 6 * left[sp::S6] + 8 * left[sp::S8], 8.0,
              1e-12);
}

TEST(ClausTrain, HydrolysisInTheFirstConverterTurnsCosToH2S) {
  Rig rig;
  TrainConditions settings = ForRatio(2);
  const TrainResult plain = ClausTrain(rig.solver, RichAcidGas(), settings);
  settings.HydrolysisFraction = 0.9;
  const TrainResult hydrolysed = ClausTrain(rig.solver, RichAcidGas(), settings);
  ASSERT_EQ(plain.Status, SolveStatus::Solved);
  ASSERT_EQ(hydrolysed.Status, SolveStatus::Solved) << hydrolysed.Message;
  ExpectBalancedThroughEveryUnit(hydrolysed);
  const auto cosAfterConverter1 = [](const TrainResult& r) {
    for (const TrainStage& s : r.Stages)
      if (s.Unit == TrainUnit::Converter) return s.Outlet[sp::COS];
    return -1.0;
  };
  EXPECT_NEAR(cosAfterConverter1(hydrolysed), 0.1 * cosAfterConverter1(plain),
              1e-9 * cosAfterConverter1(plain));
  EXPECT_GT(hydrolysed.Recovery, plain.Recovery);
}

// The sulfur dew point found here by bisection: where the vapour pressure of liquid sulfur equals
// the partial pressure of the vapour, S2, S6 and S8 counted per molecule.
double DewPointByBisection(const Composition& gas, double pressureAtm) {
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) total += gas[s];
  const double partial = pressureAtm * (gas[sp::S2] + gas[sp::S6] + gas[sp::S8]) / total;
  double low = 300.0, high = 1000.0;  // the vapour pressure rises all through
  for (int i = 0; i < 100; ++i) {
    const double middle = (low + high) / 2;
    (VapourPressureAtm(middle) < partial ? low : high) = middle;
  }
  return (low + high) / 2;
}

bool WarnsOfTheDewPoint(const TrainStage& stage) {
  return std::any_of(stage.Warnings.begin(), stage.Warnings.end(), [](const std::string& w) {
    return w.find("está por debajo de su punto de rocío del azufre") != std::string::npos;
  });
}

// What the train reports of each unit tied to the amounts it reports: each converter's dew-point
// margin against the dew point of its outlet found here, its warning exactly where the margin is
// negative, each condenser's percent against its moles over the feed's sulfur counted here, and
// the percents adding up to the recovery. A low reheat before a converter puts its outlet below
// its dew point.
TEST(ClausTrain, ReportedFiguresAgreeWithTheAmounts) {
  const auto lowReheat = [](int converter, double reheatC) {
    TrainConditions settings = ForRatio(3);
    settings.ReheatK[converter] = reheatC + kCelsiusToKelvin;
    return settings;
  };
  const struct {
    const char* name;
    Composition feed;
    TrainConditions settings;
    int belowDewPoint;  // the converter whose outlet is below its dew point, 0 for none
  } cases[] = {
      {"rich", RichAcidGas(), ForRatio(3), 0},
      {"lean", LeanAcidGas(), ForRatio(2), 0},
      {"ammonia, converter 2 reheated to 170 °C", AmmoniaAcidGas(), lowReheat(2, 170.0), 2},
      {"rich, converter 3 reheated to 160 °C", RichAcidGas(), lowReheat(3, 160.0), 3},
  };
  Rig rig;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrainResult r = ClausTrain(rig.solver, c.feed, c.settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    const double feedSulfur = testing::ElementTotal(Element::S, r.Feed);
    EXPECT_NEAR(r.FeedSulfurMol, feedSulfur, 1e-12 * feedSulfur);
    double percents = 0.0;
    for (const TrainStage& stage : r.Stages) {
      SCOPED_TRACE(UnitName(stage.Unit, stage.Number));
      EXPECT_NEAR(stage.SulfurCondensedPercent, 100.0 * stage.SulfurCondensedMol / feedSulfur,
                  1e-12 * 100.0);
      percents += stage.SulfurCondensedPercent;
      if (stage.Unit != TrainUnit::Converter) {
        EXPECT_FALSE(WarnsOfTheDewPoint(stage));
        continue;
      }
      const double dewK = DewPointByBisection(stage.Outlet, c.settings.Furnace.PressureAtm);
      EXPECT_NEAR(stage.DewPointK, dewK, 1e-6);
      EXPECT_NEAR(stage.DewPointMarginK, stage.TemperatureOutK - dewK, 1e-6);
      const bool below = stage.TemperatureOutK < dewK;
      EXPECT_EQ(below, stage.Number == c.belowDewPoint);
      EXPECT_EQ(WarnsOfTheDewPoint(stage), below);
      EXPECT_EQ(stage.Warnings.size(), below ? 1u : 0u);
    }
    EXPECT_NEAR(percents, 100.0 * r.Recovery, 1e-10);
    EXPECT_NEAR(100.0 * r.Recovery, 100.0 * r.SulfurCondensedMol / feedSulfur, 1e-10);
  }
}

// Hydrolysis acts on the first converter's catalyst only: there COS and CS2 fall by the fraction
// hydrolysed, through the converters after it they pass unchanged.
TEST(ClausTrain, OnlyTheFirstConverterHydrolyses) {
  Rig rig;
  TrainConditions settings = ForRatio(3);
  settings.HydrolysisFraction = 0.9;
  for (const Composition& feed : {RichAcidGas(), LeanAcidGas()}) {
    const TrainResult r = ClausTrain(rig.solver, feed, settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    int converters = 0;
    for (std::size_t i = 1; i < r.Stages.size(); ++i) {
      const TrainStage& stage = r.Stages[i];
      if (stage.Unit != TrainUnit::Converter) continue;
      ++converters;
      SCOPED_TRACE(UnitName(stage.Unit, stage.Number));
      const Composition& in = r.Stages[i - 1].Outlet;
      const double kept = stage.Number == 1 ? 0.1 : 1.0;
      for (int s : {sp::COS, sp::CS2}) {
        ASSERT_GT(in[s], 0.0) << s;
        EXPECT_NEAR(stage.Outlet[s], kept * in[s], 1e-12 * in[s]) << s;
      }
    }
    EXPECT_EQ(converters, 3);
  }
}

TEST(ClausTrain, SettingsOutOfRangeAreRefused) {
  Rig rig;
  const auto with = [](auto change) {
    TrainConditions s;
    change(s);
    return s;
  };
  const TrainConditions bad[] = {
      with([](TrainConditions& s) { s.ConverterCount = 0; }),
      with([](TrainConditions& s) { s.ConverterCount = 4; }),
      with([](TrainConditions& s) { s.BoilerOutletK = 100.0; }),
      with([](TrainConditions& s) { s.CondenserK[2] = std::nan(""); }),
      with([](TrainConditions& s) { s.ReheatK[1] = 3000.0; }),
      with([](TrainConditions& s) { s.HydrolysisFraction = 1.0; }),
      with([](TrainConditions& s) { s.HydrolysisFraction = -0.1; }),
      with([](TrainConditions& s) {
        s.FurnaceTemperatureK = 1300.0;
        s.Air = FurnaceAir::ForRatio;
      }),
  };
  for (const TrainConditions& s : bad)
    EXPECT_THROW(ClausTrain(rig.solver, RichAcidGas(), s), BadInput);
}

TEST(ClausTrain, FixedFurnaceTemperatureAndAFeedWithoutSulfur) {
  Rig rig;
  TrainConditions settings;
  settings.FurnaceTemperatureK = 1400.0;
  settings.Air = FurnaceAir::GivenOxidant;
  settings.OxidantO2Mol = 45.0;
  const TrainResult r = ClausTrain(rig.solver, RichAcidGas(), settings);
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  EXPECT_EQ(r.Stages.front().TemperatureOutK, 1400.0);
  EXPECT_EQ(r.Feed[sp::N2], 45.0 * kAirNitrogenPerOxygen);
  ExpectBalancedThroughEveryUnit(r);

  const TrainResult none =
      ClausTrain(rig.solver, Feed({{kMethane, 1.0}, {sp::O2, 3.0}, {sp::N2, 10.0}}), settings);
  EXPECT_EQ(none.Status, SolveStatus::Failed);
  EXPECT_FALSE(none.Message.empty());
}

// A unit asked to go against its purpose does as asked and says so in its stage: the boiler or a
// condenser that heats the gas, a reheater that cools it. Units run as meant carry no such word.
TEST(ClausTrain, AUnitAskedToGoAgainstItsPurposeRunsWithAWarning) {
  Rig rig;
  TrainConditions settings = ForRatio(1);
  const TrainResult plain = ClausTrain(rig.solver, RichAcidGas(), settings);
  ASSERT_EQ(plain.Status, SolveStatus::Solved) << plain.Message;
  for (const TrainStage& stage : plain.Stages)
    for (const std::string& warning : stage.Warnings)
      EXPECT_EQ(warning.find(" el gas, de "), std::string::npos) << warning;

  struct Case {
    const char* name;
    void (*change)(TrainConditions&);
    TrainUnit unit;
    const char* says;
  };
  const Case cases[] = {
      {"reheater below its inlet", [](TrainConditions& c) { c.ReheatK[1] = 150.0 + 273.15; },
       TrainUnit::Reheater, "El recalentador enfría el gas, de "},
      {"condenser above its inlet", [](TrainConditions& c) { c.CondenserK[1] = 2000.0 + 273.15; },
       TrainUnit::Condenser, "El condensador calienta el gas, de "},
      {"boiler above the furnace", [](TrainConditions& c) { c.BoilerOutletK = 2400.0; },
       TrainUnit::Boiler, "La caldera calienta el gas, de "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrainConditions changed = settings;
    c.change(changed);
    const TrainResult r = ClausTrain(rig.solver, RichAcidGas(), changed);
    bool warned = false;
    for (const TrainStage& stage : r.Stages) {
      if (stage.Unit != c.unit || stage.Number != 1) continue;
      for (const std::string& warning : stage.Warnings)
        warned = warned || warning.rfind(c.says, 0) == 0;
      // It does what it was asked, whatever its name says.
      EXPECT_NE(stage.TemperatureOutK, stage.TemperatureInK);
    }
    EXPECT_TRUE(warned);
  }
}

// The feed's sulfur is counted whether or not the furnace finds an answer: an acid gas without
// oxidant does not reach 298.15 K, and the train says so with its 90 mol S.
TEST(ClausTrain, AFurnaceWithoutAnswerStillCountsTheFeedsSulfur) {
  Rig rig;
  const TrainResult r = ClausTrain(rig.solver, RichAcidGas(), TrainConditions{});
  EXPECT_EQ(r.Status, SolveStatus::Failed);
  EXPECT_FALSE(r.Message.empty());
  EXPECT_EQ(r.FeedSulfurMol, 90.0);
}

// Random feeds with sulfur vapour and oxygen through the whole train: each unit keeps every element
// (or the train stops and says why), and no stage holds a negative amount.
TEST(ClausTrain, FeedsWithSulfurVapourKeepEveryElementThroughTheTrain) {
  std::mt19937_64 random(20261219u);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  Rig rig;
  int completed = 0;
  constexpr int kTrains = 40;
  for (int n = 0; n < kTrains; ++n) {
    SCOPED_TRACE("train " + std::to_string(n));
    Composition feed = RichAcidGas();
    const int vapour[] = {sp::S2, sp::S6, sp::S8};
    feed[vapour[n % 3]] = uniform(0.5, 10.0);
    feed[sp::N2] = uniform(0.0, 50.0);
    TrainConditions settings;
    settings.ConverterCount = 1 + n % 3;
    if (n % 2 == 0) {
      settings.Air = FurnaceAir::ForRatio;
    } else {
      settings.Air = FurnaceAir::GivenOxidant;
      settings.OxidantO2Mol = uniform(20.0, 80.0);
      settings.FurnaceTemperatureK = uniform(1100.0, 1700.0);
    }
    const TrainResult r = ClausTrain(rig.solver, feed, settings);
    EXPECT_EQ(r.FeedSulfurMol, SulfurAtoms(feed));
    if (r.Status != SolveStatus::Solved) {
      EXPECT_FALSE(r.Message.empty());
      continue;
    }
    ++completed;
    ExpectBalancedThroughEveryUnit(r);
    for (const TrainStage& stage : r.Stages)
      for (int s = 1; s <= kSpeciesCount; ++s) EXPECT_GE(stage.Outlet[s], 0.0) << s;
    EXPECT_NEAR(r.Recovery + r.SulfurLostMol / r.FeedSulfurMol, 1.0, 1e-9);
  }
  std::cout << "trains completed " << completed << " of " << kTrains << "\n";
  EXPECT_GT(completed, kTrains / 2);
}

// A bank without enthalpy data has no energy balance for any converter: even with the furnace at
// a fixed temperature the train stops with the bank's own failure, never a made-up answer.
TEST(ClausTrain, ADataBankWithoutEnthalpiesRunsNoTrain) {
  DataBank old = ShippedBank();
  old.Block2 = {};
  old.Block3 = {};
  NullSink viewer, messages;
  EquilibriumSolver solver(old, TraceFiles{viewer, messages});
  TrainConditions fixed;
  fixed.FurnaceTemperatureK = 1400.0;
  fixed.Air = FurnaceAir::GivenOxidant;
  fixed.OxidantO2Mol = 45.0;
  for (const TrainConditions& conditions : {ForRatio(2), fixed}) {
    try {
      ClausTrain(solver, RichAcidGas(), conditions);
      ADD_FAILURE() << "no failure";
    } catch (const IoError& failure) {
      EXPECT_NE(failure.Spanish().find("no contiene datos de entalpía"), std::string::npos)
          << failure.Spanish();
    }
  }
}

// The CSV reads back to the result: one line per stage, the numbers exactly.
TEST(ClausTrain, CsvHoldsEveryStageExactly) {
  Rig rig;
  const TrainResult r = ClausTrain(rig.solver, RichAcidGas(), ForRatio(2));
  ASSERT_EQ(r.Status, SolveStatus::Solved);
  const std::string csv = TrainCsv(r);
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> cells;
    std::size_t from = start;
    for (;;) {
      const std::size_t comma = csv.find(',', from);
      if (comma == std::string::npos || comma > end) {
        cells.push_back(csv.substr(from, end - from));
        break;
      }
      cells.push_back(csv.substr(from, comma - from));
      from = comma + 1;
    }
    rows.push_back(cells);
    start = end + 1;
  }
  ASSERT_EQ(rows.size(), 1 + r.Stages.size() + 4);
  EXPECT_EQ(rows[0].size(), 7u + 14u);
  for (std::size_t i = 0; i < r.Stages.size(); ++i) {
    const auto& row = rows[i + 1];
    ASSERT_EQ(row.size(), 21u);
    EXPECT_EQ(row[0], UnitKey(r.Stages[i].Unit));
    EXPECT_EQ(std::stod(row[3]), r.Stages[i].TemperatureOutK);
    EXPECT_EQ(std::stod(row[4]), r.Stages[i].SulfurCondensedMol);
    EXPECT_EQ(std::stod(row[7 + sp::S8 - 1]), r.Stages[i].Outlet[sp::S8]);
  }
  EXPECT_EQ(rows[1 + r.Stages.size()][0], "recovery");
  EXPECT_EQ(std::stod(rows[1 + r.Stages.size()][1]), r.Recovery);
}

}  // namespace
}  // namespace tav
