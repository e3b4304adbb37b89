// Air on the tail-gas analyser: the oxidant for which the gas after the last condenser holds H2S
// and SO2 at the target, against the air set for the ratio at the first converter's inlet.

#include <gtest/gtest.h>

#include <string>

#include "claus/plant_fixture.hpp"

namespace tav {
namespace {

using testing::PlantRig;

TEST(TailGasAir, HitsTheTargetAndRecoversAtLeastAsMuch) {
  const struct {
    const char* name;
    Composition feed;
    double hydrolysis;
    double target;
    bool clearGain;  // hydrolysis or hydrocarbons move the tail gas's ratio off the target
  } rows[] = {
      {"rich", testing::RichGas(), 0.0, 2.0, false},
      {"lean", testing::LeanGas(), 0.0, 2.0, false},
      {"ammonia", testing::AmmoniaGas(), 0.0, 2.0, false},
      {"hydrocarbons", testing::HydrocarbonGas(), 0.0, 2.0, false},
      {"rich, titania", testing::RichGas(), 0.95, 2.0, true},
      {"hydrocarbons, alumina", testing::HydrocarbonGas(), 0.5, 2.0, true},
      {"hydrocarbons, titania", testing::HydrocarbonGas(), 0.95, 2.0, true},
      {"rich, target 1.5", testing::RichGas(), 0.0, 1.5, false},
  };
  PlantRig rig;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TrainConditions settings;
    settings.HydrolysisFraction = row.hydrolysis;
    settings.TargetRatio = row.target;
    settings.Air = FurnaceAir::ForRatio;
    const TrainResult furnace = ClausTrain(rig.solver, row.feed, settings);
    settings.Air = FurnaceAir::ForTailRatio;
    const TrainResult tail = ClausTrain(rig.solver, row.feed, settings);
    ASSERT_EQ(furnace.Status, SolveStatus::Solved) << furnace.Message;
    ASSERT_EQ(tail.Status, SolveStatus::Solved) << tail.Message;
    EXPECT_NEAR(tail.TailGas[sp::H2S] / tail.TailGas[sp::SO2], row.target, 1e-6);
    EXPECT_NEAR(furnace.ConverterInletRatio, row.target, 1e-4);
    EXPECT_GT(tail.TrainRuns, 1);
    // Near the peak the recovery is flat, and the peak need not sit exactly on the target: where
    // the two controls' tail gases differ by a few parts in 10^4 their recoveries agree to 1e-8
    // either way; where the ratio moves, the tail gas's control wins clearly.
    EXPECT_GE(tail.Recovery, furnace.Recovery - 1e-8);
    if (row.clearGain) {
      EXPECT_GT(tail.Recovery, furnace.Recovery + 1e-6);
      EXPECT_GT(std::fabs(furnace.H2SSO2Ratio / row.target - 1.0), 0.02);
    }
    // Both ratios of the train.
    EXPECT_NEAR(furnace.H2SSO2Ratio, furnace.TailGas[sp::H2S] / furnace.TailGas[sp::SO2], 1e-12);
    EXPECT_GT(tail.FurnaceRatio, 0.0);
  }
}

// With the furnace's own oxidant a small change either way lowers the recovery: the tail-gas
// control sits on the peak.
TEST(TailGasAir, RecoveryPeaksAtTheTailGasRatio) {
  PlantRig rig;
  TrainConditions settings;
  settings.HydrolysisFraction = 0.95;
  settings.Air = FurnaceAir::ForTailRatio;
  const TrainResult best = ClausTrain(rig.solver, testing::HydrocarbonGas(), settings);
  ASSERT_EQ(best.Status, SolveStatus::Solved) << best.Message;
  settings.Air = FurnaceAir::GivenOxidant;
  for (double factor : {0.99, 1.01}) {
    settings.OxidantO2Mol = factor * best.Furnace.OxidantO2Mol;
    const TrainResult r = ClausTrain(rig.solver, testing::HydrocarbonGas(), settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    EXPECT_LT(r.Recovery, best.Recovery) << factor;
  }
}

}  // namespace
}  // namespace tav
