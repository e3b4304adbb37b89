// The Claus train's settings in a case: read with their defaults, refused when damaged, written
// back to the same numbers, and turned into the core's conditions in K.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/errors.hpp"
#include "run/case_file.hpp"
#include "run/train_settings.hpp"

namespace tav {
namespace {

// Builds a case with a one-mole H2S feed and the given JSON text spliced in as the "train" value.
// Its file name is the one that error messages must quote.
Case WithTrain(const std::string& train) {
  return ParseCase(R"({"feed": {"H2S": 1}, "train": )" + train + "}", "caso.json");
}

TEST(TrainSettingsTest, AbsentKeysTakeTheCoreDefaults) {
  const Case plain = ParseCase(R"({"feed": {"H2S": 1}})", "caso.json");
  const TrainSettings settings = TrainSettingsOf(plain, "caso.json");
  // A case without "train" reads as a default-constructed TrainSettings.
  EXPECT_EQ(settings, TrainSettings{});
  // The defaults in °C are the core's defaults in K.
  const TrainConditions conditions = TrainConditionsOf(plain, FurnaceSettings{}, settings);
  const TrainConditions core;
  EXPECT_EQ(conditions.ConverterCount, core.ConverterCount);
  EXPECT_EQ(conditions.BoilerOutletK, core.BoilerOutletK);
  EXPECT_EQ(conditions.CondenserK, core.CondenserK);
  EXPECT_EQ(conditions.ReheatK, core.ReheatK);
  EXPECT_EQ(conditions.Furnace.InletTemperatureK, core.Furnace.InletTemperatureK);
  EXPECT_EQ(conditions.Air, FurnaceAir::AsFed);
  // The furnace temperature stays 0 unless furnace_temperature_C is given.
  EXPECT_EQ(conditions.FurnaceTemperatureK, 0.0);

  // A shorter list sets the first units; the others keep their defaults.
  const TrainSettings partial =
      TrainSettingsOf(WithTrain(R"({"condensers_C": [165, 155], "reheat_C": [240]})"), "c");
  // The two given condensers replace the first two; the third and fourth keep their defaults of
  // 150 and 130 °C. Reheat works the same way for its three units.
  EXPECT_EQ(partial.CondensersC, (Array1<double, 4>{{{165.0, 155.0, 150.0, 130.0}}}));
  EXPECT_EQ(partial.ReheatC, (Array1<double, 3>{{{240.0, 210.0, 199.0}}}));
}

TEST(TrainSettingsTest, FurnaceModesBecomeTheCoresConditions) {
  // air_for_ratio selects the ForRatio furnace mode.
  Case problem = WithTrain(R"({"air_for_ratio": 1.8})");
  problem.PressureAtm = 1.7;
  problem.Restrictions[2] = 0.25;
  FurnaceSettings furnace;
  furnace.InletTemperatureC = 150.0;
  furnace.HeatLossPercent = 4.0;
  furnace.OxidantO2Fraction = 0.4;
  furnace.TargetRatio = 2.5;
  const TrainConditions ratio = TrainConditionsOf(problem, furnace, TrainSettingsOf(problem, "c"));
  EXPECT_EQ(ratio.Air, FurnaceAir::ForRatio);
  EXPECT_EQ(ratio.TargetRatio, 1.8);  // the train's own ratio over the furnace's
  EXPECT_EQ(ratio.OxygenFraction, 0.4);
  // The furnace's inlet temperature is converted from °C; the case's pressure and restrictions
  // pass through unchanged.
  EXPECT_EQ(ratio.Furnace.InletTemperatureK, 150.0 + 273.15);
  EXPECT_EQ(ratio.Furnace.HeatLossPercent, 4.0);
  EXPECT_EQ(ratio.Furnace.PressureAtm, 1.7);
  EXPECT_EQ(ratio.Furnace.Restrictions, problem.Restrictions);

  // oxidant_mol selects GivenOxidant, and a fixed furnace temperature is accepted alongside it.
  const Case given = WithTrain(R"({"oxidant_mol": 45, "furnace_temperature_C": 1100})");
  const TrainConditions fixed = TrainConditionsOf(given, furnace, TrainSettingsOf(given, "c"));
  EXPECT_EQ(fixed.Air, FurnaceAir::GivenOxidant);
  EXPECT_EQ(fixed.OxidantO2Mol, 45.0);
  EXPECT_EQ(fixed.FurnaceTemperatureK, 1100.0 + 273.15);
  // With no ratio of the train's own, the furnace's target ratio of 2.5 is kept.
  EXPECT_EQ(fixed.TargetRatio, 2.5);
}

TEST(TrainSettingsTest, PlantSettingsBecomeTheCoresConditions) {
  // Every plant key is set at once so that each can be traced to its field in the conditions.
  const Case problem = WithTrain(
      R"({"air_for_tail_ratio": 2.1, "furnace_fraction": 0.5, "acid_gas_inlet_C": 200,)"
      R"( "air_inlet_C": 250, "approach_K": 12, "furnace_approach_K": 30, "stable_flame_C": 950,)"
      R"( "ammonia_destruction_C": 1300, "ammonia_slip_ppmv": 20, "dew_point_margin_K": 10,)"
      R"( "tail_ratio_tolerance": 0.1})");
  FurnaceSettings furnace;
  furnace.InletTemperatureC = 40.0;
  const TrainConditions c = TrainConditionsOf(problem, furnace, TrainSettingsOf(problem, "c"));
  EXPECT_EQ(c.Air, FurnaceAir::ForTailRatio);
  EXPECT_EQ(c.TargetRatio, 2.1);
  EXPECT_EQ(c.FurnaceFraction, 0.5);
  EXPECT_EQ(c.Furnace.InletTemperatureK, 200.0 + 273.15);  // the acid gas's over the case's
  EXPECT_EQ(c.Furnace.AirInletTemperatureK, 250.0 + 273.15);
  EXPECT_EQ(c.ApproachK, (Array1<double, 3>{{{12.0, 12.0, 12.0}}}));  // one number for every bed
  EXPECT_EQ(c.Furnace.ApproachK, 30.0);
  EXPECT_EQ(c.Limits.StableFlameK, 950.0 + 273.15);
  EXPECT_EQ(c.Limits.AmmoniaDestructionK, 1300.0 + 273.15);
  EXPECT_EQ(c.Limits.AmmoniaSlipPpmv, 20.0);
  EXPECT_EQ(c.Limits.DewPointMarginK, 10.0);
  EXPECT_EQ(c.Limits.TailRatioTolerance, 0.1);

  // Without preheat both enter at the case's inlet temperature; a list sets the first beds.
  const Case plain = WithTrain(R"({"approach_K": [5, 6]})");
  const TrainConditions p = TrainConditionsOf(plain, furnace, TrainSettingsOf(plain, "c"));
  // Without acid_gas_inlet_C, the furnace's 40 °C is used. Without air_inlet_C, the air inlet
  // stays 0.
  EXPECT_EQ(p.Furnace.InletTemperatureK, 40.0 + 273.15);
  EXPECT_EQ(p.Furnace.AirInletTemperatureK, 0.0);
  // Beds past the end of the list get 0 K of approach.
  EXPECT_EQ(p.ApproachK, (Array1<double, 3>{{{5.0, 6.0, 0.0}}}));
  // Without furnace_fraction, the whole acid gas goes to the furnace (fraction 1).
  EXPECT_EQ(p.FurnaceFraction, 1.0);
  EXPECT_EQ(p.Limits.StableFlameK, TrainLimits{}.StableFlameK);
}

// Each damaged train value must throw BadInput. The message must start with the file name and
// contain the given text. The boiler's range of -73.15 to 2226.85 °C is 200 to 2500 K.
TEST(TrainSettingsTest, DamagedSettingsNameTheFileAndTheKey) {
  const struct {
    const char* train;
    const char* mentions;
  } rows[] = {
      {"[1, 2]", "\"train\" must be an object of settings, not an array"},
      {R"({"converters": 0})", "\"train.converters\" must be 1, 2 or 3, not 0"},
      {R"({"converters": 2.5})", "\"train.converters\" must be 1, 2 or 3, not 2.5"},
      {R"({"converters": "2"})", "\"train.converters\" must be a number, not the string \"2\""},
      {R"({"boiler_C": -100})", "\"train.boiler_C\" must be from -73.15 to 2226.85"},
      {R"({"condensers_C": 170})", "\"train.condensers_C\" must be an array"},
      {R"({"condensers_C": []})", "\"train.condensers_C\" must hold 1 to 4 temperatures, not 0"},
      {R"({"reheat_C": [232, 210, 199, 190]})", "\"train.reheat_C\" must hold 1 to 3"},
      {R"({"reheat_C": [232, null]})", "\"train.reheat_C\" must be a number, not null"},
      {R"({"reheat_C": [3000]})", "\"train.reheat_C\" must be from -73.15"},
      {R"({"hydrolysis": 1})", "\"train.hydrolysis\" must be at least 0 and below 1, not 1"},
      {R"({"air_for_ratio": 0})", "\"train.air_for_ratio\" must be above 0"},
      {R"({"oxidant_mol": -1})", "\"train.oxidant_mol\" must be a number of at least 0"},
      {R"({"furnace_temperature_C": 5000})", "\"train.furnace_temperature_C\" must be from"},
      {R"({"air_for_ratio": 2, "oxidant_mol": 1})", "exclude each other"},
      {R"({"air_for_ratio": 2, "furnace_temperature_C": 1000})", "adiabatic furnace only"},
      {R"({"stages": 3})", "unknown key \"train.stages\" (expected converters, boiler_C"},
      {R"({"furnace_fraction": 0.3})", "\"train.furnace_fraction\" must be from 1/3 to 1"},
      {R"({"furnace_fraction": 1.5})", "\"train.furnace_fraction\" must be from 1/3 to 1"},
      {R"({"approach_K": -1})", "\"train.approach_K\" must be from 0 to 500"},
      {R"({"approach_K": [0, 10, 20, 30]})", "\"train.approach_K\" must hold 1 to 3"},
      {R"({"furnace_approach_K": 600})", "\"train.furnace_approach_K\" must be from 0 to 500"},
      {R"({"air_inlet_C": -300})", "\"train.air_inlet_C\" must be from -73.15"},
      {R"({"acid_gas_inlet_C": "hot"})", "\"train.acid_gas_inlet_C\" must be a number"},
      {R"({"air_for_tail_ratio": -2})", "\"train.air_for_tail_ratio\" must be above 0"},
      {R"({"air_for_tail_ratio": 2, "air_for_ratio": 2})", "exclude each other"},
      {R"({"air_for_tail_ratio": 2, "oxidant_mol": 2})", "exclude each other"},
      {R"({"ammonia_slip_ppmv": -1})", "\"train.ammonia_slip_ppmv\" must be a number of at"},
      {R"({"tail_ratio_tolerance": 0})", "\"train.tail_ratio_tolerance\" must be a number above"},
      {R"({"dew_point_margin_K": 1e9})", "\"train.dew_point_margin_K\" must be from 0 to 500"},
      {R"({"stable_flame_C": 9000})", "\"train.stable_flame_C\" must be from"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.train);
    try {
      TrainSettingsOf(WithTrain(row.train), "caso.json");
      ADD_FAILURE() << "accepted";
    } catch (const BadInput& failure) {
      const std::string what = failure.what();
      // rfind from position 0 returns 0 only when the message starts with "caso.json: ".
      EXPECT_EQ(what.rfind("caso.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(row.mentions), std::string::npos) << what;
    }
  }
}

// Whatever is written reads back as the same settings, through the case file's text; the other
// sections stay where they were.
TEST(TrainSettingsTest, WrittenSettingsReadBackExactly) {
  // "train" sits between two other keys so the test can check that writing keeps the order of
  // sections.
  Case problem =
      ParseCase(R"({"feed": {"H2S": 1}, "inlet_temperature_C": 120.5, "train": {"converters": 1},)"
                R"( "target_ratio": 2.2})",
                "caso.json");
  TrainSettings settings;
  settings.Converters = 3;
  // Values such as 314.99999999999994, 0.1 + 0.2, 1/3 and 2.0000000000000004 need all 17
  // significant digits. Reading back equal therefore requires a text form that keeps every bit.
  settings.BoilerC = 314.99999999999994;
  settings.CondensersC = {{{170.1, 0.1 + 0.2, 150.0, 129.95}}};
  settings.ReheatC = {{{232.123456789, 1.0 / 3.0, 199.0}}};
  settings.Hydrolysis = 0.35;
  settings.AirForRatio = 2.0000000000000004;
  SetTrainSettings(problem, settings);
  // The existing "train" key is replaced in place: still three settings, train still second.
  ASSERT_EQ(problem.Settings.size(), 3u);
  EXPECT_EQ(problem.Settings[0].first, "inlet_temperature_C");
  EXPECT_EQ(problem.Settings[1].first, "train");
  EXPECT_EQ(problem.Settings[2].first, "target_ratio");
  const Case reread = ParseCase(FormatCase(problem), "caso.json");
  EXPECT_EQ(TrainSettingsOf(reread, "caso.json"), settings);
  // The furnace's section is read back unchanged beside the rewritten train.
  EXPECT_EQ(FurnaceSettingsOf(reread, "caso.json").InletTemperatureC, 120.5);

  // The plant's own settings: split flow, preheat, approach, air on the tail gas and the limits
  // of the warnings.
  TrainSettings plant;
  plant.AirForTailRatio = 1.9;
  plant.FurnaceFraction = 1.0 / 3.0;
  plant.AcidGasInletC = 230.5;
  plant.AirInletC = 0.1 + 0.2;
  plant.ApproachK = {{{15.0, 7.5, 0.0}}};
  plant.FurnaceApproachK = 40.0;
  plant.StableFlameC = 980.0;
  plant.AmmoniaDestructionC = 1300.0;
  plant.AmmoniaSlipPpmv = 25.0;
  plant.DewPointMarginK = 12.0;
  plant.TailRatioTolerance = 0.1;
  // The whole struct is compared, so any field left unset must come back at its default. The new
  // settings replace the old train entirely, not merge with it.
  SetTrainSettings(problem, plant);
  EXPECT_EQ(TrainSettingsOf(ParseCase(FormatCase(problem), "c"), "c"), plant);

  // A given oxidant and a fixed furnace temperature are allowed together, unlike air_for_ratio
  // with a furnace temperature.
  TrainSettings fixed;
  fixed.OxidantMol = 12.5;
  fixed.FurnaceC = 1050.25;
  SetTrainSettings(problem, fixed);
  EXPECT_EQ(TrainSettingsOf(ParseCase(FormatCase(problem), "c"), "c"), fixed);

  // A case without the key gets it at the end.
  Case plain = ParseCase(R"({"feed": {"H2S": 1}})", "c");
  // With no "train" key, one is appended; it is read back without a formatting round trip.
  SetTrainSettings(plain, settings);
  ASSERT_EQ(plain.Settings.size(), 1u);
  EXPECT_EQ(TrainSettingsOf(plain, "c"), settings);
}

// SetTrainSettings applies the reader's checks. The loop also requires that a refused write leaves
// no "train" key behind in the case.
TEST(TrainSettingsTest, TheWriterRefusesWhatTheReaderWould) {
  Case problem = ParseCase(R"({"feed": {"H2S": 1}})", "c");
  // Starts from default settings and applies one change, so each bad entry breaks exactly one
  // rule.
  const auto with = [](auto change) {
    TrainSettings s;
    change(s);
    return s;
  };
  const TrainSettings bad[] = {
      with([](TrainSettings& s) { s.Converters = 4; }),
      with([](TrainSettings& s) { s.CondensersC[4] = std::numeric_limits<double>::infinity(); }),
      with([](TrainSettings& s) { s.Hydrolysis = -0.5; }),
      with([](TrainSettings& s) {
        s.AirForRatio = 2.0;
        s.OxidantMol = 1.0;
      }),
  };
  for (const TrainSettings& s : bad) {
    EXPECT_THROW(SetTrainSettings(problem, s), BadInput);
    EXPECT_TRUE(problem.Settings.empty());
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Same as WithTrain, but splices the text in as the "tgtu" value.
Case WithTgtu(const std::string& tgtu) {
  return ParseCase(R"({"feed": {"H2S": 1}, "tgtu": )" + tgtu + "}", "caso.json");
}

// The tail-gas unit's keys become the core's conditions in K and atm; absent keys are the core's
// defaults, and what is written reads back to the same numbers.
TEST(TgtuSettingsTest, KeysBecomeTheCoresConditionsAndReadBack) {
  const TailGasConditions defaults;
  // An empty "tgtu" object must give the default TailGasConditions.
  const TailGasConditions none = TailGasConditionsOf(TgtuSettingsOf(WithTgtu("{}"), "caso.json"));
  EXPECT_EQ(none.HydrogenationInletK, defaults.HydrogenationInletK);
  EXPECT_EQ(none.LeastHydrogenDryFraction, defaults.LeastHydrogenDryFraction);
  EXPECT_EQ(none.QuenchOutletK, defaults.QuenchOutletK);
  EXPECT_EQ(none.H2SSlipPpmv, defaults.H2SSlipPpmv);
  EXPECT_EQ(none.CO2AbsorbedFraction, defaults.CO2AbsorbedFraction);
  EXPECT_EQ(none.RefluxDrumK, defaults.RefluxDrumK);
  // Pressure goes through a bar-to-atm conversion, so it is compared to within a few ulps.
  EXPECT_DOUBLE_EQ(none.RefluxDrumPressureAtm, defaults.RefluxDrumPressureAtm);

  const Case problem = WithTgtu(
      R"({"hydrogenation_inlet_C": 300, "h2_min_percent": 2.5, "quench_outlet_C": 35.5,
          "h2s_slip_ppmv": 250, "co2_absorbed_fraction": 0.3, "reflux_drum_C": 45,
          "reflux_drum_bar": 2.0265})");
  const TgtuSettings read = TgtuSettingsOf(problem, "caso.json");
  const TailGasConditions c = TailGasConditionsOf(read);
  // 300 °C is 573.15 K.
  EXPECT_EQ(c.HydrogenationInletK, 573.15);
  // h2_min_percent is stored as a fraction: 2.5 % becomes 0.025.
  EXPECT_EQ(c.LeastHydrogenDryFraction, 0.025);
  EXPECT_EQ(c.QuenchOutletK, 35.5 + 273.15);
  EXPECT_EQ(c.H2SSlipPpmv, 250.0);
  EXPECT_EQ(c.CO2AbsorbedFraction, 0.3);
  EXPECT_EQ(c.RefluxDrumK, 318.15);
  // 2.0265 bar divided by 1.01325 bar per atm gives 2 atm.
  EXPECT_DOUBLE_EQ(c.RefluxDrumPressureAtm, 2.0);  // 2.0265 bar
  EXPECT_NO_THROW(CheckTailGasConditions(c));

  // Writing the tgtu settings into a case that already has a train section must leave that section
  // readable.
  Case written = ParseCase(R"({"feed": {"H2S": 1}, "train": {"converters": 3}})", "caso.json");
  SetTgtuSettings(written, read);
  const Case back = ParseCase(FormatCase(written), "caso.json");
  EXPECT_EQ(TgtuSettingsOf(back, "caso.json"), read);
  EXPECT_EQ(TrainSettingsOf(back, "caso.json").Converters, 3);  // the other section kept
}

// As for the train, each damaged tgtu value must throw BadInput naming the file and the key. Here
// the file name may appear anywhere in the message.
TEST(TgtuSettingsTest, DamagedSettingsNameTheFileAndTheKey) {
  const struct {
    const char* tgtu;
    const char* mentions;
  } rows[] = {
      {"[1]", "\"tgtu\" must be an object of settings, not an array"},
      {R"({"hydrogenation_inlet_C": 3000})", "\"tgtu.hydrogenation_inlet_C\" must be from"},
      {R"({"h2_min_percent": -1})", "\"tgtu.h2_min_percent\" must be at least 0 and below 50"},
      {R"({"h2_min_percent": "1.5"})", "\"tgtu.h2_min_percent\" must be a number"},
      {R"({"quench_outlet_C": 0})", "\"tgtu.quench_outlet_C\" must be from 0.01 to 100 °C"},
      {R"({"h2s_slip_ppmv": 1e6})", "\"tgtu.h2s_slip_ppmv\" must be from 0 to 100000 ppmv"},
      {R"({"co2_absorbed_fraction": 1.5})", "\"tgtu.co2_absorbed_fraction\" must be from 0 to 1"},
      {R"({"reflux_drum_C": 200})", "\"tgtu.reflux_drum_C\" must be from 0.01 to 150 °C"},
      {R"({"reflux_drum_bar": 0})", "\"tgtu.reflux_drum_bar\" must be above 0"},
      // Water boils at 0.1 bar below 50 C: the drum would hold no liquid.
      {R"({"reflux_drum_bar": 0.1})", "above the vapour pressure of water"},
      {R"({"absorber": 1})", "unknown key \"tgtu.absorber\" (expected hydrogenation_inlet_C"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tgtu);
    try {
      TgtuSettingsOf(WithTgtu(row.tgtu), "caso.json");
      ADD_FAILURE() << "accepted";
    } catch (const BadInput& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("caso.json"), std::string::npos) << what;
      EXPECT_NE(what.find(row.mentions), std::string::npos) << what;
    }
  }
  // The writer refuses a quench outlet of 150 °C, which is outside the reader's 0.01 to 100 °C.
  TgtuSettings bad;
  bad.QuenchOutletC = 150.0;
  Case problem = WithTgtu("{}");
  EXPECT_THROW(SetTgtuSettings(problem, bad), BadInput);
}

}  // namespace
}  // namespace tav
