/*
 * Reads, checks, writes and converts the "train" and "tgtu" settings of a case, each kept as JSON
 * text under its key in the case's Settings list. TrainSettingsOf and TgtuSettingsOf read every
 * entry with that key onto default settings, then check the result as a whole. SetTrainSettings
 * and SetTgtuSettings run the same checks first and then replace or add the entry's text, so a
 * refused setting never reaches the case. TrainConditionsOf and TailGasConditionsOf turn checked
 * settings in °C, bar and percent into the calculation's conditions in K, MPa or atm and
 * fractions. Refusals here go through a reader's Fail, with the dotted key, the reason and the
 * value.
 */
#include "run/train_settings.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "claus/sulfur_vapour.hpp"
#include "model/errors.hpp"
#include "run/case_json.hpp"

namespace tav {
namespace {

using Json = CaseJson;  // keys written in the documented order

constexpr std::string_view kTrainKey = "train";
// This list is only the text of the unknown-key message. The keys actually taken are those
// TrainSettingsOf tests one by one, so a new key must be added to both.
constexpr const char* kKnownKeys =
    "converters, boiler_C, condensers_C, reheat_C, hydrolysis, air_for_ratio, oxidant_mol, "
    "furnace_temperature_C, air_for_tail_ratio, furnace_fraction, acid_gas_inlet_C, air_inlet_C, "
    "approach_K, furnace_approach_K, stable_flame_C, ammonia_destruction_C, ammonia_slip_ppmv, "
    "dew_point_margin_K, tail_ratio_tolerance, steam_bar, feedwater_C, incinerator_C, "
    "stack_o2_percent";

// A number as the case writer writes it: the shortest text that reads back to the same double.
std::string Shortest(double value) {
  return Json(value).dump();
}

// A CaseReader that can also read a list into a 1-based array.
class TrainReader : public CaseReader {
 public:
  using CaseReader::CaseReader;

