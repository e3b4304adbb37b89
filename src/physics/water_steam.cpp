// IAPWS-IF97 regions 1, 2 and 4: the coefficients of the formulation's tables 2, 6, 10, 11 and 34,
// summed in the order the tables give them.

#include "physics/water_steam.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/errors.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

// Specific gas constant of water, kJ/(kg K).
constexpr double kWaterGasConstant = 0.461526;

struct Term {
  int I;
  int J;
  double n;
};

// Region 1, the dimensionless Gibbs free energy.
constexpr Term kRegion1[] = {{0, -2, 0.14632971213167},        {0, -1, -0.84548187169114},
                             {0, 0, -0.37563603672040e1},      {0, 1, 0.33855169168385e1},
                             {0, 2, -0.95791963387872},        {0, 3, 0.15772038513228},
                             {0, 4, -0.16616417199501e-1},     {0, 5, 0.81214629983568e-3},
                             {1, -9, 0.28319080123804e-3},     {1, -7, -0.60706301565874e-3},
                             {1, -1, -0.18990068218419e-1},    {1, 0, -0.32529748770505e-1},
                             {1, 1, -0.21841717175414e-1},     {1, 3, -0.52838357969930e-4},
                             {2, -3, -0.47184321073267e-3},    {2, 0, -0.30001780793026e-3},
                             {2, 1, 0.47661393906987e-4},      {2, 3, -0.44141845330846e-5},
                             {2, 17, -0.72694996297594e-15},   {3, -4, -0.31679644845054e-4},
                             {3, 0, -0.28270797985312e-5},     {3, 6, -0.85205128120103e-9},
                             {4, -5, -0.22425281908000e-5},    {4, -2, -0.65171222895601e-6},
                             {4, 10, -0.14341729937924e-12},   {5, -8, -0.40516996860117e-6},
                             {8, -11, -0.12734301741641e-8},   {8, -6, -0.17424871230634e-9},
                             {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
                             {29, -38, 0.26335781662795e-22},  {30, -39, -0.11947622640071e-22},
                             {31, -40, 0.18228094581404e-23},  {32, -41, -0.93537087292458e-25}};

// Region 1, the backward equation T(p, h).
constexpr Term kRegion1Backward[] = {
    {0, 0, -0.23872489924521e3},   {0, 1, 0.40421188637945e3},    {0, 2, 0.11349746881718e3},
    {0, 6, -0.58457616048039e1},   {0, 22, -0.15285482413140e-3}, {0, 32, -0.10866707695377e-5},
    {1, 0, -0.13391744872602e2},   {1, 1, 0.43211039183559e2},    {1, 2, -0.54010067170506e2},
    {1, 3, 0.30535892203916e2},    {1, 4, -0.65964749423638e1},   {1, 10, 0.93965400878363e-2},
    {1, 32, 0.11573647505340e-6},  {2, 10, -0.25858641282073e-4}, {2, 32, -0.40644363084799e-8},
    {3, 10, 0.66456186191635e-7},  {3, 32, 0.80670734103027e-10}, {4, 32, -0.93477771213947e-12},
    {5, 32, 0.58265442020601e-14}, {6, 32, -0.15020185953503e-16}};

// Region 2, the ideal-gas part (I unused) and the residual part.
constexpr Term kRegion2Ideal[] = {
    {0, 0, -0.96927686500217e1},  {0, 1, 0.10086655968018e2}, {0, -5, -0.56087911283020e-2},
    {0, -4, 0.71452738081455e-1}, {0, -3, -0.40710498223928}, {0, -2, 0.14240819171444e1},
    {0, -1, -0.43839511319450e1}, {0, 2, -0.28408632460772},  {0, 3, 0.21268463753307e-1}};
constexpr Term kRegion2Residual[] = {
    {1, 0, -0.17731742473213e-2},   {1, 1, -0.17834862292358e-1},
    {1, 2, -0.45996013696365e-1},   {1, 3, -0.57581259083432e-1},
    {1, 6, -0.50325278727930e-1},   {2, 1, -0.33032641670203e-4},
    {2, 2, -0.18948987516315e-3},   {2, 4, -0.39392777243355e-2},
    {2, 7, -0.43797295650573e-1},   {2, 36, -0.26674547914087e-4},
    {3, 0, 0.20481737692309e-7},    {3, 1, 0.43870667284435e-6},
    {3, 3, -0.32277677238570e-4},   {3, 6, -0.15033924542148e-2},
    {3, 35, -0.40668253562649e-1},  {4, 1, -0.78847309559367e-9},
    {4, 2, 0.12790717852285e-7},    {4, 3, 0.48225372718507e-6},
    {5, 7, 0.22922076337661e-5},    {6, 3, -0.16714766451061e-10},
    {6, 16, -0.21171472321355e-2},  {6, 35, -0.23895741934104e2},
    {7, 0, -0.59059564324270e-17},  {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1},  {8, 8, 0.11256211360459e-10},
    {8, 36, -0.82311340897998e1},   {9, 13, 0.19809712802088e-7},
    {10, 4, 0.10406965210174e-18},  {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8}, {16, 29, -0.80882908646985e-10},
    {16, 50, 0.10693031879409},     {18, 57, -0.33662250574171},
    {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5}, {21, 21, -0.59056029685639e-25},
    {22, 53, 0.37826947613457e-5},  {23, 39, -0.12768608934681e-14},
    {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6}};

// Region 4, the saturation equation.
constexpr double kN[] = {0.0,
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

std::string Number(double value) {
  return FormatFixed(value, 0, 6);
}

// Range failures go through here as BadInput with an IAPWS-IF97 prefix; it never returns, so
// callers need no value after it.
[[noreturn]] void OutOfRange(const std::string& what) {
  throw BadInput("IAPWS-IF97: " + what);
}

// Closed interval; a NaN fails both comparisons, so a NaN input is always out of range.
bool Between(double value, double low, double high) {
  return value >= low && value <= high;
}

}  // namespace

double SaturationPressureMPa(double temperatureK) {
  if (!Between(temperatureK, kWaterLowestK, kWaterCriticalK))
    OutOfRange("no saturation pressure at " + Number(temperatureK) +
               " K (273.15 K to the critical point)");
  const double t = temperatureK;
  // θ = T + n9 / (T - n10) folds the temperature into one variable; the saturation equation is
  // then the quadratic A β² + B β + C = 0 in β = p^(1/4), with A, B and C quadratics in θ.
  const double theta = t + kN[9] / (t - kN[10]);
  const double a = theta * theta + kN[1] * theta + kN[2];
  const double b = kN[3] * theta * theta + kN[4] * theta + kN[5];
  const double c = kN[6] * theta * theta + kN[7] * theta + kN[8];
  // The root of that quadratic in the form 2C / (-B + √(B² - 4AC)), raised to the fourth power to
  // turn β back into p in MPa.
  return std::pow(2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c)), 4);
}

