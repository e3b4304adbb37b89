// Loading of the data bank "banco.ban": block positions, short and long files, rounding of the
// atom counts, values that cannot be atom counts, and the data bank shipped with the program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/data_bank.hpp"
#include "model/errors.hpp"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Tests for loading the data bank file. Each test in the DataBankFile fixture writes raw records
// into a private temporary folder and reads them back. It uses ReadDataBank for layout and size,
// which does not judge temperatures or energies, or LoadDataBank when the value checks are wanted.
// Then it compares the resulting tables. Files built by NumberedRecords let ExpectNumberedBank
// check that each block lands at its own offset. The last groups compare the shipped bank with a
// reference CSV and check the order of places FindDataBank searches.
static_assert(std::endian::native == std::endian::little, "the byte checks below assume it");

// 674 records of 8 bytes each, so a full file is 5392 bytes, as the short-file messages state.
constexpr int kRecords = kDataBankRecords;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The element rows start at record 604 with 14 species each, for example ElementRecord(3, 7) = 604
// + 28 + 6 = 638, the record named in the rejection messages below.
int ElementRecord(int e, int s) {
  return 604 + (e - 1) * 14 + (s - 1);
}

// Copies the doubles' native bytes unchanged, 8 per record, which is exactly what the file holds.
std::string Bytes(const std::vector<double>& records) {
  std::string bytes(records.size() * 8, '\0');
  std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}

// Record i holds i: every value says where it came from.
std::vector<double> NumberedRecords() {
  std::vector<double> records(kRecords);
  // Indices up to 673 convert to double exactly, so equality checks on them are exact.
  for (int i = 0; i < kRecords; ++i) records[static_cast<std::size_t>(i)] = i;
  return records;
}

// A file in a folder of its own for each test, removed afterwards.
class DataBankFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the suite and test names keep concurrent runs and separate tests from
    // sharing a file.
    folder_ = fs::temp_directory_path() / ("tav_bank_" + std::to_string(::getpid()) + "_" +
                                           test->test_suite_name() + "_" + test->name());
    fs::create_directories(folder_);
    path_ = folder_ / "banco.ban";
  }
  // Removing the whole folder also clears a directory a test may have created at path_.
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // As a gtest ASSERT inside a void helper, a failure here ends only this helper, not the
    // calling test.
    ASSERT_TRUE(out.good());
  }
  void Write(const std::vector<double>& records) const { Write(Bytes(records)); }

  // The IoError's text, or "" when the read succeeds. The layout tests number the records, which
  // no sound bank holds, so they read without the checks of LoadDataBank.
  std::string ReadError(DataBank& bank) const {
    try {
      ReadDataBank(bank, path_);
    } catch (const IoError& error) {
      return error.what();
    }
    return "";
  }
  // The same through LoadDataBank, which also checks the values.
  std::string LoadError(DataBank& bank) const {
    try {
      LoadDataBank(bank, path_);
    } catch (const IoError& error) {
      return error.what();
    }
    return "";
  }

  fs::path folder_;
  fs::path path_;
};

using LoadDataBankTest = DataBankFile;

// The layout traced by the numbers: GibbsTable records 0..287 (24 rows of 12), Block2 288..407 (24
// rows of 5), Block3 408..431, then pair blocks at 432 (28 pairs, to 487), 488 (34 pairs, to 555)
// and 556 (24 pairs, to 603), and ElementMatrix 604..673.
void ExpectNumberedBank(const DataBank& bank) {
  for (int r = 1; r <= 24; ++r) {
    for (int c = 0; c < 12; ++c) {
      EXPECT_EQ(bank.GibbsTable[r][static_cast<std::size_t>(c)], (r - 1) * 12 + c)
          << "GibbsTable[" << r << "][" << c << "]";
    }
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(bank.Block2[r][v], 288 + (r - 1) * 5 + (v - 1));
    EXPECT_EQ(bank.Block3[r], 408 + (r - 1));
  }
  const struct {
    const PairTable& table;
    int first, pairs;
  } pairBlocks[] = {{bank.Block4, 432, 28}, {bank.Block5, 488, 34}, {bank.Block6, 556, 24}};
  for (const auto& block : pairBlocks) {
    for (int k = 1; k <= block.pairs; ++k) {
      EXPECT_EQ(block.table.First[k], block.first + 2 * (k - 1)) << "block at " << block.first;
      EXPECT_EQ(block.table.Second[k], block.first + 2 * (k - 1) + 1) << "block at " << block.first;
    }
    // Places beyond the block's pairs keep what they held (zero here).
    for (int k = block.pairs + 1; k <= 50; ++k) EXPECT_EQ(block.table.First[k], 0.0);
  }
  for (int e = 1; e <= 5; ++e) {
    for (int s = 1; s <= 14; ++s) {
      EXPECT_EQ(bank.ElementMatrix[e][s], ElementRecord(e, s))
          << "ElementMatrix[" << e << "][" << s << "]";
    }
  }
  // The gas constant is expected even from a numbered file, so it does not come from the records.
  EXPECT_EQ(bank.GasConstant, 0.008314511);
}

