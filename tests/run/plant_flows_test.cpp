// The plant's flows in a case (flow_unit, feed_total), the feed the core takes from them, the
// steam and stack settings, and the train's JSON in the flow unit: the design case of a
// 100 long-ton-a-day unit, its balances in t/d, and a batch without rates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "model/errors.hpp"
#include "model/trace_log.hpp"
#include "run/plant_json.hpp"
#include "run/train_settings.hpp"

namespace tav {
namespace {

// Loads the data bank from TAV_BANK_FILE once, on the first call, into a function-local static
// built by a lambda; every later call returns that same object, so each test shares one load.
const DataBank& Bank() {
  static const DataBank bank = [] {
    DataBank b{};
    LoadDataBank(b, TAV_BANK_FILE);
    return b;
  }();
  return bank;
}

// The design case: 479.93 lb-mol/h of acid gas at 110 °F and 20.7 psia, air for H2S/SO2 = 2.
constexpr const char* kDesignCase = R"({"flow_unit": "lbmol/h", "pressure_atm": 1.408550,
  "feed": {"H2S": 291.08, "CO2": 154.39, "H2O": 29.76, "CH4": 4.70},
  "inlet_temperature_C": 43.3333333333333, "train": {"air_for_ratio": 2}})";

// The case gives its feed in lb-mol/h, and CoreFeed turns it into the core's kmol/h by multiplying
// by 0.45359237 kg per lb: 291.08 lb-mol/h of H2S is about 132.03 kmol/h.
TEST(PlantFlows, TheDesignCaseFeedsOneHundredLongTonsADay) {
  const Case problem = ParseCase(kDesignCase, "design.json");
  const FlowSettings flows = FlowSettingsOf(problem, "design.json");
  EXPECT_EQ(flows.Unit, FlowUnit::LbmolPerH);
  EXPECT_TRUE(flows.UnitGiven);
  const Composition feed = CoreFeed(problem, flows);
  EXPECT_NEAR(feed[sp::H2S], 291.08 * 0.45359237, 1e-12);
  // 291.08 x 32.06 x 24 / 2240 = 99.99 LT/D, "100.0" to a tenth.
  const double ltd = SulfurKmolPerHToTonnesPerDay(feed[sp::H2S]) * 1000.0 / 1016.0469088;
  // Tonnes a day times 1000 gives kg/d, and dividing by 1016.0469088 kg per long ton gives LT/D.
  // Since 1016.0469088 = 2240 x 0.45359237, the pound factor cancels and the result equals the
  // lb-mol/h form: 291.08 x 32.06 x 24 / 2240 is about 99.986.
  EXPECT_NEAR(ltd, 291.08 * 32.06 * 24.0 / 2240.0, 1e-9);
  // The check is made on the printed text, so that 99.986 must round to "100.0" at one decimal, as
  // the windows show it.
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", ltd);
  EXPECT_STREQ(text, "100.0");
}

// feed_total scales the feed's numbers as proportions: 60.6505...% of 479.93 gives back the design
// case's 291.08 lb-mol/h of H2S, and the same holds for each species.
TEST(PlantFlows, FeedTotalMakesTheFeedProportions) {
  // The analysis in percent with the total gives the same flows.
  const Case percent = ParseCase(R"({"flow_unit": "lbmol/h", "feed_total": 479.93,
      "feed": {"H2S": 60.6505115329319, "CO2": 32.1692746861, "H2O": 6.20090429854354,
               "CH4": 0.979309482622}})",
                                 "p");
  const Case flows = ParseCase(kDesignCase, "d");
  const Composition a = CoreFeed(percent, FlowSettingsOf(percent, "p"));
  const Composition b = CoreFeed(flows, FlowSettingsOf(flows, "d"));
  // The tolerance is relative with a floor of 1e-9, so species absent from both feeds (zero) still
  // compare.
  for (int s = 1; s <= kSpeciesCount; ++s) EXPECT_NEAR(a[s], b[s], 1e-9 * (1.0 + b[s])) << s;
  // In kg/h the total is the feed's mass.
  const Case mass =
      ParseCase(R"({"flow_unit": "kg/h", "feed_total": 1000, "feed": {"H2S": 1, "CO2": 1}})", "m");
  // In kg/h the total is a mass, but the feed's 1 and 1 still split it by moles. H2S and CO2 come
  // out equal in kmol/h, and their masses sum to the 1000 kg/h total.
  const Composition m = CoreFeed(mass, FlowSettingsOf(mass, "m"));
  EXPECT_NEAR(m[sp::H2S], m[sp::CO2], 1e-15);
  EXPECT_NEAR(m[sp::H2S] * MolarMass(sp::H2S) + m[sp::CO2] * MolarMass(sp::CO2), 1000.0, 1e-9);
}

