#pragma once
// Settings of the Claus train a case may carry under "train":
//   "train": {"converters": 2, "boiler_C": 315, "condensers_C": [170, 160, 150, 130],
//             "reheat_C": [232, 210, 199], "hydrolysis": 0, "air_for_ratio": 2,
//             "furnace_fraction": 1, "acid_gas_inlet_C": 25, "air_inlet_C": 25,
//             "approach_K": [0, 0, 0], "furnace_approach_K": 0, "stable_flame_C": 925,
//             "ammonia_destruction_C": 1250, "ammonia_slip_ppmv": 50, "dew_point_margin_K": 0,
//             "tail_ratio_tolerance": 0.25, "steam_bar": [41, 4.5], "feedwater_C": 120,
//             "incinerator_C": 650, "stack_o2_percent": 2}
// every key optional (the steam and stack keys written only where they differ from these). The
// furnace at the head of the train takes the case's furnace settings (inlet temperature, heat loss,
// oxidant) and, instead of the adiabatic furnace as fed, either "air_for_ratio" (the oxidant for
// that H2S/SO2 ratio at the first converter's inlet), "air_for_tail_ratio" (for that ratio in the
// tail gas) or "oxidant_mol" (that much O2 added); "furnace_temperature_C" fixes its temperature
// instead of the energy balance. The acid gas and the air enter at the case's inlet temperature
// unless "acid_gas_inlet_C" or "air_inlet_C" says otherwise; "approach_K" is one number for every
// converter or a list in train order.

#include <array>
#include <optional>
#include <string_view>

#include "claus/claus_train.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/one_based.hpp"
#include "run/case_file.hpp"

namespace tav {

// Temperatures in °C as the file or the window gives them, so that what is written reads back
// as the same numbers.
struct TrainSettings {
  int Converters = kDefaultConverters;
  double BoilerC = 315.0;
  // In train order; those of the units a train of fewer converters lacks are kept, unused.
  Array1<double, kMaxCondensers> CondensersC{{{170.0, 160.0, 150.0, 130.0}}};
  Array1<double, kMaxConverters> ReheatC{{{232.0, 210.0, 199.0}}};
  double Hydrolysis = 0.0;                // share of COS and CS2 hydrolysed in the first converter
  std::optional<double> AirForRatio;      // the furnace gets the oxidant for this H2S/SO2 ratio
  std::optional<double> OxidantMol;       // or this much O2 with its oxidant
  std::optional<double> FurnaceC;         // fixed furnace temperature; adiabatic when absent
  std::optional<double> AirForTailRatio;  // the oxidant for this H2S/SO2 in the tail gas
  double FurnaceFraction = 1.0;           // share of the acid gas through the furnace
  std::optional<double> AcidGasInletC;    // preheat; the furnace settings' inlet when absent
  std::optional<double> AirInletC;        // the acid gas's inlet when absent
  Array1<double, kMaxConverters> ApproachK{};  // each converter's approach to equilibrium
  double FurnaceApproachK = 0.0;
  double StableFlameC = 925.0;
  double AmmoniaDestructionC = 1250.0;
  double AmmoniaSlipPpmv = 50.0;
  double DewPointMarginK = 0.0;
  double TailRatioTolerance = 0.25;
  // Steam: the boiler's and the condensers' pressure in bar a, the feedwater; the stack.
  std::array<double, 2> SteamBar{41.0, 4.5};
  double FeedwaterC = 120.0;
  double IncineratorC = 650.0;
  double StackO2Percent = 2.0;
  friend bool operator==(const TrainSettings&, const TrainSettings&) = default;
};

// The train settings of a case; defaults where "train" or one of its keys is absent. BadInput
// naming `source` and the key ("train.reheat_C") for a value of the wrong kind or out of range,
// an unknown key, more temperatures than units, or "air_for_ratio" with "oxidant_mol" or with
// "furnace_temperature_C".
TrainSettings TrainSettingsOf(const Case& problem, std::string_view source);

// The same checks on settings about to be written or run; `source` names them in messages.
void CheckTrainSettings(const TrainSettings& settings, std::string_view source);

// Puts the settings into the case's "train" key, every key written (the other sections kept in
// place). BadInput for settings TrainSettingsOf would refuse.
void SetTrainSettings(Case& problem, const TrainSettings& settings);

// Settings of the tail-gas unit a case may carry under "tgtu":
//   "tgtu": {"hydrogenation_inlet_C": 280, "h2_min_percent": 1.5, "quench_outlet_C": 40,
//            "h2s_slip_ppmv": 10, "co2_absorbed_fraction": 0.15, "reflux_drum_C": 50,
//            "reflux_drum_bar": 1.9}
// every key optional. "h2_min_percent" is the least H2 left at the hydrogenation outlet (% by
// volume, dry); "h2s_slip_ppmv" the H2S the absorber leaves in the treated gas; the reflux drum's
// pressure is absolute.
struct TgtuSettings {
  double HydrogenationInletC = 280.0;
  double H2MinPercent = 1.5;
  double QuenchOutletC = 40.0;
  double H2SSlipPpmv = 10.0;
  double CO2AbsorbedFraction = 0.15;
  double RefluxDrumC = 50.0;
  double RefluxDrumBar = 1.9;
  friend bool operator==(const TgtuSettings&, const TgtuSettings&) = default;
};

// The tail-gas settings of a case; defaults where "tgtu" or one of its keys is absent. BadInput
// naming `source` and the key ("tgtu.quench_outlet_C") for a value that is not a finite number or
// is out of its range, or an unknown key.
TgtuSettings TgtuSettingsOf(const Case& problem, std::string_view source);

// The same checks on settings about to be written or run.
void CheckTgtuSettings(const TgtuSettings& settings, std::string_view source);

// Puts the settings into the case's "tgtu" key, every key written (the other sections kept in
// place). BadInput for settings TgtuSettingsOf would refuse.
void SetTgtuSettings(Case& problem, const TgtuSettings& settings);

// What the core's tail-gas unit runs, in K and atm (the loop's tolerance and passes its own).
TailGasConditions TailGasConditionsOf(const TgtuSettings& settings);

// What the core's train runs: the case's pressure and restrictions, the furnace settings and the
// train settings, in K. Without a ratio of the train's own, TargetRatio is the furnace settings'.
TrainConditions TrainConditionsOf(const Case& problem, const FurnaceSettings& furnace,
                                  const TrainSettings& train);

}  // namespace tav
