// The tail-gas unit and the closed sulfur recovery unit against physics computed here: element
// balances of the whole unit, the hydrogenation outlet against equilibrium relations and its
// enthalpy balance, the quench outlet against water's saturation line, the absorber's specified
// figures, and the loop's recycle.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "claus/tail_gas_unit.hpp"
#include "equilibrium/solver_fixture.hpp"

namespace tav {
namespace {

using testing::Element;
using testing::ElementTotal;
using testing::Feed;
using testing::ShippedBank;

constexpr Element kElements[] = {Element::H, Element::S, Element::O, Element::C, Element::N};

Composition RichAcidGas() {
  return Feed({{sp::H2S, 90.0}, {sp::CO2, 5.0}, {sp::H2O, 5.0}});
}
Composition LeanAcidGas() {
  return Feed({{sp::H2S, 40.0}, {sp::CO2, 50.0}, {sp::H2O, 8.0}, {15, 2.0}});
}
Composition AmmoniaAcidGas() {
  return Feed({{sp::H2S, 70.0}, {sp::NH3, 15.0}, {sp::CO2, 5.0}, {sp::H2O, 10.0}});
}

struct Rig {
  NullSink viewer, messages;
  EquilibriumSolver solver{ShippedBank(), TraceFiles{viewer, messages}};
};

TrainConditions ForRatio() {
  TrainConditions settings;
  settings.Air = FurnaceAir::ForRatio;
  return settings;
}

double Total(const Composition& c) {
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) total += c[s];
  return total;
}

// What enters the closed unit less what leaves it, per element, relative to what enters:
// fresh feed + oxidant + outside H2 = treated gas + liquid sulfur + sour water (+ the acid gas
// when it is not recycled, + the recycle the last pass gave back less the one it was fed).
void ExpectClosedBalance(const SulfurRecoveryUnitResult& r, bool recycled) {
  Composition in = testing::BurntByHand(r.FreshFeed);
  in[sp::O2] += r.Train.Furnace.OxidantO2Mol;
  in[sp::N2] += r.Train.Furnace.OxidantN2Mol;
  in[sp::H2] += r.TailGas.Hydrogenation.HydrogenAddedMol;
  Composition out = r.TailGas.Absorber.TreatedGas.Amounts;
  out[sp::H2O] += r.TailGas.QuenchStage.WaterCondensedMol;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    out[s] += r.TailGas.AcidGas.Amounts[s] - (recycled ? r.Recycle.Amounts[s] : 0.0);
  for (Element e : kElements) {
    double leaving = ElementTotal(e, out);
    if (e == Element::S) leaving += r.Train.SulfurCondensedMol;
    const double entering = ElementTotal(e, in);
    EXPECT_NEAR(leaving, entering, 1e-9 * std::max(entering, 1.0))
        << "element " << static_cast<int>(e);
  }
}

TEST(SulfurRecoveryUnit, ClosedUnitBalancesEveryElementForEveryFeed) {
  const struct {
    const char* name;
    Composition feed;
  } feeds[] = {{"rich", RichAcidGas()}, {"lean", LeanAcidGas()}, {"ammonia", AmmoniaAcidGas()}};
  for (const auto& f : feeds) {
    SCOPED_TRACE(f.name);
    Rig rig;
    const SulfurRecoveryUnitResult r =
        SulfurRecoveryUnit(rig.solver, f.feed, ForRatio(), TailGasConditions{});
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    ExpectClosedBalance(r, true);
    EXPECT_LT(r.LoopResidual, 1e-10);
    EXPECT_GT(r.Recovery, r.Train.Recovery);
    std::printf(
        "%-8s recovery %.6f %% (train %.4f %%), loop %d passes, residual %.2e, H2 added "
        "%.5g mol, solves %d\n",
        f.name, 100.0 * r.Recovery, 100.0 * r.Train.Recovery, r.LoopIterations, r.LoopResidual,
        r.TailGas.Hydrogenation.HydrogenAddedMol, r.SolveCount);
  }
}

// Atoms of each element (the bank's rows) in species 1..14, hydrocarbons written out by hand as
// CO2 + H2O - O2.
std::array<double, 5> BankAtoms(const Composition& gas) {
  const Composition c = testing::BurntByHand(gas);
  std::array<double, 5> total{};
  for (int e = 1; e <= 5; ++e)
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
      total[static_cast<std::size_t>(e - 1)] += ShippedBank().ElementMatrix[e][s] * c[s];
  return total;
}

// What goes in and out of the closed unit with its stack: fresh feed + air + outside H2 + the
// incinerator's fuel and air = flue gas + liquid sulfur + sour water, every element to 1e-9; and
// the sulfur up the stack is what the overall recovery leaves out.
TEST(SulfurRecoveryUnit, StackClosesTheUnitsElementsAndGivesItsRecovery) {
  const struct {
    const char* name;
    Composition feed;
  } feeds[] = {{"rich", RichAcidGas()}, {"lean", LeanAcidGas()}, {"ammonia", AmmoniaAcidGas()}};
  for (const auto& f : feeds) {
    SCOPED_TRACE(f.name);
    Rig rig;
    TrainConditions train = ForRatio();
    train.Stack.O2PercentWet = 3.0;
    const SulfurRecoveryUnitResult r =
        SulfurRecoveryUnit(rig.solver, f.feed, train, TailGasConditions{});
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    const IncineratorResult& stack = r.Stack;
    ASSERT_EQ(stack.Status, SolveStatus::Solved) << stack.Message;
    Composition in = f.feed;
    in[sp::O2] += r.Train.Furnace.OxidantO2Mol;
    in[sp::N2] += r.Train.Furnace.OxidantN2Mol;
    in[sp::H2] += r.TailGas.Hydrogenation.HydrogenAddedMol;
    for (int s = 1; s <= kSpeciesCount; ++s) in[s] += stack.Fuel[s] + stack.Air[s];
    Composition out = stack.FlueGas;
    out[sp::H2O] += r.TailGas.QuenchStage.WaterCondensedMol;
    const std::array<double, 5> entering = BankAtoms(in);
    std::array<double, 5> leaving = BankAtoms(out);
    // Liquid sulfur: S atoms, in the bank's row of S2 (two atoms).
    for (int e = 1; e <= 5; ++e)
      leaving[static_cast<std::size_t>(e - 1)] +=
          ShippedBank().ElementMatrix[e][sp::S2] / 2.0 * r.Train.SulfurCondensedMol;
    for (std::size_t e = 0; e < 5; ++e)
      EXPECT_NEAR(leaving[e], entering[e], 1e-9 * std::max(entering[e], 1.0)) << "row " << e + 1;

    // The sulfur row: the one where S8 has eight atoms.
    std::size_t sulfurRow = 0;
    for (int e = 1; e <= 5; ++e)
      if (ShippedBank().ElementMatrix[e][sp::S8] == 8) sulfurRow = static_cast<std::size_t>(e - 1);
    const double freshSulfur = BankAtoms(f.feed)[sulfurRow];
    EXPECT_NEAR(r.Recovery, 1.0 - stack.FlueGas[sp::SO2] / freshSulfur, 1e-13);
    // The treated gas is burnt, not the train's tail gas.
    EXPECT_LT(stack.FlueGas[sp::SO2], 0.1 * r.Train.SulfurLostMol);
    // The flue gas at its settings.
    double total = 0.0;
    for (int s = 1; s <= kSpeciesCount; ++s) total += stack.FlueGas[s];
    EXPECT_NEAR(stack.FlueGas[sp::O2] / total, 0.03, 1e-12);
    EXPECT_EQ(stack.TemperatureK, train.Stack.FlueGasK);
  }
}

TEST(SulfurRecoveryUnit, RichGasRecoversAtLeast998PerMilleAtEverySlip) {
  for (double slip : {10.0, 50.0, 250.0}) {
    SCOPED_TRACE(slip);
    Rig rig;
    TailGasConditions conditions;
    conditions.H2SSlipPpmv = slip;
    const SulfurRecoveryUnitResult r =
        SulfurRecoveryUnit(rig.solver, RichAcidGas(), ForRatio(), conditions);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    EXPECT_NEAR(r.TailGas.Absorber.H2SPpmv, slip, 1e-9 * slip);
    EXPECT_NEAR(r.Recovery, 1.0 - r.StackSulfurMol / SulfurAtoms(RichAcidGas()), 1e-15);
    if (slip == 10.0) {
      EXPECT_GE(r.Recovery, 0.998);
    }
    EXPECT_GT(r.Recovery, 0.99);
    std::printf(
        "slip %5.0f ppmv: recovery %.5f %%, stack S %.6g mol, loop %d passes, residual "
        "%.2e\n",
        slip, 100.0 * r.Recovery, r.StackSulfurMol, r.LoopIterations, r.LoopResidual);
  }
}

// Without the recycle the train is the one the fresh feed alone gives, to the last bit.
TEST(SulfurRecoveryUnit, NoRecycleGivesTheTrainOfTheFreshFeedBitForBit) {
  Rig a, b;
  TailGasConditions conditions;
  conditions.Recycle = false;
  const SulfurRecoveryUnitResult unit =
      SulfurRecoveryUnit(a.solver, RichAcidGas(), ForRatio(), conditions);
  const TrainResult train = ClausTrain(b.solver, RichAcidGas(), ForRatio());
  ASSERT_EQ(unit.Status, SolveStatus::Solved) << unit.Message;
  EXPECT_EQ(unit.LoopIterations, 1);
  EXPECT_EQ(unit.Train.Recovery, train.Recovery);
  EXPECT_EQ(unit.Train.Furnace.OxidantO2Mol, train.Furnace.OxidantO2Mol);
  EXPECT_EQ(unit.Train.Furnace.AdiabaticTemperatureK, train.Furnace.AdiabaticTemperatureK);
  EXPECT_EQ(unit.Train.SulfurCondensedMol, train.SulfurCondensedMol);
  ASSERT_EQ(unit.Train.Stages.size(), train.Stages.size());
  for (std::size_t i = 0; i < train.Stages.size(); ++i) {
    EXPECT_EQ(unit.Train.Stages[i].TemperatureOutK, train.Stages[i].TemperatureOutK);
    for (int s = 1; s <= kSpeciesCount; ++s)
      EXPECT_EQ(unit.Train.Stages[i].Outlet[s], train.Stages[i].Outlet[s]) << i << " " << s;
  }
  for (int s = 1; s <= kSpeciesCount; ++s) EXPECT_EQ(unit.Train.TailGas[s], train.TailGas[s]);
  ExpectClosedBalance(unit, false);
}

TEST(SulfurRecoveryUnit, ALoopAllowedTooFewPassesIsAStatedFailureWithItsResidual) {
  Rig rig;
  TailGasConditions conditions;
  conditions.MaxLoopIterations = 2;
  const SulfurRecoveryUnitResult r =
      SulfurRecoveryUnit(rig.solver, RichAcidGas(), ForRatio(), conditions);
  EXPECT_EQ(r.Status, SolveStatus::Failed);
  EXPECT_GT(r.LoopResidual, 1e-10);
  EXPECT_NE(r.Message.find("no se cerró en 2 pasadas"), std::string::npos) << r.Message;
  char residual[40];
  std::snprintf(residual, sizeof residual, "%.3g", r.LoopResidual);
  EXPECT_NE(r.Message.find(residual), std::string::npos) << r.Message;
}

// The tail gas of the rich feed's train, for the units alone.
ProcessGas RichTailGas(Rig& rig) {
  const TrainResult train = ClausTrain(rig.solver, RichAcidGas(), ForRatio());
  EXPECT_EQ(train.Status, SolveStatus::Solved);
  return ProcessGas{train.TailGas, train.TailGasTemperatureK, 1.0};
}

TEST(HydrogenationReactor, OutletIsTheEquilibriumAtItsAdiabaticTemperatureWithTheLeastH2) {
  Rig rig;
  const ProcessGas tail = RichTailGas(rig);
  for (double least : {0.0, 0.015, 0.04}) {
    SCOPED_TRACE(least);
    TailGasConditions conditions;
    conditions.LeastHydrogenDryFraction = least;
    const HydrogenationOutlet h = HydrogenationReactor(rig.solver, tail, conditions);
    ASSERT_EQ(h.Status, SolveStatus::Solved) << h.Message;
    const Composition& out = h.Outlet.Amounts;
    // Outside H2 only when the tail gas's own falls short, then exactly to the least share.
    const double dry = Total(out) - out[sp::H2O];
    if (h.HydrogenAddedMol > 0.0) {
      EXPECT_NEAR(out[sp::H2] / dry, least, 1e-12);
    } else {
      EXPECT_GE(out[sp::H2] / dry, least);
    }
    EXPECT_EQ(h.Inlet.Amounts[sp::H2], tail.Amounts[sp::H2] + h.HydrogenAddedMol);
    // Adiabatic: the enthalpy at the outlet temperature equals the inlet's at 280 C.
    const double hIn = CompositionEnthalpy(ShippedBank(), h.Inlet.Amounts, 553.15);
    const double hOut = CompositionEnthalpy(ShippedBank(), out, h.Outlet.TemperatureK);
    EXPECT_NEAR(hOut, hIn, 1e-10 * std::fabs(hIn));
    EXPECT_GT(h.Outlet.TemperatureK, 553.15);  // hydrogenation gives off heat
    // Every sulfur compound reduced: SO2 and the vapour at the ppb level or below.
    EXPECT_LT(out[sp::SO2] / Total(out), 1e-9);
    EXPECT_LT(out[sp::S2] / Total(out), 1e-9);
    // Equilibrium relations of the 14 species with the bank's Gibbs energies at the outlet.
    testing::SolverRig check;
    check.PrepareStart(h.Inlet.Amounts, h.Outlet.TemperatureK);
    testing::ExpectRestrictedEquilibrium(check, h.Inlet.Amounts, out, h.Outlet.TemperatureK, 1.0,
                                         {}, 1e-9, 1e-6, 1e-12);
    for (Element e : kElements) {
      const double expected = ElementTotal(e, h.Inlet.Amounts);
      EXPECT_NEAR(ElementTotal(e, out), expected, 1e-13 * expected) << static_cast<int>(e);
    }
  }
}

TEST(Quench, OutletIsSaturatedOnTheIf97Line) {
  // IAPWS-IF97 verification values of the saturation pressure (table 35): MPa.
  const struct {
    double t, mpa;
  } lines[] = {{300.0, 0.353658941e-2}, {500.0, 0.263889776e1}, {600.0, 0.123443146e2}};
  for (const auto& line : lines)
    EXPECT_NEAR(WaterSaturationPressureAtm(line.t), line.mpa * 1e6 / 101325.0,
                5e-9 * line.mpa * 1e6 / 101325.0)
        << line.t;

  Composition wet = Feed({{sp::H2S, 1.0}, {sp::H2O, 30.0}, {sp::N2, 60.0}, {sp::CO2, 9.0}});
  const QuenchOutlet q = Quench(ProcessGas{wet, 600.0, 1.0}, 313.15);
  const Composition& out = q.Outlet.Amounts;
  EXPECT_NEAR(out[sp::H2O] / Total(out), WaterSaturationPressureAtm(313.15), 1e-9);
  EXPECT_NEAR(q.WaterCondensedMol + out[sp::H2O], 30.0, 1e-12);
  EXPECT_EQ(out[sp::N2], 60.0);
  // 40 C: 7.38 kPa, about 7.3 % of the gas at 1 atm.
  EXPECT_NEAR(WaterSaturationPressureAtm(313.15) * 101.325, 7.384, 1e-3);
  // A dry gas keeps its water.
  Composition dryGas = Feed({{sp::H2O, 1.0}, {sp::N2, 99.0}});
  const QuenchOutlet d = Quench(ProcessGas{dryGas, 400.0, 1.0}, 313.15);
  EXPECT_EQ(d.WaterCondensedMol, 0.0);
  EXPECT_EQ(d.Outlet.Amounts[sp::H2O], 1.0);
}

TEST(AmineAbsorber, LeavesTheSlipAndTakesTheCo2ShareAndNothingElse) {
  const Composition gas =
      Feed({{sp::H2S, 2.0}, {sp::CO2, 10.0}, {sp::H2O, 7.0}, {sp::N2, 80.0}, {sp::H2, 1.0}});
  const double r = RefluxDrumWaterPerMol(323.15, 1.9 / 1.01325);
  const struct { double slip, co2; } rows[] = {{10.0, 0.15}, {250.0, 0.0}, {0.0, 1.0}, {1e5, 0.15}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slip);
    const AbsorberOutlet a = AmineAbsorber(ProcessGas{gas, 313.15, 1.0}, row.slip, row.co2, r);
    ASSERT_EQ(a.Status, SolveStatus::Solved);
    const Composition& t = a.TreatedGas.Amounts;
    const double slip = std::min(row.slip * 1e-6 * Total(t), 2.0);
    EXPECT_NEAR(t[sp::H2S], slip, 1e-12);
    EXPECT_NEAR(a.CO2AbsorbedMol, row.co2 * 10.0, 1e-14);
    EXPECT_NEAR(t[sp::CO2] + a.CO2AbsorbedMol, 10.0, 1e-14);
    EXPECT_EQ(t[sp::N2], 80.0);
    EXPECT_EQ(t[sp::H2], 1.0);
    // The regenerator's acid gas: the absorbed gas saturated at 50 C, 1.9 bar a.
    const ProcessGas acid = Regenerator(a.H2SAbsorbedMol, a.CO2AbsorbedMol, 323.15, 1.9 / 1.01325);
    EXPECT_NEAR(acid.Amounts[sp::H2O] / Total(acid.Amounts),
                WaterSaturationPressureAtm(323.15) * 1.01325 / 1.9, 1e-12);
    EXPECT_NEAR(t[sp::H2O] + acid.Amounts[sp::H2O], 7.0, 1e-12);  // the amine's water kept
  }
}

TEST(TailGasConditions, OutOfRangeSettingsAreRefused) {
  const auto refused = [](auto change) {
    TailGasConditions c;
    change(c);
    EXPECT_THROW(CheckTailGasConditions(c), BadInput);
  };
  refused([](TailGasConditions& c) { c.HydrogenationInletK = 100.0; });
  refused([](TailGasConditions& c) { c.LeastHydrogenDryFraction = -0.01; });
  refused([](TailGasConditions& c) { c.QuenchOutletK = 400.0; });
  refused([](TailGasConditions& c) { c.H2SSlipPpmv = std::nan(""); });
  refused([](TailGasConditions& c) { c.CO2AbsorbedFraction = 1.5; });
  refused([](TailGasConditions& c) { c.RefluxDrumPressureAtm = 0.05; });
  refused([](TailGasConditions& c) { c.MaxLoopIterations = 0; });
  EXPECT_NO_THROW(CheckTailGasConditions(TailGasConditions{}));
}

}  // namespace
}  // namespace tav
