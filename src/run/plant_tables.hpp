#pragma once
// The plant as its windows and printed report show it: the units of the flowsheet and its
// numbered streams, the stream table (one column per stream), the duty, steam and sulfur of each
// unit and the plant's headline figures, in SI units (kmol/h, kW, t/d, °C, bar) or US units
// (lb-mol/h, MMBtu/h, LT/D, °F, psia). A batch (flow unit mol) keeps mol and gives heats as
// energies (kJ, Btu) and no rates.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "claus/claus_train.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/units.hpp"

namespace tav {

enum class UnitSystem { SI, US };

// "SI", "US"; the unit system of such a name, none for another text.
std::string_view UnitSystemKey(UnitSystem system);
std::optional<UnitSystem> UnitSystemNamed(std::string_view key);

// The symbols of the figures shown and the conversions from the core's amounts into them.
class PlantUnits {
 public:
  PlantUnits(UnitSystem system, bool rates);
  UnitSystem System() const { return system_; }
  bool Rates() const { return rates_; }

  // "kmol/h" or "lb-mol/h" ("mol" for a batch), "°C" or "°F", "bar" or "psia", "kW" or "MMBtu/h"
  // ("kJ" or "Btu" for a batch), "t/d" or "LT/D", "kg/h" or "lb/h".
  std::string_view FlowSymbol() const;
  std::string_view TemperatureSymbol() const;
  std::string_view PressureSymbol() const;
  std::string_view HeatSymbol() const;
  std::string_view SulfurSymbol() const;
  std::string_view MassSymbol() const;

  double Flow(double core) const;           // a molar amount (kmol/h, or mol for a batch)
  double Temperature(double kelvin) const;  // °C or °F
  double Pressure(double atm) const;        // bar or psia
  double Heat(double coreKJ) const;         // the core's kJ (MJ/h on a flow)
  double Sulfur(double sulfurAtoms) const;  // S atoms as elemental sulfur a day; NaN for a batch
  double Mass(double kilogramsPerHour) const;

