#pragma once
// The plant's units: the furnace (its adiabatic temperature and air, furnace.hpp), then the
// waste-heat boiler, sulfur condensers, reheaters and catalytic converters, each a function from
// the gas that enters to the gas that leaves and the sulfur it removed, and the whole train built
// from them with its sulfur recovery.

#include <cstdint>
#include <string>
#include <vector>

#include "claus/furnace.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/errors.hpp"
#include "model/language.hpp"

namespace tav {

inline constexpr double kCelsiusToKelvin = 273.15;
inline constexpr int kMaxConverters = 3;
inline constexpr int kMaxCondensers = kMaxConverters + 1;
inline constexpr int kDefaultConverters = 2;
inline constexpr double kDefaultBoilerOutletK = 315.0 + kCelsiusToKelvin;
// Condensers in the order of the train: after the boiler, then after each converter.
inline constexpr Array1<double, kMaxCondensers> kDefaultCondenserK{
    {{170.0 + kCelsiusToKelvin, 160.0 + kCelsiusToKelvin, 150.0 + kCelsiusToKelvin,
      130.0 + kCelsiusToKelvin}}};
// Converter inlet temperatures, reached by the reheater before each converter.
inline constexpr Array1<double, kMaxConverters> kDefaultReheatK{
    {{232.0 + kCelsiusToKelvin, 210.0 + kCelsiusToKelvin, 199.0 + kCelsiusToKelvin}}};

// A gas between two units.
struct ProcessGas {
  Composition Amounts{};
  double TemperatureK = 0.0;
  double PressureAtm = 1.0;
};

// What leaves a unit. Failed: Message says why, Outlet is meaningless.
struct UnitOutlet {
  SolveStatus Status = SolveStatus::Solved;
  std::string Message;
  ProcessGas Outlet{};
  double SulfurRemovedMol = 0.0;  // S atoms left as liquid (condensers only)
  int32_t SolveCount = 0;
  // Spanish, for the user: a unit asked to go against its purpose (a boiler or condenser that
  // heats the gas, a reheater that cools it) does as asked and says so here.
  std::vector<std::string> Warnings;
};

// Atoms of sulfur in a composition (species 1..14).
double SulfurAtoms(const Composition& amounts);

// Cooled to `outletK`: H2S, H2, CO, COS and CS2 keep their amounts, the rest (SO2 and the sulfur
// vapour's S2/S6/S8 split) is the restricted equilibrium at the outlet temperature.
UnitOutlet WasteHeatBoiler(EquilibriumSolver& solver, const ProcessGas& inlet, double outletK);

// Cooled to `temperatureK`: the sulfur vapour is split among S2, S6 and S8 at that temperature;
// when its partial pressure (per molecule) exceeds the vapour pressure of liquid sulfur, the
// excess leaves as liquid, so that the gas leaves saturated. Nothing else changes.
UnitOutlet SulfurCondenser(EquilibriumSolver& solver, const ProcessGas& inlet, double temperatureK);

// Heated to `outletK` without reaction; asked to cool, it cools, with a warning.
UnitOutlet Reheater(const ProcessGas& inlet, double outletK);

// Beds fall short of equilibrium by an approach temperature of at most this.
inline constexpr double kLargestApproachK = 500.0;
// BadInput for an approach temperature out of 0..kLargestApproachK.
void CheckApproach(double approachK);

// The adiabatic catalytic converter: the Claus reaction at equilibrium, COS, CS2, H2 and CO held at
// their inlet amounts (less the `hydrolysisFraction` of COS and CS2 hydrolysed to H2S and CO2
// beforehand), at the temperature where the outlet's enthalpy equals the inlet's. With an
// `approachK` above 0 the outlet's composition is the equilibrium of the outlet temperature plus
// it (a bed that falls short of equilibrium). Hydrocarbons (species 15-24) pass unchanged.
UnitOutlet CatalyticConverter(EquilibriumSolver& solver, const ProcessGas& inlet,
                              double hydrolysisFraction = 0.0, double approachK = 0.0);

// ---- The stack ----------------------------------------------------------------------------------

inline constexpr double kDefaultIncineratorK = 650.0 + kCelsiusToKelvin;
inline constexpr double kDefaultStackO2Percent = 2.0;  // by volume, wet
// Fuel and air come in at 25 °C.
inline constexpr double kIncineratorInletK = 298.15;
// The O2 share to which stack emissions are corrected: that of dry air, in percent.
inline constexpr double kDryAirO2Percent = 20.9;

struct IncineratorConditions {
  double FlueGasK = kDefaultIncineratorK;
  double O2PercentWet = kDefaultStackO2Percent;
};

// What leaves the stack. Failed: Message says why, the amounts are meaningless.
struct IncineratorResult {
  SolveStatus Status = SolveStatus::Failed;
  std::string Message;  // Spanish, for the user
  double TemperatureK = 0.0;
  Composition Fuel{};     // CH4
  Composition Air{};      // O2 with its N2
  Composition FlueGas{};  // SO2, CO2, H2O, N2, O2
  double O2PercentDry = 0.0;
  double SO2PpmvDry = 0.0;
  double SO2PpmvDryZeroO2 = 0.0;  // corrected to 0 % O2: ppmv x 20.9 / (20.9 - O2 % dry)
};

// The thermal incinerator: every sulfur species of the tail gas burnt to SO2, H2, CO, COS, CS2,
// NH3 (to N2) and hydrocarbons burnt, with CH4 fuel and air (both at 25 °C) such that the flue gas
// leaves at its temperature holding its share of O2 (wet), adiabatic. Both follow from the
// element and enthalpy balances, which are linear in the fuel and the air. Failed when no
// amounts of fuel and air at or above zero do it (the tail gas alone burns hotter, or the
// temperature is beyond what the fuel reaches). Conditions out of range raise BadInput.
IncineratorResult Incinerator(const DataBank& bank, const ProcessGas& tailGas,
                              const IncineratorConditions& conditions);

// ---- Steam --------------------------------------------------------------------------------------

inline constexpr double kDefaultBoilerSteamMPa = 4.1;      // 41 bar a
inline constexpr double kDefaultCondenserSteamMPa = 0.45;  // 4.5 bar a
inline constexpr double kDefaultFeedwaterK = 120.0 + kCelsiusToKelvin;

struct SteamConditions {
  double BoilerMPa = kDefaultBoilerSteamMPa;
  double CondenserMPa = kDefaultCondenserSteamMPa;
  double FeedwaterK = kDefaultFeedwaterK;
};

// Two gases joined without reaction: the amounts added, at the temperature where the mixture's
// enthalpy equals the two gases' (between their temperatures), at the lower pressure.
UnitOutlet MixingPoint(const DataBank& bank, const ProcessGas& a, const ProcessGas& b);

// Published typical shares of COS and CS2 hydrolysed in a first converter at its usual outlet
// (about 300-340 C), for the hydrolysis setting.
struct HydrolysisPreset {
  const char* Name;
  double Fraction;
  const char* Source;
};
inline constexpr HydrolysisPreset kHydrolysisPresets[] = {
    {"alumina", 0.5,
     "activated alumina: about 50 % of CS2 and COS (30-70 % CS2, 50-80 % COS; Clark et al., Appl. "
     "Catal. B 31 (2001) 107; Lavery et al., Sulphur 402 (2022))"},
    {"titania", 0.95,
     "titania: 95 % and more (Laperdrix et al., Appl. Catal. B 17 (1998) 167; Clark et al., Appl. "
     "Catal. B 31 (2001) 107)"},
};

enum class TrainUnit { Furnace, Boiler, Condenser, Reheater, Converter, Mixer };

// Name of a unit with its number, Spanish ("Convertidor 2") or English ("Converter 2"), and a
// plain English key for files.
std::string UnitName(TrainUnit unit, int number, Language language = Language::Spanish);
std::string UnitKey(TrainUnit unit);

// How the furnace is run: as the problem gives it, at a fixed temperature, with a given oxidant,
// with the oxidant for an H2S/SO2 ratio at the first converter's inlet (the furnace gas with the
// bypassed acid gas, if any), or with the oxidant for that ratio in the tail gas.
enum class FurnaceAir { AsFed, GivenOxidant, ForRatio, ForTailRatio };

// The split-flow furnace takes at least this share of the acid gas.
inline constexpr double kLeastFurnaceFraction = 1.0 / 3.0;

// What the warnings of a train are measured against.
struct TrainLimits {
  double StableFlameK = 925.0 + kCelsiusToKelvin;
  double AmmoniaDestructionK = 1250.0 + kCelsiusToKelvin;
  double AmmoniaSlipPpmv = 50.0;  // NH3 left in the furnace gas, wet
  double DewPointMarginK = 0.0;   // a converter outlet nearer its sulfur dew point is warned of
  // Relative distance of the tail gas's H2S/SO2 from the target that is warned of.
  double TailRatioTolerance = 0.25;
};

struct TrainConditions {
  int32_t ConverterCount = kDefaultConverters;
  double BoilerOutletK = kDefaultBoilerOutletK;
  Array1<double, kMaxCondensers> CondenserK = kDefaultCondenserK;
  Array1<double, kMaxConverters> ReheatK = kDefaultReheatK;
  double HydrolysisFraction = 0.0;  // of COS and CS2, first converter only
  // Approach to equilibrium of each converter, K (0: equilibrium at the outlet temperature).
  Array1<double, kMaxConverters> ApproachK{};
  // Share of the acid gas fed to the furnace with all the oxidant; the rest joins the gas before
  // the first converter's reheater, at the furnace's inlet temperature.
  double FurnaceFraction = 1.0;
  // Furnace: adiabatic unless FurnaceTemperatureK is above 0.
  FurnaceConditions Furnace{};
  double FurnaceTemperatureK = 0.0;
  FurnaceAir Air = FurnaceAir::AsFed;
  double OxygenFraction = kAirOxygenFraction;
  double TargetRatio = kDefaultTargetRatio;
  double OxidantO2Mol = 0.0;
  // Above 0: where the search for the oxidant of a ratio starts (the answer for a nearly equal
  // feed); 0 starts it at the 2:1 gas.
  double OxidantStartO2Mol = 0.0;
  TrainLimits Limits{};
  SteamConditions Steam{};
  IncineratorConditions Stack{};
};

struct TrainStage {
  TrainUnit Unit = TrainUnit::Furnace;
  int32_t Number = 1;  // among units of its kind
  double TemperatureInK = 0.0;
  double TemperatureOutK = 0.0;
  Composition Outlet{};
  double SulfurCondensedMol = 0.0;      // S atoms
  double SulfurCondensedPercent = 0.0;  // of the feed's sulfur
  double InletEnthalpyKJ = 0.0;
  double OutletEnthalpyKJ = 0.0;
  // The sulfur condensed, as liquid at the outlet temperature (condensers).
  double LiquidSulfurEnthalpyKJ = 0.0;
  // Heat taken from the gas: inlet enthalpy less what leaves (gas and liquid sulfur). Positive in
  // the boiler and the condensers, negative in reheaters, the heat loss in the furnace.
  double HeatKJ = 0.0;
  // Boiler and condensers: the saturated steam raised, its temperature and the heat a kilogram
  // takes up from the feedwater (0 when none is raised: the steam would be hotter than the gas
  // leaving, said in Warnings).
  double SteamK = 0.0;
  double SteamHeatKJPerKg = 0.0;
  // Converters: the outlet's sulfur dew point (0 when not found) and the outlet temperature less
  // it; below 0 the catalyst would hold liquid sulfur.
  double DewPointK = 0.0;
  double DewPointMarginK = 0.0;
  std::vector<std::string> Warnings;  // Spanish, for the user
};

// A warning of the train: what kind, the stage it belongs to (index into Stages; -1 for the
// train as a whole) and the message the stage also carries.
struct TrainWarning {
  std::string Code;
  int32_t Stage = -1;
  std::string Message;
};

struct TrainResult {
  SolveStatus Status = SolveStatus::Failed;  // Solved: computed to the end; else Message says why
  std::string Message;
  FurnaceResult Furnace{};  // the furnace calculation as made
  Composition Feed{};       // feed with the oxidant
  std::vector<TrainStage> Stages;
  double FeedSulfurMol = 0.0;
  double SulfurCondensedMol = 0.0;
  double Recovery = 0.0;  // condensed / feed sulfur
  Composition TailGas{};
  double TailGasTemperatureK = 0.0;
  double H2SSO2Ratio = 0.0;    // +infinity without SO2
  double SulfurLostMol = 0.0;  // S atoms in the tail gas
  IncineratorResult Stack{};   // the tail gas burnt; computed when the train is
  int32_t SolveCount = 0;
  // Split flow: the acid gas that bypassed the furnace (nothing at a fraction of 1).
  Composition Bypass{};
  double BypassTemperatureK = 0.0;
  // H2S/SO2 at the furnace outlet and at the first converter's inlet (they differ with split flow).
  double FurnaceRatio = 0.0;
  double ConverterInletRatio = 0.0;
  std::vector<TrainWarning> Warnings;  // every stage's and the train's own
  int32_t TrainRuns = 1;               // trains run to find the oxidant for the tail-gas ratio
};

// Settings out of range raise BadInput (converters 1..3, temperatures in 200-2500 K, condensers
// and reheats in train order, hydrolysis 0 to below 1, steam pressures up to the critical point
// with the feedwater liquid at each, the stack's temperature and O2).
void CheckTrainConditions(const TrainConditions& conditions);

// furnace -> boiler -> condenser 1 -> (reheater -> converter -> condenser) x ConverterCount.
// A unit that finds no answer ends the train with Status -1 and the stages up to it.
TrainResult ClausTrain(EquilibriumSolver& solver, const Composition& feed,
                       const TrainConditions& conditions);

// The stages as CSV (UTF-8, point decimals, LF): one line per unit with its temperatures, sulfur
// condensed, dew-point margin and outlet amounts, then the recovery and the tail gas's figures.
std::string TrainCsv(const TrainResult& result);

}  // namespace tav
