#pragma once
// The units the plant's figures are shown in, each with its definition, and the molar masses they
// need. The core computes in mol (or kmol/h), K, atm and kJ; the front ends convert through here
// and nowhere else.

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "model/catalogue.hpp"

namespace tav {

// Exact definitions.
inline constexpr double kPascalPerAtm = 101325.0;
inline constexpr double kPascalPerBar = 100000.0;
inline constexpr double kKelvinAtZeroCelsius = 273.15;
inline constexpr double kKilogramPerPound = 0.45359237;        // international pound
inline constexpr double kMetrePerFoot = 0.3048;                // international foot
inline constexpr double kStandardGravity = 9.80665;            // m/s2
inline constexpr double kJoulePerBtu = 1055.05585262;          // International Table Btu
inline constexpr double kKilogramPerTonne = 1000.0;            // metric tonne
inline constexpr double kPoundPerLongTon = 2240.0;             // long ton
inline constexpr double kPascalPerPsi =                        // lbf / in2
    kKilogramPerPound * kStandardGravity / (0.0254 * 0.0254);  // = 6894.757293168... Pa
inline constexpr double kKilogramPerLongTon = kPoundPerLongTon * kKilogramPerPound;  // 1016.047
// Molar gas constant (CODATA 2018, exact since the SI of 2019), J/(mol K), for gas volumes.
inline constexpr double kMolarGasConstant = 8.314462618;

// Standard conditions of the volume flows: Nm3 at 0 °C and 1 atm, Sm3 at 15 °C and 1 atm, the
// standard cubic foot at 60 °F and 14.696 psia. Ideal-gas volume of a kmol there, m3.
inline constexpr double kNormalM3PerKmol =
    kMolarGasConstant * kKelvinAtZeroCelsius / kPascalPerAtm * 1000.0;
inline constexpr double kStandardM3PerKmol =
    kMolarGasConstant * (15.0 + kKelvinAtZeroCelsius) / kPascalPerAtm * 1000.0;
inline constexpr double kStandardFt3PerKmol = kMolarGasConstant * (60.0 + 459.67) * 5.0 / 9.0 /
                                              (14.696 * kPascalPerPsi) * 1000.0 /
                                              (kMetrePerFoot * kMetrePerFoot * kMetrePerFoot);

// Conventional atomic weights (IUPAC 2021), g/mol.
inline constexpr double kAtomicWeightH = 1.008;
inline constexpr double kAtomicWeightC = 12.011;
inline constexpr double kAtomicWeightN = 14.007;
inline constexpr double kAtomicWeightO = 15.999;
inline constexpr double kAtomicWeightS = 32.06;

// Atoms of C, H, N, O and S in a formula written as the catalogue writes it: element symbols
// each followed by an optional count, after an optional lower-case prefix ("iC4H10").
struct Atoms {
  int C = 0, H = 0, N = 0, O = 0, S = 0;
  friend constexpr bool operator==(const Atoms&, const Atoms&) = default;
};
constexpr Atoms AtomsOfFormula(std::string_view formula) {
  Atoms atoms;
  std::size_t i = 0;
  while (i < formula.size() && formula[i] >= 'a' && formula[i] <= 'z') ++i;
  while (i < formula.size()) {
    const char symbol = formula[i++];
    int count = 0;
    while (i < formula.size() && formula[i] >= '0' && formula[i] <= '9')
      count = 10 * count + (formula[i++] - '0');
    if (count == 0) count = 1;
    switch (symbol) {
      case 'C':
        atoms.C += count;
        break;
      case 'H':
        atoms.H += count;
        break;
      case 'N':
        atoms.N += count;
        break;
      case 'O':
        atoms.O += count;
        break;
      case 'S':
        atoms.S += count;
        break;
      default:
        throw std::logic_error("not a formula of C, H, N, O and S");
    }
  }
  return atoms;
}

// Atoms of species 1..24 from the catalogue's names.
inline constexpr Atoms SpeciesAtoms(int species) {
  return AtomsOfFormula(SpeciesNames[species]);
}

// Molar mass of species 1..24, kg/kmol (= g/mol).
constexpr double MolarMass(int species) {
  const Atoms a = SpeciesAtoms(species);
  return a.C * kAtomicWeightC + a.H * kAtomicWeightH + a.N * kAtomicWeightN + a.O * kAtomicWeightO +
         a.S * kAtomicWeightS;
}

// The units a feed's amounts may be given in. Mol is a batch (no time); the rest are flows, which
// the core takes in kmol/h.
enum class FlowUnit { Mol, KmolPerH, MolPerS, LbmolPerH, Nm3PerH, Sm3PerH, MMSCFD, KgPerH };
inline constexpr std::array<FlowUnit, 8> kFlowUnits{
    FlowUnit::Mol,     FlowUnit::KmolPerH, FlowUnit::MolPerS, FlowUnit::LbmolPerH,
    FlowUnit::Nm3PerH, FlowUnit::Sm3PerH,  FlowUnit::MMSCFD,  FlowUnit::KgPerH};

// The unit's name as files and the command line write it: "mol", "kmol/h", "mol/s", "lbmol/h",
// "Nm3/h", "Sm3/h", "MMSCFD", "kg/h".
std::string_view FlowUnitName(FlowUnit unit);
// The unit of a name (exactly as FlowUnitName writes it); none for another text.
std::optional<FlowUnit> FlowUnitNamed(std::string_view name);
// The names, comma-separated, for messages.
std::string_view FlowUnitNames();

inline constexpr bool IsRate(FlowUnit unit) {
  return unit != FlowUnit::Mol;
}

// An amount of species 1..24 in `unit` as the core takes it: kmol/h for a flow, mol for a batch.
double ToCoreAmount(double value, FlowUnit unit, int species);
// And back.
double FromCoreAmount(double core, FlowUnit unit, int species);

// Temperatures.
constexpr double CelsiusToKelvin(double c) {
  return c + kKelvinAtZeroCelsius;
}
constexpr double KelvinToCelsius(double k) {
  return k - kKelvinAtZeroCelsius;
}
constexpr double KelvinToFahrenheit(double k) {
  return k * 9.0 / 5.0 - 459.67;
}
constexpr double FahrenheitToKelvin(double f) {
  return (f + 459.67) * 5.0 / 9.0;
}

// Pressures.
constexpr double BarToAtm(double bar) {
  return bar * kPascalPerBar / kPascalPerAtm;
}
constexpr double AtmToBar(double atm) {
  return atm * kPascalPerAtm / kPascalPerBar;
}
constexpr double AtmToKPa(double atm) {
  return atm * kPascalPerAtm / 1000.0;
}
constexpr double KPaToAtm(double kpa) {
  return kpa * 1000.0 / kPascalPerAtm;
}
constexpr double AtmToPsia(double atm) {
  return atm * kPascalPerAtm / kPascalPerPsi;
}
constexpr double PsiaToAtm(double psia) {
  return psia * kPascalPerPsi / kPascalPerAtm;
}

// Heat: the core's kJ on a flow basis of kmol/h is MJ/h.
constexpr double CoreHeatToKW(double coreKJ) {
  return coreKJ * 1000.0 / 3600.0;
}
constexpr double KWToMMBtuPerH(double kw) {
  return kw * 3600.0 / (kJoulePerBtu * 1.0e6) * 1000.0;
}

// Mass flows: kg/h to metric tonnes per day and long tons per day.
constexpr double KgPerHToTonnesPerDay(double kgh) {
  return kgh * 24.0 / kKilogramPerTonne;
}
constexpr double KgPerHToLongTonsPerDay(double kgh) {
  return kgh * 24.0 / kKilogramPerLongTon;
}
// Sulfur atoms in kmol/h as t/d of elemental sulfur.
constexpr double SulfurKmolPerHToTonnesPerDay(double kmolh) {
  return KgPerHToTonnesPerDay(kmolh * kAtomicWeightS);
}
// A gas flow in kmol/h as Nm3/h.
constexpr double KmolPerHToNm3PerH(double kmolh) {
  return kmolh * kNormalM3PerKmol;
}

}  // namespace tav
