// The plant as the windows show it: the flowsheet's streams balance every element at each unit
// and over the whole plant, the stream table and the duties are the core's amounts converted by
// the units' definitions (written out here), and the design case feeds 100.0 LT/D.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "model/trace_log.hpp"
#include "run/plant_flows.hpp"
#include "run/plant_tables.hpp"
#include "run/train_settings.hpp"

namespace tav {
namespace {

const DataBank& Bank() {
  static const DataBank bank = [] {
    DataBank b{};
    LoadDataBank(b, TAV_BANK_FILE);
    return b;
  }();
  return bank;
}

// 479.93 lb-mol/h of acid gas at 110 °F and 20.7 psia, air for H2S/SO2 = 2.
constexpr const char* kDesignCase = R"({"flow_unit": "lbmol/h", "pressure_atm": 1.408550,
  "feed": {"H2S": 291.08, "CO2": 154.39, "H2O": 29.76, "CH4": 4.70},
  "inlet_temperature_C": 43.3333333333333, "train": {"air_for_ratio": 2}})";

struct TrainRun {
  Composition feed{};
  TrainConditions conditions{};
  TrainResult train{};
};

TrainRun DesignTrain(const char* json = kDesignCase) {
  const Case problem = ParseCase(json, "c");
  TrainRun run;
  run.conditions =
      TrainConditionsOf(problem, FurnaceSettingsOf(problem, "c"), TrainSettingsOf(problem, "c"));
  run.feed = CoreFeed(problem, FlowSettingsOf(problem, "c"));
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  run.train = ClausTrain(solver, run.feed, run.conditions);
  return run;
}

// Atoms of C, H, N, O, S in a gas, counted from the formulas.
std::array<double, 5> Elements(const Composition& amounts) {
  std::array<double, 5> e{};
  for (int s = 1; s <= kSpeciesCount; ++s) {
    const Atoms a = SpeciesAtoms(s);
    const int counts[] = {a.C, a.H, a.N, a.O, a.S};
    for (int k = 0; k < 5; ++k) e[k] += counts[k] * amounts[s];
  }
  return e;
}

// Every block: what enters = what leaves + the liquid sulfur it gives; and the plant as a whole.
void ExpectBalanced(const Flowsheet& sheet) {
  const std::size_t blocks = sheet.Blocks.size();
  std::vector<std::array<double, 5>> in(blocks + 1), out(blocks + 1);  // [blocks]: outside
  const auto slot = [&](int block) { return block < 0 ? blocks : static_cast<std::size_t>(block); };
  for (const PlantStream& stream : sheet.Streams) {
    const auto e = Elements(stream.Gas.Amounts);
    for (int k = 0; k < 5; ++k) {
      out[slot(stream.From)][k] += e[k];
      in[slot(stream.To)][k] += e[k];
    }
  }
  double sulfur = 0.0;
  for (std::size_t b = 0; b < blocks; ++b) {
    out[b][4] += sheet.Blocks[b].SulfurMol;
    sulfur += sheet.Blocks[b].SulfurMol;
  }
  in[blocks][4] += sulfur;  // the liquid sulfur leaves the plant
  for (std::size_t b = 0; b <= blocks; ++b)
    for (int k = 0; k < 5; ++k)
      EXPECT_NEAR(in[b][k], out[b][k], 1e-9 * (1.0 + in[b][k]))
          << "block " << b << " element " << k;
}

