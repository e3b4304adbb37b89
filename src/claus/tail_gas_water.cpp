// Water's saturation pressure for the quench and the reflux drum.
//
// Stand-in until the water properties of the physics floor are in: the saturation-pressure
// equation of IAPWS-IF97 (region 4, eq. 30) with its published coefficients.

#include <cmath>

#include "claus/tail_gas_unit.hpp"

namespace tav {

double WaterSaturationPressureAtm(double temperatureK) {
  if (!(temperatureK >= 273.15 && temperatureK <= 647.096))
    throw BadInput("La temperatura de saturación del agua debe estar entre 273.15 y 647.096 K.");
  constexpr double n[11] = {0.0,
                            0.11670521452767e4,
                            -0.72421316703206e6,
                            -0.17073846940092e2,
                            0.12020824702470e5,
                            -0.32325550322333e7,
                            0.14915108613530e2,
                            -0.48232657361591e4,
                            0.40511340542057e6,
                            -0.23855557567849,
                            0.65017534844798e3};
  const double theta = temperatureK + n[9] / (temperatureK - n[10]);
  const double a = theta * theta + n[1] * theta + n[2];
  const double b = n[3] * theta * theta + n[4] * theta + n[5];
  const double c = n[6] * theta * theta + n[7] * theta + n[8];
  const double mpa = std::pow(2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c)), 4);
  return mpa * 1e6 / 101325.0;
}

}  // namespace tav
