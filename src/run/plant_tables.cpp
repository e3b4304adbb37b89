/*
 * Lays out solver results for display: a flowsheet of blocks and numbered streams, a stream table
 * drawn from it, and duty rows and headline figures read straight from the results. Every number
 * passes through PlantUnits for SI or US units and for rate or batch. SheetBuilder appends blocks
 * and streams. Streams use a block's index in Blocks as From and To, with -1 for outside the
 * plant. Streams are numbered 1, 2, ... in the order they are added, which is also the table's
 * column order. The three flowsheet builders share AddTrain and AddStack, and a quiet NaN marks
 * any figure that does not exist.
 */
#include "run/plant_tables.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {
namespace {

// Marks a missing figure. NaN never compares equal, so readers must test it with std::isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Joules per kJ over joules per Btu gives Btu per kJ, used for batch heats in US units.
constexpr double kBtuPerKJ = 1000.0 / kJoulePerBtu;
// A species is shown when some stream holds it at this mole fraction or more.
constexpr double kLeastShownFraction = 1e-9;

// Sum over species 1..kSpeciesCount. It serves both as the stream's total flow and as the basis of
// the mole-fraction test in StreamTableOf.
double Total(const Composition& amounts) {
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) total += amounts[s];
  return total;
}

// A composition holding one species; the braces zero every other slot.
Composition Only(int species, double amount) {
  Composition c{};
  c[species] = amount;
  return c;
}

// Builds the blocks and numbers the streams as they are added.
class SheetBuilder {
 public:
  // Returns the new block's index, which Stream takes as from and to and At accepts. The block's
  // sulfur starts at zero.
  int Block(BlockKind kind, int number, int stage = -1) {
    sheet_.Blocks.push_back(PlantBlock{kind, number, stage, 0.0});
    return static_cast<int>(sheet_.Blocks.size()) - 1;
  }
  // The number is the count before adding plus one, so the first stream is 1. The returned
  // reference points into the vector and is only good until the next Stream call.
  PlantStream& Stream(StreamKind kind, int from, int to, const ProcessGas& gas) {
    sheet_.Streams.push_back(
        PlantStream{static_cast<int>(sheet_.Streams.size()) + 1, kind, from, to, gas});
    return sheet_.Streams.back();
  }
  PlantBlock& At(int block) { return sheet_.Blocks[static_cast<std::size_t>(block)]; }
  // Moves the sheet out and leaves the builder empty, so call it once, last.
  Flowsheet Done() { return std::move(sheet_); }

 private:
  Flowsheet sheet_;
};

BlockKind KindOf(TrainUnit unit) {
  switch (unit) {
    case TrainUnit::Furnace:
      return BlockKind::Furnace;
    case TrainUnit::Boiler:
      return BlockKind::Boiler;
    case TrainUnit::Condenser:
      return BlockKind::Condenser;
    case TrainUnit::Reheater:
      return BlockKind::Reheater;
    case TrainUnit::Converter:
      return BlockKind::Converter;
    case TrainUnit::Mixer:
      return BlockKind::Mixer;
  }
  // Reached only for a value outside the listed enumerators.
  return BlockKind::Furnace;
}

