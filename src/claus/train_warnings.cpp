// The warnings an operator heeds, read off a train's result: a flame too cool to be stable or to
// destroy ammonia, ammonia left or bypassed, a converter near its sulfur dew point, a reheater
// that cools, a condenser cold enough to freeze its sulfur, and a tail gas whose H2S/SO2 is far
// from its target.

#include <cmath>
#include <string>

#include "claus/train_search.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

// Liquid sulfur freezes below the melting point of monoclinic sulfur, 119.6 °C: a condenser run
// colder fills its tubes with solid sulfur (the liquid sulfur of the model would be wrong).
constexpr double kSulfurFreezesK = 119.6 + kCelsiusToKelvin;

std::string Kelvin(double temperatureK) {
  return FormatFixed(temperatureK, 0, 2) + " K";
}

std::string Celsius(double temperatureK) {
  return FormatFixed(temperatureK - kCelsiusToKelvin, 0, 0) + " °C";
}

double Total(const Composition& gas) {
  double total = 0.0;
  for (double amount : gas) total += amount;
  return total;
}

}  // namespace

void AddTrainWarnings(TrainResult& result, const Composition& feed,
                      const TrainConditions& conditions) {
  const TrainLimits& limits = conditions.Limits;
  // What the units said themselves comes first, as notes; a reheater's own (it cools) is named
  // below by its code.
  for (std::size_t i = 0; i < result.Stages.size(); ++i)
    if (result.Stages[i].Unit != TrainUnit::Reheater)
      for (const std::string& message : result.Stages[i].Warnings)
        result.Warnings.push_back({"note", static_cast<int32_t>(i), message});
  const auto warn = [&](int32_t stage, const char* code, std::string message) {
    if (stage >= 0) result.Stages[static_cast<std::size_t>(stage)].Warnings.push_back(message);
    result.Warnings.push_back({code, stage, std::move(message)});
  };

  for (std::size_t i = 0; i < result.Stages.size(); ++i) {
    const TrainStage& stage = result.Stages[i];
    const auto index = static_cast<int32_t>(i);
    const std::string number = std::to_string(stage.Number);
    switch (stage.Unit) {
      case TrainUnit::Furnace: {
        const double t = stage.TemperatureOutK;
        if (t < limits.StableFlameK)
          warn(index, "furnace_below_stable_flame",
               "El horno está a " + Celsius(t) + ", por debajo de la llama estable (" +
                   Celsius(limits.StableFlameK) +
                   "): lleve parte del gas ácido al primer convertidor (flujo dividido), "
                   "precaliente el gas ácido y el aire o enriquezca el aire con oxígeno.");
        if (feed[sp::NH3] > 0.0) {
          if (t < limits.AmmoniaDestructionK)
            warn(index, "furnace_below_ammonia_destruction",
                 "El gas ácido lleva NH3 y el horno está a " + Celsius(t) +
                     ", por debajo de la temperatura de destrucción del amoníaco (" +
                     Celsius(limits.AmmoniaDestructionK) + ").");
          const double ppmv = 1e6 * stage.Outlet[sp::NH3] / Total(stage.Outlet);
          if (ppmv > limits.AmmoniaSlipPpmv)
            warn(index, "ammonia_slip",
                 "El gas del horno conserva " + FormatFixed(ppmv, 0, 1) +
                     " ppmv de NH3 (húmedo), más de " + FormatFixed(limits.AmmoniaSlipPpmv, 0, 1) +
                     ": las sales de amonio taparían el condensador.");
          if (result.Bypass[sp::NH3] > 0.0)
            warn(index, "ammonia_bypasses_furnace",
                 "Con flujo dividido el NH3 del gas desviado no pasa por el horno y llega al "
                 "primer convertidor sin destruir.");
        }
        break;
      }
      case TrainUnit::Condenser:
        if (stage.TemperatureOutK < kSulfurFreezesK)
          warn(index, "condenser_below_sulfur_freezing",
               "El condensador " + number + " sale a " + Celsius(stage.TemperatureOutK) +
                   ", por debajo de la solidificación del azufre (" + Celsius(kSulfurFreezesK) +
                   "): el azufre se solidificaría en los tubos.");
        break;
      case TrainUnit::Reheater:
        // The reheater says so itself (it runs as asked); its note is named by this code.
        if (stage.TemperatureOutK < stage.TemperatureInK && !stage.Warnings.empty())
          result.Warnings.push_back({"reheater_cools", index, stage.Warnings.front()});
        break;
      case TrainUnit::Converter:
        if (stage.DewPointK > 0.0) {
          if (stage.DewPointMarginK < 0.0)
            warn(index, "converter_below_dew_point",
                 "La salida del convertidor " + number + " (" + Kelvin(stage.TemperatureOutK) +
                     ") está por debajo de su punto de rocío del azufre (" +
                     Kelvin(stage.DewPointK) + "): el azufre líquido llenaría el catalizador.");
          else if (stage.DewPointMarginK < limits.DewPointMarginK)
            warn(index, "converter_near_dew_point",
                 "La salida del convertidor " + number + " (" + Kelvin(stage.TemperatureOutK) +
                     ") está a menos de " + FormatFixed(limits.DewPointMarginK, 0, 1) +
                     " K de su punto de rocío del azufre (" + Kelvin(stage.DewPointK) + ").");
        } else {
          warn(index, "dew_point_not_found",
               "No se halló el punto de rocío del azufre a la salida del convertidor " + number +
                   ".");
        }
        break;
      default:
        break;
    }
  }

  if (result.Status == SolveStatus::Solved) {
    const double ratio = result.H2SSO2Ratio, target = conditions.TargetRatio;
    if (!(std::fabs(ratio / target - 1.0) <= limits.TailRatioTolerance))
      warn(-1, "tail_ratio_off_target",
           "La relación H2S/SO2 del gas de cola (" +
               (std::isfinite(ratio) ? FormatFixed(ratio, 0, 3) : std::string("sin SO2")) +
               ") está lejos de su objetivo (" + FormatFixed(target, 0, 3) +
               "): ajuste el aire con el analizador del gas de cola.");
  }
}

}  // namespace tav
