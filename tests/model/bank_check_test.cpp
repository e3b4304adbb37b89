// A damaged data bank is refused when it is loaded, naming the file, the record and the value:
// one case per rule, and random damage to temperatures and atom counts judged against the
// formulas of the species, written out here independently of the loader.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/data_bank.hpp"
#include "model/errors.hpp"

namespace tav {
namespace {

namespace fs = std::filesystem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Atoms of H, S, O, C, N in species 1..14 (H2S .. O2), from their formulas.
constexpr int kAtoms[14][5] = {
    {2, 1, 0, 0, 0}, {0, 1, 2, 0, 0}, {2, 0, 1, 0, 0}, {0, 0, 1, 1, 0}, {0, 0, 2, 1, 0},
    {0, 1, 1, 1, 0}, {0, 2, 0, 1, 0}, {0, 2, 0, 0, 0}, {0, 6, 0, 0, 0}, {0, 8, 0, 0, 0},
    {3, 0, 0, 0, 1}, {2, 0, 0, 0, 0}, {0, 0, 0, 0, 2}, {0, 0, 2, 0, 0},
};

int TemperatureRecord(int row) {
  return (row - 1) * 12;
}
int ElementRecord(int e, int s) {
  return 604 + (e - 1) * 14 + (s - 1);
}

std::vector<double> ShippedRecords() {
  std::ifstream in(TAV_BANK_FILE, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<double> records(674);
  std::memcpy(records.data(), bytes.data(), 674 * 8);
  return records;
}

class BankCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("tav_bank_check_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    path_ = folder_ / "banco.ban";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The refusal's text, or "" when the bank loads.
  std::string LoadError(const std::vector<double>& records, DataBank& bank) const {
    {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(records.data()),
                static_cast<std::streamsize>(records.size() * 8));
    }
    try {
      LoadDataBank(bank, path_);
    } catch (const IoError& error) {
      EXPECT_FALSE(error.Spanish().empty()) << "the window needs the Spanish text";
      return error.what();
    }
    return "";
  }
  std::string LoadError(const std::vector<double>& records) const {
    DataBank bank;
    return LoadError(records, bank);
  }

  fs::path folder_;
  fs::path path_;
};

TEST_F(BankCheckTest, TheShippedBankAndItsRowsInAnotherOrderLoad) {
  auto records = ShippedRecords();
  EXPECT_EQ(LoadError(records), "");
  // Rows 1 to 4 may hold the four elements in any order: O, C, H, S here.
  const std::array<int, 4> order{3, 4, 1, 2};
  const auto shipped = records;
  for (int e = 1; e <= 4; ++e)
    for (int s = 1; s <= 14; ++s)
      records[ElementRecord(e, s)] = shipped[ElementRecord(order[e - 1], s)];
  DataBank bank;
  EXPECT_EQ(LoadError(records, bank), "");
  EXPECT_EQ(bank.ElementMatrix[1][3], 1);  // oxygen in H2O
  // Rounding stays: a count that rounds to its formula's value is that value (2.5 gives 2).
  records = shipped;
  records[ElementRecord(1, 1)] = 2.5;
  records[ElementRecord(2, 10)] = 7.6;
  records[ElementRecord(5, 13)] = 1.5;
  EXPECT_EQ(LoadError(records, bank), "");
  EXPECT_EQ(bank.ElementMatrix[1][1], 2);
  EXPECT_EQ(bank.ElementMatrix[2][10], 8);
}

TEST_F(BankCheckTest, EachRuleRefusesTheBankNamingRecordAndValue) {
  const struct {
    const char* rule;
    int record;
    double value;
    const char* says;
  } cases[] = {
      {"temperature not a number", TemperatureRecord(5), kNaN,
       "record 48 (GibbsTable[5][0]) holds nan, but a temperature must be a finite number"},
      {"infinite temperature", TemperatureRecord(1), kInf,
       "record 0 (GibbsTable[1][0]) holds inf, but a temperature must be a finite number"},
      {"temperature of 0 K", TemperatureRecord(24), 0.0,
       "record 276 (GibbsTable[24][0]) holds 0, but a temperature must be above 0 K"},
      {"negative temperature", TemperatureRecord(2), -300.0,
       "record 12 (GibbsTable[2][0]) holds -300, but a temperature must be above 0 K"},
      {"repeated temperature", TemperatureRecord(7), 0.0 /* row 3's, set below */,
       "record 72 (GibbsTable[7][0]) holds 249, which is the temperature of row 3 again, but the "
       "24 temperatures must differ"},
      {"energy not a number", 9 * 12 + 4, kNaN,
       "record 112 (GibbsTable[10][4]) holds nan, but a Gibbs energy must be a finite number"},
      {"infinite energy", 23 * 12 + 11, -kInf,
       "record 287 (GibbsTable[24][11]) holds -inf, but a Gibbs energy must be a finite number"},
      {"sulfur in H2S nearly 0", ElementRecord(2, 1), 0.037,
       "record 618 (ElementMatrix[2][1]) holds 0.036999999999999998, an atom count of 0, but "
       "H2S has 1 sulfur atom (rows 1 to 4 read as H, S, O, C)"},
      {"count far too large", ElementRecord(1, 3), 1e9,
       "record 606 (ElementMatrix[1][3]) holds 1000000000, an atom count of 1000000000, but H2O "
       "has 2 hydrogen atoms"},
      {"negative count", ElementRecord(3, 14), -2.0,
       "record 645 (ElementMatrix[3][14]) holds -2, an atom count of -2, but O2 has 2 oxygen "
       "atoms"},
      {"nitrogen not in row 5", ElementRecord(5, 11), 0.0,
       "record 670 (ElementMatrix[5][11]) holds 0, an atom count of 0, but NH3 has 1 nitrogen "
       "atom (row 5 is nitrogen)"},
      {"count rounding away from its value", ElementRecord(4, 6), 1.5,
       "record 651 (ElementMatrix[4][6]) holds 1.5, an atom count of 2, but COS has 1 carbon "
       "atom"},
  };
  const auto shipped = ShippedRecords();
  ASSERT_EQ(shipped[TemperatureRecord(3)], 249.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto records = shipped;
    records[c.record] =
        std::string(c.rule) == "repeated temperature" ? shipped[TemperatureRecord(3)] : c.value;
    // A good load first: a refused bank leaves the tables as they were.
    DataBank bank;
    ASSERT_EQ(LoadError(shipped, bank), "");
    const DataBank before = bank;
    const std::string error = LoadError(records, bank);
    EXPECT_NE(error.find(path_.string() + ": " + c.says), std::string::npos) << error;
    EXPECT_EQ(bank.GibbsTable, before.GibbsTable);
    EXPECT_EQ(bank.ElementMatrix, before.ElementMatrix);
  }
}

// Nearest integer with halves to even, through the floating-point unit's own rounding.
double RoundedCount(double value) {
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(mode);
  return rounded;
}

// Random damage, with a fixed rng start value: each bank is refused exactly when a damaged value
// breaks a rule, and the refusal names the first such record.
TEST_F(BankCheckTest, RandomDamageIsRefusedExactlyWhenItBreaksARule) {
  constexpr unsigned kRandomStart = 140314u;
  std::mt19937 random(kRandomStart);
  const auto shipped = ShippedRecords();
  const double temperatureChoices[] = {kNaN, kInf, -kInf, 0.0, -1.0, -0.0, 1e-300, 1e300};
  int refused = 0, loaded = 0;
  for (int round = 0; round < 300; ++round) {
    auto records = shipped;
    const int damages = 1 + static_cast<int>(random() % 3);
    for (int d = 0; d < damages; ++d) {
      if (random() % 2 == 0) {
        const int row = 1 + static_cast<int>(random() % 24);
        double& t = records[TemperatureRecord(row)];
        switch (random() % 3) {
          case 0:
            t = temperatureChoices[random() % std::size(temperatureChoices)];
            break;
          case 1:  // another row's temperature
            t = records[TemperatureRecord(1 + static_cast<int>(random() % 24))];
            break;
          default:  // a fresh temperature, usually sound
            t = 50.0 + static_cast<double>(random() % 500000) / 100.0;
        }
      } else {
        const int e = 1 + static_cast<int>(random() % 5);
        const int s = 1 + static_cast<int>(random() % 14);
        records[ElementRecord(e, s)] =
            random() % 4 == 0 ? static_cast<double>(random() % 2000) / 1000.0 * 10.0 - 5.0
                              : static_cast<double>(static_cast<int>(random() % 21) - 5) / 2.0;
      }
    }

    // The first record that breaks a rule, worked out from the rules and the formulas.
    int expected = -1;
    for (int row = 1; row <= 24 && expected < 0; ++row) {
      const double t = records[TemperatureRecord(row)];
      bool bad = !std::isfinite(t) || !(t > 0.0);
      for (int earlier = 1; earlier < row; ++earlier)
        bad = bad || records[TemperatureRecord(earlier)] == t;
      if (bad) expected = TemperatureRecord(row);
    }
    for (int e = 1; e <= 5 && expected < 0; ++e)
      for (int s = 1; s <= 14 && expected < 0; ++s)
        if (RoundedCount(records[ElementRecord(e, s)]) != kAtoms[s - 1][e - 1])
          expected = ElementRecord(e, s);

    const std::string error = LoadError(records);
    if (expected < 0) {
      EXPECT_EQ(error, "") << "round " << round;
      ++loaded;
    } else {
      const std::string names = path_.string() + ": record " + std::to_string(expected) + " (";
      EXPECT_EQ(error.rfind(names, 0), 0u) << "round " << round << ": " << error;
      ++refused;
    }
  }
  EXPECT_GT(refused, 100);
  EXPECT_GT(loaded, 10);
}

}  // namespace
}  // namespace tav