// The train's blocks and streams up to its tail gas; returns the block the tail gas leaves
// (-1 when the train stopped before its furnace). `recycle`: the acid gas the tail-gas unit sends
// back, numbered after the tail-gas unit's streams by the caller, so it is left out here and its
// destination (the furnace or the splitter) returned in `recycleTo`.
int AddTrain(SheetBuilder& b, const TrainResult& train, const Composition& acidGas,
             const TrainConditions& conditions, int& recycleTo) {
  // A non-positive air inlet temperature means none was given, and the air then enters at the acid
  // gas's inlet temperature.
  const double p = conditions.Furnace.PressureAtm;
  const double inletK = conditions.Furnace.InletTemperatureK;
  const double airK = conditions.Furnace.AirInletTemperatureK > 0.0
                          ? conditions.Furnace.AirInletTemperatureK
                          : inletK;
  // A split flow exists when the bypass holds any gas. The splitter is then added before the
  // furnace, so it comes first in the block list.
  const bool split = Total(train.Bypass) > 0.0;
  const FurnaceResult& furnace = train.Furnace;
  int splitter = -1;
  if (split) splitter = b.Block(BlockKind::Splitter, 1);
  // The furnace block shows stage 0 when there are stages; the loop below starts after it.
  const int furnaceBlock = b.Block(BlockKind::Furnace, 1, train.Stages.empty() ? -1 : 0);
  recycleTo = split ? splitter : furnaceBlock;
  // Stream order: the acid gas first, then the air when any oxidant was added, then the furnace's
  // share.
  b.Stream(StreamKind::AcidGas, -1, split ? splitter : furnaceBlock,
           ProcessGas{acidGas, inletK, p});
  if (furnace.OxidantO2Mol + furnace.OxidantN2Mol > 0.0) {
    Composition air{};
    air[sp::O2] = furnace.OxidantO2Mol;
    air[sp::N2] = furnace.OxidantN2Mol;
    b.Stream(StreamKind::Air, -1, furnaceBlock, ProcessGas{air, airK, p});
  }
  if (split) {
    // What the furnace takes is its feed without the oxidant.
    Composition share = furnace.Feed;
    // A feed holding 30 O2 and 113 N2, all of it added as oxidant, leaves 0 and 0 in the share;
    // any O2 or N2 the acid gas itself carried stays.
    share[sp::O2] -= furnace.OxidantO2Mol;
    share[sp::N2] -= furnace.OxidantN2Mol;
    b.Stream(StreamKind::FurnaceShare, splitter, furnaceBlock, ProcessGas{share, inletK, p});
  }
  // With no stages the furnace and its inlets are still drawn, but -1 tells the caller there is no
  // outlet to continue from.
  if (train.Stages.empty()) return -1;

  // Each stage's outlet goes to the next stage; the bypass joins at the mixer.
  int from = furnaceBlock;
  // Starts at 1 because stage 0 is the furnace block made above. Each stream carries the previous
  // stage's outlet at that stage's outlet temperature, all at the furnace pressure.
  for (std::size_t i = 1; i < train.Stages.size(); ++i) {
    const TrainStage& stage = train.Stages[i];
    const TrainStage& before = train.Stages[i - 1];
    const int block = b.Block(KindOf(stage.Unit), stage.Number, static_cast<int>(i));
    b.Stream(StreamKind::Process, from, block,
             ProcessGas{before.Outlet, before.TemperatureOutK, p});
    // The bypass enters the mixer from the splitter and is numbered just after the mixer's process
    // inlet.
    if (stage.Unit == TrainUnit::Mixer)
      b.Stream(StreamKind::Bypass, splitter, block,
               ProcessGas{train.Bypass, train.BypassTemperatureK, p});
    // Copied for every stage, not only for condensers.
    b.At(block).SulfurMol = stage.SulfurCondensedMol;
    from = block;
  }
  return from;
}

// The incinerator burning `gas` from block `from` (numbered before the fuel, air and flue gas).
void AddStack(SheetBuilder& b, int from, StreamKind kind, const ProcessGas& gas,
              const IncineratorResult& stack) {
  const int incinerator = b.Block(BlockKind::Incinerator, 1);
  // The inlet stream is added even when the incinerator failed, so the gas reaching it still
  // shows. Fuel, air and flue gas need a solved stack.
  b.Stream(kind, from, incinerator, gas);
  if (stack.Status != SolveStatus::Solved) return;
  // Fuel and air enter at kIncineratorInletK, and the flue gas leaves the plant at the stack
  // temperature, all at the inlet gas's pressure.
  b.Stream(StreamKind::Fuel, -1, incinerator,
           ProcessGas{stack.Fuel, kIncineratorInletK, gas.PressureAtm});
  b.Stream(StreamKind::IncineratorAir, -1, incinerator,
           ProcessGas{stack.Air, kIncineratorInletK, gas.PressureAtm});
  b.Stream(StreamKind::FlueGas, incinerator, -1,
           ProcessGas{stack.FlueGas, stack.TemperatureK, gas.PressureAtm});
}

}  // namespace

