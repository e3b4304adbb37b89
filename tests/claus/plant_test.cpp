// The plant's heat, steam and stack checked against what is computed here: enthalpies from the
// NASA Glenn records read from the coefficient file (not the bank's fits), the steam from the
// IF97 functions the water tests check against the standard, and element balances of every
// stream from the formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "claus/claus_train.hpp"
#include "equilibrium/solver_fixture.hpp"
#include "model/units.hpp"
#include "physics/nasa_polynomials.hpp"

namespace tav {
namespace {

using testing::Feed;
using testing::NasaRecordIntervals;
using testing::ShippedBank;

constexpr int kMethane = 15;
// The worst error the bank tool allows its enthalpy fits, kJ/mol.
constexpr double kFitError = 0.3;

struct Rig {
  NullSink viewer, messages;
  EquilibriumSolver solver{ShippedBank(), TraceFiles{viewer, messages}};
};

// The design case of a 100 long-ton-a-day unit, lb-mol/h taken to kmol/h: 110 °F, 20.7 psia.
Composition DesignFeed() {
  const double lbmol = kKilogramPerPound;
  return Feed({{sp::H2S, 291.08 * lbmol},
               {sp::CO2, 154.39 * lbmol},
               {sp::H2O, 29.76 * lbmol},
               {kMethane, 4.70 * lbmol}});
}
TrainConditions DesignConditions() {
  TrainConditions c;
  c.Air = FurnaceAir::ForRatio;
  c.Furnace.InletTemperatureK = FahrenheitToKelvin(110.0);
  c.Furnace.PressureAtm = PsiaToAtm(20.7);
  return c;
}

const TrainResult& DesignTrain() {
  static const TrainResult result = [] {
    Rig rig;
    return ClausTrain(rig.solver, DesignFeed(), DesignConditions());
  }();
  return result;
}

// Atoms of C, H, N, O, S in species 1..15, from the formulas written here.
std::array<double, 5> Elements(const Composition& c) {
  constexpr int kAtoms[16][5] = {
      {0, 0, 0, 0, 0}, {0, 2, 0, 0, 1}, {0, 0, 0, 2, 1}, {0, 2, 0, 1, 0},
      {1, 0, 0, 1, 0}, {1, 0, 0, 2, 0}, {1, 0, 0, 1, 1}, {1, 0, 0, 0, 2},
      {0, 0, 0, 0, 2}, {0, 0, 0, 0, 6}, {0, 0, 0, 0, 8}, {0, 3, 1, 0, 0},
      {0, 2, 0, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 2, 0}, {1, 4, 0, 0, 0}};
  std::array<double, 5> total{};
  for (int s = 1; s <= 15; ++s)
    for (int e = 0; e < 5; ++e) total[e] += kAtoms[s][e] * c[s];
  for (int s = 16; s <= kSpeciesCount; ++s) EXPECT_EQ(c[s], 0.0) << s;
  return total;
}

const std::map<int, NasaRecordIntervals>& Records() {
  static const std::map<int, NasaRecordIntervals> records = [] {
    std::map<int, NasaRecordIntervals> r;
    const std::string file = std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp";
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
      r[s] = testing::ReadNasaRecord(file, std::string(SpeciesNames[s]));
    r[kMethane] = testing::ReadNasaRecord(
        std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-hydrocarbons.inp", "CH4");
    r[0] = testing::ReadNasaRecord(file, "S(L)");
    return r;
  }();
  return records;
}

double NasaEnthalpy(const Composition& c, double t) {
  double h = 0.0;
  for (int s = 1; s <= 15; ++s)
    if (c[s] != 0.0) h += c[s] * Records().at(s).EnthalpyKJ(t);
  return h;
}
double Moles(const Composition& c) {
  double n = 0.0;
  for (double x : c) n += x;
  return n;
}

TEST(Plant, DesignCaseRecoveryAndBalancesOfEveryStream) {
  const TrainResult& r = DesignTrain();
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  // Recovery x feed = sulfur made, and the sulfur made is the condensers' sum.
  double condensed = 0.0;
  for (const TrainStage& stage : r.Stages) condensed += stage.SulfurCondensedMol;
  EXPECT_NEAR(r.Recovery * r.FeedSulfurMol, r.SulfurCondensedMol, 1e-9 * r.SulfurCondensedMol);
  EXPECT_NEAR(condensed, r.SulfurCondensedMol, 1e-9 * r.SulfurCondensedMol);

  // Every stream after the furnace keeps the furnace gas's elements with the sulfur condensed so
  // far; the furnace gas keeps the feed's and the air's.
  const std::array<double, 5> fed = Elements(r.Feed);
  double liquid = 0.0;
  for (const TrainStage& stage : r.Stages) {
    SCOPED_TRACE(UnitName(stage.Unit, stage.Number));
    liquid += stage.SulfurCondensedMol;
    std::array<double, 5> out = Elements(stage.Outlet);
    out[4] += liquid;
    for (int e = 0; e < 5; ++e) EXPECT_NEAR(out[e], fed[e], 1e-9 * fed[e]) << "element " << e;
  }

  // The stack: feed + air + fuel = flue gas + liquid sulfur.
  const IncineratorResult& stack = r.Stack;
  ASSERT_EQ(stack.Status, SolveStatus::Solved) << stack.Message;
  Composition in = r.Feed;
  for (int s = 1; s <= kSpeciesCount; ++s) in[s] += stack.Fuel[s] + stack.Air[s];
  const std::array<double, 5> enters = Elements(in);
  std::array<double, 5> leaves = Elements(stack.FlueGas);
  leaves[4] += r.SulfurCondensedMol;
  for (int e = 0; e < 5; ++e) EXPECT_NEAR(leaves[e], enters[e], 1e-9 * enters[e]) << e;
  // Every sulfur atom of the tail gas leaves as SO2.
  EXPECT_NEAR(stack.FlueGas[sp::SO2], r.SulfurLostMol, 1e-12 * r.SulfurLostMol);
}

TEST(Plant, DutiesFollowTheNasaRecords) {
  const TrainResult& r = DesignTrain();
  ASSERT_EQ(r.Status, SolveStatus::Solved);
  Composition previous = r.Feed;
  double previousK = DesignConditions().Furnace.InletTemperatureK;
  for (const TrainStage& stage : r.Stages) {
    SCOPED_TRACE(UnitName(stage.Unit, stage.Number));
    const double liquid =
        stage.SulfurCondensedMol * Records().at(0).EnthalpyKJ(stage.TemperatureOutK);
    double expected = NasaEnthalpy(previous, previousK) -
                      NasaEnthalpy(stage.Outlet, stage.TemperatureOutK) - liquid;
    const double moles = Moles(previous) + Moles(stage.Outlet);
    EXPECT_NEAR(stage.HeatKJ, expected, kFitError * moles);
    // The liquid sulfur's enthalpy is the record's, exactly.
    EXPECT_NEAR(stage.LiquidSulfurEnthalpyKJ, liquid, 1e-9 * std::max(1.0, std::fabs(liquid)));
    switch (stage.Unit) {
      case TrainUnit::Boiler:
      case TrainUnit::Condenser:
        EXPECT_GT(stage.HeatKJ, 0.0);
        break;
      case TrainUnit::Reheater:
        EXPECT_LT(stage.HeatKJ, 0.0);
        break;
      case TrainUnit::Converter:  // adiabatic
      case TrainUnit::Mixer:
        EXPECT_NEAR(stage.HeatKJ, 0.0, 1e-6 * std::fabs(stage.InletEnthalpyKJ));
        break;
      case TrainUnit::Furnace:  // no heat loss
        EXPECT_NEAR(stage.HeatKJ, 0.0, 1e-6 * std::fabs(stage.InletEnthalpyKJ));
        break;
    }
    previous = stage.Outlet;
    previousK = stage.TemperatureOutK;
  }
}

TEST(Plant, SteamRaisedAtEachPressureUnlessHotterThanTheGas) {
  const TrainResult& r = DesignTrain();
  const TrainConditions c = DesignConditions();
  int steaming = 0;
  for (const TrainStage& stage : r.Stages) {
    if (stage.Unit != TrainUnit::Boiler && stage.Unit != TrainUnit::Condenser) {
      EXPECT_EQ(stage.SteamHeatKJPerKg, 0.0);
      continue;
    }
    const double p = stage.Unit == TrainUnit::Boiler ? c.Steam.BoilerMPa : c.Steam.CondenserMPa;
    EXPECT_DOUBLE_EQ(stage.SteamK, SaturationTemperatureK(p));
    EXPECT_DOUBLE_EQ(stage.SteamHeatKJPerKg, SteamRaisingHeat(p, c.Steam.FeedwaterK));
    ++steaming;
  }
  EXPECT_EQ(steaming, 4);  // boiler and three condensers

  // A last condenser at 130 °C cannot raise steam at 4.5 bar a (147.9 °C): no steam, said so;
  // at 2 bar a (120.2 °C) it can, from feedwater at 105 °C.
  Rig rig;
  TrainConditions cold = DesignConditions();
  cold.CondenserK[3] = 130.0 + kCelsiusToKelvin;
  const TrainResult r2 = ClausTrain(rig.solver, DesignFeed(), cold);
  ASSERT_EQ(r2.Status, SolveStatus::Solved);
  const TrainStage& last = r2.Stages.back();
  ASSERT_EQ(last.Unit, TrainUnit::Condenser);
  EXPECT_EQ(last.SteamHeatKJPerKg, 0.0);
  ASSERT_EQ(last.Warnings.size(), 1u);
  EXPECT_NE(last.Warnings[0].find("No se produce vapor"), std::string::npos) << last.Warnings[0];
  cold.Steam.CondenserMPa = 0.2;
  cold.Steam.FeedwaterK = 105.0 + kCelsiusToKelvin;
  const TrainResult r3 = ClausTrain(rig.solver, DesignFeed(), cold);
  EXPECT_GT(r3.Stages.back().SteamHeatKJPerKg, 0.0);
  EXPECT_TRUE(r3.Stages.back().Warnings.empty());

  // Feedwater that would boil at the condensers' pressure is refused.
  cold.Steam.FeedwaterK = 125.0 + kCelsiusToKelvin;
  EXPECT_THROW(ClausTrain(rig.solver, DesignFeed(), cold), BadInput);
}

TEST(Plant, IncineratorClosesItsEnthalpyAndOxygen) {
  const TrainResult& r = DesignTrain();
  const IncineratorResult& stack = r.Stack;
  ASSERT_EQ(stack.Status, SolveStatus::Solved) << stack.Message;
  const double tf = kDefaultIncineratorK;
  EXPECT_GT(stack.Fuel[kMethane], 0.0);
  EXPECT_GT(stack.Air[sp::O2], 0.0);
  EXPECT_NEAR(stack.Air[sp::N2], 3.76 * stack.Air[sp::O2], 1e-12 * stack.Air[sp::N2]);
  const double total = Moles(stack.FlueGas);
  EXPECT_NEAR(stack.FlueGas[sp::O2] / total, 0.02, 1e-12);
  for (int s : {sp::H2S, sp::CO, sp::COS, sp::CS2, sp::S2, sp::S6, sp::S8, sp::H2, kMethane})
    EXPECT_EQ(stack.FlueGas[s], 0.0) << s;
  // Tail gas + fuel and air at 25 °C = flue gas at 650 °C, by the NASA records.
  Composition cold = stack.Fuel;
  for (int s = 1; s <= kSpeciesCount; ++s) cold[s] += stack.Air[s];
  const double in = NasaEnthalpy(r.TailGas, r.TailGasTemperatureK) + NasaEnthalpy(cold, 298.15);
  EXPECT_NEAR(NasaEnthalpy(stack.FlueGas, tf), in,
              kFitError * (Moles(r.TailGas) + Moles(cold) + total));
  // ppmv dry and corrected to 0 % O2 by their definitions.
  const double dry = total - stack.FlueGas[sp::H2O];
  const double ppmv = 1e6 * stack.FlueGas[sp::SO2] / dry;
  const double o2 = 100.0 * stack.FlueGas[sp::O2] / dry;
  EXPECT_NEAR(stack.SO2PpmvDry, ppmv, 1e-9 * ppmv);
  EXPECT_NEAR(stack.O2PercentDry, o2, 1e-12);
  EXPECT_NEAR(stack.SO2PpmvDryZeroO2, ppmv * 20.9 / (20.9 - o2), 1e-9 * ppmv);
}

TEST(Plant, IncineratorThatCannotReachItsTemperatureSaysWhy) {
  const TrainResult& r = DesignTrain();
  const ProcessGas tail{r.TailGas, r.TailGasTemperatureK, 1.0};
  // Colder than the tail gas burnt with air alone: it would need negative fuel.
  IncineratorConditions cool;
  cool.FlueGasK = 300.0;
  const IncineratorResult a = Incinerator(ShippedBank(), tail, cool);
  EXPECT_EQ(a.Status, SolveStatus::Failed);
  EXPECT_NE(a.Message.find("sin combustible"), std::string::npos) << a.Message;
  // Hotter than methane burns with 2 % O2 left.
  IncineratorConditions hot;
  hot.FlueGasK = 2450.0;
  const IncineratorResult b = Incinerator(ShippedBank(), tail, hot);
  EXPECT_EQ(b.Status, SolveStatus::Failed);
  EXPECT_NE(b.Message.find("llama"), std::string::npos) << b.Message;
  // Out of range.
  IncineratorConditions bad;
  bad.O2PercentWet = 21.0;
  EXPECT_THROW(Incinerator(ShippedBank(), tail, bad), BadInput);
  bad = IncineratorConditions{};
  bad.FlueGasK = 3000.0;
  EXPECT_THROW(Incinerator(ShippedBank(), tail, bad), BadInput);
}

}  // namespace
}  // namespace tav