 private:
  UnitSystem system_;
  bool rates_;
};

// ---- The flowsheet ------------------------------------------------------------------------------

enum class BlockKind {
  Splitter,  // split flow: the acid gas shared between the furnace and the bypass
  Furnace,
  Boiler,
  Condenser,
  Mixer,  // the bypassed acid gas joins before the first converter
  Reheater,
  Converter,
  Hydrogenation,  // reheater and reactor of the tail-gas unit, outside hydrogen joined
  Quench,
  Absorber,  // the amine absorber with its regenerator
  Incinerator,
};

struct PlantBlock {
  BlockKind Kind = BlockKind::Furnace;
  int Number = 1;          // among blocks of its kind
  int Stage = -1;          // the train's stage it shows (index into TrainResult::Stages), else -1
  double SulfurMol = 0.0;  // liquid sulfur it gives (condensers), S atoms
};

enum class StreamKind {
  AcidGas,         // fresh acid gas into the plant
  Air,             // oxidant added at the furnace
  FurnaceShare,    // split flow: the acid gas into the furnace
  Bypass,          // split flow: the acid gas round it
  Process,         // a unit's outlet to the next unit
  Hydrogen,        // outside hydrogen into the hydrogenation reactor
  SourWater,       // water condensed in the quench
  TreatedGas,      // the absorber's outlet
  Recycle,         // the absorbed acid gas back to the furnace
  Fuel,            // CH4 burnt in the incinerator
  IncineratorAir,  // air burnt with it
  FlueGas,         // what leaves the stack
};

struct PlantStream {
  int Number = 0;  // 1, 2, ... in the order of the stream table's columns
  StreamKind Kind = StreamKind::Process;
  int From = -1;  // index into Flowsheet::Blocks; -1 from outside the plant
  int To = -1;    // -1 out of the plant
  ProcessGas Gas{};
};

struct Flowsheet {
  std::vector<PlantBlock> Blocks;  // in the order the gas goes through them
  std::vector<PlantStream> Streams;
};

// The train fed with `acidGas` (the feed ClausTrain was given) as far as it was computed, its
// tail gas burnt in the incinerator.
Flowsheet TrainFlowsheet(const TrainResult& train, const Composition& acidGas,
                         const TrainConditions& conditions);
// The furnace alone: the acid gas (`acidGas`, the feed before the oxidant), the oxidant it added
// (left out when none) and, when its temperature was found, the gas leaving it.
Flowsheet FurnaceFlowsheet(const FurnaceResult& furnace, const Composition& acidGas,
                           const FurnaceConditions& conditions);
// The closed unit: the train of its last pass, fed with the fresh acid gas and the recycle, the
// tail-gas unit after it and the treated gas burnt.
Flowsheet UnitFlowsheet(const SulfurRecoveryUnitResult& unit, const TrainConditions& conditions);

// ---- What is shown ------------------------------------------------------------------------------

// The rows of the stream table: temperature, pressure, the flow of each species some stream holds
// at a mole fraction of 1e-9 or more (in the catalogue's order) and the total; one value per
// stream, in the order of Flowsheet::Streams.
enum class StreamRowKind { Temperature, Pressure, Species, Total };
struct StreamRow {
  StreamRowKind Kind = StreamRowKind::Species;
  int Species = 0;  // Species rows: 1..24
  std::vector<double> Values;
};
struct StreamTable {
  std::vector<int> Numbers;  // the streams' numbers, one per column
  std::vector<StreamRow> Rows;
};
StreamTable StreamTableOf(const Flowsheet& sheet, const PlantUnits& units);

// A unit that exchanges heat: the boiler, the condensers, the reheaters (negative: heat given to
// the gas), the furnace's heat loss when it has one, the hydrogenation's reheater.
struct DutyRow {
  BlockKind Kind = BlockKind::Boiler;
  int Number = 1;
  double Heat = 0.0;              // taken from the gas, in PlantUnits::Heat
  double Steam = 0.0;             // raised, in PlantUnits::Mass; NaN where none
  double SteamTemperature = 0.0;  // NaN where none
  double Sulfur = 0.0;            // condensed, in PlantUnits::Sulfur; NaN where none
};
std::vector<DutyRow> DutyRowsOf(const TrainResult& train, const SulfurRecoveryUnitResult* unit,
                                const PlantUnits& units);

// The plant's headline figures; NaN where there is none (a batch's rates, the overall recovery
// without the tail-gas unit, the stack of a train that did not burn).
struct PlantFigures {
  double SulfurFed = 0.0;   // PlantUnits::Sulfur
  double SulfurMade = 0.0;  // the train's condensers
  double TrainRecovery = 0.0;
  double OverallRecovery = 0.0;  // with the tail-gas unit
  double Air = 0.0;              // oxidant added at the furnace, PlantUnits::Flow
  double AirNm3PerH = 0.0;       // NaN for a batch or none added
  double FurnaceTemperature = 0.0;
  double HydrogenAdded = 0.0;  // outside hydrogen, PlantUnits::Flow
  // The stack: fuel and air in PlantUnits::Flow, SO2 in PlantUnits::Mass, ppmv dry as measured
  // and at 0 % O2, O2 % dry.
  double StackTemperature = 0.0;
  double Fuel = 0.0;
  double StackAir = 0.0;
  double SO2Mass = 0.0;
  double SO2PpmvDry = 0.0;
  double SO2PpmvDryZeroO2 = 0.0;
  double O2PercentDry = 0.0;
  std::string StackMessage;  // why the stack was not computed
};
PlantFigures PlantFiguresOf(const TrainResult& train, const SulfurRecoveryUnitResult* unit,
                            const PlantUnits& units);

// The furnace's own figures; NaN where there is none (a batch's rates, no oxidant added, a
// temperature not found).
struct FurnaceFigures {
  double AdiabaticTemperature = 0.0;  // PlantUnits::Temperature
  double SulfurFed = 0.0;             // PlantUnits::Sulfur
  double Air = 0.0;                   // oxidant added, PlantUnits::Flow
  double AirNm3PerH = 0.0;
  double HeatLost = 0.0;  // PlantUnits::Heat
  double Conversion = 0.0;
  double H2SSO2Ratio = 0.0;  // NaN for a gas without SO2
};
FurnaceFigures FurnaceFiguresOf(const FurnaceResult& furnace, const PlantUnits& units);

}  // namespace tav
