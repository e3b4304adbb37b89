// Enthalpies from the data bank against the NASA Glenn records evaluated here, and the data bank
// that holds none.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "physics/UFisica.hpp"
#include "physics/nasa_polynomials.hpp"

namespace tav {
namespace {

using testing::NasaEnthalpyKJ;
using testing::NasaSpecies;

// The worst error the bank tool allows its fits, kJ/mol.
constexpr double kFitError = 0.3;

const DataBank& Shipped() {
  static const DataBank bank = [] {
    DataBank b{};
    LoadDataBank(b, TAV_BANK_FILE);
    return b;
  }();
  return bank;
}

struct SpeciesCase {
  int species;
  const NasaSpecies* record;
};
const SpeciesCase kSpecies[] = {
    {sp::H2S, &testing::kNasaH2S}, {sp::SO2, &testing::kNasaSO2}, {sp::H2O, &testing::kNasaH2O},
    {sp::CO2, &testing::kNasaCO2}, {sp::N2, &testing::kNasaN2},   {sp::O2, &testing::kNasaO2},
    {15, &testing::kNasaCH4},      {24, &testing::kNasaNC5H12},
};

TEST(SpeciesEnthalpy, FollowsTheNasaRecordsOverTheFittedRange) {
  for (const auto& c : kSpecies) {
    for (double t : {298.15, 350.0, 600.0, 999.0, 1001.0, 1500.0, 2100.0, 2500.0}) {
      SCOPED_TRACE(std::string(SpeciesNames[c.species]) + " at " + std::to_string(t) + " K");
      EXPECT_NEAR(SpeciesEnthalpy(Shipped(), c.species, t), NasaEnthalpyKJ(*c.record, t),
                  kFitError);
    }
  }
}

// At 298.15 K the integral vanishes and block 3 alone gives the enthalpy of formation, to the
// 1e-6 kJ/mol it was rounded to.
TEST(SpeciesEnthalpy, IsTheEnthalpyOfFormationAtTheReferenceTemperature) {
  const struct {
    int species;
    double formationKJ;
  } cases[] = {{sp::H2S, -20.6}, {sp::SO2, -296.81}, {sp::H2O, -241.826}, {sp::CO2, -393.51},
               {sp::S2, 128.6},  {sp::NH3, -45.94},  {sp::H2, 0.0},       {sp::O2, 0.0},
               {15, -74.6},      {24, -146.76}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SpeciesNames[c.species]);
    EXPECT_NEAR(SpeciesEnthalpy(Shipped(), c.species, 298.15), c.formationKJ, 2e-6);
  }
}

TEST(CompositionEnthalpy, SumsTheSpeciesEnthalpiesOfAMixture) {
  Composition gas{};
  gas[sp::H2S] = 20.0;
  gas[sp::SO2] = 10.0;
  gas[sp::H2O] = 60.0;
  gas[sp::CO2] = 5.0;
  gas[sp::N2] = 300.0;
  gas[sp::O2] = 0.5;
  gas[15] = 1.5;
  double moles = 0.0;
  for (double n : gas) moles += n;
  for (double t : {298.15, 800.0, 1500.0, 2500.0}) {
    double expected = 0.0;
    for (const auto& c : kSpecies) expected += gas[c.species] * NasaEnthalpyKJ(*c.record, t);
    EXPECT_NEAR(CompositionEnthalpy(Shipped(), gas, t), expected, kFitError * moles) << t;
  }
  EXPECT_EQ(CompositionEnthalpy(Shipped(), Composition{}, 1000.0), 0.0);
}

// A data bank from before the enthalpy data: blocks 2 and 3 hold zeros.
TEST(CompositionEnthalpy, DataBankWithoutEnthalpiesIsRefusedByName) {
  DataBank old = Shipped();
  old.Block2 = {};
  old.Block3 = {};
  Composition gas{};
  gas[sp::N2] = 1.0;
  try {
    CompositionEnthalpy(old, gas, 1000.0);
    FAIL() << "no failure";
  } catch (const IoError& failure) {
    EXPECT_NE(std::string(failure.what()).find("holds no enthalpy data"), std::string::npos)
        << failure.what();
    EXPECT_NE(failure.Spanish().find("no contiene datos de entalpía"), std::string::npos)
        << failure.Spanish();
  }
  EXPECT_THROW(RequireEnthalpyData(old), IoError);
  // Species absent from the composition need no data.
  EXPECT_EQ(CompositionEnthalpy(old, Composition{}, 1000.0), 0.0);

  // One species without a heat capacity is named.
  DataBank partial = Shipped();
  partial.Block2[sp::CS2] = {};
  gas[sp::CS2] = 0.1;
  try {
    CompositionEnthalpy(partial, gas, 1000.0);
    FAIL() << "no failure";
  } catch (const IoError& failure) {
    EXPECT_NE(std::string(failure.what()).find("for CS2"), std::string::npos) << failure.what();
    EXPECT_NE(failure.Spanish().find("de CS2"), std::string::npos) << failure.Spanish();
  }
  EXPECT_NO_THROW(RequireEnthalpyData(partial, sp::COS));
  EXPECT_THROW(RequireEnthalpyData(partial, sp::CS2), IoError);
}

TEST(CompositionEnthalpy, NotANumberInTheBankIsANumericFailure) {
  DataBank bank = Shipped();
  bank.Block2[sp::H2O][3] = std::numeric_limits<double>::quiet_NaN();
  Composition gas{};
  gas[sp::H2O] = 1.0;
  EXPECT_THROW(CompositionEnthalpy(bank, gas, 1200.0), NumericFailure);
}

}  // namespace
}  // namespace tav
