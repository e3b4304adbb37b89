// Water and steam against the verification tables of IAPWS-IF97 (tables 5, 7, 15, 35 and 36 of the
// revised release), and the steam raised from feedwater.

#include <gtest/gtest.h>

#include <cmath>

#include "model/errors.hpp"
#include "physics/UFisica.hpp"

namespace tav {
namespace {

// The tables give nine significant digits.
double Digits9(double value) {
  return std::fabs(value) * 1e-9 * 5.0;
}

TEST(WaterSteam, Region1EnthalpyMatchesTable5) {
  const struct {
    double t, p, h;
  } cases[] = {
      {300.0, 3.0, 0.115331273e3}, {300.0, 80.0, 0.184142828e3}, {500.0, 3.0, 0.975542239e3}};
  for (const auto& c : cases)
    EXPECT_NEAR(LiquidWaterEnthalpy(c.p, c.t), c.h, Digits9(c.h)) << c.t << " K " << c.p;
}

TEST(WaterSteam, Region1BackwardTemperatureMatchesTable7) {
  const struct {
    double p, h, t;
  } cases[] = {
      {3.0, 500.0, 0.391798509e3}, {80.0, 500.0, 0.378108626e3}, {80.0, 1500.0, 0.611041229e3}};
  for (const auto& c : cases)
    EXPECT_NEAR(LiquidWaterTemperature(c.p, c.h), c.t, Digits9(c.t)) << c.p << " MPa " << c.h;
}

TEST(WaterSteam, Region2EnthalpyMatchesTable15) {
  const struct {
    double t, p, h;
  } cases[] = {
      {300.0, 0.0035, 0.254991145e4}, {700.0, 0.0035, 0.333568375e4}, {700.0, 30.0, 0.263149474e4}};
  for (const auto& c : cases)
    EXPECT_NEAR(SteamEnthalpy(c.p, c.t), c.h, Digits9(c.h)) << c.t << " K " << c.p;
}

TEST(WaterSteam, SaturationMatchesTables35And36) {
  const struct {
    double t, p;
  } pressures[] = {{300.0, 0.353658941e-2}, {500.0, 0.263889776e1}, {600.0, 0.123443146e2}};
  for (const auto& c : pressures) EXPECT_NEAR(SaturationPressureMPa(c.t), c.p, Digits9(c.p)) << c.t;
  const struct {
    double p, t;
  } temperatures[] = {{0.1, 0.372755919e3}, {1.0, 0.453035632e3}, {10.0, 0.584149488e3}};
  for (const auto& c : temperatures)
    EXPECT_NEAR(SaturationTemperatureK(c.p), c.t, Digits9(c.t)) << c.p;
  // The two directions invert each other.
  for (double t : {280.0, 373.124, 420.0, 525.0, 640.0})
    EXPECT_NEAR(SaturationTemperatureK(SaturationPressureMPa(t)), t, 1e-8) << t;
}

// Steam tables: 41 bar a boils at 251.8 °C, h'' = 2800.8 kJ/kg; 4.5 bar a at 147.9 °C,
// h'' = 2743.9 kJ/kg; water at 120 °C has h = 503.8 kJ/kg (plus a pressure term of about
// 1 kJ/kg per 10 bar).
TEST(WaterSteam, SteamRaisedFromFeedwater) {
  EXPECT_NEAR(SaturationTemperatureK(4.1) - 273.15, 251.8, 0.05);
  EXPECT_NEAR(SaturationTemperatureK(0.45) - 273.15, 147.9, 0.1);
  const double hot = 120.0 + 273.15;
  EXPECT_NEAR(SteamRaisingHeat(4.1, hot),
              SteamEnthalpy(4.1, SaturationTemperatureK(4.1)) - LiquidWaterEnthalpy(4.1, hot),
              1e-12);
  EXPECT_NEAR(SteamRaisingHeat(4.1, hot), 2800.8 - 503.8 - 3.0, 2.0);
  EXPECT_NEAR(SteamRaisingHeat(0.45, hot), 2743.9 - 503.8, 1.5);
}

TEST(WaterSteam, OutOfTheRegionsIsBadInput) {
  EXPECT_THROW(SaturationPressureMPa(200.0), BadInput);
  EXPECT_THROW(SaturationPressureMPa(700.0), BadInput);
  EXPECT_THROW(SaturationTemperatureK(30.0), BadInput);
  EXPECT_THROW(SaturationTemperatureK(-1.0), BadInput);
  EXPECT_THROW(LiquidWaterEnthalpy(0.1, 400.0), BadInput);  // steam at 1 bar and 127 °C
  EXPECT_THROW(SteamEnthalpy(1.0, 400.0), BadInput);        // liquid at 10 bar and 127 °C
  // Feedwater at 120 °C boils at 1 bar a.
  EXPECT_THROW(SteamRaisingHeat(0.1, 393.15), BadInput);
}

}  // namespace
}  // namespace tav