TEST_F(LoadDataBankTest, EveryBlockLandsInItsPlace) {
  Write(NumberedRecords());
  DataBank bank;
  ASSERT_EQ(ReadError(bank), "");
  ExpectNumberedBank(bank);
}

TEST_F(LoadDataBankTest, BytesAfterTheLastRecordAreIgnored) {
  // 1000 bytes of 0xFF past record 673 must not change anything the reader produces.
  Write(Bytes(NumberedRecords()) + std::string(1000, '\xFF'));
  DataBank bank;
  ASSERT_EQ(ReadError(bank), "");
  ExpectNumberedBank(bank);
}

TEST_F(LoadDataBankTest, EachLoadReadsTheFileAsItStandsNow) {
  auto records = NumberedRecords();
  Write(records);
  DataBank bank;
  ASSERT_EQ(ReadError(bank), "");
  // Record 13 is GibbsTable[2][1] (12 + 1), and ElementRecord(2, 8) is 625; a second read into the
  // same bank must show both new values.
  records[13] = -1234.5;
  records[ElementRecord(2, 8)] = 7.0;
  Write(records);
  ASSERT_EQ(ReadError(bank), "");
  EXPECT_EQ(bank.GibbsTable[2][1], -1234.5);
  EXPECT_EQ(bank.ElementMatrix[2][8], 7);
}