// With no flow keys the unit defaults to kmol/h, is marked as not given, has no total, and the
// feed reaches the core unchanged.
TEST(PlantFlows, AbsentOrDamagedFlowSettings) {
  const Case plain = ParseCase(R"({"feed": {"H2S": 1}})", "c");
  const FlowSettings flows = FlowSettingsOf(plain, "c");
  EXPECT_EQ(flows.Unit, FlowUnit::KmolPerH);
  EXPECT_FALSE(flows.UnitGiven);
  EXPECT_FALSE(flows.FeedTotal);
  EXPECT_EQ(CoreFeed(plain, flows)[sp::H2S], 1.0);  // the numbers as they are
  const struct {
    const char* json;
    const char* mentions;
  } bad[] = {{R"({"flow_unit": "kmol/hr", "feed": {"H2S": 1}})", "\"flow_unit\" must be one of"},
             {R"({"flow_unit": 3, "feed": {"H2S": 1}})", "\"flow_unit\" must be one of"},
             {R"({"feed_total": 0, "feed": {"H2S": 1}})", "\"feed_total\" must be above 0"},
             {R"({"feed_total": "5", "feed": {"H2S": 1}})", "\"feed_total\" must be a number"}};
  // Each row must be refused with BadInput, either by ParseCase or by FlowSettingsOf, and the
  // message must carry the phrase that names the key.
  for (const auto& c : bad) {
    try {
      FlowSettingsOf(ParseCase(c.json, "c.json"), "c.json");
      ADD_FAILURE() << c.json;
    } catch (const BadInput& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // Written back: the keys appear and read back the same.
  Case written = plain;
  // The fields in order are the unit, whether it was given, and the feed total; a round trip
  // through FormatCase and ParseCase must give back equal settings.
  FlowSettings set{FlowUnit::MMSCFD, true, 2.5};
  SetFlowSettings(written, set);
  const Case back = ParseCase(FormatCase(written), "w");
  EXPECT_EQ(FlowSettingsOf(back, "w"), set);
  // Default settings take the keys out again rather than writing defaults, so the text matches the
  // plain case exactly.
  SetFlowSettings(written, FlowSettings{});
  EXPECT_EQ(FormatCase(written), FormatCase(plain));
}

// steam_bar lists the boiler pressure, then the condenser pressure, in bar; dividing by 10 gives
// MPa (30 to 3.0, 3.5 to 0.35). Temperatures in °C become kelvin by adding 273.15.
TEST(PlantFlows, SteamAndStackSettingsReadCheckedAndWritten) {
  const Case c = ParseCase(R"({"feed": {"H2S": 1}, "train": {"steam_bar": [30, 3.5],
      "feedwater_C": 110, "incinerator_C": 700, "stack_o2_percent": 3}})",
                           "c");
  const TrainSettings s = TrainSettingsOf(c, "c");
  const TrainConditions k = TrainConditionsOf(c, FurnaceSettings{}, s);
  EXPECT_EQ(k.Steam.BoilerMPa, 3.0);
  EXPECT_EQ(k.Steam.CondenserMPa, 0.35);
  EXPECT_EQ(k.Steam.FeedwaterK, 110.0 + 273.15);
  EXPECT_EQ(k.Stack.FlueGasK, 700.0 + 273.15);
  EXPECT_EQ(k.Stack.O2PercentWet, 3.0);
  Case written = ParseCase(R"({"feed": {"H2S": 1}})", "w");
  // The train settings read above, written back and read again, must compare equal.
  SetTrainSettings(written, s);
  EXPECT_EQ(TrainSettingsOf(ParseCase(FormatCase(written), "w"), "w"), s);
  // Each of these train sections must be refused: a steam_bar with one entry, and values outside
  // the checked ranges.
  for (const char* train : {R"({"steam_bar": [41]})", R"({"steam_bar": [300, 4.5]})",
                            R"({"feedwater_C": 160})", R"({"stack_o2_percent": 25})"})
    EXPECT_THROW(
        TrainSettingsOf(
            ParseCase(std::string(R"({"feed": {"H2S": 1}, "train": )") + train + "}", "c"), "c"),
        BadInput)
        << train;
}

