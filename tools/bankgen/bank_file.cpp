// The data bank's bytes, and writing them so that a failure never leaves a damaged file.

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "bankgen/bankgen.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"

namespace tav::bankgen {
namespace {

void Append(std::string& bytes, double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  for (int b = 0; b < 8; ++b) {  // little-endian whatever this machine's order
    bytes.push_back(static_cast<char>(bits & 0xFFu));
    bits >>= 8;
  }
}

std::string Cause() {
  return SystemCause(errno);
}

}  // namespace

std::string EncodeDataBank(const DataBank& bank) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kDataBankRecords) * 8);
  // Record order is the order of the walk: each value is appended at its record.
  ForEachRecord(
      bank, [&](int /*record*/, const auto& entry) { Append(bytes, static_cast<double>(entry)); });
  return bytes;
}

void WriteBankFile(const std::string& bytes, const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  errno = 0;
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) throw IoError(temporary.string() + ": cannot create: " + Cause());
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const std::string writeCause = Cause();
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  const std::string closeCause = Cause();
  if (!written || !closed) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw IoError(temporary.string() +
                  (written ? ": cannot close: " + closeCause : ": cannot write: " + writeCause));
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw IoError(path.string() + ": cannot replace with " + temporary.string() + ": " +
                  error.message());
  }
}

}  // namespace tav::bankgen
