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
#include <utility>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"

namespace tav {
namespace {

constexpr int kRecordBytes = 8;
constexpr std::size_t kBankBytes = static_cast<std::size_t>(kDataBankRecords) * kRecordBytes;

// First record of each block, and the number of rows or pairs it holds.
constexpr int kBlock2First = 288, kBlock3First = 408;
constexpr int kBlock4First = 432, kBlock5First = 488, kBlock6First = 556;
constexpr int kBlock4Pairs = 28, kBlock5Pairs = 34, kBlock6Pairs = 24;
constexpr int kBlock7First = 604;
constexpr int kGibbsRows = 24, kGibbsColumns = 12, kBlock2Columns = 5;
constexpr int kElements = 5, kElementSpecies = 14;

// Names the table entry a record fills, so that an error says where in the file it stands.
std::string EntryAt(int record) {
  std::ostringstream text;
  if (record < kBlock2First) {
    text << "GibbsTable[" << record / kGibbsColumns + 1 << "][" << record % kGibbsColumns << "]";
  } else if (record < kBlock3First) {
    const int i = record - kBlock2First;
    text << "block 2 row " << i / kBlock2Columns + 1 << " value " << i % kBlock2Columns + 1;
  } else if (record < kBlock4First) {
    text << "block 3 value " << record - kBlock3First + 1;
  } else if (record < kBlock7First) {
    const int block = record < kBlock5First ? 4 : record < kBlock6First ? 5 : 6;
    const int first = block == 4 ? kBlock4First : block == 5 ? kBlock5First : kBlock6First;
    const int i = record - first;
    text << "block " << block << " pair " << i / 2 + 1 << (i % 2 == 0 ? " first" : " second")
         << " value";
  } else {
    const int i = record - kBlock7First;
    text << "ElementMatrix[" << i / kElementSpecies + 1 << "][" << i % kElementSpecies + 1 << "]";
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
  for (int r = 1; r <= kGibbsRows; ++r) {
    for (int c = 0; c < kGibbsColumns; ++c) {
      loaded.GibbsTable[r][static_cast<std::size_t>(c)] =
          RecordAt(bytes, (r - 1) * kGibbsColumns + c);
    }
  }
  for (int r = 1; r <= kGibbsRows; ++r) {
    for (int v = 1; v <= kBlock2Columns; ++v) {
      loaded.Block2[r][v] = RecordAt(bytes, kBlock2First + (r - 1) * kBlock2Columns + (v - 1));
    }
    loaded.Block3[r] = RecordAt(bytes, kBlock3First + (r - 1));
  }
  const auto readPairs = [&](PairTable& table, int first, int pairs) {
    for (int k = 1; k <= pairs; ++k) {
      table.First[k] = RecordAt(bytes, first + 2 * (k - 1));
      table.Second[k] = RecordAt(bytes, first + 2 * (k - 1) + 1);
    }
  };
  readPairs(loaded.Block4, kBlock4First, kBlock4Pairs);
  readPairs(loaded.Block5, kBlock5First, kBlock5Pairs);
  readPairs(loaded.Block6, kBlock6First, kBlock6Pairs);
  for (int e = 1; e <= kElements; ++e) {
    for (int s = 1; s <= kElementSpecies; ++s) {
      const int record = kBlock7First + (e - 1) * kElementSpecies + (s - 1);
      loaded.ElementMatrix[e][s] = RoundAtomCount(RecordAt(bytes, record), path, record);
    }
  }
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
