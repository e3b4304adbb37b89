// The train of units from the furnace to the tail gas, and its sulfur recovery.

#include "claus/claus_train.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "claus/sulfur_vapour.hpp"
#include "claus/train_search.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

std::string Kelvin(double temperatureK) {
  return FormatFixed(temperatureK, 0, 2) + " K";
}

// Both ends of the range are inclusive. The messages below quote this range as 200 to 2500 K.
bool InRange(double temperatureK) {
  return temperatureK >= kTrainLowestK && temperatureK <= kTrainHighestK;
}

// Gives the H2S/SO2 mole ratio. With 2 mol H2S and 1 mol SO2 it gives 2. With no SO2 it gives
// infinity if H2S is present, and NaN if neither is.
double RatioOf(const Composition& gas) {
  if (gas[sp::SO2] > 0.0) return gas[sp::H2S] / gas[sp::SO2];
  return gas[sp::H2S] > 0.0 ? std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::quiet_NaN();
}

// Saturated steam at `pressureMPa` from feedwater at `feedwaterK`, unless it would be hotter
// than the gas leaving the stage.
void RaiseSteam(TrainStage& stage, double pressureMPa, double feedwaterK) {
  // When water boils at or above the gas outlet temperature, only a warning is added. SteamK keeps
  // the saturation temperature, but no steam heat is set.
  stage.SteamK = SaturationTemperatureK(pressureMPa);
  if (stage.SteamK >= stage.TemperatureOutK) {
    stage.Warnings.push_back("No se produce vapor: a " + FormatFixed(10.0 * pressureMPa, 0, 2) +
                             " bar a hierve a " +
                             FormatFixed(stage.SteamK - kCelsiusToKelvin, 0, 1) +
                             " °C, más caliente que el gas que sale a " +
                             FormatFixed(stage.TemperatureOutK - kCelsiusToKelvin, 0, 1) + " °C.");
    return;
  }
  stage.SteamHeatKJPerKg = SteamRaisingHeat(pressureMPa, feedwaterK);
}

}  // namespace

// English gives English names, and any other language gets the Spanish names. Condensers,
// reheaters and converters carry their number, while the furnace, boiler and mixer do not. An enum
// value outside the switches gives an empty string.
std::string UnitName(TrainUnit unit, int number, Language language) {
  if (language == Language::English) {
    switch (unit) {
      case TrainUnit::Furnace:
        return "Furnace";
      case TrainUnit::Boiler:
        return "Boiler";
      case TrainUnit::Condenser:
        return "Condenser " + std::to_string(number);
      case TrainUnit::Reheater:
        return "Reheater " + std::to_string(number);
      case TrainUnit::Converter:
        return "Converter " + std::to_string(number);
      case TrainUnit::Mixer:
        return "Mixer";
    }
  }
  switch (unit) {
    case TrainUnit::Furnace:
      return "Horno";
    case TrainUnit::Boiler:
      return "Caldera";
    case TrainUnit::Condenser:
      return "Condensador " + std::to_string(number);
    case TrainUnit::Reheater:
      return "Recalentador " + std::to_string(number);
    case TrainUnit::Converter:
      return "Convertidor " + std::to_string(number);
    case TrainUnit::Mixer:
      return "Mezclador";
  }
  return {};
}

// Keys do not depend on the language and carry no number.
std::string UnitKey(TrainUnit unit) {
  switch (unit) {
    case TrainUnit::Furnace:
      return "furnace";
    case TrainUnit::Boiler:
      return "boiler";
    case TrainUnit::Condenser:
      return "condenser";
    case TrainUnit::Reheater:
      return "reheater";
    case TrainUnit::Converter:
      return "converter";
    case TrainUnit::Mixer:
      return "mixer";
  }
  return {};
}

