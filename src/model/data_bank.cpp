// Loader of the data bank "banco.ban": 674 little-endian doubles in seven blocks, no header.

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"

namespace tav {
namespace {

constexpr int kRecordBytes = 8;
constexpr std::size_t kBankBytes = static_cast<std::size_t>(kDataBankRecords) * kRecordBytes;

// Names the table entry a record fills, so that an error says where in the file it stands.
std::string EntryAt(int record) {
  int number = 1;
  while (number < 7 && record > BankBlock(number).LastRecord()) ++number;
  const DataBankBlock& block = BankBlock(number);
  const int row = (record - block.FirstRecord) / block.Columns + 1;
  const int column = (record - block.FirstRecord) % block.Columns + 1;
  std::ostringstream text;
  switch (number) {
    case 1:
      text << "GibbsTable[" << row << "][" << column - 1 << "]";
      break;
    case 2:
      text << "block 2 row " << row << " value " << column;
      break;
    case 3:
      text << "block 3 value " << row;
      break;
    case 7:
      text << "ElementMatrix[" << row << "][" << column << "]";
      break;
    default:
      text << "block " << number << " pair " << row << (column == 1 ? " first" : " second")
           << " value";
  }
  return text.str();
}

// Reads the 674 records of the file; bytes after them are never read. Only a regular file is
// opened, so a FIFO or a device fails at once instead of blocking the run.
std::array<unsigned char, kBankBytes> ReadRecords(const std::filesystem::path& path) {
  FileDescriptor file = OpenRegularFile(path, "the data bank");
  std::array<unsigned char, kBankBytes> bytes{};
  const std::size_t got = ReadUpTo(file, path, reinterpret_cast<char*>(bytes.data()), bytes.size());
  if (got < bytes.size()) {
    const int record = static_cast<int>(got / kRecordBytes);
    throw IoError(path.string() + ": file ends at record " + std::to_string(record) + " of " +
                      std::to_string(kDataBankRecords) + " (records counted from 0; " +
                      EntryAt(record) + "): it holds " + std::to_string(got) + " bytes, " +
                      std::to_string(kBankBytes) + " are needed",
                  "El banco de datos \"" + path.string() + "\" termina en el registro " +
                      std::to_string(record) + " de " + std::to_string(kDataBankRecords) + " (" +
                      EntryAt(record) + "): tiene " + std::to_string(got) + " bytes y necesita " +
                      std::to_string(kBankBytes) + ".");
  }
  file.Close(path);
  return bytes;
}

// Record `record` as a double, whatever the byte order of this machine.
double RecordAt(const std::array<unsigned char, kBankBytes>& bytes, int record) {
  std::uint64_t bits = 0;
  const std::size_t start = static_cast<std::size_t>(record) * kRecordBytes;
  for (int b = kRecordBytes - 1; b >= 0; --b) {
    bits = (bits << 8) | bytes[start + static_cast<std::size_t>(b)];
  }
  return std::bit_cast<double>(bits);
}

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), whatever the
// floating-point rounding mode. Values that are no 32-bit atom count raise IoError.
std::string Shown(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(17);
  text << value;
  return text.str();
}

// A refusal naming the file, the record and the value it holds.
[[noreturn]] void RejectRecord(const std::filesystem::path& path, int record, double value,
                               const std::string& why, const std::string& spanishWhy) {
  throw IoError(path.string() + ": record " + std::to_string(record) + " (" + EntryAt(record) +
                    ") holds " + Shown(value) + ", " + why,
                "El banco de datos \"" + path.string() + "\" no es válido: el registro " +
                    std::to_string(record) + " (" + EntryAt(record) + ") contiene " + Shown(value) +
                    ": " + spanishWhy + ".");
}

int32_t RoundAtomCount(double value, const std::filesystem::path& path, int record) {
  const auto reject = [&](const char* why, const char* spanishWhy) {
    RejectRecord(path, record, value, why, spanishWhy);
  };
  if (!std::isfinite(value)) reject("which is not an atom count", "no es una cuenta de átomos");
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for every double
  double nearest = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) nearest = below + 1.0;
  if (nearest < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      nearest > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    reject("which is outside the range of an atom count",
           "está fuera del intervalo de una cuenta de átomos");
  }
  return static_cast<int32_t>(nearest);
}

}  // namespace

namespace {

// The records in the tables. Filled in a copy, so that a refused file leaves the tables as they
// were; places of the pair tables beyond a block's pairs keep what they held.
DataBank Decode(const std::array<unsigned char, kBankBytes>& bytes, const DataBank& bank,
                const std::filesystem::path& path) {
  DataBank loaded = bank;
  ForEachRecord(loaded, [&](int record, auto& entry) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(entry)>, int32_t>)
      entry = RoundAtomCount(RecordAt(bytes, record), path, record);
    else
      entry = RecordAt(bytes, record);
  });
  loaded.GasConstant = kGasConstant;
  return loaded;
}

}  // namespace

void ReadDataBank(DataBank& bank, const std::filesystem::path& path) {
  bank = Decode(ReadRecords(path), bank, path);
}

void LoadDataBank(DataBank& bank, const std::filesystem::path& path) {
  const auto bytes = ReadRecords(path);
  const DataBank loaded = Decode(bytes, bank, path);
  if (const auto fault = FindBankFault(loaded))
    RejectRecord(path, fault->Record, RecordAt(bytes, fault->Record), fault->English,
                 fault->Spanish);
  bank = loaded;
}

std::vector<std::filesystem::path> DataBankCandidates(const DataBankPlaces& places) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  const auto add = [&](const fs::path& file) {
    std::error_code ignored;
    fs::path path = fs::absolute(file, ignored).lexically_normal();
    for (const fs::path& seen : candidates)
      if (seen == path) return;
    candidates.push_back(std::move(path));
  };
  const fs::path bank{kDataBankFileName};
  add((places.WorkDir.empty() ? fs::path(".") : places.WorkDir) / bank);
  if (!places.ProgramDir.empty()) {
    add(places.ProgramDir / bank);
    add(places.ProgramDir / ".." / "share" / "tavirelo" / bank);
  }
  if (!places.InstalledBank.empty()) add(places.InstalledBank);
  return candidates;
}

namespace {

std::string NotFoundMessage(const std::vector<std::filesystem::path>& places) {
  std::string message = "no data bank " + std::string(kDataBankFileName) + ": looked for ";
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) message += i + 1 == places.size() ? " and " : ", ";
    message += places[i].string();
  }
  return message;
}

}  // namespace

DataBankNotFound::DataBankNotFound(std::vector<std::filesystem::path> places)
    : IoError(NotFoundMessage(places)), places_(std::move(places)) {}

std::filesystem::path FindDataBank(const DataBankPlaces& places) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates = DataBankCandidates(places);
  for (const fs::path& candidate : candidates) {
    // An entry of any kind counts, so that a link or a FIFO at that name is named when the load
    // refuses it instead of being passed over silently.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(candidate, error);
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory)
      throw IoError(candidate.string() + ": cannot look for the data bank: " + error.message());
    if (fs::exists(status)) return candidate;
  }
  throw DataBankNotFound(std::move(candidates));
}

}  // namespace tav