double SaturationTemperatureK(double pressureMPa) {
  if (!Between(pressureMPa, kWaterLowestMPa, kWaterCriticalMPa))
    OutOfRange("no saturation temperature at " + Number(pressureMPa) +
               " MPa (611.213 Pa to the critical pressure)");
  // The same equation read the other way: E, F and G are quadratics in β, and D is the root θ of E
  // θ² + F θ + G = 0.
  const double beta = std::pow(pressureMPa, 0.25);
  const double e = beta * beta + kN[3] * beta + kN[6];
  const double f = kN[1] * beta * beta + kN[4] * beta + kN[7];
  const double g = kN[2] * beta * beta + kN[5] * beta + kN[8];
  const double d = 2.0 * g / (-f - std::sqrt(f * f - 4.0 * e * g));
  // Undoes θ = T + n9 / (T - n10): T solves T² - (n10 + D) T + n9 + n10 D = 0, and the root with
  // the minus sign is taken.
  return (kN[10] + d - std::sqrt((kN[10] + d) * (kN[10] + d) - 4.0 * (kN[9] + kN[10] * d))) / 2.0;
}

double LiquidWaterEnthalpy(double pressureMPa, double temperatureK) {
  // The tests run left to right, so the saturation pressure is computed only for a T already
  // inside 273.15-623.15 K; !(p <= 100) rather than p > 100 also sends a NaN pressure to the
  // error.
  if (!Between(temperatureK, kWaterLowestK, 623.15) || !(pressureMPa <= 100.0) ||
      pressureMPa < SaturationPressureMPa(temperatureK))
    OutOfRange("water at " + Number(pressureMPa) + " MPa and " + Number(temperatureK) +
               " K is not liquid (region 1: 273.15-623.15 K, saturation pressure to 100 MPa)");
  // Region 1 reduces with p* = 16.53 MPa and T* = 1386 K; h = R T τ γτ, with γτ the derivative in
  // τ of the Gibbs sum.
  const double pi = pressureMPa / 16.53;
  const double tau = 1386.0 / temperatureK;
  double gammaTau = 0.0;
  // Each term is n (7.1 - π)^I J (τ - 1.222)^(J - 1); terms with J = 0 add nothing through the
  // factor J.
  for (const Term& t : kRegion1)
    gammaTau += t.n * std::pow(7.1 - pi, t.I) * t.J * std::pow(tau - 1.222, t.J - 1);
  // R is in kJ/(kg K), so the enthalpy is in kJ/kg.
  return kWaterGasConstant * temperatureK * tau * gammaTau;
}

