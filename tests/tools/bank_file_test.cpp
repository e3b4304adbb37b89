// The data bank file the tool writes: byte for byte the shipped one, read back by the program's
// loader, written without ever leaving a damaged file, and printed as readable text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/catalogue.hpp"
#include "model/errors.hpp"

namespace tav::bankgen {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BankFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("tav_bankgen_" + std::to_string(::getpid()) + "_" + test->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST(BuildDataBank, RebuildingGivesTheShippedFileByteForByte) {
  auto records = ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp");
  const auto hydrocarbons =
      ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-hydrocarbons.inp");
  records.insert(records.end(), hydrocarbons.begin(), hydrocarbons.end());
  const std::string rebuilt = EncodeDataBank(BuildDataBank(records));
  ASSERT_EQ(rebuilt.size(), 5392u);
  const std::string shipped = ReadBytes(TAV_BANK_FILE);
  ASSERT_EQ(shipped.size(), 5392u);
  for (std::size_t i = 0; i < rebuilt.size(); ++i) {
    ASSERT_EQ(rebuilt[i], shipped[i]) << "first difference in record " << i / 8;
  }
}

// A bank with a different value in every place of every block survives writing and loading.
TEST_F(BankFolder, LoaderReadsBackWhatTheToolWrites) {
  DataBank bank{};
  double next = 0.5;
  for (int r = 1; r <= 24; ++r) {
    for (double& value : bank.GibbsTable[r]) value = next++;
    for (int v = 1; v <= 5; ++v) bank.Block2[r][v] = next++;
    bank.Block3[r] = next++;
  }
  for (PairTable* table : {&bank.Block4, &bank.Block5, &bank.Block6}) {
    for (int k = 1; k <= 50; ++k) table->First[k] = table->Second[k] = 0.0;
  }
  for (int k = 1; k <= 28; ++k) bank.Block4.First[k] = next++, bank.Block4.Second[k] = next++;
  for (int k = 1; k <= 34; ++k) bank.Block5.First[k] = next++, bank.Block5.Second[k] = next++;
  for (int k = 1; k <= 24; ++k) bank.Block6.First[k] = next++, bank.Block6.Second[k] = next++;
  for (int e = 1; e <= 5; ++e) {
    for (int s = 1; s <= 14; ++s) bank.ElementMatrix[e][s] = e * 100 - s;
  }
  bank.GibbsTable[3][4] = -std::numeric_limits<double>::infinity();

  const fs::path path = folder_ / "banco.ban";
  WriteBankFile(EncodeDataBank(bank), path);
  DataBank loaded{};
  ReadDataBank(loaded, path);  // the values above are no sound bank: read without the checks
  EXPECT_EQ(loaded.GibbsTable, bank.GibbsTable);
  EXPECT_EQ(loaded.Block2, bank.Block2);
  EXPECT_EQ(loaded.Block3, bank.Block3);
  EXPECT_EQ(loaded.Block4.First, bank.Block4.First);
  EXPECT_EQ(loaded.Block4.Second, bank.Block4.Second);
  EXPECT_EQ(loaded.Block5.First, bank.Block5.First);
  EXPECT_EQ(loaded.Block5.Second, bank.Block5.Second);
  EXPECT_EQ(loaded.Block6.First, bank.Block6.First);
  EXPECT_EQ(loaded.Block6.Second, bank.Block6.Second);
  EXPECT_EQ(loaded.ElementMatrix, bank.ElementMatrix);
}

// What the tool builds from the coefficient records passes every check of the program's loader.
TEST_F(BankFolder, TheBuiltBankPassesTheLoadersChecks) {
  auto records = ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp");
  const auto hydrocarbons =
      ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-hydrocarbons.inp");
  records.insert(records.end(), hydrocarbons.begin(), hydrocarbons.end());
  const fs::path path = folder_ / "banco.ban";
  WriteBankFile(EncodeDataBank(BuildDataBank(records)), path);
  DataBank loaded{};
  EXPECT_NO_THROW(LoadDataBank(loaded, path));
  EXPECT_FALSE(FindBankFault(loaded).has_value());
}

// Each record of a file holds its own number: the loader puts it where the file's layout says
// (positions written out by hand here), and the writer gives the same bytes back.
TEST_F(BankFolder, EveryRecordLandsWhereTheLayoutPutsIt) {
  std::string bytes;
  for (int record = 0; record < kDataBankRecords; ++record) {
    auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(record));
    for (int b = 0; b < 8; ++b, bits >>= 8) bytes.push_back(static_cast<char>(bits & 0xFFu));
  }
  const fs::path path = folder_ / "numbered.ban";
  WriteBankFile(bytes, path);
  DataBank bank{};
  ReadDataBank(bank, path);
  struct Place {
    double held;
    int record;
  };
  const Place places[] = {
      {bank.GibbsTable[1][0], 0},
      {bank.GibbsTable[1][11], 11},
      {bank.GibbsTable[2][0], 12},
      {bank.GibbsTable[24][11], 287},
      {bank.Block2[1][1], 288},
      {bank.Block2[1][5], 292},
      {bank.Block2[24][5], 407},
      {bank.Block3[1], 408},
      {bank.Block3[24], 431},
      {bank.Block4.First[1], 432},
      {bank.Block4.Second[1], 433},
      {bank.Block4.Second[28], 487},
      {bank.Block5.First[1], 488},
      {bank.Block5.Second[34], 555},
      {bank.Block6.First[1], 556},
      {bank.Block6.Second[24], 603},
      {bank.Block4.First[29], 0},
      {bank.Block6.Second[50], 0},
      {double(bank.ElementMatrix[1][1]), 604},
      {double(bank.ElementMatrix[1][14]), 617},
      {double(bank.ElementMatrix[2][1]), 618},
      {double(bank.ElementMatrix[5][14]), 673},
  };
  for (const Place& place : places) EXPECT_EQ(place.held, place.record);
  EXPECT_EQ(EncodeDataBank(bank), bytes);
}

TEST_F(BankFolder, WritingReplacesTheFileWholeOrNotAtAll) {
  const fs::path path = folder_ / "banco.ban";
  WriteBankFile("old contents", path);
  WriteBankFile(std::string(5392, 'x'), path);
  EXPECT_EQ(ReadBytes(path), std::string(5392, 'x'));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "a temporary file was left behind";

  const fs::path nowhere = folder_ / "missing" / "banco.ban";
  EXPECT_THROW(WriteBankFile("abc", nowhere), IoError);
  EXPECT_FALSE(fs::exists(folder_ / "missing"));

  // A folder in the way of the final name: the old entry stays, no temporary file is left.
  const fs::path blocked = folder_ / "blocked.ban";
  fs::create_directories(blocked / "inside");
  EXPECT_THROW(WriteBankFile("abc", blocked), IoError);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_FALSE(fs::exists(folder_ / "blocked.ban.new"));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DumpDataBank, ShowsWhatTheShippedFileHolds) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  std::ostringstream out;
  DumpDataBank(bank, out);
  const std::string text = out.str();
  const char* lines[] = {
      "Gas constant set by the loader (not read from the file): 0.008314511 kJ/(mol K)",
      " Row   T (K)         H2S         SO2         H2O          CO         CO2         COS"
      "         CS2          S2          S6          S8         NH3",
      // Row 24 in kJ/mol, as the program converts it.
      "  24 2500.00     32.4885   -179.2326   -106.6939   -327.2328   -396.0199   -229.7569"
      "    -26.0695      0.0000    471.8174    675.1418    238.0697",
      "Block 2, records 288-407 (24 rows of 5): 120 of 120 values non-zero",
      // The reference elements form at zero enthalpy; N2 gains 21.47 kJ/mol up to 1000 K.
      "  13 N2      5.2932545E+0000 3.5799740E+0000-1.3090764E+0000 1.7007687E-0001 "
      "6.9605506E-0002        0.0000      0.0000     21.4675     74.2895",
      "Block 6, records 556-603 (24 pairs): all 48 values zero",
      " Row El   H2S   SO2   H2O    CO   CO2   COS   CS2    S2    S6    S8   NH3    H2    N2    O2",
      "   1  H     2     0     2     0     0     0     0     0     0     0     3     2     0     0",
      "   2  S     1     1     0     0     0     1     2     2     6     8     0     0     0     0",
      "   3  O     0     2     1     1     2     1     0     0     0     0     0     0     0     2",
      "   4  C     0     0     0     1     1     1     1     0     0     0     0     0     0     0",
      "   5  N     0     0     0     0     0     0     0     0     0     0     1     0     2     0",
  };
  for (const char* line : lines) EXPECT_TRUE(Contains(text, line)) << line << "\n---\n" << text;
  // Row 1 in cal/mol, as stored.
  EXPECT_TRUE(Contains(text, "   1  200.00  -6906.0869")) << text;
}