// Validates every setting before any solve and throws BadInput on the first one that fails.
// Condensers are checked from 1 to ConverterCount+1 (one after the boiler, one after each
// converter), and reheat temperatures from 1 to ConverterCount. With 2 converters, that is
// CondenserK[1..3] and ReheatK[1..2].
void CheckTrainConditions(const TrainConditions& conditions) {
  if (!(conditions.ConverterCount >= 1 && conditions.ConverterCount <= kMaxConverters))
    throw BadInput("El número de convertidores debe ser 1, 2 o 3.");
  if (!InRange(conditions.BoilerOutletK))
    throw BadInput("La temperatura de salida de la caldera debe estar entre 200 y 2500 K.");
  for (int i = 1; i <= conditions.ConverterCount + 1; ++i)
    if (!InRange(conditions.CondenserK[i]))
      throw BadInput("La temperatura del condensador " + std::to_string(i) +
                     " debe estar entre 200 y 2500 K.");
  for (int i = 1; i <= conditions.ConverterCount; ++i)
    if (!InRange(conditions.ReheatK[i]))
      throw BadInput("La temperatura de entrada del convertidor " + std::to_string(i) +
                     " debe estar entre 200 y 2500 K.");
  // The upper bound excludes 1, so at least some COS and CS2 is always left unhydrolysed.
  if (!(conditions.HydrolysisFraction >= 0.0 && conditions.HydrolysisFraction < 1.0))
    throw BadInput("La fracción hidrolizada de COS y CS2 debe estar entre 0 y 1 (sin llegar a 1).");
  // A furnace temperature of 0 means the adiabatic furnace; any other value must lie in the
  // train's range.
  if (conditions.FurnaceTemperatureK != 0.0 && !InRange(conditions.FurnaceTemperatureK))
    throw BadInput("La temperatura del horno debe estar entre 200 y 2500 K.");
  const SteamConditions& steam = conditions.Steam;
  for (double pressure : {steam.BoilerMPa, steam.CondenserMPa})
    if (!(pressure >= 0.01 && pressure < kWaterCriticalMPa))
      throw BadInput("La presión del vapor debe estar entre 0.1 y 220 bar a.");
  // The feedwater must be colder than the saturation temperature at the lower of the two steam
  // pressures, so that it is below boiling for both the boiler and the condensers.
  if (!(steam.FeedwaterK >= kWaterLowestK &&
        steam.FeedwaterK < SaturationTemperatureK(std::min(steam.BoilerMPa, steam.CondenserMPa))))
    throw BadInput(
        "El agua de alimentación debe estar entre 0 °C y la temperatura de saturación del vapor "
        "de menor presión.");
  if (!(InRange(conditions.Stack.FlueGasK)))
    throw BadInput("La temperatura del incinerador debe estar entre 200 y 2500 K.");
  if (!(conditions.Stack.O2PercentWet >= 0.0 && conditions.Stack.O2PercentWet < 20.0))
    throw BadInput("El O2 de los gases de chimenea debe estar entre 0 y 20 % (sin llegar a 20).");
  // The oxidant search for a ratio belongs to the adiabatic branch of RunTrain. This check means
  // the fixed-temperature branch never sees ForRatio.
  if (conditions.FurnaceTemperatureK != 0.0 && conditions.Air == FurnaceAir::ForRatio)
    throw BadInput(
        "El oxidante para una relación H2S/SO2 se busca solo en el horno adiabático, sin "
        "temperatura fijada.");
  for (int i = 1; i <= conditions.ConverterCount; ++i) CheckApproach(conditions.ApproachK[i]);
  // The share of acid gas sent to the furnace runs from kLeastFurnaceFraction up to 1 inclusive; 1
  // means no bypass.
  if (!(conditions.FurnaceFraction >= kLeastFurnaceFraction && conditions.FurnaceFraction <= 1.0))
    throw BadInput("La fracción del gas ácido que va al horno debe estar entre 1/3 y 1.");
  const TrainLimits& limits = conditions.Limits;
  if (!(InRange(limits.StableFlameK) && InRange(limits.AmmoniaDestructionK)))
    throw BadInput(
        "Las temperaturas de llama estable y de destrucción del amoníaco deben estar entre 200 y "
        "2500 K.");
  if (!(limits.AmmoniaSlipPpmv >= 0.0 && std::isfinite(limits.AmmoniaSlipPpmv)))
    throw BadInput("El NH3 admitido a la salida del horno debe ser un número no negativo (ppmv).");
  if (!(limits.DewPointMarginK >= 0.0 && limits.DewPointMarginK <= kLargestApproachK))
    throw BadInput("El margen sobre el punto de rocío debe estar entre 0 y 500 K.");
  if (!(limits.TailRatioTolerance > 0.0 && std::isfinite(limits.TailRatioTolerance)))
    throw BadInput("La tolerancia de la relación del gas de cola debe ser mayor que 0.");
}

