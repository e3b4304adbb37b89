// Enthalpies of species and compositions from blocks 2 and 3 of the data bank.

#include "physics/enthalpy.hpp"

#include <string>

#include "model/errors.hpp"
#include "numerics/UNumera.hpp"

namespace tav {
namespace {

// Integral of Cp dT in cal/mol from the reference to T: with t = T/1000 each term of Cp becomes
// 1000 x its integral in t.
XReal SensibleHeatCalories(const Array1<double, 5>& c, XReal temperatureK) {
  // Antiderivative in t of A + B t + C t^2 + D t^3 + E / t^2; the E term integrates to -E / t, so
  // t must not be 0.
  const auto antiderivative = [&](XReal t) {
    return XReal(c[1]) * t + XReal(c[2]) * t * t / 2 + XReal(c[3]) * t * t * t / 3 +
           XReal(c[4]) * t * t * t * t / 4 - XReal(c[5]) / t;
  };
  const XReal t = temperatureK / 1000;
  const XReal t0 = XReal(kEnthalpyReferenceK) / 1000;
  // Since dT = 1000 dt, the difference in t is scaled back by 1000: a constant Cp = A from 298.15
  // K to 1298.15 K gives (1.29815 - 0.29815) A x 1000 = 1000 A cal/mol.
  return (antiderivative(t) - antiderivative(t0)) * 1000;
}

bool HasAnyEnthalpyData(const DataBank& bank) {
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (HasEnthalpyData(bank, s)) return true;
  return false;
}

[[noreturn]] void RaiseNoData(const DataBank& bank, int species) {
  // Tells a bank with no heat capacities at all from one that lacks a single species; each message
  // is given in English and in Spanish.
  if (!HasAnyEnthalpyData(bank))
    throw IoError(
        "the data bank holds no enthalpy data (blocks 2 and 3 are zeros: a bank from before "
        "the energy balance)",
        "El banco de datos no contiene datos de entalpía (bloques 2 y 3 en cero: un banco "
        "anterior al balance de energía).");
  throw IoError("the data bank holds no enthalpy data for " + std::string(SpeciesNames[species]),
                "El banco de datos no contiene datos de entalpía de " +
                    std::string(SpeciesNames[species]) + ".");
}

}  // namespace

bool HasEnthalpyData(const DataBank& bank, int species) {
  // Only block 2 is read: a zero in block 3 alone is not taken as missing data.
  for (double c : bank.Block2[species])
    if (c != 0.0) return true;
  return false;
}

void RequireEnthalpyData(const DataBank& bank, int last) {
  for (int s = 1; s <= last; ++s)
    if (!HasEnthalpyData(bank, s)) RaiseNoData(bank, s);
}

double SpeciesEnthalpy(const DataBank& bank, int species, double temperatureK) {
  const XReal calories =
      XReal(bank.Block3[species]) + SensibleHeatCalories(bank.Block2[species], XReal(temperatureK));
  return (calories * XReal(kCaloriesToKilojoules)).ToDouble();
}

double CompositionEnthalpy(const DataBank& bank, const Composition& composition,
                           double temperatureK) {
  XReal total = 0;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    // A species with no moles is skipped before the data check, so the bank needs data only for
    // the species actually present.
    if (composition[s] == 0.0) continue;
    if (!HasEnthalpyData(bank, s)) RaiseNoData(bank, s);
    total += XReal(composition[s]) * XReal(SpeciesEnthalpy(bank, s, temperatureK));
  }
  return total.ToDouble();
}

}  // namespace tav