TEST_F(LoadDataBankTest, ShortFileNamesTheRecordWhereItEnds) {
  const struct {
    std::size_t bytes;
    const char* where;
  } cases[] = {
      {0, "file ends at record 0 of 674 (records counted from 0; GibbsTable[1][0])"},
      {7, "file ends at record 0 of 674"},
      {8, "file ends at record 1 of 674 (records counted from 0; GibbsTable[1][1])"},
      {2304, "record 288 of 674 (records counted from 0; block 2 row 1 value 1)"},
      {3904 - 4, "record 487 of 674 (records counted from 0; block 4 pair 28 second value)"},
      {4831, "record 603 of 674 (records counted from 0; block 6 pair 24 second value)"},
      {5391,
       "file ends at record 673 of 674 (records counted from 0; ElementMatrix[5][14]): it "
       "holds 5391 bytes, 5392 are needed"},
  };
  // Each case cuts the file at a byte count. The record named is the byte count divided by 8 and
  // truncated: 7 bytes gives record 0, 2304 gives 288, 3900 gives 487 (432 + 55, pair 28's second
  // value), and 4831 gives 603.
  const std::string full = Bytes(NumberedRecords());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Write(full.substr(0, c.bytes));
    DataBank bank;
    const std::string error = ReadError(bank);
    EXPECT_NE(error.find(path_.string() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST_F(LoadDataBankTest, MissingOrUnreadableFileGivesTheSystemsReason) {
  DataBank bank;
  // No file has been written yet, so the open fails and the system's reason for a missing file is
  // expected in the text.
  std::string error = ReadError(bank);
  EXPECT_NE(error.find(path_.string() + ": cannot open the data bank: No such file or directory"),
            std::string::npos)
      << error;

  fs::create_directory(path_);  // a folder where the file should be
  error = ReadError(bank);
  EXPECT_NE(error.find(path_.string() + ": "), std::string::npos) << error;
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

TEST_F(LoadDataBankTest, AtomCountsRoundHalvesToEven) {
  const struct {
    double stored;
    int32_t loaded;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {0.5, 0},
      {1.5, 2},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999999999, 2},
      {2.5000000001, 3},
      {-0.0, 0},
      {1e-300, 0},
      {7.0, 7},
      {2147483647.4, 2147483647},
      {-2147483648.0, std::numeric_limits<int32_t>::min()},
      {-2147483648.5, std::numeric_limits<int32_t>::min()},
  };
  auto records = NumberedRecords();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    records[static_cast<std::size_t>(604 + i)] = cases[i].stored;
  }
  Write(records);
  DataBank bank;
  ASSERT_EQ(ReadError(bank), "");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int entry = static_cast<int>(i);
    EXPECT_EQ(bank.ElementMatrix[entry / 14 + 1][entry % 14 + 1], cases[i].loaded)
        << "stored " << cases[i].stored;
  }
}

TEST_F(LoadDataBankTest, GibbsTableTakesAnyDouble) {
  auto records = NumberedRecords();
  // Records 5..8 are GibbsTable[1][5..8] and record 300 is Block2[3][3] (288 + 2·5 + 2);
  // ReadDataBank passes such values through unchanged.
  records[5] = kNaN;
  records[6] = kInf;
  records[7] = -kInf;
  records[8] = std::numeric_limits<double>::denorm_min();
  records[300] = kNaN;  // blocks 2 to 6 alike
  Write(records);
  DataBank bank;
  ASSERT_EQ(ReadError(bank), "");
  EXPECT_TRUE(std::isnan(bank.GibbsTable[1][5]));
  EXPECT_EQ(bank.GibbsTable[1][6], kInf);
  EXPECT_EQ(bank.GibbsTable[1][7], -kInf);
  EXPECT_EQ(bank.GibbsTable[1][8], std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::isnan(bank.Block2[3][3]));
}

TEST_F(LoadDataBankTest, ValueThatCannotBeAnAtomCountIsRejected) {
  const struct {
    double stored;
    const char* shown;
  } cases[] = {
      {kNaN, "holds nan, which is not an atom count"},
      {kInf, "holds inf, which is not an atom count"},
      {-kInf, "holds -inf, which is not an atom count"},
      {2147483647.5, "holds 2147483647.5, which is outside the range of an atom count"},
      {-2147483649.0, "holds -2147483649, which is outside the range of an atom count"},
      {1e300, "holds 1.0000000000000001e+300, which is outside the range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // A good load first: a rejected file must leave the tables as they were.
    Write(NumberedRecords());
    DataBank bank;
    ASSERT_EQ(ReadError(bank), "");
    auto records = NumberedRecords();
    // Record 0 is also changed, so ExpectNumberedBank afterwards shows that nothing from the
    // rejected file was written, not even the records before the bad count.
    records[0] = -99.0;
    records[ElementRecord(3, 7)] = c.stored;
    Write(records);
    const std::string error = ReadError(bank);
    EXPECT_NE(error.find(path_.string() + ": record 638 (ElementMatrix[3][7]) " + c.shown),
              std::string::npos)
        << error;
    ExpectNumberedBank(bank);
  }
}

int OpenFileCount() {
  int count = 0;
  // Linux lists one entry per open descriptor here; the iterator's own descriptor is counted in
  // both calls, so it cancels out.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(LoadDataBankTest, FileIsClosedOnEveryPath) {
  auto records = NumberedRecords();
  const std::string good = Bytes(records);
  records[ElementRecord(5, 14)] = kNaN;
  const std::string badCount = Bytes(records);
  const int before = OpenFileCount();
  DataBank bank;
  // Twenty rounds of a good read, a short file and a bad count; a descriptor left open on any path
  // would raise the final count.
  for (int round = 0; round < 20; ++round) {
    Write(good);
    EXPECT_EQ(ReadError(bank), "");
    Write(good.substr(0, 5391));
    EXPECT_NE(ReadError(bank), "");
    Write(badCount);
    EXPECT_NE(ReadError(bank), "");
  }
  EXPECT_EQ(OpenFileCount(), before);
}

// Random bytes of random lengths either load or raise IoError: no crash, no read out of bounds
// (the sanitizer build runs this too). Half of the files carry sane atom counts, so that the
// loaded values can be checked against the bytes.
TEST_F(LoadDataBankTest, RandomFilesLoadOrFailCleanly) {
  constexpr unsigned kRandomStart = 20240611u;
  std::mt19937_64 random(kRandomStart);
  int loaded = 0, rejected = 0;
  for (int round = 0; round < 300; ++round) {
    // Half of the files are shorter than 5392 bytes and must be rejected; the rest are 5392 to
    // 5591 bytes long.
    const std::size_t length = random() % 2 == 0 ? random() % 5392 : 5392 + random() % 200;
    std::string bytes(length, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    if (length >= 5392 && random() % 2 == 0) {
      for (int e = 1; e <= 5; ++e) {
        for (int s = 1; s <= 14; ++s) {
          // Counts from -5.0 to 5.0 in steps of 0.5 all round into range, so these files can only
          // fail through their other bytes.
          const double count = static_cast<double>(random() % 21) / 2.0 - 5.0;
          std::memcpy(bytes.data() + 8 * ElementRecord(e, s), &count, 8);
        }
      }
    }
    Write(bytes);
    DataBank bank;
    try {
      ReadDataBank(bank, path_);
    } catch (const IoError&) {
      ++rejected;
      continue;
    }
    ++loaded;
    ASSERT_GE(length, 5392u);
    for (int r = 1; r <= 24; ++r) {
      for (int c = 0; c < 12; ++c) {
        std::uint64_t expected = 0;
        // Compared as bit patterns, so NaNs and signed zeros in random bytes are checked exactly
        // too.
        std::memcpy(&expected, bytes.data() + 8 * ((r - 1) * 12 + c), 8);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(bank.GibbsTable[r][static_cast<std::size_t>(c)]),
                  expected);
      }
    }
    for (int e = 1; e <= 5; ++e) {
      for (int s = 1; s <= 14; ++s) {
        double stored = 0.0;
        std::memcpy(&stored, bytes.data() + 8 * ElementRecord(e, s), 8);
        // Rounding to nearest moves a count by at most 0.5 from the stored double.
        ASSERT_LE(std::abs(bank.ElementMatrix[e][s] - stored), 0.5);
      }
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(rejected, 0);
}

// ---- The data bank shipped with the program --------------------------------------------------

struct Reference {
  std::vector<std::vector<double>> rows;  // T, then the 11 energies in kJ/mol
};

Reference ReadReferenceCsv() {
  Reference reference;
  // A missing file yields no rows, which the size assertion in the test then reports.
  std::ifstream in(std::string(TAV_TEST_DATA_DIR) + "/formation-gibbs-1atm.csv");
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with '#' are skipped, and the first remaining line is taken
    // as the header.
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<double> row;
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
    reference.rows.push_back(row);
  }
  return reference;
}

TEST(ShippedDataBank, IsFullSizeAndMatchesTheReferenceEnergies) {
  EXPECT_EQ(fs::file_size(TAV_BANK_FILE), 5392u);
  DataBank bank;
  // LoadDataBank applies every value check, and an exception escaping here fails the test.
  LoadDataBank(bank, TAV_BANK_FILE);
  const Reference reference = ReadReferenceCsv();
  ASSERT_EQ(reference.rows.size(), 24u);
  double largest = 0.0;
  for (int r = 1; r <= 24; ++r) {
    const auto& expected = reference.rows[static_cast<std::size_t>(r - 1)];
    ASSERT_EQ(expected.size(), 12u);
    EXPECT_EQ(bank.GibbsTable[r][0], expected[0]) << "temperature of row " << r;
    for (std::size_t c = 1; c < 12; ++c) {
      // The program's own conversion: cal/mol times 0.004187 in extended precision.
      const double kilojoules = static_cast<double>(
          static_cast<long double>(bank.GibbsTable[r][c]) * kCaloriesToKilojoules);
      // 0.01 kJ/mol is the tolerance per energy; the largest difference seen is saved as a test
      // property.
      EXPECT_NEAR(kilojoules, expected[c], 0.01) << "row " << r << ", species " << c;
      largest = std::max(largest, std::abs(kilojoules - expected[c]));
    }
  }
  RecordProperty("LargestDifferenceKilojoules", std::to_string(largest));
  EXPECT_EQ(bank.GasConstant, 0.008314511);
}

TEST(ShippedDataBank, ElementMatrixCountsTheAtomsOfEverySpecies) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  // Rows: H, S, O, C, N.
  const struct {
    const char* formula;
    int h, s, o, c, n;
  } species[14] = {
      {"H2S", 2, 1, 0, 0, 0}, {"SO2", 0, 1, 2, 0, 0}, {"H2O", 2, 0, 1, 0, 0}, {"CO", 0, 0, 1, 1, 0},
      {"CO2", 0, 0, 2, 1, 0}, {"COS", 0, 1, 1, 1, 0}, {"CS2", 0, 2, 0, 1, 0}, {"S2", 0, 2, 0, 0, 0},
      {"S6", 0, 6, 0, 0, 0},  {"S8", 0, 8, 0, 0, 0},  {"NH3", 3, 0, 0, 0, 1}, {"H2", 2, 0, 0, 0, 0},
      {"N2", 0, 0, 0, 0, 2},  {"O2", 0, 0, 2, 0, 0},
  };
  for (int s = 1; s <= 14; ++s) {
    const auto& expected = species[s - 1];
    SCOPED_TRACE(expected.formula);
    EXPECT_EQ(bank.ElementMatrix[1][s], expected.h);
    EXPECT_EQ(bank.ElementMatrix[2][s], expected.s);
    EXPECT_EQ(bank.ElementMatrix[3][s], expected.o);
    EXPECT_EQ(bank.ElementMatrix[4][s], expected.c);
    EXPECT_EQ(bank.ElementMatrix[5][s], expected.n);
  }
}

// ---- Where the data bank is looked for ----

class DataBankPlacesTest : public DataBankFile {
 protected:
  void Put(const fs::path& path) {
    // Creates the parent folders first, since each candidate place lives in a folder that may not
    // exist yet.
    fs::create_directories(path.parent_path());
    fs::copy_file(TAV_BANK_FILE, path);
  }
};

TEST_F(DataBankPlacesTest, TheWorkingFolderThenBesideTheProgramThenTheInstalledBank) {
  const fs::path work = folder_ / "work";
  const fs::path program = folder_ / "prefix" / "bin";
  const fs::path installed = folder_ / "installed" / "banco.ban";
  fs::create_directories(work);
  const DataBankPlaces places{work, program, installed};
  // The third place is derived from the program folder's parent: prefix/share/tavirelo/banco.ban.
  const std::vector<fs::path> expected{work / "banco.ban", program / "banco.ban",
                                       folder_ / "prefix" / "share" / "tavirelo" / "banco.ban",
                                       installed};
  EXPECT_EQ(DataBankCandidates(places), expected);

  // None there: the error names every place, in order.
  try {
    FindDataBank(places);
    ADD_FAILURE() << "a bank was found";
  } catch (const DataBankNotFound& error) {
    EXPECT_EQ(error.Places(), expected);
    const std::string what = error.what();
    std::size_t at = 0;
    for (const fs::path& place : expected) {
      const std::size_t found = what.find(place.string(), at);
      ASSERT_NE(found, std::string::npos) << what;
      // Searching on from just past the last match makes the test require the places to appear in
      // the given order.
      at = found + 1;
    }
  }
  // Each place, from the last to the first, wins over those after it.
  for (auto place = expected.rbegin(); place != expected.rend(); ++place) {
    Put(*place);
    EXPECT_EQ(FindDataBank(places), *place);
  }
}

TEST_F(DataBankPlacesTest, EmptyPlacesAreSkippedAndRepeatsLookedAtOnce) {
  const fs::path work = folder_ / "work";
  fs::create_directories(work);
  // Empty program and installed paths add no candidates.
  EXPECT_EQ(DataBankCandidates({work, {}, {}}), std::vector<fs::path>{work / "banco.ban"});
  // A program kept in the working folder, with the bank installed there too.
  EXPECT_EQ(
      DataBankCandidates({work, work, work / "banco.ban"}),
      (std::vector<fs::path>{work / "banco.ban", folder_ / "share" / "tavirelo" / "banco.ban"}));
  // A relative working folder is taken from the current directory.
  const std::vector<fs::path> relative = DataBankCandidates({".", {}, {}});
  ASSERT_EQ(relative.size(), 1u);
  EXPECT_TRUE(relative[0].is_absolute());
  // The relative "." is joined to the current directory and normalised, so no "./" remains in the
  // path.
  EXPECT_EQ(relative[0], (fs::current_path() / "banco.ban").lexically_normal());
}

}  // namespace
}  // namespace tav