namespace {

// One train with the oxidant the conditions fix (any air setting but ForTailRatio).
TrainResult RunTrain(EquilibriumSolver& solver, const Composition& feed,
                     const TrainConditions& conditions) {
  TrainResult result;
  const double pressure = conditions.Furnace.PressureAtm;
  const DataBank& bank = solver.Bank();

  // Split flow: the furnace takes its share of the acid gas with all the oxidant; the rest waits
  // for the first converter. A fraction of 1 leaves the feed as it is.
  Composition furnaceFeed = feed;
  // The exact comparison with 1.0 keeps the whole feed in the furnace. With a fraction of 0.6 and
  // 10 mol H2S, 6 mol go to the furnace and 4 mol bypass it at the furnace inlet temperature.
  const bool split = conditions.FurnaceFraction != 1.0;
  if (split) {
    for (int s = 1; s <= kSpeciesCount; ++s) {
      furnaceFeed[s] = conditions.FurnaceFraction * feed[s];
      result.Bypass[s] = feed[s] - furnaceFeed[s];
    }
    result.BypassTemperatureK = conditions.Furnace.InletTemperatureK;
  }
  // The bypass is handed to AirForRatio only when the flow is split; otherwise it gets null.
  const Composition* joining = split ? &result.Bypass : nullptr;

  // The furnace: adiabatic (as fed, with an oxidant, with the oxidant for a ratio) or at a fixed
  // temperature with the same oxidant.
  FurnaceResult& furnace = result.Furnace;
  if (conditions.FurnaceTemperatureK == 0.0) {
    if (conditions.Air == FurnaceAir::ForRatio)
      furnace = AirForRatio(solver, furnaceFeed, conditions.TargetRatio, conditions.OxygenFraction,
                            conditions.Furnace, joining, conditions.OxidantStartO2Mol);
    else if (conditions.Air == FurnaceAir::GivenOxidant)
      furnace = FurnaceWithOxidant(solver, furnaceFeed, conditions.OxidantO2Mol,
                                   conditions.OxygenFraction, conditions.Furnace);
    else
      furnace = AdiabaticTemperature(solver, furnaceFeed, conditions.Furnace);
  } else {
    // The oxidant as the adiabatic furnace adds it, then one solve at the given temperature.
    const double o2 = conditions.Air == FurnaceAir::GivenOxidant ? conditions.OxidantO2Mol : 0.0;
    // For a fixed furnace temperature, O2 is nonzero only with GivenOxidant. The N2 that comes
    // with it follows from the oxidant's O2 fraction through OxidantNitrogenPerOxygen.
    if (!(std::isfinite(o2) && o2 >= 0.0))
      throw BadInput("El O2 añadido con el oxidante debe ser un número no negativo.");
    furnace.Feed = furnaceFeed;
    furnace.OxidantO2Mol = o2;
    furnace.OxidantN2Mol = o2 * OxidantNitrogenPerOxygen(conditions.OxygenFraction);
    furnace.Feed[sp::O2] += furnace.OxidantO2Mol;
    furnace.Feed[sp::N2] += furnace.OxidantN2Mol;
    const SolveResult solve = solver.SolveRestrictedEquilibrium(
        furnace.Feed, conditions.Furnace.Restrictions, conditions.FurnaceTemperatureK, pressure);
    const bool solved = solve.Status == SolveStatus::Solved;
    furnace.SolveCount = 1;
    furnace.Status = solved ? SolveStatus::Solved : SolveStatus::Failed;
    if (solved) furnace.Gas = *solve.Amounts;
    // The fixed temperature is stored where the adiabatic branch puts its result, so the gas below
    // starts at the furnace temperature in either mode.
    furnace.AdiabaticTemperatureK = conditions.FurnaceTemperatureK;
    if (solved) furnace.H2SSO2Ratio = RatioOf(furnace.Gas);
    if (!solved)
      furnace.Message = "No se resolvió el equilibrio del horno a " +
                        Kelvin(conditions.FurnaceTemperatureK) + ".";
  }
  result.SolveCount += furnace.SolveCount;
  result.Feed = furnace.Feed;
  // With a split, result.Feed is the furnace feed plus the oxidant plus the bypass, that is,
  // everything that enters the train.
  if (split)
    for (int s = 1; s <= kSpeciesCount; ++s) result.Feed[s] += result.Bypass[s];
  // The oxidant brings no sulfur: the feed's is known whether or not the furnace found an answer.
  result.FeedSulfurMol = SulfurAtoms(feed);
  if (furnace.Status != SolveStatus::Solved) {
    result.Message = furnace.Message.empty() ? "El horno no tiene solución." : furnace.Message;
    return result;
  }
  result.FurnaceRatio = RatioOf(furnace.Gas);
  // Stops when the feed has no sulfur. This also keeps the percentages and the recovery from
  // dividing by zero; the negated test catches NaN too.
  if (!(result.FeedSulfurMol > 0.0)) {
    result.Message = "La alimentación no contiene azufre.";
    return result;
  }

  // Records one stage and adds its condensed sulfur and solve count to the result. HeatKJ is the
  // inlet enthalpy minus the outlet gas enthalpy minus the liquid sulfur's enthalpy. For example,
  // 1000 − 700 − 50 gives 250 kJ. The returned reference is into Stages, so it is only good until
  // the next push_back.
  const auto addStage = [&](TrainUnit unit, int number, const ProcessGas& in,
                            const UnitOutlet& outlet) -> TrainStage& {
    TrainStage stage;
    stage.Unit = unit;
    stage.Number = number;
    stage.TemperatureInK = in.TemperatureK;
    stage.TemperatureOutK = outlet.Outlet.TemperatureK;
    stage.Outlet = outlet.Outlet.Amounts;
    stage.SulfurCondensedMol = outlet.SulfurRemovedMol;
    stage.SulfurCondensedPercent = 100.0 * outlet.SulfurRemovedMol / result.FeedSulfurMol;
    stage.InletEnthalpyKJ = CompositionEnthalpy(bank, in.Amounts, in.TemperatureK);
    stage.OutletEnthalpyKJ =
        CompositionEnthalpy(bank, outlet.Outlet.Amounts, outlet.Outlet.TemperatureK);
    stage.Warnings = outlet.Warnings;
    if (outlet.SulfurRemovedMol > 0.0)
      stage.LiquidSulfurEnthalpyKJ =
          outlet.SulfurRemovedMol * CondensedSulfurEnthalpy(outlet.Outlet.TemperatureK);
    stage.HeatKJ = stage.InletEnthalpyKJ - stage.OutletEnthalpyKJ - stage.LiquidSulfurEnthalpyKJ;
    if (unit == TrainUnit::Boiler || unit == TrainUnit::Condenser)
      RaiseSteam(
          stage,
          unit == TrainUnit::Boiler ? conditions.Steam.BoilerMPa : conditions.Steam.CondenserMPa,
          conditions.Steam.FeedwaterK);
    result.SulfurCondensedMol += outlet.SulfurRemovedMol;
    result.SolveCount += outlet.SolveCount;
    result.Stages.push_back(std::move(stage));
    return result.Stages.back();
  };

  // gas carries the stream from unit to unit; each successful run replaces it with that unit's
  // outlet.
  ProcessGas gas{furnace.Gas, furnace.AdiabaticTemperatureK, pressure};
  {
    UnitOutlet furnaceOut;
    furnaceOut.Outlet = gas;
    addStage(TrainUnit::Furnace, 1,
             ProcessGas{furnace.Feed, conditions.Furnace.InletTemperatureK, pressure}, furnaceOut);
    // A message from a furnace that did solve is kept as a warning on the furnace stage.
    if (!furnace.Message.empty()) result.Stages.back().Warnings.push_back(furnace.Message);
  }
  // Each unit in turn; false ends the train at a unit without an answer.
  const auto run = [&](TrainUnit unit, int number, const UnitOutlet& outlet) {
    if (outlet.Status != SolveStatus::Solved) {
      result.SolveCount += outlet.SolveCount;
      result.Message = UnitName(unit, number) + ": " + outlet.Message;
      return false;
    }
    addStage(unit, number, gas, outlet);
    gas = outlet.Outlet;
    return true;
  };

  if (!run(TrainUnit::Boiler, 1, WasteHeatBoiler(solver, gas, conditions.BoilerOutletK)))
    return result;
  if (!run(TrainUnit::Condenser, 1, SulfurCondenser(solver, gas, conditions.CondenserK[1])))
    return result;
  // With a split, the bypass joins after the first condenser, before the first reheater, so the
  // mixer is the only stage that depends on `split`.
  if (split &&
      !run(TrainUnit::Mixer, 1,
           MixingPoint(bank, gas, ProcessGas{result.Bypass, result.BypassTemperatureK, pressure})))
    return result;
  // The ratio is taken after any mixing, so it describes the gas the first converter receives.
  result.ConverterInletRatio = RatioOf(gas.Amounts);
  for (int k = 1; k <= conditions.ConverterCount; ++k) {
    if (!run(TrainUnit::Reheater, k, Reheater(gas, conditions.ReheatK[k]))) return result;
    // Only the first converter hydrolyses COS and CS2.
    const double hydrolysis = k == 1 ? conditions.HydrolysisFraction : 0.0;
    if (!run(TrainUnit::Converter, k,
             CatalyticConverter(solver, gas, hydrolysis, conditions.ApproachK[k])))
      return result;
    TrainStage& converter = result.Stages.back();
    double ratio = 0.0;
    // The dew point is taken on the converter's outlet gas. The margin is set only when a dew
    // point above zero was found.
    converter.DewPointK = SulfurDewPoint(gas.Amounts, ratio, pressure);
    if (converter.DewPointK > 0.0)
      converter.DewPointMarginK = gas.TemperatureK - converter.DewPointK;
    if (!run(TrainUnit::Condenser, k + 1,
             SulfurCondenser(solver, gas, conditions.CondenserK[k + 1])))
      return result;
  }

  // The status becomes Solved only after every unit has run. Recovery is the condensed sulfur over
  // the feed sulfur, so 95 of 100 mol gives 0.95.
  result.Status = SolveStatus::Solved;
  result.TailGas = gas.Amounts;
  result.TailGasTemperatureK = gas.TemperatureK;
  result.H2SSO2Ratio = RatioOf(gas.Amounts);
  result.SulfurLostMol = SulfurAtoms(gas.Amounts);
  result.Recovery = result.SulfurCondensedMol / result.FeedSulfurMol;
  // The incinerator works on the final tail gas and keeps its own status. A stack that failed does
  // not change the train's status.
  result.Stack = Incinerator(bank, gas, conditions.Stack);
  return result;
}

}  // namespace

TrainResult ClausTrain(EquilibriumSolver& solver, const Composition& feed,
                       const TrainConditions& conditions) {
  // The scope is held for the whole call, including every train that AirForTailRatio runs.
  const WarmStartScope warm(solver);
  CheckTrainConditions(conditions);
  // ForTailRatio hands RunTrain to AirForTailRatio, which runs whole trains itself. Every other
  // air setting runs one train.
  TrainResult result = conditions.Air == FurnaceAir::ForTailRatio
                           ? AirForTailRatio(solver, feed, conditions, RunTrain)
                           : RunTrain(solver, feed, conditions);
  // Train warnings are added to the result whether or not it solved.
  AddTrainWarnings(result, feed, conditions);
  return result;
}

}  // namespace tav
