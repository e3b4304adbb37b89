// The vapour-pressure correlation of liquid sulfur against measured values, not against its own
// formula. Sources:
//  - the normal boiling point of sulfur, 444.674 °C (717.824 K) at 101.325 kPa, a fixed point of
//    the International Practical Temperature Scale of 1968;
//  - CRC Handbook of Chemistry and Physics, table "Vapor Pressure of the Elements": liquid sulfur
//    reaches 100 Pa at 449 K, 1 kPa at 508 K, 10 kPa at 591 K and 100 kPa at 717 K (temperatures
//    given to the kelvin).
// A dew point is wanted to about a kelvin, so the correlation must meet each value within 5 % in
// pressure and within 1.5 K in temperature.

#include <gtest/gtest.h>

#include "physics/UFisica.hpp"

namespace tav {
namespace {

constexpr double kPascalPerAtm = 101325.0;

TEST(SulfurVaporPressureTest, MeetsMeasuredVapourPressuresOfLiquidSulfur) {
  struct Measured {
    double temperatureK;
    double pressurePa;
  };
  const Measured measured[] = {
      {717.824, 101325.0}, {449.0, 100.0}, {508.0, 1000.0}, {591.0, 10000.0}, {717.0, 100000.0},
  };
  for (const Measured& m : measured) {
    SCOPED_TRACE(::testing::Message() << m.pressurePa << " Pa at " << m.temperatureK << " K");
    const double atm = m.pressurePa / kPascalPerAtm;
    EXPECT_NEAR(SulfurVaporPressure(m.temperatureK) / atm, 1.0, 0.05);
    EXPECT_LT(SulfurVaporPressure(m.temperatureK - 1.5), atm);
    EXPECT_GT(SulfurVaporPressure(m.temperatureK + 1.5), atm);
  }
}

}  // namespace
}  // namespace tav
