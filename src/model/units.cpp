/*
 * Names the flow units and converts a species' amount between a unit and the core's kmol/h or mol.
 * Each unit has one factor to multiply or divide by, except kg/h, which goes through the species'
 * molar mass.
 */
#include "model/units.hpp"

namespace tav {
namespace {

// FlowUnitName indexes this by FlowUnit's value, so the names must keep the enumeration's order.
constexpr std::array<std::string_view, kFlowUnits.size()> kNames{
    "mol", "kmol/h", "mol/s", "lbmol/h", "Nm3/h", "Sm3/h", "MMSCFD", "kg/h"};

// kmol/h in one of `unit` (every unit but the mass flow and the batch).
double KmolPerHourPerUnit(FlowUnit unit) {
  switch (unit) {
    case FlowUnit::Mol:
    case FlowUnit::KmolPerH:
      return 1.0;
    case FlowUnit::MolPerS:
      // 1 mol/s is 3600 mol/h, that is 3.6 kmol/h.
      return 3600.0 / 1000.0;
    case FlowUnit::LbmolPerH:
      return kKilogramPerPound;  // a lb-mol is 0.45359237 kmol
    case FlowUnit::Nm3PerH:
      return 1.0 / kNormalM3PerKmol;
    case FlowUnit::Sm3PerH:
      return 1.0 / kStandardM3PerKmol;
    case FlowUnit::MMSCFD:
      return 1.0e6 / kStandardFt3PerKmol / 24.0;
    case FlowUnit::KgPerH:
      break;
  }
  // KgPerH ends here; ToCoreAmount and FromCoreAmount handle it before calling, so this 0 is never
  // used as a factor.
  return 0.0;
}

}  // namespace

std::string_view FlowUnitName(FlowUnit unit) {
  return kNames[static_cast<std::size_t>(unit)];
}

std::optional<FlowUnit> FlowUnitNamed(std::string_view name) {
  for (FlowUnit unit : kFlowUnits)
    if (FlowUnitName(unit) == name) return unit;
  return std::nullopt;
}

std::string_view FlowUnitNames() {
  return "mol, kmol/h, mol/s, lbmol/h, Nm3/h, Sm3/h, MMSCFD, kg/h";
}

double ToCoreAmount(double value, FlowUnit unit, int species) {
  if (unit == FlowUnit::KgPerH) return value / MolarMass(species);
  return value * KmolPerHourPerUnit(unit);
}

double FromCoreAmount(double core, FlowUnit unit, int species) {
  if (unit == FlowUnit::KgPerH) return core * MolarMass(species);
  return core / KmolPerHourPerUnit(unit);
}

}  // namespace tav