TEST(PlantTables, DesignCaseStreamsBalanceAndShowInBothSystems) {
  const TrainRun run = DesignTrain();
  ASSERT_EQ(run.train.Status, SolveStatus::Solved) << run.train.Message;
  const Flowsheet sheet = TrainFlowsheet(run.train, run.feed, run.conditions);
  // acid gas, air, the outlets of the 9 units of a two-converter train (furnace .. condenser 3),
  // fuel, air, flue gas; the 9 units and the incinerator.
  ASSERT_EQ(sheet.Streams.size(), 14u);
  ASSERT_EQ(sheet.Blocks.size(), 10u);
  for (std::size_t i = 0; i < sheet.Streams.size(); ++i)
    EXPECT_EQ(sheet.Streams[i].Number, static_cast<int>(i) + 1);
  EXPECT_EQ(sheet.Streams.front().Kind, StreamKind::AcidGas);
  EXPECT_EQ(sheet.Streams.back().Kind, StreamKind::FlueGas);
  ExpectBalanced(sheet);

  // The acid gas column in US units gives back the case's lb-mol/h; the tail gas (stream 11)
  // is the train's, at its temperature in °F and the pressure in psia.
  const StreamTable us = StreamTableOf(sheet, PlantUnits(UnitSystem::US, true));
  const StreamTable si = StreamTableOf(sheet, PlantUnits(UnitSystem::SI, true));
  ASSERT_EQ(us.Numbers.size(), 14u);
  EXPECT_EQ(us.Rows.front().Kind, StreamRowKind::Temperature);
  EXPECT_EQ(us.Rows[1].Kind, StreamRowKind::Pressure);
  EXPECT_EQ(us.Rows.back().Kind, StreamRowKind::Total);
  EXPECT_NEAR(us.Rows[0].Values[0], 110.0, 1e-9);
  EXPECT_NEAR(us.Rows[1].Values[0], 1.408550 * 101325.0 / (0.45359237 * 9.80665 / 0.0254 / 0.0254),
              1e-12);
  EXPECT_NEAR(si.Rows[1].Values[0], 1.408550 * 1.01325, 1e-12);
  EXPECT_NEAR(us.Rows[0].Values[10], run.train.TailGasTemperatureK * 1.8 - 459.67, 1e-9);
  EXPECT_NEAR(si.Rows[0].Values[10], run.train.TailGasTemperatureK - 273.15, 1e-9);
  EXPECT_NEAR(us.Rows.back().Values[0], 479.93, 1e-9);
  bool sawH2S = false, sawCH4 = false;
  for (const StreamRow& row : us.Rows) {
    if (row.Kind != StreamRowKind::Species) continue;
    // Shown only when some stream holds it at 1 ppb or more.
    double most = 0.0;
    for (const PlantStream& s : sheet.Streams) {
      double total = 0.0;
      for (int k = 1; k <= kSpeciesCount; ++k) total += s.Gas.Amounts[k];
      most = std::max(most, s.Gas.Amounts[row.Species] / total);
    }
    EXPECT_GE(most, 1e-9) << SpeciesNames[row.Species];
    for (std::size_t c = 0; c < sheet.Streams.size(); ++c)
      EXPECT_NEAR(row.Values[c], sheet.Streams[c].Gas.Amounts[row.Species] / 0.45359237,
                  1e-12 * (1.0 + row.Values[c]));
    sawH2S = sawH2S || row.Species == sp::H2S;
    sawCH4 = sawCH4 || row.Species == 15;
  }
  EXPECT_TRUE(sawH2S);
  EXPECT_TRUE(sawCH4);

  // Figures: 100.0 LT/D fed, recovery x feed = sulfur made, the air in Nm3/h (22.414 m3/kmol).
  const PlantFigures f = PlantFiguresOf(run.train, nullptr, PlantUnits(UnitSystem::US, true));
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", f.SulfurFed);
  EXPECT_STREQ(text, "100.0");
  EXPECT_NEAR(f.SulfurFed, 291.08 * 0.45359237 * 32.06 * 24.0 / (2240.0 * 0.45359237), 1e-9);
  EXPECT_NEAR(f.TrainRecovery * f.SulfurFed, f.SulfurMade, 1e-9);
  const double added = run.train.Furnace.OxidantO2Mol + run.train.Furnace.OxidantN2Mol;
  EXPECT_NEAR(f.AirNm3PerH, added * 8.314462618 * 273.15 / 101.325, 1e-9 * f.AirNm3PerH);
  EXPECT_NEAR(f.Air, added / 0.45359237, 1e-9);
  EXPECT_TRUE(std::isnan(f.OverallRecovery));
  EXPECT_NEAR(f.SO2Mass, run.train.Stack.FlueGas[sp::SO2] * 64.058 / 0.45359237, 1e-9);
  EXPECT_GT(f.SO2PpmvDryZeroO2, f.SO2PpmvDry);
  const PlantFigures fsi = PlantFiguresOf(run.train, nullptr, PlantUnits(UnitSystem::SI, true));
  EXPECT_NEAR(fsi.SulfurFed, f.SulfurFed * 1016.0469088 / 1000.0, 1e-9);
  EXPECT_NEAR(fsi.FurnaceTemperature, run.train.Stages.front().TemperatureOutK - 273.15, 1e-9);
}

