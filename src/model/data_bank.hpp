#pragma once
// The data bank "banco.ban": 674 little-endian doubles in seven blocks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/errors.hpp"
#include "model/one_based.hpp"

namespace tav {

inline constexpr std::string_view kDataBankFileName = "banco.ban";
inline constexpr int kDataBankRecords = 674;
inline constexpr double kGasConstant = 0.008314511;  // kJ/(mol K)
inline constexpr double kCaloriesToKilojoules = 0.004187;

struct PairTable {  // a point table of up to 50 pairs
  Array1<double, 50> First{};
  Array1<double, 50> Second{};
};

struct DataBank {
  // Row r (1..24): column 0 the temperature in K, columns 1..11 the Gibbs energy of species
  // 1..11 in cal/mol.
  Array1<std::array<double, 12>, 24> GibbsTable{};
  // Atoms of element e (1..5, nitrogen in row 5) in species s (1..14).
  Matrix1<int32_t, 5, 14> ElementMatrix{};
  double GasConstant = 0.0;
  // Block 2: per species five coefficients of its heat capacity; block 3: its enthalpy of
  // formation (both cal/mol, used by the energy balance). Blocks 4 to 6: read and kept, used by no
  // calculation.
  Matrix1<double, 24, 5> Block2{};
  Array1<double, 24> Block3{};
  PairTable Block4{}, Block5{}, Block6{};
};

// The file's layout: seven blocks one after another, each rows of values, every value a double
// (the atom counts of block 7 too). The loader, the bank tool's writer and its dump all walk this.
struct DataBankBlock {
  int Number;       // 1..7
  int FirstRecord;  // counted from 0
  int Rows;
  int Columns;
  constexpr int Records() const { return Rows * Columns; }
  constexpr int LastRecord() const { return FirstRecord + Records() - 1; }
  // Record of value `column` of row `row`, both from 1.
  constexpr int Record(int row, int column) const {
    return FirstRecord + (row - 1) * Columns + (column - 1);
  }
};
inline constexpr std::array<DataBankBlock, 7> kDataBankLayout{{
    {1, 0, 24, 12},   // GibbsTable: each row the temperature, then species 1..11
    {2, 288, 24, 5},  // Block2: a row per species
    {3, 408, 24, 1},  // Block3: a value per species
    {4, 432, 28, 2},  // Block4: pairs
    {5, 488, 34, 2},  // Block5: pairs
    {6, 556, 24, 2},  // Block6: pairs
    {7, 604, 5, 14},  // ElementMatrix: a row per element, a value per species 1..14
}};
constexpr const DataBankBlock& BankBlock(int number) {
  return kDataBankLayout[static_cast<std::size_t>(number - 1)];
}

namespace detail {
constexpr bool BlocksFollowOneAnother() {
  int next = 0;
  for (const DataBankBlock& block : kDataBankLayout) {
    if (block.FirstRecord != next) return false;
    next += block.Records();
  }
  return next == kDataBankRecords;
}
}  // namespace detail
static_assert(detail::BlocksFollowOneAnother(), "the blocks must fill the file without a gap");

// Calls visit(record, value) for every record of the file in record order, `value` being the
// table entry the record fills (a double, or an int32_t atom count for block 7).
template <class Bank, class Visit>
void ForEachRecord(Bank& bank, Visit&& visit) {
  const DataBankBlock& gibbs = BankBlock(1);
  for (int r = 1; r <= gibbs.Rows; ++r)
    for (int c = 1; c <= gibbs.Columns; ++c)
      visit(gibbs.Record(r, c), bank.GibbsTable[r][static_cast<std::size_t>(c - 1)]);
  const DataBankBlock& block2 = BankBlock(2);
  for (int r = 1; r <= block2.Rows; ++r)
    for (int c = 1; c <= block2.Columns; ++c) visit(block2.Record(r, c), bank.Block2[r][c]);
  const DataBankBlock& block3 = BankBlock(3);
  for (int r = 1; r <= block3.Rows; ++r) visit(block3.Record(r, 1), bank.Block3[r]);
  const auto pairs = [&](const DataBankBlock& block, auto& table) {
    for (int k = 1; k <= block.Rows; ++k) {
      visit(block.Record(k, 1), table.First[k]);
      visit(block.Record(k, 2), table.Second[k]);
    }
  };
  pairs(BankBlock(4), bank.Block4);
  pairs(BankBlock(5), bank.Block5);
  pairs(BankBlock(6), bank.Block6);
  const DataBankBlock& elements = BankBlock(7);
  for (int e = 1; e <= elements.Rows; ++e)
    for (int s = 1; s <= elements.Columns; ++s)
      visit(elements.Record(e, s), bank.ElementMatrix[e][s]);
}

// Reads the whole file into `bank`, checks it (FindBankFault) and sets GasConstant. Raises IoError
// naming the file and the cause (missing, no regular file, unreadable, ends before record 674, a
// value the checks refuse, with its record). A refused file leaves `bank` as it was.
void LoadDataBank(DataBank& bank, const std::filesystem::path& path = kDataBankFileName);

// The same without the checks of FindBankFault: the records as they are (atom counts rounded), for
// tools that show or rewrite a damaged bank.
void ReadDataBank(DataBank& bank, const std::filesystem::path& path);

// The first value of a loaded bank that no sound bank holds, by record (counted from 0).
struct BankFault {
  int Record = 0;
  std::string English;  // what is wrong with the value, for messages
  std::string Spanish;
};
// Temperatures finite, above 0 K and distinct; Gibbs energies finite; the atom counts of species
// 1..14 those of their formulas, with rows 1 to 4 holding hydrogen, sulfur, oxygen and carbon in
// some order and row 5 nitrogen. The first fault in the order of the records, or none.
std::optional<BankFault> FindBankFault(const DataBank& bank);

// Where both front ends look for the data bank when none is named. An empty path is not looked at.
struct DataBankPlaces {
  std::filesystem::path WorkDir{"."};   // the working folder, where the run writes its files
  std::filesystem::path ProgramDir;     // the folder of the running program
  std::filesystem::path InstalledBank;  // the bank installed with the program
};

// The files looked at, in order: banco.ban in the working folder; beside the program (its own
// folder, then the share folder of the installation it sits in, ../share/tavirelo); the installed
// bank. Each place appears once.
std::vector<std::filesystem::path> DataBankCandidates(const DataBankPlaces& places);

// No data bank in any of the places looked at; `Places()` lists them in order.
class DataBankNotFound : public IoError {
 public:
  explicit DataBankNotFound(std::vector<std::filesystem::path> places);
  const std::vector<std::filesystem::path>& Places() const { return places_; }

 private:
  std::vector<std::filesystem::path> places_;
};

// The first candidate that is a file (absolute), or DataBankNotFound.
std::filesystem::path FindDataBank(const DataBankPlaces& places);

}  // namespace tav