  // A list of temperatures in train order, at most `most` of them; the ones it leaves out keep
  // their values in `into`.
  template <int N>
  void Temperatures(const Json& value, const std::string& key, Array1<double, N>& into) const {
    // Only arrays are taken here: a single number is refused, which is why approach_K tests for an
    // array before calling this.
    if (!value.is_array())
      Fail(QuoteName(key) + " must be an array of temperatures in C, not " + DescribeValue(value));
    // An empty list is refused too. With N of 3, [250, 230] is taken and [250, 230, 220, 210] is
    // refused.
    if (value.empty() || value.size() > static_cast<std::size_t>(N))
      Fail(QuoteName(key) + " must hold 1 to " + std::to_string(N) + " temperatures, not " +
           std::to_string(value.size()));
    int i = 0;
    // The pre-increment puts the first item at index 1; a list of 2 leaves index 3 onward as they
    // were.
    for (const Json& item : value) into[++i] = Number(item, key);
  }
};

void CheckTemperature(const TrainReader& reader, const std::string& key, double celsius) {
  // InletTemperatureProblem gives a reason to append, or null for a temperature it takes. The
  // message reads key, reason, then the value in the case writer's shortest form.
  if (const char* why = InletTemperatureProblem(celsius))
    reader.Fail(QuoteName(key) + why + ", not " + Shortest(celsius));
}

// Tests a whole TrainSettings, defaults included, and fails at the first refusal. Conditions are
// written as !(in range) so that a NaN, for which every comparison is false, is refused as out of
// range.
void Check(const TrainReader& reader, const TrainSettings& s) {
  if (!(s.Converters >= 1 && s.Converters <= kMaxConverters))
    reader.Fail("\"train.converters\" must be 1, 2 or 3, not " + std::to_string(s.Converters));
  CheckTemperature(reader, "train.boiler_C", s.BoilerC);
  // Every condenser and reheat slot is checked, not only those a list gave. A shorter list leaves
  // the rest at their defaults, and TrainConditionsOf still passes those on.
  for (int i = 1; i <= kMaxCondensers; ++i)
    CheckTemperature(reader, "train.condensers_C", s.CondensersC[i]);
  for (int i = 1; i <= kMaxConverters; ++i)
    CheckTemperature(reader, "train.reheat_C", s.ReheatC[i]);
  // Hydrolysis is a fraction: 0 is taken, 1 is not.
  if (!(s.Hydrolysis >= 0.0 && s.Hydrolysis < 1.0))
    reader.Fail("\"train.hydrolysis\" must be at least 0 and below 1, not " +
                Shortest(s.Hydrolysis));
  if (s.AirForRatio) {
    if (const char* why = TargetRatioProblem(*s.AirForRatio))
      reader.Fail("\"train.air_for_ratio\"" + std::string(why) + ", not " +
                  Shortest(*s.AirForRatio));
  }
  if (s.OxidantMol && !(std::isfinite(*s.OxidantMol) && *s.OxidantMol >= 0.0))
    reader.Fail("\"train.oxidant_mol\" must be a number of at least 0, not " +
                Shortest(*s.OxidantMol));
  if (s.FurnaceC) CheckTemperature(reader, "train.furnace_temperature_C", *s.FurnaceC);
  if (s.AirForTailRatio) {
    if (const char* why = TargetRatioProblem(*s.AirForTailRatio))
      reader.Fail("\"train.air_for_tail_ratio\"" + std::string(why) + ", not " +
                  Shortest(*s.AirForTailRatio));
  }
  if (!(s.FurnaceFraction >= kLeastFurnaceFraction && s.FurnaceFraction <= 1.0))
    reader.Fail("\"train.furnace_fraction\" must be from 1/3 to 1, not " +
                Shortest(s.FurnaceFraction));
  if (s.AcidGasInletC) CheckTemperature(reader, "train.acid_gas_inlet_C", *s.AcidGasInletC);
  if (s.AirInletC) CheckTemperature(reader, "train.air_inlet_C", *s.AirInletC);
  // Each converter slot is checked; the message shows the first value refused.
  for (int i = 1; i <= kMaxConverters; ++i)
    if (!(s.ApproachK[i] >= 0.0 && s.ApproachK[i] <= kLargestApproachK))
      reader.Fail("\"train.approach_K\" must be from 0 to 500, not " + Shortest(s.ApproachK[i]));
  if (!(s.FurnaceApproachK >= 0.0 && s.FurnaceApproachK <= kLargestApproachK))
    reader.Fail("\"train.furnace_approach_K\" must be from 0 to 500, not " +
                Shortest(s.FurnaceApproachK));
  CheckTemperature(reader, "train.stable_flame_C", s.StableFlameC);
  CheckTemperature(reader, "train.ammonia_destruction_C", s.AmmoniaDestructionC);
  if (!(std::isfinite(s.AmmoniaSlipPpmv) && s.AmmoniaSlipPpmv >= 0.0))
    reader.Fail("\"train.ammonia_slip_ppmv\" must be a number of at least 0, not " +
                Shortest(s.AmmoniaSlipPpmv));
  if (!(s.DewPointMarginK >= 0.0 && s.DewPointMarginK <= kLargestApproachK))
    reader.Fail("\"train.dew_point_margin_K\" must be from 0 to 500, not " +
                Shortest(s.DewPointMarginK));
  if (!(std::isfinite(s.TailRatioTolerance) && s.TailRatioTolerance > 0.0))
    reader.Fail("\"train.tail_ratio_tolerance\" must be a number above 0, not " +
                Shortest(s.TailRatioTolerance));
  // At most one of air_for_ratio, air_for_tail_ratio and oxidant_mol may be set, the third pair
  // being tested further down. TrainConditionsOf picks a single air mode and would drop the others
  // without a word.
  if (s.AirForTailRatio && s.AirForRatio)
    reader.Fail("\"train.air_for_ratio\" and \"train.air_for_tail_ratio\" exclude each other");
  if (s.AirForTailRatio && s.OxidantMol)
    reader.Fail("\"train.air_for_tail_ratio\" and \"train.oxidant_mol\" exclude each other");
  for (double bar : s.SteamBar)
    if (!(bar >= 0.1 && bar < 220.0))
      reader.Fail("\"train.steam_bar\" must be at least 0.1 and below 220 bar a, not " +
                  Shortest(bar));
  // The steam pressures were checked just above, so the saturation temperature is only asked
  // between 0.1 and 220 bar. Bar / 10 is MPa, so 4 bar is 0.4 MPa, and the lower of the two
  // pressures sets the limit.
  if (!(s.FeedwaterC >= 0.0 &&
        s.FeedwaterC + kCelsiusToKelvin <
            SaturationTemperatureK(std::min(s.SteamBar[0], s.SteamBar[1]) / 10.0)))
    reader.Fail(
        "\"train.feedwater_C\" must be at least 0 and below the boiling point at the "
        "lower steam pressure, not " +
        Shortest(s.FeedwaterC));
  CheckTemperature(reader, "train.incinerator_C", s.IncineratorC);
  if (!(s.StackO2Percent >= 0.0 && s.StackO2Percent < 20.0))
    reader.Fail("\"train.stack_o2_percent\" must be at least 0 and below 20, not " +
                Shortest(s.StackO2Percent));
  if (s.AirForRatio && s.OxidantMol)
    reader.Fail("\"train.air_for_ratio\" and \"train.oxidant_mol\" exclude each other");
  // The oxidant for a ratio is found from the furnace's energy balance, which a fixed
  // temperature replaces.
  if (s.AirForRatio && s.FurnaceC)
    reader.Fail(
        "\"train.air_for_ratio\" and \"train.furnace_temperature_C\" exclude each other (the "
        "oxidant for a ratio is found in the adiabatic furnace only)");
}

}  // namespace

void CheckTrainSettings(const TrainSettings& settings, std::string_view source) {
  // The reader is made here only so that Check can report through it under `source`.
  Check(TrainReader(source), settings);
}

// Starts from default settings and reads every "train" entry in turn. A key given twice keeps the
// later value, and a key left out keeps its default. The whole is checked once at the end, so
// rules across keys see the final values.
TrainSettings TrainSettingsOf(const Case& problem, std::string_view source) {
  const TrainReader reader(source);
  TrainSettings settings;
  for (const auto& [key, text] : problem.Settings) {
    if (key != kTrainKey) continue;
    const Json value = reader.Section(text, std::string(kTrainKey));
    if (!value.is_object())
      reader.Fail("\"train\" must be an object of settings, not " + DescribeValue(value));
    for (const auto& [name, item] : value.items()) {
      const std::string where = "train." + name;
      if (name == "converters") {
        // The count must equal 1, 2 or 3 exactly: 2.5 is refused here rather than cut down by the
        // cast.
        const double count = reader.Number(item, where);
        if (!(count == 1.0 || count == 2.0 || count == 3.0))
          reader.Fail(QuoteName(where) + " must be 1, 2 or 3, not " + item.dump());
        settings.Converters = static_cast<int>(count);
      } else if (name == "boiler_C") {
        settings.BoilerC = reader.Number(item, where);
      } else if (name == "condensers_C") {
        reader.Temperatures(item, where, settings.CondensersC);
      } else if (name == "reheat_C") {
        reader.Temperatures(item, where, settings.ReheatC);
      } else if (name == "hydrolysis") {
        settings.Hydrolysis = reader.Number(item, where);
      } else if (name == "air_for_ratio") {
        settings.AirForRatio = reader.Number(item, where);
      } else if (name == "oxidant_mol") {
        settings.OxidantMol = reader.Number(item, where);
      } else if (name == "furnace_temperature_C") {
        settings.FurnaceC = reader.Number(item, where);
      } else if (name == "air_for_tail_ratio") {
        settings.AirForTailRatio = reader.Number(item, where);
      } else if (name == "furnace_fraction") {
        settings.FurnaceFraction = reader.Number(item, where);
      } else if (name == "acid_gas_inlet_C") {
        settings.AcidGasInletC = reader.Number(item, where);
      } else if (name == "air_inlet_C") {
        settings.AirInletC = reader.Number(item, where);
      } else if (name == "approach_K") {
        // One number for every converter, or a list in train order.
        if (item.is_array()) {
          // A list fills converter slots in order and keeps the rest; a single number sets every
          // slot, so 10 gives 10 in each.
          reader.Temperatures(item, where, settings.ApproachK);
        } else {
          const double approach = reader.Number(item, where);
          for (int i = 1; i <= kMaxConverters; ++i) settings.ApproachK[i] = approach;
        }
      } else if (name == "furnace_approach_K") {
        settings.FurnaceApproachK = reader.Number(item, where);
      } else if (name == "stable_flame_C") {
        settings.StableFlameC = reader.Number(item, where);
      } else if (name == "ammonia_destruction_C") {
        settings.AmmoniaDestructionC = reader.Number(item, where);
      } else if (name == "ammonia_slip_ppmv") {
        settings.AmmoniaSlipPpmv = reader.Number(item, where);
      } else if (name == "dew_point_margin_K") {
        settings.DewPointMarginK = reader.Number(item, where);
      } else if (name == "tail_ratio_tolerance") {
        settings.TailRatioTolerance = reader.Number(item, where);
      } else if (name == "steam_bar") {
        // A pair is required, boiler first and then condensers; there is no single-number form.
        if (!item.is_array() || item.size() != 2)
          reader.Fail(QuoteName(where) +
                      " must be an array of two pressures in bar a (boiler, "
                      "condensers), not " +
                      DescribeValue(item));
        settings.SteamBar = {reader.Number(item[0], where), reader.Number(item[1], where)};
      } else if (name == "feedwater_C") {
        settings.FeedwaterC = reader.Number(item, where);
      } else if (name == "incinerator_C") {
        settings.IncineratorC = reader.Number(item, where);
      } else if (name == "stack_o2_percent") {
        settings.StackO2Percent = reader.Number(item, where);
      } else {
        // Any other key is refused, listing the accepted ones.
        reader.Fail("unknown key " + QuoteName(where) + " (expected " + kKnownKeys + ")");
      }
    }
  }
  Check(reader, settings);
  return settings;
}

void SetTrainSettings(Case& problem, const TrainSettings& settings) {
  // The check runs before anything is written, so a case never holds train settings that
  // TrainSettingsOf would refuse.
  CheckTrainSettings(settings, "train settings");
  Json train = Json::object();
  // The core keys are always written, and every condenser, reheat and approach slot in full, so
  // reading back restores every slot and not only the first ones.
  train["converters"] = settings.Converters;
  train["boiler_C"] = settings.BoilerC;
  Json condensers = Json::array();
  for (int i = 1; i <= kMaxCondensers; ++i) condensers.push_back(settings.CondensersC[i]);
  train["condensers_C"] = std::move(condensers);
  Json reheat = Json::array();
  for (int i = 1; i <= kMaxConverters; ++i) reheat.push_back(settings.ReheatC[i]);
  train["reheat_C"] = std::move(reheat);
  train["hydrolysis"] = settings.Hydrolysis;
  // Optional settings are written only when set, so reading back leaves them unset.
  if (settings.AirForRatio) train["air_for_ratio"] = *settings.AirForRatio;
  if (settings.OxidantMol) train["oxidant_mol"] = *settings.OxidantMol;
  if (settings.FurnaceC) train["furnace_temperature_C"] = *settings.FurnaceC;
  if (settings.AirForTailRatio) train["air_for_tail_ratio"] = *settings.AirForTailRatio;
  train["furnace_fraction"] = settings.FurnaceFraction;
  if (settings.AcidGasInletC) train["acid_gas_inlet_C"] = *settings.AcidGasInletC;
  if (settings.AirInletC) train["air_inlet_C"] = *settings.AirInletC;
  Json approach = Json::array();
  for (int i = 1; i <= kMaxConverters; ++i) approach.push_back(settings.ApproachK[i]);
  train["approach_K"] = std::move(approach);
  train["furnace_approach_K"] = settings.FurnaceApproachK;
  train["stable_flame_C"] = settings.StableFlameC;
  train["ammonia_destruction_C"] = settings.AmmoniaDestructionC;
  train["ammonia_slip_ppmv"] = settings.AmmoniaSlipPpmv;
  train["dew_point_margin_K"] = settings.DewPointMarginK;
  train["tail_ratio_tolerance"] = settings.TailRatioTolerance;
  // These four are written only when they differ from a default TrainSettings. Reading back starts
  // from the same defaults, so leaving them out gives the same values.
  const TrainSettings defaults;
  if (settings.SteamBar != defaults.SteamBar)
    train["steam_bar"] = Json::array({settings.SteamBar[0], settings.SteamBar[1]});
  if (settings.FeedwaterC != defaults.FeedwaterC) train["feedwater_C"] = settings.FeedwaterC;
  if (settings.IncineratorC != defaults.IncineratorC)
    train["incinerator_C"] = settings.IncineratorC;
  if (settings.StackO2Percent != defaults.StackO2Percent)
    train["stack_o2_percent"] = settings.StackO2Percent;

  const std::string text = train.dump();
  // The first "train" entry gets the new text in place, keeping its position; a case without one
  // gets it appended.
  const auto found = std::find_if(problem.Settings.begin(), problem.Settings.end(),
                                  [](const auto& setting) { return setting.first == kTrainKey; });
  if (found != problem.Settings.end())
    found->second = text;
  else
    problem.Settings.emplace_back(std::string(kTrainKey), text);
}

TrainConditions TrainConditionsOf(const Case& problem, const FurnaceSettings& furnace,
                                  const TrainSettings& train) {
  // Converts without checking, so it relies on settings that passed Check. °C becomes K by adding
  // kCelsiusToKelvin.
  TrainConditions conditions;
  conditions.ConverterCount = train.Converters;
  conditions.BoilerOutletK = train.BoilerC + kCelsiusToKelvin;
  for (int i = 1; i <= kMaxCondensers; ++i)
    conditions.CondenserK[i] = train.CondensersC[i] + kCelsiusToKelvin;
  for (int i = 1; i <= kMaxConverters; ++i)
    conditions.ReheatK[i] = train.ReheatC[i] + kCelsiusToKelvin;
  conditions.HydrolysisFraction = train.Hydrolysis;
  // Without its own acid gas inlet temperature, the train uses the furnace settings' inlet
  // temperature.
  conditions.Furnace.InletTemperatureK =
      train.AcidGasInletC.value_or(furnace.InletTemperatureC) + kCelsiusToKelvin;
  // Air at the acid gas's temperature unless preheated apart; 0 keeps the furnace's one inlet.
  if (train.AirInletC)
    conditions.Furnace.AirInletTemperatureK = *train.AirInletC + kCelsiusToKelvin;
  conditions.Furnace.ApproachK = train.FurnaceApproachK;
  conditions.FurnaceFraction = train.FurnaceFraction;
  conditions.ApproachK = train.ApproachK;
  conditions.Limits.StableFlameK = train.StableFlameC + kCelsiusToKelvin;
  conditions.Limits.AmmoniaDestructionK = train.AmmoniaDestructionC + kCelsiusToKelvin;
  conditions.Limits.AmmoniaSlipPpmv = train.AmmoniaSlipPpmv;
  conditions.Limits.DewPointMarginK = train.DewPointMarginK;
  conditions.Limits.TailRatioTolerance = train.TailRatioTolerance;
  conditions.Furnace.HeatLossPercent = furnace.HeatLossPercent;
  conditions.Furnace.PressureAtm = problem.PressureAtm;
  conditions.Furnace.Restrictions = problem.Restrictions;
  // The furnace settings give the oxidant's O2 fraction and the default target ratio; a train
  // ratio setting below overrides the ratio.
  conditions.OxygenFraction = furnace.OxidantO2Fraction;
  conditions.TargetRatio = furnace.TargetRatio;
  // The branches are tried in this order, but Check lets at most one of the three be set. With
  // none of them, Air keeps whatever TrainConditions starts with.
  if (train.AirForRatio) {
    conditions.Air = FurnaceAir::ForRatio;
    conditions.TargetRatio = *train.AirForRatio;
  } else if (train.AirForTailRatio) {
    conditions.Air = FurnaceAir::ForTailRatio;
    conditions.TargetRatio = *train.AirForTailRatio;
  } else if (train.OxidantMol) {
    conditions.Air = FurnaceAir::GivenOxidant;
    conditions.OxidantO2Mol = *train.OxidantMol;
  }
  // A fixed furnace temperature is passed on only when given; otherwise the field keeps its
  // initial value.
  if (train.FurnaceC) conditions.FurnaceTemperatureK = *train.FurnaceC + kCelsiusToKelvin;
  // Bar / 10 gives MPa: 5 bar is 0.5 MPa.
  conditions.Steam.BoilerMPa = train.SteamBar[0] / 10.0;
  conditions.Steam.CondenserMPa = train.SteamBar[1] / 10.0;
  conditions.Steam.FeedwaterK = train.FeedwaterC + kCelsiusToKelvin;
  conditions.Stack.FlueGasK = train.IncineratorC + kCelsiusToKelvin;
  conditions.Stack.O2PercentWet = train.StackO2Percent;
  return conditions;
}

namespace {

constexpr std::string_view kTgtuKey = "tgtu";

// Each key of "tgtu", its member and why a value is refused (null when it is taken). The ranges
// are those the tail-gas unit checks, in the case's units.
struct TgtuKey {
  const char* Name;
  // Pointer to the member the key reads and writes, so one table drives reading, checking and
  // writing.
  double TgtuSettings::*Value;
  // Gets the whole settings as well as the value, for checks that depend on another key. Null
  // means the value is taken; otherwise the text is appended after the quoted key.
  const char* (*Problem)(const TgtuSettings&, double);
};

const char* HydrogenationProblem(const TgtuSettings&, double c) {
  const double k = c + kCelsiusToKelvin;
  // The range is tested in kelvin against the train's limits; the message gives those limits in
  // °C.
  return k >= kTrainLowestK && k <= kTrainHighestK ? nullptr : " must be from -73.15 to 2226.85 °C";
}
const char* H2MinProblem(const TgtuSettings&, double percent) {
  return percent >= 0.0 && percent < 50.0 ? nullptr : " must be at least 0 and below 50 %";
}
const char* QuenchProblem(const TgtuSettings&, double c) {
  return c >= 0.01 && c <= 100.0 ? nullptr : " must be from 0.01 to 100 °C";
}
const char* SlipProblem(const TgtuSettings&, double ppmv) {
  return ppmv >= 0.0 && ppmv <= 1e5 ? nullptr : " must be from 0 to 100000 ppmv";
}
const char* CO2Problem(const TgtuSettings&, double fraction) {
  return fraction >= 0.0 && fraction <= 1.0 ? nullptr : " must be from 0 to 1";
}
const char* DrumTemperatureProblem(const TgtuSettings&, double c) {
  return c >= 0.01 && c <= 150.0 ? nullptr : " must be from 0.01 to 150 °C";
}
// Above the vapour pressure of water at the drum's temperature, or the drum holds no liquid.
const char* DrumPressureProblem(const TgtuSettings& s, double bar) {
  // 1 atm is 1.01325 bar, so the limit of 50 atm appears as 50.6625 bar in the message.
  const double atm = bar * kBarToAtm;
  // The drum temperature is used only when it is itself in range, so the vapour pressure is asked
  // only at a temperature its own check takes. Otherwise only the 0 to 50 atm bound applies.
  const bool drumKnown = s.RefluxDrumC >= 0.01 && s.RefluxDrumC <= 150.0;
  if (!(atm > 0.0 && atm <= 50.0)) return " must be above 0 and at most 50.6625 bar a";
  // Written as a negation so that a pressure equal to the vapour pressure, or a NaN vapour
  // pressure, is refused.
  if (drumKnown && !(WaterSaturationPressureAtm(s.RefluxDrumC + kCelsiusToKelvin) < atm))
    return " must be above the vapour pressure of water at \"tgtu.reflux_drum_C\"";
  return nullptr;
}

// The table's order is the order in which keys are checked, written by SetTgtuSettings and listed
// in the unknown-key message. reflux_drum_C comes before reflux_drum_bar, so a bad drum
// temperature is reported before the pressure check that uses it.
constexpr TgtuKey kTgtuKeys[] = {
    {"hydrogenation_inlet_C", &TgtuSettings::HydrogenationInletC, HydrogenationProblem},
    {"h2_min_percent", &TgtuSettings::H2MinPercent, H2MinProblem},
    {"quench_outlet_C", &TgtuSettings::QuenchOutletC, QuenchProblem},
    {"h2s_slip_ppmv", &TgtuSettings::H2SSlipPpmv, SlipProblem},
    {"co2_absorbed_fraction", &TgtuSettings::CO2AbsorbedFraction, CO2Problem},
    {"reflux_drum_C", &TgtuSettings::RefluxDrumC, DrumTemperatureProblem},
    {"reflux_drum_bar", &TgtuSettings::RefluxDrumBar, DrumPressureProblem},
};

void CheckTgtu(const CaseReader& reader, const TgtuSettings& s) {
  // The first refused key fails the check; each check is passed the whole settings and its own
  // member.
  for (const TgtuKey& key : kTgtuKeys)
    if (const char* why = key.Problem(s, s.*key.Value))
      reader.Fail("\"tgtu." + std::string(key.Name) + "\"" + why + ", not " +
                  Shortest(s.*key.Value));
}

}  // namespace

void CheckTgtuSettings(const TgtuSettings& settings, std::string_view source) {
  CheckTgtu(CaseReader(source), settings);
}

TgtuSettings TgtuSettingsOf(const Case& problem, std::string_view source) {
  const CaseReader reader(source);
  // Same pattern as for the train: defaults, then every "tgtu" entry in turn with later keys
  // overriding earlier ones, then one check of the whole.
  TgtuSettings settings;
  for (const auto& [key, text] : problem.Settings) {
    if (key != kTgtuKey) continue;
    const Json value = reader.Section(text, std::string(kTgtuKey));
    if (!value.is_object())
      reader.Fail("\"tgtu\" must be an object of settings, not " + DescribeValue(value));
    for (const auto& [name, item] : value.items()) {
      const std::string where = "tgtu." + name;
      const auto* known = std::find_if(std::begin(kTgtuKeys), std::end(kTgtuKeys),
                                       [&](const TgtuKey& k) { return name == k.Name; });
      if (known == std::end(kTgtuKeys)) {
        // The list of names is built from the table, so the message follows any key added to it.
        std::string names;
        for (const TgtuKey& k : kTgtuKeys)
          names += (names.empty() ? "" : ", ") + std::string(k.Name);
        reader.Fail("unknown key " + QuoteName(where) + " (expected " + names + ")");
      }
      // Every tgtu value is a plain number, stored through the member pointer of the matching
      // table row.
      settings.*known->Value = reader.Number(item, where);
    }
  }
  CheckTgtu(reader, settings);
  return settings;
}

void SetTgtuSettings(Case& problem, const TgtuSettings& settings) {
  CheckTgtuSettings(settings, "tail-gas unit settings");
  Json tgtu = Json::object();
  // Unlike the train settings, every key is written, defaults included, in table order.
  for (const TgtuKey& key : kTgtuKeys) tgtu[key.Name] = settings.*key.Value;
  const std::string text = tgtu.dump();
  const auto found = std::find_if(problem.Settings.begin(), problem.Settings.end(),
                                  [](const auto& setting) { return setting.first == kTgtuKey; });
  // The first "tgtu" entry is replaced in place; otherwise a new one is appended.
  if (found != problem.Settings.end())
    found->second = text;
  else
    problem.Settings.emplace_back(std::string(kTgtuKey), text);
}

TailGasConditions TailGasConditionsOf(const TgtuSettings& settings) {
  // No check here. Percent / 100 gives a fraction (2 % is 0.02), bar times kBarToAtm gives atm,
  // and °C plus kCelsiusToKelvin gives K.
  TailGasConditions c;
  c.HydrogenationInletK = settings.HydrogenationInletC + kCelsiusToKelvin;
  c.LeastHydrogenDryFraction = settings.H2MinPercent / 100.0;
  c.QuenchOutletK = settings.QuenchOutletC + kCelsiusToKelvin;
  c.H2SSlipPpmv = settings.H2SSlipPpmv;
  c.CO2AbsorbedFraction = settings.CO2AbsorbedFraction;
  c.RefluxDrumK = settings.RefluxDrumC + kCelsiusToKelvin;
  c.RefluxDrumPressureAtm = settings.RefluxDrumBar * kBarToAtm;
  return c;
}

}  // namespace tav
