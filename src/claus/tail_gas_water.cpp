// Water's saturation pressure for the quench and the reflux drum, in the plant's units.

#include "claus/tail_gas_unit.hpp"
#include "model/units.hpp"
#include "physics/UFisica.hpp"

namespace tav {

double WaterSaturationPressureAtm(double temperatureK) {
  if (!(temperatureK >= 273.15 && temperatureK <= 647.096))
    throw BadInput("La temperatura de saturación del agua debe estar entre 273.15 y 647.096 K.");
  return SaturationPressureMPa(temperatureK) * 1e6 / kPascalPerAtm;
}

}  // namespace tav
