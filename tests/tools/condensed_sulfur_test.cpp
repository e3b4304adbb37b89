// The program's condensed sulfur and molar masses against the NASA Glenn records read from the
// project's coefficient file: the enthalpy of S(a), S(b) and S(L) evaluated from the records
// here, and the catalogue's formulas against the records' own.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/units.hpp"
#include "physics/UFisica.hpp"

namespace tav::bankgen {
namespace {

const std::string kCoefficientFile = std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp";

// H(T) of a record's interval that holds T, kJ/mol.
double RecordEnthalpyKJ(const NasaRecord& record, double t) {
  const NasaInterval* in = &record.intervals.front();
  for (const NasaInterval& interval : record.intervals)
    if (t >= interval.minK) in = &interval;
  const auto& a = in->a;
  const double hOverRT = -a[0] / (t * t) + a[1] * std::log(t) / t + a[2] + a[3] * t / 2 +
                         a[4] * t * t / 3 + a[5] * t * t * t / 4 + a[6] * t * t * t * t / 5 +
                         in->b1 / t;
  return static_cast<double>(kNasaGlennGasConstant) * 1e-3 * t * hOverRT;
}

TEST(CondensedSulfur, FollowsTheRecordsOfEachPhase) {
  const auto records = ReadNasaGlenn(kCoefficientFile);
  const struct {
    const char* record;
    double t;
  } cases[] = {{"S(a)", 300.0},  {"S(a)", 350.0},  {"S(b)", 370.0}, {"S(b)", 388.0},
               {"S(L)", 390.0},  {"S(L)", 403.15}, {"S(L)", 430.0}, {"S(L)", 433.15},
               {"S(L)", 443.15}, {"S(L)", 500.0},  {"S(L)", 700.0}, {"S(L)", 900.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " at " + std::to_string(c.t));
    EXPECT_NEAR(CondensedSulfurEnthalpy(c.t), RecordEnthalpyKJ(FindRecord(records, c.record), c.t),
                1e-9);
  }
  // The reference state: 0 at 298.15 K (to the record's rounding), and the heat of fusion, about
  // 1.72 kJ/mol, at the melting point.
  EXPECT_NEAR(CondensedSulfurEnthalpy(298.15), 0.0, 2e-3);
  EXPECT_NEAR(RecordEnthalpyKJ(FindRecord(records, "S(L)"), kSulfurMeltingK) -
                  RecordEnthalpyKJ(FindRecord(records, "S(b)"), kSulfurMeltingK),
              1.72, 0.05);
}

TEST(CondensedSulfur, CataloguesFormulasAreTheRecords) {
  const auto records = ReadNasaGlenn(kCoefficientFile);
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    const NasaRecord& record = FindRecord(records, SpeciesNames[s]);
    const Atoms atoms = SpeciesAtoms(s);
    SCOPED_TRACE(std::string(SpeciesNames[s]));
    EXPECT_EQ(record.AtomsOf("C"), atoms.C);
    EXPECT_EQ(record.AtomsOf("H"), atoms.H);
    EXPECT_EQ(record.AtomsOf("N"), atoms.N);
    EXPECT_EQ(record.AtomsOf("O"), atoms.O);
    EXPECT_EQ(record.AtomsOf("S"), atoms.S);
  }
}

}  // namespace
}  // namespace tav::bankgen