TEST(PlantTables, DutiesSteamAndSulfurByTheDefinitions) {
  const TrainRun run = DesignTrain();
  ASSERT_EQ(run.train.Status, SolveStatus::Solved);
  const auto si = DutyRowsOf(run.train, nullptr, PlantUnits(UnitSystem::SI, true));
  const auto us = DutyRowsOf(run.train, nullptr, PlantUnits(UnitSystem::US, true));
  // boiler, 3 condensers, 2 reheaters (the adiabatic furnace loses nothing)
  ASSERT_EQ(si.size(), 6u);
  ASSERT_EQ(us.size(), si.size());
  std::size_t row = 0;
  double sulfur = 0.0;
  for (const TrainStage& stage : run.train.Stages) {
    if (stage.Unit != TrainUnit::Boiler && stage.Unit != TrainUnit::Condenser &&
        stage.Unit != TrainUnit::Reheater)
      continue;
    // MJ/h to kW, and to MMBtu/h with 1 Btu = 1055.05585262 J.
    EXPECT_NEAR(si[row].Heat, stage.HeatKJ / 3.6, 1e-9 * std::fabs(si[row].Heat));
    EXPECT_NEAR(us[row].Heat, stage.HeatKJ * 1e6 / 1055.05585262 / 1e6,
                1e-12 * std::fabs(stage.HeatKJ));
    if (stage.Unit == TrainUnit::Reheater) {
      EXPECT_LT(si[row].Heat, 0.0);
      EXPECT_TRUE(std::isnan(si[row].Steam));
    } else {
      EXPECT_GT(si[row].Heat, 0.0);
      EXPECT_NEAR(si[row].Steam, stage.HeatKJ * 1000.0 / stage.SteamHeatKJPerKg,
                  1e-9 * si[row].Steam);
      EXPECT_NEAR(us[row].Steam, si[row].Steam / 0.45359237, 1e-9 * us[row].Steam);
      EXPECT_NEAR(us[row].SteamTemperature, stage.SteamK * 1.8 - 459.67, 1e-9);
    }
    if (stage.Unit == TrainUnit::Condenser) sulfur += us[row].Sulfur;
    ++row;
  }
  const PlantFigures f = PlantFiguresOf(run.train, nullptr, PlantUnits(UnitSystem::US, true));
  EXPECT_NEAR(sulfur, f.SulfurMade, 1e-9);
}

TEST(PlantTables, ABatchShowsMolAndEnergiesWithoutRates) {
  const TrainRun run = DesignTrain(R"({"flow_unit": "mol", "feed": {"H2S": 90, "CO2": 5, "H2O": 5},
      "train": {"air_for_ratio": 2}})");
  ASSERT_EQ(run.train.Status, SolveStatus::Solved);
  const PlantUnits units(UnitSystem::US, false);
  EXPECT_EQ(units.FlowSymbol(), "mol");
  EXPECT_EQ(units.HeatSymbol(), "Btu");
  const StreamTable table =
      StreamTableOf(TrainFlowsheet(run.train, run.feed, run.conditions), units);
  EXPECT_NEAR(table.Rows.back().Values[0], 100.0, 1e-12);  // mol stay mol
  const PlantFigures f = PlantFiguresOf(run.train, nullptr, units);
  EXPECT_TRUE(std::isnan(f.SulfurFed));
  EXPECT_TRUE(std::isnan(f.AirNm3PerH));
  EXPECT_TRUE(std::isnan(f.SO2Mass));
  for (const DutyRow& row : DutyRowsOf(run.train, nullptr, units)) {
    EXPECT_TRUE(std::isnan(row.Steam));
    EXPECT_TRUE(std::isfinite(row.Heat));
  }
  EXPECT_EQ(UnitSystemNamed(UnitSystemKey(UnitSystem::US)), UnitSystem::US);
  EXPECT_EQ(UnitSystemNamed("metric"), std::nullopt);
}