// Any value other than US maps to SI.
std::string_view UnitSystemKey(UnitSystem system) {
  return system == UnitSystem::US ? "US" : "SI";
}

// An exact, case-sensitive match and the inverse of UnitSystemKey; any other text gives no value.
std::optional<UnitSystem> UnitSystemNamed(std::string_view key) {
  if (key == "SI") return UnitSystem::SI;
  if (key == "US") return UnitSystem::US;
  return std::nullopt;
}

PlantUnits::PlantUnits(UnitSystem system, bool rates) : system_(system), rates_(rates) {}

// A batch shows mol in both systems.
std::string_view PlantUnits::FlowSymbol() const {
  if (!rates_) return "mol";
  return system_ == UnitSystem::US ? "lb-mol/h" : "kmol/h";
}
std::string_view PlantUnits::TemperatureSymbol() const {
  return system_ == UnitSystem::US ? "°F" : "°C";
}
std::string_view PlantUnits::PressureSymbol() const {
  return system_ == UnitSystem::US ? "psia" : "bar";
}
std::string_view PlantUnits::HeatSymbol() const {
  if (!rates_) return system_ == UnitSystem::US ? "Btu" : "kJ";
  return system_ == UnitSystem::US ? "MMBtu/h" : "kW";
}
std::string_view PlantUnits::SulfurSymbol() const {
  return system_ == UnitSystem::US ? "LT/D" : "t/d";
}
std::string_view PlantUnits::MassSymbol() const {
  return system_ == UnitSystem::US ? "lb/h" : "kg/h";
}

// A batch and SI rates pass through unchanged, since SI rates are already in kmol/h. Only US rates
// are converted, to lb-mol/h.
double PlantUnits::Flow(double core) const {
  if (!rates_ || system_ == UnitSystem::SI) return core;
  return FromCoreAmount(core, FlowUnit::LbmolPerH, sp::H2S);  // molar: any species
}
double PlantUnits::Temperature(double kelvin) const {
  return system_ == UnitSystem::US ? KelvinToFahrenheit(kelvin) : KelvinToCelsius(kelvin);
}
double PlantUnits::Pressure(double atm) const {
  return system_ == UnitSystem::US ? AtmToPsia(atm) : AtmToBar(atm);
}
// A batch keeps kJ in SI and becomes Btu in US. A rate goes through kW first, then to MMBtu/h for
// US.
double PlantUnits::Heat(double coreKJ) const {
  if (!rates_) return system_ == UnitSystem::US ? coreKJ * kBtuPerKJ : coreKJ;
  const double kw = CoreHeatToKW(coreKJ);
  return system_ == UnitSystem::US ? KWToMMBtuPerH(kw) : kw;
}
double PlantUnits::Sulfur(double sulfurAtoms) const {
  if (!rates_) return kNone;
  const double kgh = sulfurAtoms * kAtomicWeightS;
  return system_ == UnitSystem::US ? KgPerHToLongTonsPerDay(kgh) : KgPerHToTonnesPerDay(kgh);
}
// A batch has no mass rate and gets NaN; US divides by kilograms per pound.
double PlantUnits::Mass(double kilogramsPerHour) const {
  if (!rates_) return kNone;
  return system_ == UnitSystem::US ? kilogramsPerHour / kKilogramPerPound : kilogramsPerHour;
}

// The recycle destination that AddTrain reports is not needed here. The stack is drawn only when
// the train has stages and was solved.
Flowsheet TrainFlowsheet(const TrainResult& train, const Composition& acidGas,
                         const TrainConditions& conditions) {
  SheetBuilder b;
  int recycleTo = -1;
  const int last = AddTrain(b, train, acidGas, conditions, recycleTo);
  if (last >= 0 && train.Status == SolveStatus::Solved)
    AddStack(b, last, StreamKind::Process,
             ProcessGas{train.TailGas, train.TailGasTemperatureK, conditions.Furnace.PressureAtm},
             train.Stack);
  return b.Done();
}

