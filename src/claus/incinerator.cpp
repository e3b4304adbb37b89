// The thermal incinerator after the last condenser: the tail gas burnt with CH4 and air to a flue
// gas of a given temperature and O2 share.

#include <cmath>
#include <string>

#include "claus/claus_train.hpp"
#include "claus/sulfur_vapour.hpp"
#include "model/text_format.hpp"
#include "model/units.hpp"

namespace tav {
namespace {

std::string Celsius(double temperatureK) {
  return FormatFixed(temperatureK - kCelsiusToKelvin, 0, 1) + " °C";
}

// The tail gas burnt completely with its own O2 (which may go negative: the air makes it up).
Composition BurntWithoutAir(const Composition& gas) {
  Composition burnt{};
  double o2 = gas[sp::O2];
  burnt[sp::SO2] = SulfurAtoms(gas);
  burnt[sp::H2O] = gas[sp::H2O];
  burnt[sp::CO2] = gas[sp::CO2];
  burnt[sp::N2] = gas[sp::N2] + 0.5 * gas[sp::NH3];
  for (int s = 1; s <= kSpeciesCount; ++s) {
    if (s == sp::O2 || s == sp::N2 || gas[s] == 0.0) continue;
    const Atoms a = SpeciesAtoms(s);
    // O2 to take C to CO2, H to H2O and S to SO2, less the oxygen the species brings.
    o2 -= gas[s] * (a.C + a.H / 4.0 + a.S - a.O / 2.0);
    if (s == sp::SO2 || s == sp::H2O || s == sp::CO2) continue;
    burnt[sp::H2O] += gas[s] * a.H / 2.0;
    burnt[sp::CO2] += gas[s] * a.C;
  }
  burnt[sp::O2] = o2;
  return burnt;
}

double Total(const Composition& amounts) {
  double total = 0.0;
  for (double n : amounts) total += n;
  return total;
}

double Enthalpy(const DataBank& bank, const Composition& amounts, double temperatureK) {
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (amounts[s] != 0.0) total += amounts[s] * SpeciesEnthalpy(bank, s, temperatureK);
  return total;
}

}  // namespace

IncineratorResult Incinerator(const DataBank& bank, const ProcessGas& tailGas,
                              const IncineratorConditions& conditions) {
  if (!(conditions.FlueGasK >= kTrainLowestK && conditions.FlueGasK <= kTrainHighestK))
    throw BadInput("La temperatura del incinerador debe estar entre 200 y 2500 K.");
  if (!(conditions.O2PercentWet >= 0.0 && conditions.O2PercentWet < 20.0))
    throw BadInput("El O2 de los gases de chimenea debe estar entre 0 y 20 % (sin llegar a 20).");
  RequireEnthalpyData(bank, kEquilibriumSpeciesCount);
  RequireEnthalpyData(bank, 15);

  IncineratorResult result;
  result.TemperatureK = conditions.FlueGasK;
  const double tf = conditions.FlueGasK;
  const double ti = kIncineratorInletK;
  const double x = conditions.O2PercentWet / 100.0;
  const Composition burnt = BurntWithoutAir(tailGas.Amounts);

  // Per mole of CH4: CO2 + 2 H2O - 2 O2 in the flue gas (one mole more); per mole of O2 in air:
  // O2 + 3.76 N2.
  const double fuelHeat =
      SpeciesEnthalpy(bank, 15, ti) -
      (SpeciesEnthalpy(bank, sp::CO2, tf) + 2.0 * SpeciesEnthalpy(bank, sp::H2O, tf) -
       2.0 * SpeciesEnthalpy(bank, sp::O2, tf));
  const auto airEnthalpy = [&](double t) {
    return SpeciesEnthalpy(bank, sp::O2, t) +
           kAirNitrogenPerOxygen * SpeciesEnthalpy(bank, sp::N2, t);
  };
  const double airHeat = airEnthalpy(ti) - airEnthalpy(tf);
  // O2 left:     a (1 - 4.76 x) - f (2 + x) = x N - O2
  // enthalpy:    a airHeat + f fuelHeat = H(burnt, Tf) - H(tail gas, T)
  const double a11 = 1.0 - (1.0 + kAirNitrogenPerOxygen) * x, a12 = -(2.0 + x);
  const double b1 = x * Total(burnt) - burnt[sp::O2];
  const double a21 = airHeat, a22 = fuelHeat;
  const double b2 =
      Enthalpy(bank, burnt, tf) - Enthalpy(bank, tailGas.Amounts, tailGas.TemperatureK);
  const double det = a11 * a22 - a12 * a21;
  const double air = (b1 * a22 - a12 * b2) / det;
  const double fuel = (a11 * b2 - a21 * b1) / det;
  if (!(std::isfinite(air) && std::isfinite(fuel)) || air < 0.0) {
    result.Message = "El gas de cola no alcanza " + Celsius(tf) + " con " +
                     FormatFixed(conditions.O2PercentWet, 0, 2) +
                     " % de O2 quemando metano: la temperatura supera la de su llama.";
    return result;
  }
  if (fuel < 0.0) {
    result.Message = "El gas de cola quemado con aire supera " + Celsius(tf) + " con " +
                     FormatFixed(conditions.O2PercentWet, 0, 2) +
                     " % de O2 sin combustible: la temperatura del incinerador es baja.";
    return result;
  }

  result.Fuel[15] = fuel;
  result.Air[sp::O2] = air;
  result.Air[sp::N2] = kAirNitrogenPerOxygen * air;
  Composition& flue = result.FlueGas;
  flue = burnt;
  flue[sp::CO2] += fuel;
  flue[sp::H2O] += 2.0 * fuel;
  flue[sp::O2] += air - 2.0 * fuel;
  flue[sp::N2] += kAirNitrogenPerOxygen * air;
  const double dry = Total(flue) - flue[sp::H2O];
  result.O2PercentDry = 100.0 * flue[sp::O2] / dry;
  result.SO2PpmvDry = 1e6 * flue[sp::SO2] / dry;
  result.SO2PpmvDryZeroO2 =
      result.SO2PpmvDry * kDryAirO2Percent / (kDryAirO2Percent - result.O2PercentDry);
  result.Status = SolveStatus::Solved;
  return result;
}

}  // namespace tav