// A data bank made before the enthalpy fits holds zeros in blocks 2 and 3; the dump says so.
TEST(DumpDataBank, SaysWhenTheBankHoldsNoEnthalpies) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  bank.Block2 = {};
  bank.Block3 = {};
  std::ostringstream out;
  DumpDataBank(bank, out);
  const std::string text = out.str();
  EXPECT_TRUE(Contains(text, "Block 2, records 288-407 (24 rows of 5): all 120 values zero"))
      << text;
  EXPECT_TRUE(Contains(text, "Block 3, records 408-431 (24 values): all 24 values zero")) << text;
  EXPECT_TRUE(Contains(text, "This data bank holds no enthalpy data")) << text;
}

// Another element order and odd values in the unused blocks show as they are.
TEST(DumpDataBank, NamesRowsByTheirAtomsAndSummarisesOddBlocks) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  std::swap(bank.ElementMatrix[1], bank.ElementMatrix[3]);  // O first, H third
  bank.ElementMatrix[4][sp::H2] = 1;                        // now fits carbon and hydrogen
  bank.GibbsTable[2][3] = std::numeric_limits<double>::quiet_NaN();
  bank.Block2 = {};  // as in a bank from before the enthalpy fits
  bank.Block2[1][1] = -2.5;
  bank.Block2[24][5] = 4.0;
  bank.Block5.Second[34] = std::numeric_limits<double>::infinity();
  std::ostringstream out;
  DumpDataBank(bank, out);
  const std::string text = out.str();
  EXPECT_TRUE(Contains(text, "   1  O     0     2     1")) << text;
  EXPECT_TRUE(Contains(text, "   3  H     2     0     2")) << text;
  EXPECT_TRUE(Contains(text, "   4  ?     0")) << text;
  EXPECT_TRUE(Contains(text, " -71443.8775         nan")) << text;
  EXPECT_TRUE(Contains(text,
                       "Block 2, records 288-407 (24 rows of 5): 2 of 120 values non-zero "
                       "(from -2.500000E+0000 to  4.000000E+0000)"))
      << text;
  EXPECT_TRUE(Contains(text,
                       "Block 5, records 488-555 (34 pairs): 0 of 68 values non-zero, 1 "
                       "not finite"))
      << text;
}

}  // namespace
}  // namespace tav::bankgen