double SteamEnthalpy(double pressureMPa, double temperatureK) {
  // Saturated steam is taken at the pressure Ts(p) came from: the round trip may move the last
  // digits of the saturation pressure.
  const bool below =
      temperatureK >= kWaterCriticalK ||
      pressureMPa <= SaturationPressureMPa(std::max(temperatureK, kWaterLowestK)) * (1.0 + 1e-12);
  if (!Between(temperatureK, kWaterLowestK, 1073.15) || !(pressureMPa > 0.0) ||
      !(pressureMPa <= 100.0) || !below)
    OutOfRange("water at " + Number(pressureMPa) + " MPa and " + Number(temperatureK) +
               " K is not steam (region 2: 273.15-1073.15 K, up to the saturation pressure)");
  // Region 2 reduces with p* = 1 MPa and T* = 540 K; h = R T τ (γ°τ + γrτ), the τ-derivatives of
  // the ideal-gas and residual sums.
  const double pi = pressureMPa;
  const double tau = 540.0 / temperatureK;
  double ideal = 0.0;
  for (const Term& t : kRegion2Ideal) ideal += t.n * t.J * std::pow(tau, t.J - 1);
  double residual = 0.0;
  for (const Term& t : kRegion2Residual)
    residual += t.n * std::pow(pi, t.I) * t.J * std::pow(tau - 0.5, t.J - 1);
  return kWaterGasConstant * temperatureK * tau * (ideal + residual);
}

double LiquidWaterTemperature(double pressureMPa, double enthalpyKJPerKg) {
  // Only the pressure range and a finite enthalpy are tested here.
  if (!Between(pressureMPa, kWaterLowestMPa, 100.0) || !std::isfinite(enthalpyKJPerKg))
    OutOfRange("no liquid temperature at " + Number(pressureMPa) + " MPa");
  const double pi = pressureMPa;
  // The backward equation reduces h by 2500 kJ/kg and p by 1 MPa; with T* = 1 K the sum θ = Σ n
  // π^I (η + 1)^J is the temperature in K itself.
  const double eta = enthalpyKJPerKg / 2500.0;
  double theta = 0.0;
  for (const Term& t : kRegion1Backward)
    theta += t.n * std::pow(pi, t.I) * std::pow(eta + 1.0, t.J);
  return theta;
}

double SteamRaisingHeat(double pressureMPa, double feedwaterK) {
  // Throws BadInput through OutOfRange when the pressure lies outside 611.213 Pa to the critical
  // pressure, before the feedwater is looked at.
  const double saturationK = SaturationTemperatureK(pressureMPa);
  // Written as !(feedwater < saturation) so that a NaN feedwater temperature also raises; the
  // message gives °C and bar absolute, 1 MPa being 10 bar.
  if (!(feedwaterK < saturationK))
    throw BadInput("the feedwater at " + FormatFixed(feedwaterK - 273.15, 0, 2) +
                   " °C would boil at " + FormatFixed(pressureMPa * 10.0, 0, 3) + " bar a (" +
                   FormatFixed(saturationK - 273.15, 0, 2) + " °C)");
  // Heat per kg to turn feedwater at p into saturated steam: steam enthalpy at Ts(p) less the
  // liquid enthalpy at the feedwater temperature, kJ/kg; the liquid side also limits the feedwater
  // to 273.15-623.15 K.
  return SteamEnthalpy(pressureMPa, saturationK) - LiquidWaterEnthalpy(pressureMPa, feedwaterK);
}

}  // namespace tav