// Shared by the PlantJson tests: both trace sinks discard their output, conditions come from the
// case's furnace and train settings, and the feed goes to ClausTrain in the core's units. Errors
// from the settings name the file "c".
TrainResult RunTrain(const Case& problem, const FlowSettings& flows) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  const TrainConditions conditions =
      TrainConditionsOf(problem, FurnaceSettingsOf(problem, "c"), TrainSettingsOf(problem, "c"));
  return ClausTrain(solver, CoreFeed(problem, flows), conditions);
}

TEST(PlantJson, DesignCaseInTonnesKilowattsAndSteam) {
  const Case problem = ParseCase(kDesignCase, "design.json");
  const FlowSettings flows = FlowSettingsOf(problem, "design.json");
  const TrainResult r = RunTrain(problem, flows);
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  const TrainConditions conditions =
      TrainConditionsOf(problem, FurnaceSettingsOf(problem, "c"), TrainSettingsOf(problem, "c"));
  // TrainJson takes the flow settings, so its rates follow the case's unit.
  const PlantJson d = TrainJson(r, conditions, flows);
  EXPECT_EQ(d["flow_unit"], "lbmol/h");
  const double feedTd = d["sulfur_feed_t_d"].get<double>();
  const double madeTd = d["sulfur_t_d"].get<double>();
  // Sulfur made is the recovery times the sulfur fed, both in t/d.
  EXPECT_NEAR(madeTd, r.Recovery * feedTd, 1e-9 * madeTd);
  // Long tons a day are tonnes a day divided by 1.016047 t per long ton.
  EXPECT_NEAR(d["sulfur_lt_d"].get<double>(), madeTd / 1.016047, 1e-6 * madeTd);
  double perCondenser = 0.0;
  // Only condensers carry sulfur_t_d, and only the boiler and condensers make steam. A rated case
  // gives every stage a duty_kW and no heat_kJ.
  for (const PlantJson& stage : d["stages"]) {
    if (stage["unit"] == "condenser")
      perCondenser += stage["sulfur_t_d"].get<double>();
    else
      EXPECT_TRUE(stage["sulfur_t_d"].is_null());
    EXPECT_TRUE(stage["duty_kW"].is_number());
    EXPECT_FALSE(stage.contains("heat_kJ"));
    const bool steams = stage["unit"] == "boiler" || stage["unit"] == "condenser";
    EXPECT_EQ(stage["steam_kg_h"].is_number(), steams) << stage["name"];
  }
  // The condensers' sulfur adds up to the sulfur made, so none is counted outside them.
  EXPECT_NEAR(perCondenser, madeTd, 1e-9 * madeTd);
  // Air in Nm3/h: (O2 + N2) in kmol/h x 22.414.
  EXPECT_NEAR(d["air_Nm3_h"].get<double>(),
              (r.Furnace.OxidantO2Mol + r.Furnace.OxidantN2Mol) * 22.413969545, 1e-9 * 6655.7);
  // Amounts in lb-mol/h: the tail gas's N2 is the core's kmol/h / 0.45359237.
  EXPECT_NEAR(d["tail_gas"]["N2"].get<double>(), r.TailGas[sp::N2] / 0.45359237, 1e-9);
  const PlantJson& stack = d["stack"];
  EXPECT_EQ(stack["status"], 1);
  // SO2 in kg/h is the flue gas's kmol/h times 64.058 kg/kmol, and t/d is kg/h times 24/1000 =
  // 0.024.
  EXPECT_NEAR(stack["so2_kg_h"].get<double>(), r.Stack.FlueGas[sp::SO2] * 64.058, 1e-9);
  EXPECT_NEAR(stack["so2_t_d"].get<double>(), stack["so2_kg_h"].get<double>() * 0.024, 1e-12);

  // The figures of the design case, for the record.
  std::printf(
      "design case: furnace %.1f K (%.1f C), air %.1f Nm3/h, sulfur fed %.2f t/d "
      "(%.2f LT/D), made %.3f t/d (%.3f LT/D), recovery %.4f %%\n",
      r.Furnace.AdiabaticTemperatureK, r.Furnace.AdiabaticTemperatureK - 273.15,
      d["air_Nm3_h"].get<double>(), feedTd, feedTd / 1.0160469088, madeTd,
      d["sulfur_lt_d"].get<double>(), 100.0 * r.Recovery);
  // Printed for the record only, one line per stage, with "-" where a stage has no steam or
  // sulfur.
  for (const PlantJson& stage : d["stages"])
    std::printf(
        "  %-16s out %7.1f C  duty %9.1f kW  steam %s kg/h  sulfur %s t/d\n",
        stage["name"].get<std::string>().c_str(), stage["temperature_out_K"].get<double>() - 273.15,
        stage["duty_kW"].get<double>(),
        stage["steam_kg_h"].is_null() ? "-"
                                      : std::to_string(stage["steam_kg_h"].get<double>()).c_str(),
        stage["sulfur_t_d"].is_null() ? "-"
                                      : std::to_string(stage["sulfur_t_d"].get<double>()).c_str());
  // Stack line, printed for the record: fuel and air in lb-mol/h, and SO2 as mass and as dry ppmv.
  std::printf(
      "  stack: fuel %.3f lbmol/h CH4, air O2 %.3f lbmol/h, SO2 %.2f kg/h %.3f t/d, "
      "%.0f ppmv dry, %.0f ppmv dry at 0 %% O2\n",
      stack["fuel"]["CH4"].get<double>(), stack["air"]["O2"].get<double>(),
      stack["so2_kg_h"].get<double>(), stack["so2_t_d"].get<double>(),
      stack["so2_ppmv_dry"].get<double>(), stack["so2_ppmv_dry_0pct_o2"].get<double>());
}