TEST(PlantTables, SplitFlowBypassBalancesThroughSplitterAndMixer) {
  const TrainRun run = DesignTrain(R"({"feed": {"H2S": 30, "CO2": 60, "H2O": 10},
      "train": {"air_for_ratio": 2, "furnace_fraction": 0.5}})");
  ASSERT_EQ(run.train.Status, SolveStatus::Solved) << run.train.Message;
  const Flowsheet sheet = TrainFlowsheet(run.train, run.feed, run.conditions);
  EXPECT_EQ(sheet.Blocks.front().Kind, BlockKind::Splitter);
  int bypasses = 0;
  for (const PlantStream& s : sheet.Streams)
    if (s.Kind == StreamKind::Bypass) {
      ++bypasses;
      EXPECT_EQ(sheet.Blocks[static_cast<std::size_t>(s.To)].Kind, BlockKind::Mixer);
    }
  EXPECT_EQ(bypasses, 1);
  ExpectBalanced(sheet);
}

TEST(PlantTables, ClosedUnitStreamsBalanceAndCarryTheOverallRecovery) {
  const Case problem =
      ParseCase(R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}, "train": {"air_for_ratio": 2}})", "c");
  const TrainConditions conditions =
      TrainConditionsOf(problem, FurnaceSettingsOf(problem, "c"), TrainSettingsOf(problem, "c"));
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  const SulfurRecoveryUnitResult unit =
      SulfurRecoveryUnit(solver, problem.Feed, conditions, TailGasConditions{});
  ASSERT_EQ(unit.Status, SolveStatus::Solved) << unit.Message;
  const Flowsheet sheet = UnitFlowsheet(unit, conditions);
  ExpectBalanced(sheet);  // the recycle closes the loop to 1e-10
  int recycles = 0, sourWater = 0;
  for (const PlantStream& s : sheet.Streams) {
    recycles += s.Kind == StreamKind::Recycle;
    sourWater += s.Kind == StreamKind::SourWater;
    if (s.Kind == StreamKind::Recycle) {
      EXPECT_EQ(sheet.Blocks[static_cast<std::size_t>(s.To)].Kind, BlockKind::Furnace);
    }
  }
  EXPECT_EQ(recycles, 1);
  EXPECT_EQ(sourWater, 1);
  EXPECT_EQ(sheet.Blocks.back().Kind, BlockKind::Incinerator);
  const PlantFigures f = PlantFiguresOf(unit.Train, &unit, PlantUnits(UnitSystem::SI, true));
  EXPECT_EQ(f.OverallRecovery, unit.Recovery);
  EXPECT_GT(f.OverallRecovery, f.TrainRecovery);
  EXPECT_NEAR(f.SO2Mass, unit.Stack.FlueGas[sp::SO2] * 64.058, 1e-9);
  const auto duties = DutyRowsOf(unit.Train, &unit, PlantUnits(UnitSystem::SI, true));
  EXPECT_EQ(duties.back().Kind, BlockKind::Hydrogenation);
  EXPECT_NEAR(duties.back().Heat, -unit.TailGas.Hydrogenation.ReheatDutyKJ / 3.6, 1e-9);
}

