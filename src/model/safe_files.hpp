#pragma once
// Files a run creates and files it reads, handled so that neither can hurt: a created file is
// always a new regular file of this run (never written through a link someone left at its name), a
// file the run removes is the one it created, an input is read only when it is a regular file of
// bounded size (a FIFO, device, folder or socket would block or never end), and one working folder
// serves one run at a time.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tav {

// Which file a directory entry stands for: the same device and inode is the same file.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file created by CreateNewFile, open for writing.
struct NewFile {
  std::FILE* Stream = nullptr;
  FileIdentity Identity;
};

// Creates `path` as a new, empty regular file open for writing. An earlier entry of that name (a
// file, a symbolic or hard link) is removed first, so whatever it pointed to keeps its bytes; the
// new file is never opened through a link. Raises IoError naming the file and the cause (a folder
// in the way, no permission, ...).
NewFile CreateNewFile(const std::filesystem::path& path);

// Removes `path` only when it is still the file `identity` names; returns whether it did. Never
// raises: a file that cannot be removed stays.
bool RemoveIfSame(const std::filesystem::path& path, const FileIdentity& identity) noexcept;

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  int Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; raises IoError naming `path` when the close fails.
  void Close(const std::filesystem::path& path);

 private:
  int fd_ = -1;
};

// Opens `path` for reading when it is a regular file, without ever waiting on it: a FIFO, device,
// folder or socket is refused at once. `what` names the file's role in messages ("the data bank",
// "the problem file"). Raises IoError naming the file and the cause.
FileDescriptor OpenRegularFile(const std::filesystem::path& path, const char* what);

// Reads up to `count` bytes from the start of an open file into `buffer`; returns how many it got
// (fewer only at the end of the file). Raises IoError naming `path` on a failed read.
std::size_t ReadUpTo(const FileDescriptor& file, const std::filesystem::path& path, char* buffer,
                     std::size_t count);

// The whole of a regular file, refused (IoError) when it holds more than `maxBytes`.
std::string ReadRegularFile(const std::filesystem::path& path, const char* what,
                            std::uintmax_t maxBytes);

// Holds a working folder for one run: an exclusive lock on the folder itself, so a second run in it
// waits for up to `wait` and is then refused (IoError) instead of mixing its files with this
// one's. Released when the object goes.
class FolderLock {
 public:
  FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait);
  ~FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FileDescriptor folder_;
};

// English and Spanish texts of a system error number, for messages.
std::string SystemCause(int errorNumber);
std::string SpanishSystemCause(int errorNumber);

}  // namespace tav
