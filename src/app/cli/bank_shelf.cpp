// Data banks read once per file and shared by the calculations of a batch or of the Python module.

#include <system_error>

#include "app/cli/command_line.hpp"
#include "model/errors.hpp"

namespace tav::cli {

namespace fs = std::filesystem;

std::shared_ptr<const DataBank> BankShelf::Bank(const fs::path& path) {
  // The file's time and size tell a bank written since it was read; a file that cannot be looked
  // at is read as usual, so that the loader gives its own message.
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(path, error);
  const std::uintmax_t size = error ? 0 : fs::file_size(path, error);
  if (error) return OpenDataBank(path, nullptr);
  {
    const std::lock_guard lock(mutex_);
    const auto found = banks_.find(path);
    if (found != banks_.end() && found->second.Written == written && found->second.Size == size)
      return found->second.Bank;
  }
  // Read outside the lock: another thread's calculation on a shelved bank need not wait.
  std::shared_ptr<const DataBank> bank = OpenDataBank(path, nullptr);
  const std::lock_guard lock(mutex_);
  banks_[path] = Shelved{written, size, bank};
  return bank;
}

std::shared_ptr<const DataBank> OpenDataBank(const fs::path& path, BankShelf* shelf) {
  if (shelf != nullptr) return shelf->Bank(path);
  auto bank = std::make_shared<DataBank>();
  LoadDataBank(*bank, path);
  return bank;
}

}  // namespace tav::cli
