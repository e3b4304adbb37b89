// Approach to equilibrium: a bed (or flame) that falls short of equilibrium by ΔT leaves at the
// temperature where its enthalpy balance closes with the composition of T + ΔT. ΔT = 0 is the
// equilibrium train as it always was.

#include <gtest/gtest.h>

#include <cmath>

#include "claus/plant_fixture.hpp"

namespace tav {
namespace {

using testing::ClausAffinity;
using testing::FindStage;
using testing::PlantRig;
using testing::RichGas;

TrainConditions ForRatio(int converters) {
  TrainConditions settings;
  settings.ConverterCount = converters;
  settings.Air = FurnaceAir::ForRatio;
  return settings;
}

// Figures of the rich gas's three-converter train as computed before approach temperatures,
// split flow and preheat were settings (tavirelo-cli train --air-for-ratio --converters 3), to
// the solver's tolerance: later changes of the searches move them in the 12th digit.
TEST(Approach, ZeroApproachIsTheEquilibriumTrain) {
  PlantRig rig;
  TrainConditions explicitZero = ForRatio(3);
  explicitZero.ApproachK = {{{0.0, 0.0, 0.0}}};
  explicitZero.Furnace.ApproachK = 0.0;
  explicitZero.FurnaceFraction = 1.0;
  explicitZero.Furnace.AirInletTemperatureK = explicitZero.Furnace.InletTemperatureK;
  const TrainResult zero = ClausTrain(rig.solver, RichGas(), explicitZero);
  const TrainResult plain = ClausTrain(rig.solver, RichGas(), ForRatio(3));
  ASSERT_EQ(zero.Status, SolveStatus::Solved) << zero.Message;
  ASSERT_EQ(zero.Stages.size(), plain.Stages.size());
  EXPECT_EQ(zero.Recovery, plain.Recovery);
  for (std::size_t i = 0; i < zero.Stages.size(); ++i) {
    EXPECT_EQ(zero.Stages[i].TemperatureOutK, plain.Stages[i].TemperatureOutK) << i;
    EXPECT_EQ(zero.Stages[i].Outlet, plain.Stages[i].Outlet) << i;
  }
  EXPECT_NEAR(zero.Recovery, 0.9842348722102846, 1e-9);
  const double converterK[] = {570.492644770531, 501.70050796601237, 476.29372694408886};
  for (int k = 1; k <= 3; ++k)
    EXPECT_NEAR(FindStage(zero, TrainUnit::Converter, k)->TemperatureOutK, converterK[k - 1], 1e-6);
}

// A bed short of equilibrium converts less and warms less; its outlet holds the Claus reaction's
// equilibrium at T + ΔT (not at T) and its enthalpy balance at T.
TEST(Approach, ConverterOutletIsTheEquilibriumOfTheHotterTemperature) {
  PlantRig rig;
  const TrainResult base = ClausTrain(rig.solver, RichGas(), ForRatio(1));
  ASSERT_EQ(base.Status, SolveStatus::Solved) << base.Message;
  const TrainStage* reheater = FindStage(base, TrainUnit::Reheater, 1);
  const ProcessGas inlet{reheater->Outlet, reheater->TemperatureOutK, 1.0};
  const DataBank& bank = testing::ShippedBank();
  const double hIn = CompositionEnthalpy(bank, inlet.Amounts, inlet.TemperatureK);
  double lastT = 0.0, lastVapour = 0.0;
  const auto vapourAtoms = [](const Composition& gas) {
    return 2 * gas[sp::S2] + 6 * gas[sp::S6] + 8 * gas[sp::S8];
  };
  for (double approach : {0.0, 10.0, 30.0}) {
    SCOPED_TRACE(approach);
    const UnitOutlet out = CatalyticConverter(rig.solver, inlet, 0.0, approach);
    ASSERT_EQ(out.Status, SolveStatus::Solved) << out.Message;
    const double t = out.Outlet.TemperatureK;
    EXPECT_NEAR(ClausAffinity(out.Outlet.Amounts, t + approach), 0.0, 1e-6);
    if (approach > 0.0) {
      EXPECT_GT(std::fabs(ClausAffinity(out.Outlet.Amounts, t)), 1e-3);
      EXPECT_LT(t, lastT);
      EXPECT_LT(vapourAtoms(out.Outlet.Amounts), lastVapour);
    }
    EXPECT_NEAR(CompositionEnthalpy(bank, out.Outlet.Amounts, t), hIn, 1e-9 * std::fabs(hIn));
    lastT = t;
    lastVapour = vapourAtoms(out.Outlet.Amounts);
  }
  EXPECT_THROW(CatalyticConverter(rig.solver, inlet, 0.0, -1.0), BadInput);
  EXPECT_THROW(CatalyticConverter(rig.solver, inlet, 0.0, std::nan("")), BadInput);
}

// The train: a larger approach in every bed recovers less.
TEST(Approach, RecoveryFallsAsTheBedsFallShort) {
  PlantRig rig;
  double last = 1.0;
  for (double approach : {0.0, 15.0, 40.0}) {
    TrainConditions settings = ForRatio(2);
    settings.ApproachK = {{{approach, approach, approach}}};
    const TrainResult r = ClausTrain(rig.solver, RichGas(), settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    EXPECT_LT(r.Recovery, last) << approach;
    last = r.Recovery;
  }
}

// The furnace short of equilibrium: its gas at T holds the equilibrium of T + ΔT and the energy
// balance closes at T.
TEST(Approach, FurnaceGasIsTheEquilibriumOfTheHotterTemperature) {
  PlantRig rig;
  FurnaceConditions conditions;
  conditions.ApproachK = 50.0;
  const FurnaceResult r =
      FurnaceWithOxidant(rig.solver, RichGas(), 40.0, kAirOxygenFraction, conditions);
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  const double t = r.AdiabaticTemperatureK;
  EXPECT_NEAR(ClausAffinity(r.Gas, t + 50.0), 0.0, 1e-6);
  EXPECT_GT(std::fabs(ClausAffinity(r.Gas, t)), 1e-3);
  const DataBank& bank = testing::ShippedBank();
  EXPECT_NEAR(CompositionEnthalpy(bank, r.Gas, t), CompositionEnthalpy(bank, r.Feed, 298.15),
              1e-9 * std::fabs(CompositionEnthalpy(bank, r.Feed, 298.15)));
}

}  // namespace
}  // namespace tav