// The same inlets as the train's furnace, without any split: the acid gas and the air when oxidant
// was added. An outlet leaves the plant at the adiabatic temperature only when the furnace was
// solved.
Flowsheet FurnaceFlowsheet(const FurnaceResult& furnace, const Composition& acidGas,
                           const FurnaceConditions& conditions) {
  SheetBuilder b;
  const double p = conditions.PressureAtm;
  const double inletK = conditions.InletTemperatureK;
  const double airK =
      conditions.AirInletTemperatureK > 0.0 ? conditions.AirInletTemperatureK : inletK;
  const int block = b.Block(BlockKind::Furnace, 1);
  b.Stream(StreamKind::AcidGas, -1, block, ProcessGas{acidGas, inletK, p});
  if (furnace.OxidantO2Mol + furnace.OxidantN2Mol > 0.0) {
    Composition air{};
    air[sp::O2] = furnace.OxidantO2Mol;
    air[sp::N2] = furnace.OxidantN2Mol;
    b.Stream(StreamKind::Air, -1, block, ProcessGas{air, airK, p});
  }
  if (furnace.Status == SolveStatus::Solved)
    b.Stream(StreamKind::Process, block, -1,
             ProcessGas{furnace.Gas, furnace.AdiabaticTemperatureK, p});
  return b.Done();
}

// The order of appending fixes the stream numbers: the train's streams, its tail gas into
// hydrogenation, hydrogen, the hydrogenation and quench outlets, sour water, the recycle, then the
// treated gas and the stack's streams. The sheet stops after the train when the train did not
// solve, and after the hydrogenation inlet when the unit did not.
Flowsheet UnitFlowsheet(const SulfurRecoveryUnitResult& unit, const TrainConditions& conditions) {
  SheetBuilder b;
  const TrainResult& train = unit.Train;
  int recycleTo = -1;
  const int last = AddTrain(b, train, unit.FreshFeed, conditions, recycleTo);
  // The train's acid gas is the fresh one: the recycle joins it at the furnace.
  if (last < 0 || train.Status != SolveStatus::Solved) return b.Done();
  const TailGasResult& t = unit.TailGas;
  const double p = conditions.Furnace.PressureAtm;
  const int hydrogenation = b.Block(BlockKind::Hydrogenation, 1);
  b.Stream(StreamKind::Process, last, hydrogenation,
           ProcessGas{train.TailGas, train.TailGasTemperatureK, p});
  if (unit.Status != SolveStatus::Solved) return b.Done();
  // Hydrogen appears only when some was added, entering at kIncineratorInletK.
  if (t.Hydrogenation.HydrogenAddedMol > 0.0)
    b.Stream(StreamKind::Hydrogen, -1, hydrogenation,
             ProcessGas{Only(sp::H2, t.Hydrogenation.HydrogenAddedMol), kIncineratorInletK, p});
  const int quench = b.Block(BlockKind::Quench, 1);
  b.Stream(StreamKind::Process, hydrogenation, quench, t.Hydrogenation.Outlet);
  const int absorber = b.Block(BlockKind::Absorber, 1);
  b.Stream(StreamKind::Process, quench, absorber, t.QuenchStage.Outlet);
  // Water only, leaving the plant at the quench outlet's temperature and pressure.
  b.Stream(StreamKind::SourWater, quench, -1,
           ProcessGas{Only(sp::H2O, t.QuenchStage.WaterCondensedMol),
                      t.QuenchStage.Outlet.TemperatureK, t.QuenchStage.Outlet.PressureAtm});
  // What the furnace was fed in the last pass; it differs from what the regenerator gives back by
  // less than the loop's tolerance.
  b.Stream(StreamKind::Recycle, absorber, recycleTo, unit.Recycle);
  // The treated gas goes from the absorber to the incinerator and is numbered after the recycle.
  AddStack(b, absorber, StreamKind::TreatedGas, t.Absorber.TreatedGas, unit.Stack);
  return b.Done();
}