// The furnace alone, as its window shows it: acid gas and air in, the furnace gas out, each
// element balanced; the figures by their definitions; the oxidant and the outlet left out when
// there are none.
TEST(PlantTables, FurnaceStreamsBalanceAndFiguresFollowTheDefinitions) {
  const Case problem = ParseCase(kDesignCase, "c");
  const FlowSettings flows = FlowSettingsOf(problem, "c");
  const Composition feed = CoreFeed(problem, flows);
  FurnaceConditions conditions;
  conditions.InletTemperatureK = 43.3333333333333 + 273.15;
  conditions.PressureAtm = problem.PressureAtm;
  conditions.HeatLossPercent = 5.0;
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  const FurnaceResult air = AirForRatio(solver, feed, 2.0, kAirOxygenFraction, conditions);
  ASSERT_EQ(air.Status, SolveStatus::Solved) << air.Message;

  const Flowsheet sheet = FurnaceFlowsheet(air, feed, conditions);
  ASSERT_EQ(sheet.Blocks.size(), 1u);
  ASSERT_EQ(sheet.Streams.size(), 3u);
  EXPECT_EQ(sheet.Streams[0].Kind, StreamKind::AcidGas);
  EXPECT_EQ(sheet.Streams[1].Kind, StreamKind::Air);
  EXPECT_EQ(sheet.Streams[2].Kind, StreamKind::Process);
  EXPECT_EQ(sheet.Streams[2].To, -1);
  ExpectBalanced(sheet);
  EXPECT_NEAR(sheet.Streams[1].Gas.Amounts[sp::N2], 3.76 * sheet.Streams[1].Gas.Amounts[sp::O2],
              1e-12 * sheet.Streams[1].Gas.Amounts[sp::N2]);

  // In US units the acid gas is the case's 479.93 lb-mol/h at 110 °F; the outlet at the
  // adiabatic temperature.
  const PlantUnits us(UnitSystem::US, true);
  const StreamTable table = StreamTableOf(sheet, us);
  EXPECT_NEAR(table.Rows.back().Values[0], 479.93, 1e-9);
  EXPECT_NEAR(table.Rows[0].Values[0], 110.0, 1e-9);
  EXPECT_NEAR(table.Rows[0].Values[2], air.AdiabaticTemperatureK * 1.8 - 459.67, 1e-9);

  const FurnaceFigures f = FurnaceFiguresOf(air, us);
  const double added = air.OxidantO2Mol + air.OxidantN2Mol;
  EXPECT_NEAR(f.AirNm3PerH, added * 8.314462618 * 273.15 / 101.325, 1e-9 * f.AirNm3PerH);
  EXPECT_NEAR(f.Air, added / 0.45359237, 1e-9);
  EXPECT_NEAR(f.SulfurFed, 291.08 * 32.06 * 24.0 / 2240.0, 1e-9);
  EXPECT_NEAR(f.AdiabaticTemperature, air.AdiabaticTemperatureK * 1.8 - 459.67, 1e-9);
  EXPECT_NEAR(f.H2SSO2Ratio, 2.0, 1e-6);
  const FurnaceFigures si = FurnaceFiguresOf(air, PlantUnits(UnitSystem::SI, true));
  EXPECT_GT(si.HeatLost, 0.0);
  EXPECT_NEAR(si.HeatLost, air.HeatLossKJ / 3.6, 1e-9 * si.HeatLost);  // MJ/h to kW
  EXPECT_NEAR(si.SulfurFed, 291.08 * 0.45359237 * 32.06 * 24.0 / 1000.0, 1e-9);

  // The feed as it is, its air mixed in already: no air stream, no air figures; a batch: no
  // rates, heat in kJ.
  Composition mixed = feed;
  mixed[sp::O2] = 150.0 * 0.45359237;
  mixed[sp::N2] = 3.76 * mixed[sp::O2];
  const FurnaceResult bare = AdiabaticTemperature(solver, mixed, conditions);
  ASSERT_EQ(bare.Status, SolveStatus::Solved) << bare.Message;
  const Flowsheet alone = FurnaceFlowsheet(bare, mixed, conditions);
  ASSERT_EQ(alone.Streams.size(), 2u);
  ExpectBalanced(alone);
  const FurnaceFigures batch = FurnaceFiguresOf(bare, PlantUnits(UnitSystem::SI, false));
  EXPECT_TRUE(std::isnan(batch.Air));
  EXPECT_TRUE(std::isnan(batch.AirNm3PerH));
  EXPECT_TRUE(std::isnan(batch.SulfurFed));
  EXPECT_NEAR(batch.HeatLost, bare.HeatLossKJ, 1e-12 * bare.HeatLossKJ);

  // A temperature not found: the inlets only, and no figures of the outlet.
  FurnaceResult failed = air;
  failed.Status = SolveStatus::Failed;
  EXPECT_EQ(FurnaceFlowsheet(failed, feed, conditions).Streams.size(), 2u);
  const FurnaceFigures none = FurnaceFiguresOf(failed, us);
  EXPECT_TRUE(std::isnan(none.AdiabaticTemperature));
  EXPECT_TRUE(std::isnan(none.HeatLost));
  EXPECT_NEAR(none.SulfurFed, f.SulfurFed, 1e-12);
}

}  // namespace
}  // namespace tav
