// The enthalpy fits of blocks 2 and 3: accurate for every species of the records, exact for a heat
// capacity of the fitted form, and refused for records that cannot give one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/errors.hpp"
#include "physics/UFisica.hpp"

namespace tav::bankgen {
namespace {

std::vector<NasaRecord> AllRecords() {
  auto records = ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp");
  const auto hydrocarbons =
      ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-hydrocarbons.inp");
  records.insert(records.end(), hydrocarbons.begin(), hydrocarbons.end());
  return records;
}

TEST(FitEnthalpies, EverySpeciesWithinAThirdOfAKilojoule) {
  const auto records = AllRecords();
  const auto fits = FitEnthalpies(records);
  for (int s = 1; s <= kSpeciesCount; ++s) {
    SCOPED_TRACE(SpeciesNames[s]);
    EXPECT_LT(fits[s].WorstErrorKJ, 0.3);
    EXPECT_GT(fits[s].WorstErrorKJ, 0.0);
    EXPECT_GE(fits[s].WorstAtK, kFitLowK);
    EXPECT_LE(fits[s].WorstAtK, kFitHighK);
    // Block 3 is the records' enthalpy at 298.15 K, the enthalpy of formation.
    const NasaRecord& record = FindRecord(records, kRecordNames[s]);
    EXPECT_NEAR(fits[s].FormationCalories * kCaloriesToKilojoules,
                static_cast<double>(NasaEnthalpy(record, 298.15L)) / 1000, 1e-6);
  }
  // The stored enthalpies of formation of the elements' own forms are zero, not -0.
  EXPECT_FALSE(std::signbit(fits[sp::H2].FormationCalories));
  EXPECT_EQ(fits[sp::O2].FormationCalories, 0.0);
}

// A record whose Cp already has the fitted form, Cp/R = a1/T^2 + a3 + a4 T + a5 T^2 + a6 T^3, is
// given back exactly: A = R a3, B = 1e3 R a4, C = 1e6 R a5, D = 1e9 R a6, E = 1e-6 R a1 (R in
// cal/(mol K)).
TEST(FitEnthalpy, GivesBackAHeatCapacityOfTheFittedForm) {
  NasaRecord record;
  record.name = "X";
  record.formula = {{"N", 2.0}};
  NasaInterval interval;
  interval.minK = 200.0;
  interval.maxK = 6000.0;
  interval.a = {1.5e5, 0.0, 3.2, 1.1e-3, -2.0e-7, 1.5e-11, 0.0};
  interval.b1 = -1000.0;
  record.intervals = {interval};
  const EnthalpyFit fit = FitEnthalpy(record);
  const double r = 8.31451 / 4.187;
  const double expected[] = {r * 3.2, 1e3 * r * 1.1e-3, 1e6 * r * -2.0e-7, 1e9 * r * 1.5e-11,
                             1e-6 * r * 1.5e5};
  for (int j = 0; j < 5; ++j)
    EXPECT_NEAR(fit.Coefficients[j], expected[j], 1e-7 * std::fabs(expected[j])) << j;
  EXPECT_LT(fit.WorstErrorKJ, 1e-6);
}

TEST(FitEnthalpies, MissingOrCondensedRecordsAreRefused) {
  // Without the hydrocarbon file there is no record of CH4.
  const auto subset = ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp");
  try {
    FitEnthalpies(subset);
    FAIL() << "no failure";
  } catch (const BadInput& failure) {
    EXPECT_NE(std::string(failure.what()).find("CH4"), std::string::npos) << failure.what();
  }
  EXPECT_THROW(FitEnthalpy(FindRecord(subset, "S(L)")), BadInput);
}

}  // namespace
}  // namespace tav::bankgen
