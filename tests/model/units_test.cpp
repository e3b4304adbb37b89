// Each conversion of the units module against its definition worked out here, the molar masses
// against the atomic weights, and the names of the flow units.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/units.hpp"

namespace tav {
namespace {

TEST(Units, DefinitionsGiveTheTextbookFactors) {
  // 1 psi = 1 lbf/in2 = 0.45359237 kg x 9.80665 m/s2 / (0.0254 m)^2.
  EXPECT_NEAR(kPascalPerPsi, 6894.757293168361, 1e-9);
  EXPECT_NEAR(kKilogramPerLongTon, 1016.0469088, 1e-10);
  // Molar volume of an ideal gas: 22.414 m3/kmol at 0 °C, 23.645 at 15 °C, 379.5 ft3/lb-mol at
  // 60 °F and 14.696 psia.
  EXPECT_NEAR(kNormalM3PerKmol, 8.314462618 * 273.15 / 101.325, 1e-12);
  EXPECT_NEAR(kNormalM3PerKmol, 22.41397, 1e-5);
  EXPECT_NEAR(kStandardM3PerKmol, 23.64483, 1e-5);
  EXPECT_NEAR(kStandardFt3PerKmol * kKilogramPerPound, 379.48, 0.01);
}

// A value in each unit against the same flow worked out by hand from the definitions.
TEST(Units, EveryFlowUnitConvertsByItsDefinition) {
  const double lbmol = 0.45359237;                                       // kmol
  const double nm3 = 101325.0 / (8.314462618 * 273.15) / 1000.0;         // kmol in 1 Nm3
  const double sm3 = 101325.0 / (8.314462618 * 288.15) / 1000.0;         // kmol in 1 Sm3
  const double scf = 14.696 * 6894.757293168361 * std::pow(0.3048, 3) /  // kmol in 1 scf
                     (8.314462618 * 519.67 / 1.8) / 1000.0;
  const struct {
    FlowUnit unit;
    double kmolPerHourOfOne;  // of H2S
  } cases[] = {
      {FlowUnit::Mol, 1.0},
      {FlowUnit::KmolPerH, 1.0},
      {FlowUnit::MolPerS, 3.6},
      {FlowUnit::LbmolPerH, lbmol},
      {FlowUnit::Nm3PerH, nm3},
      {FlowUnit::Sm3PerH, sm3},
      {FlowUnit::MMSCFD, 1e6 * scf / 24.0},
      {FlowUnit::KgPerH, 1.0 / (2 * 1.008 + 32.06)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FlowUnitName(c.unit)));
    EXPECT_NEAR(ToCoreAmount(1.0, c.unit, sp::H2S), c.kmolPerHourOfOne, 1e-12 * c.kmolPerHourOfOne);
    EXPECT_NEAR(FromCoreAmount(ToCoreAmount(123.456, c.unit, sp::SO2), c.unit, sp::SO2), 123.456,
                1e-10);
    EXPECT_EQ(FlowUnitNamed(FlowUnitName(c.unit)), c.unit);
  }
  EXPECT_FALSE(FlowUnitNamed("kmol/hr"));
  EXPECT_FALSE(FlowUnitNamed("NM3/H"));
  EXPECT_FALSE(FlowUnitNamed(""));
}

TEST(Units, TemperaturesPressuresHeatAndMassByDefinition) {
  EXPECT_DOUBLE_EQ(CelsiusToKelvin(25.0), 298.15);
  EXPECT_DOUBLE_EQ(KelvinToCelsius(273.15), 0.0);
  EXPECT_NEAR(KelvinToFahrenheit(373.15), 212.0, 1e-12);
  EXPECT_NEAR(FahrenheitToKelvin(110.0), (110.0 - 32.0) / 1.8 + 273.15, 1e-12);
  EXPECT_NEAR(FahrenheitToKelvin(-40.0), CelsiusToKelvin(-40.0), 1e-12);
  EXPECT_NEAR(AtmToBar(1.0), 1.01325, 1e-15);
  EXPECT_NEAR(BarToAtm(41.0), 41.0 / 1.01325, 1e-12);
  EXPECT_NEAR(AtmToKPa(1.0), 101.325, 1e-12);
  EXPECT_NEAR(KPaToAtm(101.325), 1.0, 1e-15);
  EXPECT_NEAR(AtmToPsia(1.0), 14.695948775513, 1e-9);
  EXPECT_NEAR(PsiaToAtm(20.7), 20.7 / 14.695948775513, 1e-10);
  // MJ/h -> kW, and 1 MMBtu/h = 1.05505585262e9 J / 3600 s.
  EXPECT_NEAR(CoreHeatToKW(3600.0), 1000.0, 1e-12);
  EXPECT_NEAR(KWToMMBtuPerH(1055.05585262e6 / 3600.0 / 1000.0), 1.0, 1e-12);
  EXPECT_NEAR(KgPerHToTonnesPerDay(1000.0), 24.0, 1e-12);
  EXPECT_NEAR(KgPerHToLongTonsPerDay(1016.0469088), 24.0, 1e-12);
  EXPECT_NEAR(SulfurKmolPerHToTonnesPerDay(1.0), 32.06 * 24.0 / 1000.0, 1e-12);
  EXPECT_NEAR(KmolPerHToNm3PerH(2.0), 2.0 * 22.413969545, 1e-8);
}

TEST(Units, MolarMassesFromTheCataloguesFormulas) {
  const struct {
    int species;
    Atoms atoms;
    double molarMass;  // from the conventional atomic weights, by hand
  } cases[] = {
      {sp::H2S, {0, 2, 0, 0, 1}, 34.076}, {sp::SO2, {0, 0, 0, 2, 1}, 64.058},
      {sp::H2O, {0, 2, 0, 1, 0}, 18.015}, {sp::COS, {1, 0, 0, 1, 1}, 60.07},
      {sp::CS2, {1, 0, 0, 0, 2}, 76.131}, {sp::S8, {0, 0, 0, 0, 8}, 256.48},
      {sp::NH3, {0, 3, 1, 0, 0}, 17.031}, {sp::N2, {0, 0, 2, 0, 0}, 28.014},
      {sp::O2, {0, 0, 0, 2, 0}, 31.998},  {15, {1, 4, 0, 0, 0}, 16.043},
      {21, {4, 10, 0, 0, 0}, 58.124},     {24, {5, 12, 0, 0, 0}, 72.151},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(SpeciesNames[c.species]));
    EXPECT_EQ(SpeciesAtoms(c.species), c.atoms);
    EXPECT_NEAR(MolarMass(c.species), c.molarMass, 1e-9);
  }
  for (int s = 1; s <= kSpeciesCount; ++s) EXPECT_GT(MolarMass(s), 0.0) << s;
}

}  // namespace
}  // namespace tav