// Columns follow Streams. Temperature and pressure rows come first, then one row per species
// shown, then the total, which is filled in the first loop but appended last.
StreamTable StreamTableOf(const Flowsheet& sheet, const PlantUnits& units) {
  StreamTable table;
  StreamRow temperature{StreamRowKind::Temperature, 0, {}};
  StreamRow pressure{StreamRowKind::Pressure, 0, {}};
  StreamRow total{StreamRowKind::Total, 0, {}};
  for (const PlantStream& stream : sheet.Streams) {
    table.Numbers.push_back(stream.Number);
    temperature.Values.push_back(units.Temperature(stream.Gas.TemperatureK));
    pressure.Values.push_back(units.Pressure(stream.Gas.PressureAtm));
    total.Values.push_back(units.Flow(Total(stream.Gas.Amounts)));
  }
  table.Rows.push_back(std::move(temperature));
  table.Rows.push_back(std::move(pressure));
  for (int s = 1; s <= kSpeciesCount; ++s) {
    // A species is shown when any stream with gas holds it at 1e-9 of its total or more: a stream
    // of 100 kmol/h holding 1e-7 kmol/h qualifies. Empty streams never count. A shown row lists
    // every stream, zeros included.
    const bool present =
        std::any_of(sheet.Streams.begin(), sheet.Streams.end(), [&](const auto& x) {
          const double all = Total(x.Gas.Amounts);
          return all > 0.0 && x.Gas.Amounts[s] >= kLeastShownFraction * all;
        });
    if (!present) continue;
    StreamRow row{StreamRowKind::Species, s, {}};
    for (const PlantStream& stream : sheet.Streams)
      row.Values.push_back(units.Flow(stream.Gas.Amounts[s]));
    table.Rows.push_back(std::move(row));
  }
  table.Rows.push_back(std::move(total));
  return table;
}

// Rows for the boiler, condensers and reheaters, and for the furnace only when it loses heat;
// mixers and converters give none.
std::vector<DutyRow> DutyRowsOf(const TrainResult& train, const SulfurRecoveryUnitResult* unit,
                                const PlantUnits& units) {
  std::vector<DutyRow> rows;
  for (const TrainStage& stage : train.Stages) {
    const bool steams = stage.Unit == TrainUnit::Boiler || stage.Unit == TrainUnit::Condenser;
    const bool exchanges = steams || stage.Unit == TrainUnit::Reheater ||
                           (stage.Unit == TrainUnit::Furnace && train.Furnace.HeatLossKJ > 0.0);
    if (!exchanges) continue;
    // Steam, steam temperature and sulfur start as NaN and are filled in only where they apply.
    DutyRow row{KindOf(stage.Unit), stage.Number, units.Heat(stage.HeatKJ), kNone, kNone, kNone};
    // Needs a positive steam heat, so there is no division by zero. On a batch Mass returns NaN
    // for steam, while the steam temperature is still shown.
    if (steams && stage.SteamHeatKJPerKg > 0.0) {
      // On a flow the core's kJ are MJ/h: x 1000 / (kJ/kg) = kg/h.
      row.Steam = units.Mass(stage.HeatKJ * 1000.0 / stage.SteamHeatKJPerKg);
      row.SteamTemperature = units.Temperature(stage.SteamK);
    }
    // Only condensers get a sulfur figure, and it is NaN on a batch.
    if (stage.Unit == TrainUnit::Condenser) row.Sulfur = units.Sulfur(stage.SulfurCondensedMol);
    rows.push_back(row);
  }
  // The hydrogenation reheat row needs a solved unit. Its duty is negated to follow the Heat
  // column's sign, heat taken from the gas.
  if (unit != nullptr && unit->Status == SolveStatus::Solved)
    rows.push_back(DutyRow{BlockKind::Hydrogenation, 1,
                           units.Heat(-unit->TailGas.Hydrogenation.ReheatDutyKJ), kNone, kNone,
                           kNone});
  return rows;
}

