// Energies of formation and atom counts made from the coefficient records.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/errors.hpp"

namespace tav::bankgen {
namespace {

const std::vector<NasaRecord>& Records() {
  static const std::vector<NasaRecord> records =
      ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp");
  return records;
}

TEST(BankTemperatures, AreTheGeometricGridInWholeKelvins) {
  const std::array<double, 24> expected{200,  223,  249,  278,  310,  346,  387,  431,
                                        481,  537,  600,  669,  747,  834,  930,  1038,
                                        1159, 1294, 1444, 1611, 1798, 2007, 2240, 2500};
  EXPECT_EQ(BankTemperatures(), expected);
}

// The temperatures where sulfur's reference state changes must be those where the records of
// the crystal forms end, or the energies of formation jump inside a phase's range.
TEST(ReferencePhases, AgreeWithTheRecordsTemperatureRanges) {
  for (std::size_t i = 0; i < kReferencePhases.size(); ++i) {
    const ReferencePhase& phase = kReferencePhases[i];
    SCOPED_TRACE(std::string(phase.record));
    const NasaRecord& record = FindRecord(Records(), phase.record);
    EXPECT_GT(record.AtomsOf(phase.element), 0.0);
    if (std::isfinite(phase.upToK)) {
      EXPECT_LE(phase.upToK, record.intervals.back().maxK);
    }
    if (i > 0 && kReferencePhases[i - 1].element == phase.element) {
      // The next phase takes over where the previous one ends; a condensed record starts there.
      if (!record.IsGas()) {
        EXPECT_EQ(record.intervals.front().minK, kReferencePhases[i - 1].upToK);
      }
    }
  }
  // Above the boiling point of the liquid half a mole of S2 gas at 1 atm is the reference, so
  // the energy of formation of S2 there is zero.
  const auto table = FormationGibbs(Records());
  const auto temperatures = BankTemperatures();
  for (std::size_t row = 0; row < temperatures.size(); ++row) {
    if (temperatures[row] > 882.117) {
      EXPECT_EQ(table[row][7], 0.0) << temperatures[row];
    }
    if (temperatures[row] < 882.117) {
      EXPECT_GT(table[row][7], 1.0) << temperatures[row];
    }
  }
}

TEST(ElementCounts, RejectsFormulasTheBankCannotHold) {
  const struct {
    const char* what;
    ElementCount atom;
    const char* message;
  } cases[] = {
      {"unknown element",
       {"CL", 2.0},
       "record H2S holds element CL, which the data bank has no row"},
      {"fraction", {"H", 1.5}, "record H2S has a count of H that is not a whole number of atoms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto records = Records();
    for (auto& record : records) {
      if (record.name == "H2S") record.formula = {c.atom};
    }
    try {
      ElementCounts(records);
      ADD_FAILURE() << "no error";
    } catch (const BadInput& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  auto withoutCs2 = Records();
  std::erase_if(withoutCs2, [](const NasaRecord& r) { return r.name == "CS2"; });
  EXPECT_THROW(ElementCounts(withoutCs2), BadInput);
  EXPECT_THROW(FormationGibbs(withoutCs2), BadInput);
}

// The stored cal/mol give back the computed kJ/mol through the program's conversion: exactly
// where some double does, else one unit in the last place off.
TEST(StoredCalories, ConvertBackToTheComputedKilojoules) {
  const auto backToKilojoules = [](double calories) {
    return static_cast<double>(static_cast<long double>(calories) * kCaloriesToKilojoules);
  };
  const auto expectBack = [&](double kilojoules) {
    const double back = backToKilojoules(StoredCalories(kilojoules));
    return back == kilojoules || back == std::nextafter(kilojoules, -HUGE_VAL) ||
           back == std::nextafter(kilojoules, HUGE_VAL);
  };
  int exact = 0, total = 0;
  for (const auto& row : FormationGibbs(Records())) {
    for (double kilojoules : row) {
      EXPECT_TRUE(expectBack(kilojoules)) << kilojoules;
      exact += backToKilojoules(StoredCalories(kilojoules)) == kilojoules;
      ++total;
    }
  }
  RecordProperty("ExactInTheTable", std::to_string(exact) + " of " + std::to_string(total));
  constexpr unsigned kRandomStart = 4187u;
  std::mt19937_64 random(kRandomStart);
  std::uniform_real_distribution<double> energy(-1000.0, 1000.0);
  for (int i = 0; i < 100000; ++i) {
    const double kilojoules = std::round(energy(random) * 1e6) / 1e6;
    ASSERT_TRUE(expectBack(kilojoules)) << kilojoules;
  }
  // Zero, the energy of formation of the reference S2, stays exactly zero.
  EXPECT_EQ(StoredCalories(0.0), 0.0);
}

}  // namespace
}  // namespace tav::bankgen
