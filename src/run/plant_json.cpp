/*
 * Turns solver results into nlohmann ordered_json documents. TrainJson writes a train's top-level
 * keys and one object per stage, and uses AmountsJson and StackJson for its tail gas and stack.
 * AddUnitKeys takes such a document for the closed unit, replaces its status, message, recovery
 * and stack, and adds the tail-gas keys. AddFurnaceFlows adds flow keys to a document passed in.
 * Amounts go through InFlowUnit for the chosen flow unit. A figure the solver did not reach, a
 * rate on a batch and a non-finite number all become null.
 */
#include "run/plant_json.hpp"

#include <cmath>
#include <string>

namespace tav {
namespace {

// JSON has no NaN or infinity, so a non-finite value is stored as null rather than as a number.
PlantJson NumberOrNull(double value) {
  return std::isfinite(value) ? PlantJson(value) : PlantJson(nullptr);
}

// A rate, or null for a batch.
PlantJson Rate(bool rates, double value) {
  // On a rate the value still passes through NumberOrNull, so a non-finite rate is null as well.
  return rates ? NumberOrNull(value) : PlantJson(nullptr);
}

// Keys come out in the order of `which` and are named from SpeciesNames; species not in the list
// are left out. The object is reserved to the list's size first.
PlantJson Species(const Composition& core, FlowUnit unit, std::initializer_list<int> which) {
  PlantJson json = JsonObject(which.size());
  for (int s : which) json[std::string(SpeciesNames[s])] = InFlowUnit(core[s], unit, s);
  return json;
}

// Total moles of oxidant, O2 plus N2. Callers treat zero as no oxidant added and give no Nm3/h
// then.
double OxidantAdded(const FurnaceResult& furnace) {
  return furnace.OxidantO2Mol + furnace.OxidantN2Mol;
}

}  // namespace

PlantJson JsonObject(std::size_t keys) {
  PlantJson json = PlantJson::object();
  // get_ref throws on a type mismatch. The value was just made an object, so the reference to its
  // vector of pairs is valid here.
  json.get_ref<PlantJson::object_t&>().reserve(keys);
  return json;
}

// Species indices are 1-based and run up to kEquilibriumSpeciesCount inclusive, so slot 0 of the
// composition is never read. Every species is written, zeros included.
PlantJson AmountsJson(const Composition& core, FlowUnit unit) {
  PlantJson json = JsonObject(kEquilibriumSpeciesCount);
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    json[std::string(SpeciesNames[s])] = InFlowUnit(core[s], unit, s);
  return json;
}

PlantJson StackJson(const IncineratorResult& stack, FlowUnit unit) {
  const bool rates = IsRate(unit);
  // When the incinerator was not solved, every key but status, message and temperature_K is null.
  const bool burnt = stack.Status == SolveStatus::Solved;
  // Room for the eleven keys written below.
  PlantJson json = JsonObject(12);
  json["status"] = StatusCode(stack.Status);
  json["message"] = stack.Message;
  json["temperature_K"] = stack.TemperatureK;
  json["fuel"] = burnt ? Species(stack.Fuel, unit, {15}) : PlantJson(nullptr);
  json["air"] = burnt ? Species(stack.Air, unit, {sp::O2, sp::N2}) : PlantJson(nullptr);
  json["flue_gas"] = burnt
                         ? Species(stack.FlueGas, unit, {sp::SO2, sp::H2O, sp::CO2, sp::N2, sp::O2})
                         : PlantJson(nullptr);
  // Flue-gas SO2 amount times its molar mass. It is computed even when the gas did not burn, but
  // it is used only when it did.
  const double so2KgH = stack.FlueGas[sp::SO2] * MolarMass(sp::SO2);
  // Rates are gated twice: a batch gets null here even when the gas burnt. The ppmv and O2 figures
  // below are not gated by the flow unit.
  json["so2_kg_h"] = burnt ? Rate(rates, so2KgH) : PlantJson(nullptr);
  json["so2_t_d"] = burnt ? Rate(rates, KgPerHToTonnesPerDay(so2KgH)) : PlantJson(nullptr);
  json["o2_percent_dry"] = burnt ? PlantJson(stack.O2PercentDry) : PlantJson(nullptr);
  json["so2_ppmv_dry"] = burnt ? PlantJson(stack.SO2PpmvDry) : PlantJson(nullptr);
  json["so2_ppmv_dry_0pct_o2"] = burnt ? PlantJson(stack.SO2PpmvDryZeroO2) : PlantJson(nullptr);
  return json;
}

// Writes or overwrites three keys on the given document. The feed's sulfur atoms give the t/d
// figure, and air_Nm3_h is null for a batch or when no oxidant was added.
void AddFurnaceFlows(PlantJson& document, const FurnaceResult& result, const FlowSettings& flows) {
  const bool rates = IsRate(flows.Unit);
  document["flow_unit"] = std::string(FlowUnitName(flows.Unit));
  document["sulfur_feed_t_d"] = Rate(rates, SulfurKmolPerHToTonnesPerDay(SulfurAtoms(result.Feed)));
  const double added = OxidantAdded(result);
  document["air_Nm3_h"] = rates && added > 0.0 ? PlantJson(KmolPerHToNm3PerH(added)) : nullptr;
}

PlantJson TrainJson(const TrainResult& result, const TrainConditions& conditions,
                    const FlowSettings& flows, Language language) {
  const FlowUnit unit = flows.Unit;
  const bool rates = IsRate(unit);
  // Only a solved train gets recovery, tail gas, H2S/SO2 ratio, sulfur lost and stack. The feed,
  // oxidant and stage keys are written whatever the status.
  const bool done = result.Status == SolveStatus::Solved;
  // Sulfur atoms converted to the flow unit; tonnes gives t/d, or null for a batch.
  const auto sulfur = [&](double atoms) { return SulfurInFlowUnit(atoms, unit); };
  const auto tonnes = [&](double atoms) {
    return Rate(rates, SulfurKmolPerHToTonnesPerDay(atoms));
  };

  // Room for the keys the train and unit commands add too.
  PlantJson document = JsonObject(48);
  document["status"] = StatusCode(result.Status);
  document["message"] = result.Message;
  document["recovery"] = done ? PlantJson(result.Recovery) : PlantJson(nullptr);
  document["pressure_atm"] = conditions.Furnace.PressureAtm;
  document["converters"] = conditions.ConverterCount;
  document["flow_unit"] = std::string(FlowUnitName(unit));
  document["feed_sulfur_mol"] = sulfur(result.FeedSulfurMol);
  document["sulfur_feed_t_d"] = tonnes(result.FeedSulfurMol);
  document["oxidant_o2_added_mol"] = InFlowUnit(result.Furnace.OxidantO2Mol, unit, sp::O2);
  document["oxidant_n2_added_mol"] = InFlowUnit(result.Furnace.OxidantN2Mol, unit, sp::N2);
  const double added = OxidantAdded(result.Furnace);
  document["air_Nm3_h"] =
      rates && added > 0.0 ? PlantJson(KmolPerHToNm3PerH(added)) : PlantJson(nullptr);

  // One entry per stage in the result's order, written whatever the train's status.
  PlantJson stages = PlantJson::array();
  for (const TrainStage& stage : result.Stages) {
    PlantJson entry = JsonObject(16);
    entry["unit"] = UnitKey(stage.Unit);
    entry["number"] = stage.Number;
    entry["name"] = UnitName(stage.Unit, stage.Number, language);
    entry["temperature_in_K"] = stage.TemperatureInK;
    entry["temperature_out_K"] = stage.TemperatureOutK;
    entry["amounts"] = AmountsJson(stage.Outlet, unit);
    entry["sulfur_condensed_mol"] = sulfur(stage.SulfurCondensedMol);
    entry["sulfur_condensed_percent"] = stage.SulfurCondensedPercent;
    entry["sulfur_t_d"] =
        stage.Unit == TrainUnit::Condenser ? tonnes(stage.SulfurCondensedMol) : PlantJson(nullptr);
    // On a batch duty_kW is null and heat_kJ carries the raw heat instead. On a rate heat_kJ is
    // absent, so the keys differ by flow unit.
    const double kw = CoreHeatToKW(stage.HeatKJ);
    entry["duty_kW"] = Rate(rates, kw);
    if (!rates) entry["heat_kJ"] = stage.HeatKJ;
    const bool steams = stage.Unit == TrainUnit::Boiler || stage.Unit == TrainUnit::Condenser;
    // kW times 3600 s/h gives kJ/h, and dividing by kJ/kg gives kg/h: 1000 kW at 2000 kJ/kg is
    // 1800 kg/h. A non-positive steam heat gives null, which also avoids dividing by zero.
    entry["steam_kg_h"] = steams && rates && stage.SteamHeatKJPerKg > 0.0
                              ? PlantJson(kw * 3600.0 / stage.SteamHeatKJPerKg)
                              : PlantJson(nullptr);
    // Only converters carry the dew-point keys. A dew point of zero or less counts as not found,
    // and both keys become null.
    if (stage.Unit == TrainUnit::Converter) {
      entry["dew_point_K"] = stage.DewPointK > 0.0 ? PlantJson(stage.DewPointK) : nullptr;
      entry["dew_point_margin_K"] =
          stage.DewPointK > 0.0 ? PlantJson(stage.DewPointMarginK) : PlantJson(nullptr);
    }
    entry["warnings"] = stage.Warnings;
    stages.push_back(std::move(entry));
  }
  document["stages"] = std::move(stages);
  document["tail_gas"] = done ? AmountsJson(result.TailGas, unit) : PlantJson(nullptr);
  document["h2s_so2_ratio"] = done ? NumberOrNull(result.H2SSO2Ratio) : PlantJson(nullptr);
  document["sulfur_condensed_mol"] = sulfur(result.SulfurCondensedMol);
  document["sulfur_t_d"] = tonnes(result.SulfurCondensedMol);
  // Long tons a day from tonnes: t/d times kg per tonne over kg per long ton, so 10 t/d is about
  // 9.84 LT/d.
  document["sulfur_lt_d"] = Rate(rates, SulfurKmolPerHToTonnesPerDay(result.SulfurCondensedMol) *
                                            kKilogramPerTonne / kKilogramPerLongTon);
  document["sulfur_lost_mol"] = done ? PlantJson(sulfur(result.SulfurLostMol)) : PlantJson(nullptr);

  document["stack"] = done ? StackJson(result.Stack, unit) : PlantJson(nullptr);
  document["solve_count"] = result.SolveCount;
  return document;
}

// Called on a train document of the last pass. Status, message, recovery and stack replace the
// train's, and the other keys are added. The unit's own Solved status gates recovery, stack sulfur
// and stack, while train_recovery follows the train's status.
void AddUnitKeys(PlantJson& document, const SulfurRecoveryUnitResult& unit, FlowUnit flowUnit) {
  const FlowUnit u = flowUnit;
  const bool done = unit.Status == SolveStatus::Solved;
  document["status"] = StatusCode(unit.Status);
  document["message"] = unit.Message;
  document["recovery"] = done ? PlantJson(unit.Recovery) : PlantJson(nullptr);
  document["train_recovery"] = unit.Train.Status == SolveStatus::Solved
                                   ? PlantJson(unit.Train.Recovery)
                                   : PlantJson(nullptr);
  const TailGasResult& t = unit.TailGas;
  PlantJson tgtu = JsonObject(8);
  // Brace lists build nested objects whose keys keep the listed order, since ordered_json keeps
  // insertion order. The dry H2 fraction is scaled to a percent.
  tgtu["hydrogenation"] = {
      {"inlet_temperature_K", t.Hydrogenation.Inlet.TemperatureK},
      {"outlet_temperature_K", t.Hydrogenation.Outlet.TemperatureK},
      {"h2_added", InFlowUnit(t.Hydrogenation.HydrogenAddedMol, u, sp::H2)},
      {"outlet_h2_dry_percent", 100.0 * t.Hydrogenation.OutletHydrogenDryFraction},
      {"reheat_kJ", t.Hydrogenation.ReheatDutyKJ},
      {"amounts", AmountsJson(t.Hydrogenation.Outlet.Amounts, u)}};
  tgtu["quench"] = {{"temperature_K", t.QuenchStage.Outlet.TemperatureK},
                    {"water_condensed", InFlowUnit(t.QuenchStage.WaterCondensedMol, u, sp::H2O)},
                    {"amounts", AmountsJson(t.QuenchStage.Outlet.Amounts, u)}};
  tgtu["absorber"] = {{"treated_gas", AmountsJson(t.Absorber.TreatedGas.Amounts, u)},
                      {"h2s_ppmv", t.Absorber.H2SPpmv},
                      {"h2s_absorbed", InFlowUnit(t.Absorber.H2SAbsorbedMol, u, sp::H2S)},
                      {"co2_absorbed", InFlowUnit(t.Absorber.CO2AbsorbedMol, u, sp::CO2)},
                      {"water_to_amine", InFlowUnit(t.Absorber.WaterToAmineMol, u, sp::H2O)}};
  tgtu["recycle"] = AmountsJson(unit.Recycle.Amounts, u);
  tgtu["recycle_temperature_K"] = unit.Recycle.TemperatureK;
  tgtu["loop_iterations"] = unit.LoopIterations;
  document["tgtu"] = std::move(tgtu);
  // Written whatever the status, as are the tgtu block and the solve count.
  document["loop_residual"] = unit.LoopResidual;
  document["stack_sulfur_mol"] =
      done ? PlantJson(SulfurInFlowUnit(unit.StackSulfurMol, u)) : PlantJson(nullptr);
  // The treated gas burnt: what leaves the unit's stack.
  document["stack"] = done ? StackJson(unit.Stack, u) : PlantJson(nullptr);
  // "warnings": the train's, as `train --json` gives them.
  document["solve_count"] = unit.SolveCount;
}

}  // namespace tav