// A null unit means the train alone. done follows the unit's status when there is a unit, else the
// train's; the train's own recovery depends only on the train's status.
PlantFigures PlantFiguresOf(const TrainResult& train, const SulfurRecoveryUnitResult* unit,
                            const PlantUnits& units) {
  const bool closed = unit != nullptr;
  const bool done =
      closed ? unit->Status == SolveStatus::Solved : train.Status == SolveStatus::Solved;
  PlantFigures f;
  // A closed unit counts the fresh feed's sulfur, not the train's feed.
  const double fed = closed ? unit->FreshSulfurMol : train.FeedSulfurMol;
  f.SulfurFed = units.Sulfur(fed);
  f.SulfurMade = units.Sulfur(train.SulfurCondensedMol);
  f.TrainRecovery = train.Status == SolveStatus::Solved ? train.Recovery : kNone;
  f.OverallRecovery = closed && done ? unit->Recovery : kNone;
  const double added = train.Furnace.OxidantO2Mol + train.Furnace.OxidantN2Mol;
  // Unlike FurnaceFiguresOf, no oxidant gives 0 here rather than NaN; only the Nm3/h figure
  // becomes NaN.
  f.Air = units.Flow(added);
  f.AirNm3PerH = units.Rates() && added > 0.0 ? KmolPerHToNm3PerH(added) : kNone;
  // The first stage's outlet temperature stands for the furnace's.
  f.FurnaceTemperature =
      train.Stages.empty() ? kNone : units.Temperature(train.Stages.front().TemperatureOutK);
  f.HydrogenAdded =
      closed && done ? units.Flow(unit->TailGas.Hydrogenation.HydrogenAddedMol) : kNone;
  // The closed unit's stack burns the treated gas and the open train's burns its tail gas. No
  // stack is chosen when the run did not finish.
  const IncineratorResult* stack = done ? (closed ? &unit->Stack : &train.Stack) : nullptr;
  // Every stack figure is then NaN. The message is copied only when a stack was chosen but failed,
  // and stays empty otherwise.
  if (stack == nullptr || stack->Status != SolveStatus::Solved) {
    for (double* x : {&f.StackTemperature, &f.Fuel, &f.StackAir, &f.SO2Mass, &f.SO2PpmvDry,
                      &f.SO2PpmvDryZeroO2, &f.O2PercentDry})
      *x = kNone;
    if (stack != nullptr) f.StackMessage = stack->Message;
    return f;
  }
  f.StackTemperature = units.Temperature(stack->TemperatureK);
  f.Fuel = units.Flow(Total(stack->Fuel));
  f.StackAir = units.Flow(Total(stack->Air));
  f.SO2Mass = units.Mass(stack->FlueGas[sp::SO2] * MolarMass(sp::SO2));
  // The ppmv and percent figures are the same in both unit systems and pass through unconverted.
  f.SO2PpmvDry = stack->SO2PpmvDry;
  f.SO2PpmvDryZeroO2 = stack->SO2PpmvDryZeroO2;
  f.O2PercentDry = stack->O2PercentDry;
  return f;
}

// found gates the figures the solver yields. Sulfur fed and air come from the inputs and are given
// whatever the status.
FurnaceFigures FurnaceFiguresOf(const FurnaceResult& furnace, const PlantUnits& units) {
  const bool found = furnace.Status == SolveStatus::Solved;
  const double added = furnace.OxidantO2Mol + furnace.OxidantN2Mol;
  FurnaceFigures f;
  f.AdiabaticTemperature = found ? units.Temperature(furnace.AdiabaticTemperatureK) : kNone;
  // The oxidant brings no sulfur: what the furnace takes in holds the acid gas's.
  f.SulfurFed = units.Sulfur(SulfurAtoms(furnace.Feed));
  f.Air = added > 0.0 ? units.Flow(added) : kNone;
  f.AirNm3PerH = units.Rates() && added > 0.0 ? KmolPerHToNm3PerH(added) : kNone;
  f.HeatLost = found ? units.Heat(furnace.HeatLossKJ) : kNone;
  f.Conversion = found ? furnace.Conversion : kNone;
  // A non-finite ratio, as for a gas without SO2, becomes NaN.
  f.H2SSO2Ratio = found && std::isfinite(furnace.H2SSO2Ratio) ? furnace.H2SSO2Ratio : kNone;
  return f;
}

}  // namespace tav