// The unit "mol" gives amounts with no time base. Every per-day and per-hour figure is therefore
// null, and stages report heat_kJ instead of duty_kW.
TEST(PlantJson, ABatchHasNoRatesAndGivesItsHeats) {
  const Case problem = ParseCase(
      R"({"flow_unit": "mol", "feed": {"H2S": 90, "CO2": 5, "H2O": 5},
          "train": {"air_for_ratio": 2}})",
      "batch.json");
  const FlowSettings flows = FlowSettingsOf(problem, "batch.json");
  const TrainResult r = RunTrain(problem, flows);
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  const PlantJson d = TrainJson(
      r, TrainConditionsOf(problem, FurnaceSettingsOf(problem, "c"), TrainSettingsOf(problem, "c")),
      flows);
  EXPECT_EQ(d["flow_unit"], "mol");
  for (const char* key : {"sulfur_feed_t_d", "sulfur_t_d", "sulfur_lt_d", "air_Nm3_h"})
    EXPECT_TRUE(d[key].is_null()) << key;
  for (const PlantJson& stage : d["stages"]) {
    EXPECT_TRUE(stage["duty_kW"].is_null());
    EXPECT_TRUE(stage["steam_kg_h"].is_null());
    EXPECT_TRUE(stage["sulfur_t_d"].is_null());
    EXPECT_TRUE(stage["heat_kJ"].is_number());
  }
  EXPECT_TRUE(d["stack"]["so2_kg_h"].is_null());
  // A ppmv is a ratio of amounts and needs no rate, so it stays a number in a batch while so2_kg_h
  // is null.
  EXPECT_TRUE(d["stack"]["so2_ppmv_dry"].is_number());
  // The amounts are the core's moles, bit for bit.
  EXPECT_EQ(d["sulfur_condensed_mol"].get<double>(), r.SulfurCondensedMol);
}

}  // namespace
}  // namespace tav
