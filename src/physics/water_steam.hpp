#pragma once
// Water and steam from the IAPWS Industrial Formulation 1997 (IAPWS-IF97): region 1 (liquid),
// region 2 (vapour) and region 4 (saturation), as the boiler and the condensers need them to
// raise steam from feedwater. Pressures in MPa, temperatures in K, enthalpies in kJ/kg on the
// formulation's scale (liquid at the triple point has u = s = 0).

namespace tav {

inline constexpr double kWaterCriticalK = 647.096;
inline constexpr double kWaterCriticalMPa = 22.064;
inline constexpr double kWaterTriplePointK = 273.16;
inline constexpr double kWaterLowestK = 273.15;
// Saturation pressure at 273.15 K, the low end of region 4.
inline constexpr double kWaterLowestMPa = 611.213e-6;

// Saturation pressure at T (273.15 K to the critical point). BadInput outside.
double SaturationPressureMPa(double temperatureK);
// Saturation temperature at p (611.213 Pa to the critical pressure). BadInput outside.
double SaturationTemperatureK(double pressureMPa);

// Specific enthalpy of liquid water at (p, T), region 1: 273.15-623.15 K, p from the saturation
// pressure up to 100 MPa. BadInput outside.
double LiquidWaterEnthalpy(double pressureMPa, double temperatureK);
// Specific enthalpy of steam at (p, T), region 2 (273.15-1073.15 K, p up to the saturation
// pressure, at most 100 MPa; the boundary to region 3 above 623.15 K is not checked). BadInput
// outside.
double SteamEnthalpy(double pressureMPa, double temperatureK);
// Temperature of liquid water of enthalpy h at p, the backward equation T(p, h) of region 1.
double LiquidWaterTemperature(double pressureMPa, double enthalpyKJPerKg);

// The heat taken up by a kilogram of feedwater at `feedwaterK` raised to saturated steam at p,
// kJ/kg: h''(p) - h'(p, T feedwater). BadInput when the feedwater is not liquid at p.
double SteamRaisingHeat(double pressureMPa, double feedwaterK);

}  // namespace tav
