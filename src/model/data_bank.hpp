#pragma once
// The data bank "banco.ban": 674 little-endian doubles in seven blocks.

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
  // Blocks 2 to 6: read and kept, used by no calculation.
  Matrix1<double, 24, 5> Block2{};
  Array1<double, 24> Block3{};
  PairTable Block4{}, Block5{}, Block6{};
};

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
