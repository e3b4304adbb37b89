// The warnings an operator heeds, on the feeds a plant sees: each expected warning is given and no
// other.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "claus/plant_fixture.hpp"

namespace tav {
namespace {

using testing::PlantRig;

// Collects the codes into a set, so two warnings with the same code count once and their order is
// ignored; the rows therefore check which codes appear, not how often.
std::set<std::string> CodesOf(const TrainResult& r) {
  std::set<std::string> codes;
  for (const TrainWarning& w : r.Warnings) codes.insert(w.Code);
  return codes;
}

TEST(TrainWarnings, EachFeedGetsItsWarningsAndNoOther) {
  // Starts every row from ForRatio air and then applies the row's change, so a row can still
  // switch the air mode, as the tail-gas-air and as-fed rows do.
  const auto with = [](auto change) {
    TrainConditions s;
    s.Air = FurnaceAir::ForRatio;
    change(s);
    return s;
  };
  // A change that does nothing, leaving the defaults with ForRatio air.
  const auto plain = [](TrainConditions&) {};
  // The expected set must equal the train's codes exactly, so an empty set means the row must
  // raise no warning at all.
  const struct {
    const char* name;
    Composition feed;
    TrainConditions settings;
    std::set<std::string> expected;
  } rows[] = {
      {"rich", testing::RichGas(), with(plain), {}},
      {"lean", testing::LeanGas(), with(plain), {"furnace_below_stable_flame"}},
      {"lean, split flow",
       testing::LeanGas(),
       with([](TrainConditions& s) { s.FurnaceFraction = 0.5; }),
       {}},
      {"lean, preheated but not enough",
       testing::LeanGas(),
       with([](TrainConditions& s) {
         // Both inlets are preheated, yet the row still expects the stable-flame warning, so this
         // much preheat is not enough for the lean feed.
         s.Furnace.InletTemperatureK = 230.0 + kCelsiusToKelvin;
         s.Furnace.AirInletTemperatureK = 260.0 + kCelsiusToKelvin;
       }),
       {"furnace_below_stable_flame"}},
      {"ammonia", testing::AmmoniaGas(), with(plain), {"furnace_below_ammonia_destruction"}},
      {"ammonia, hot furnace",
       testing::AmmoniaGas(),
       with([](TrainConditions& s) { s.Limits.AmmoniaDestructionK = 1200.0 + kCelsiusToKelvin; }),
       {}},
      {"ammonia, strict slip",
       testing::AmmoniaGas(),
       with([](TrainConditions& s) {
         // The destruction limit is moved as in the hot-furnace row, which clears the destruction
         // warning; a zero slip limit then leaves ammonia_slip as the only code.
         s.Limits.AmmoniaDestructionK = 1200.0 + kCelsiusToKelvin;
         s.Limits.AmmoniaSlipPpmv = 0.0;
       }),
       {"ammonia_slip"}},
      {"ammonia, split flow",
       testing::AmmoniaGas(),
       with([](TrainConditions& s) { s.FurnaceFraction = 0.6; }),
       // The bypassed NH3 takes SO2 in the converter: the tail gas is far off 2:1 too.
       {"ammonia_bypasses_furnace", "tail_ratio_off_target"}},
      {"hydrocarbons", testing::HydrocarbonGas(), with(plain), {}},
      {"hydrocarbons, titania",
       testing::HydrocarbonGas(),
       with([](TrainConditions& s) { s.HydrolysisFraction = 0.95; }),
       {"tail_ratio_off_target"}},
      {"hydrocarbons, titania, tail-gas air",
       testing::HydrocarbonGas(),
       with([](TrainConditions& s) {
         // The same hydrolysis as the titania row, which warns that the tail ratio is off target;
         // setting the air for the tail ratio must clear that warning.
         s.HydrolysisFraction = 0.95;
         s.Air = FurnaceAir::ForTailRatio;
       }),
       {}},
      {"rich, as fed",
       testing::RichGas(),
       with([](TrainConditions& s) {
         // A fixed 30 mol of O2 for the rich feed, with no air control, is expected to miss the
         // tail-gas ratio.
         s.Air = FurnaceAir::GivenOxidant;
         s.OxidantO2Mol = 30.0;
       }),
       {"tail_ratio_off_target"}},
      {"rich, reheater cools",
       testing::RichGas(),
       with([](TrainConditions& s) { s.ReheatK[1] = 160.0 + kCelsiusToKelvin; }),
       {"reheater_cools"}},
      {"rich, converter too cold",
       testing::RichGas(),
       with([](TrainConditions& s) {
         // Only the entries at index 3 of the reheater and condenser temperatures are changed,
         // both to 150 C.
         s.ConverterCount = 3;
         s.ReheatK[3] = 150.0 + kCelsiusToKelvin;
         s.CondenserK[3] = 150.0 + kCelsiusToKelvin;
       }),
       // and the fourth condenser, at 130 C, raises no steam at 4.5 bar a: a note of its own.
       {"converter_below_dew_point", "note"}},
      // Sulfur freezes in the last condenser; no steam is raised there either (a note).
      {"rich, last condenser below freezing",
       testing::RichGas(),
       with([](TrainConditions& s) { s.CondenserK[3] = 110.0 + kCelsiusToKelvin; }),
       {"condenser_below_sulfur_freezing", "note"}},
      {"rich, wide dew-point margin",
       testing::RichGas(),
       with([](TrainConditions& s) { s.Limits.DewPointMarginK = 40.0; }),
       {"converter_near_dew_point"}},
  };
  // One rig serves every row; each row passes its own settings, so no row inherits another's
  // changes.
  PlantRig rig;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Warnings are compared only after the train is solved; a failed solve stops the row here.
    const TrainResult r = ClausTrain(rig.solver, row.feed, row.settings);
    ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
    EXPECT_EQ(CodesOf(r), row.expected);
    // Every stage's warning is in the train's list, with its stage.
    std::size_t staged = 0;
    for (const TrainStage& stage : r.Stages) staged += stage.Warnings.size();
    std::size_t listed = 0;
    // Each listed warning must carry a message; one tagged with a stage must also appear, word for
    // word, in that stage's own list.
    for (const TrainWarning& w : r.Warnings) {
      EXPECT_FALSE(w.Message.empty());
      // A negative stage marks a warning that belongs to no stage; it is skipped before the index
      // cast so no negative index is used.
      if (w.Stage < 0) continue;
      ++listed;
      const auto& messages = r.Stages[static_cast<std::size_t>(w.Stage)].Warnings;
      EXPECT_NE(std::find(messages.begin(), messages.end(), w.Message), messages.end());
    }
    // The counts must match, so the stages hold no warning beyond the stage-tagged entries in the
    // train's list.
    EXPECT_EQ(listed, staged);
  }
}

// The furnace's warnings name the remedy and the limits as set.
TEST(TrainWarnings, StableFlameWarningSuggestsTheRemedies) {
  PlantRig rig;
  TrainConditions settings;
  settings.Air = FurnaceAir::ForRatio;
  const TrainResult r = ClausTrain(rig.solver, testing::LeanGas(), settings);
  ASSERT_EQ(r.Warnings.size(), 1u);
  const std::string& m = r.Warnings.front().Message;
  // Stage 0 is the furnace, the only stage that should warn for the lean feed here.
  EXPECT_EQ(r.Warnings.front().Stage, 0);
  for (const char* part : {"657 °C", "925 °C", "flujo dividido", "precaliente", "oxígeno"})
    EXPECT_NE(m.find(part), std::string::npos) << part << " in " << m;
  // At a 600 °C limit, below the 657 °C figure the message quotes, the same lean train must give
  // no warning at all.
  settings.Limits.StableFlameK = 600.0 + kCelsiusToKelvin;
  EXPECT_TRUE(ClausTrain(rig.solver, testing::LeanGas(), settings).Warnings.empty());
}

}  // namespace
}  // namespace tav
