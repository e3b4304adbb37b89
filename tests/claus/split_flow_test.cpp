// Split flow and preheat, the lean gas's remedies: the furnace burns a share of the acid gas with
// all the air, the rest joins before the first converter; the mixing point and the whole train
// keep every element, and the preheated air enters the furnace's energy balance.

#include <gtest/gtest.h>

#include <cmath>

#include "claus/plant_fixture.hpp"

namespace tav {
namespace {

using testing::AllAtoms;
using testing::Element;
using testing::FindStage;
using testing::LeanGas;
using testing::PlantRig;

constexpr Element kElements[] = {Element::H, Element::S, Element::O, Element::C, Element::N};

TrainConditions SplitFor(double fraction) {
  TrainConditions settings;
  settings.Air = FurnaceAir::ForRatio;
  settings.FurnaceFraction = fraction;
  return settings;
}

TEST(SplitFlow, MixingPointKeepsElementsAndEnthalpy) {
  const DataBank& bank = testing::ShippedBank();
  const ProcessGas hot{
      testing::Feed(
          {{sp::SO2, 8.0}, {sp::H2O, 30.0}, {sp::N2, 60.0}, {sp::S2, 0.01}, {sp::CO2, 47.0}}),
      443.15, 1.0};
  const ProcessGas cold{testing::Feed({{sp::H2S, 16.0}, {sp::CO2, 46.0}, {testing::kMethane, 2.0}}),
                        298.15, 1.0};
  const UnitOutlet mixed = MixingPoint(bank, hot, cold);
  ASSERT_EQ(mixed.Status, SolveStatus::Solved);
  for (Element e : kElements) {
    const double in = AllAtoms(e, hot.Amounts) + AllAtoms(e, cold.Amounts);
    EXPECT_NEAR(AllAtoms(e, mixed.Outlet.Amounts), in, 1e-9 * in) << static_cast<int>(e);
  }
  const double t = mixed.Outlet.TemperatureK;
  EXPECT_GT(t, cold.TemperatureK);
  EXPECT_LT(t, hot.TemperatureK);
  const double h = CompositionEnthalpy(bank, hot.Amounts, hot.TemperatureK) +
                   CompositionEnthalpy(bank, cold.Amounts, cold.TemperatureK);
  EXPECT_NEAR(CompositionEnthalpy(bank, mixed.Outlet.Amounts, t), h, 1e-10 * std::fabs(h));
}

// The lean gas (H2S 25 %) burns below a stable flame straight through; split flow heats the
// furnace, the gas at the first converter keeps the 2:1 ratio, and every element is kept from the
// feed and air to the tail gas and the sulfur.
TEST(SplitFlow, LeanGasBurnsHotterWithLessOfItThroughTheFurnace) {
  PlantRig rig;
  double lastK = 0.0;
  for (double fraction : {1.0, 0.5, 1.0 / 3.0}) {
    SCOPED_TRACE(fraction);
    const TrainResult r = ClausTrain(rig.solver, LeanGas(), SplitFor(fraction));
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    const double furnaceK = r.Stages.front().TemperatureOutK;
    EXPECT_GT(furnaceK, lastK + 100.0);
    lastK = furnaceK;
    EXPECT_NEAR(r.ConverterInletRatio, 2.0, 1e-5);
    const TrainStage* mixer = FindStage(r, TrainUnit::Mixer, 1);
    ASSERT_EQ(mixer != nullptr, fraction != 1.0);
    EXPECT_NEAR(r.Feed[sp::H2S], 25.0, 1e-12);
    if (mixer != nullptr) {
      EXPECT_NEAR(r.Bypass[sp::H2S], 25.0 * (1.0 - fraction), 1e-12);
      // The mixer's inlet is the first condenser's outlet with the bypassed gas.
      const TrainStage* condenser = FindStage(r, TrainUnit::Condenser, 1);
      for (Element e : kElements) {
        const double in = AllAtoms(e, condenser->Outlet) + AllAtoms(e, r.Bypass);
        EXPECT_NEAR(AllAtoms(e, mixer->Outlet), in, 1e-9 * std::max(in, 1.0));
      }
    }
    // The whole train: feed with its oxidant = tail gas + liquid sulfur.
    for (Element e : kElements) {
      double out = AllAtoms(e, r.TailGas);
      if (e == Element::S) out += r.SulfurCondensedMol;
      const double in = AllAtoms(e, r.Feed);
      EXPECT_NEAR(out, in, 1e-9 * std::max(in, 1.0)) << static_cast<int>(e);
    }
  }
  EXPECT_THROW(ClausTrain(rig.solver, LeanGas(), SplitFor(0.3)), BadInput);
  EXPECT_THROW(ClausTrain(rig.solver, LeanGas(), SplitFor(1.01)), BadInput);
}

// Hydrocarbons that bypass the furnace pass the converters unchanged (the solver would burn them)
// and the train still keeps every element.
TEST(SplitFlow, BypassedHydrocarbonsPassTheConverters) {
  PlantRig rig;
  const Composition feed =
      testing::Feed({{sp::H2S, 30.0}, {testing::kMethane, 3.0}, {sp::CO2, 62.0}, {sp::H2O, 5.0}});
  const TrainResult r = ClausTrain(rig.solver, feed, SplitFor(0.5));
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  EXPECT_EQ(r.TailGas[testing::kMethane], r.Bypass[testing::kMethane]);
  EXPECT_GT(r.Bypass[testing::kMethane], 0.0);
  for (Element e : kElements) {
    double out = AllAtoms(e, r.TailGas);
    if (e == Element::S) out += r.SulfurCondensedMol;
    const double in = AllAtoms(e, r.Feed);
    EXPECT_NEAR(out, in, 1e-9 * std::max(in, 1.0)) << static_cast<int>(e);
  }
}

// Preheat: acid gas at its temperature and air at its own in the furnace's energy balance, each
// enthalpy from the bank's fit evaluated here; hotter inlets, a hotter flame.
TEST(Preheat, AirAndAcidGasEnterAtTheirOwnTemperatures) {
  PlantRig rig;
  const DataBank& bank = testing::ShippedBank();
  FurnaceConditions cold;
  FurnaceConditions hot;
  hot.InletTemperatureK = 230.0 + kCelsiusToKelvin;
  hot.AirInletTemperatureK = 260.0 + kCelsiusToKelvin;
  const double o2 = 12.0;
  const FurnaceResult a = FurnaceWithOxidant(rig.solver, LeanGas(), o2, kAirOxygenFraction, cold);
  const FurnaceResult b = FurnaceWithOxidant(rig.solver, LeanGas(), o2, kAirOxygenFraction, hot);
  ASSERT_EQ(b.Status, SolveStatus::Solved) << b.Message;
  EXPECT_GT(b.AdiabaticTemperatureK, a.AdiabaticTemperatureK + 100.0);
  Composition air{};
  air[sp::O2] = o2;
  air[sp::N2] = o2 * kAirNitrogenPerOxygen;
  const double in = CompositionEnthalpy(bank, LeanGas(), hot.InletTemperatureK) +
                    CompositionEnthalpy(bank, air, hot.AirInletTemperatureK);
  EXPECT_NEAR(b.FeedEnthalpyKJ, in, 1e-12 * std::fabs(in));
  EXPECT_NEAR(CompositionEnthalpy(bank, b.Gas, b.AdiabaticTemperatureK), in, 1e-9 * std::fabs(in));

  FurnaceConditions bad;
  bad.AirInletTemperatureK = 100.0;
  EXPECT_THROW(FurnaceWithOxidant(rig.solver, LeanGas(), o2, kAirOxygenFraction, bad), BadInput);
}

}  // namespace
}  // namespace tav
