/*
 * Wraps the POSIX calls a run uses for its files and reports every failure as an IoError carrying
 * an English and a Spanish message. Reading goes through OpenRegularFile, which checks the file
 * type before and after opening, then through ReadUpTo or ReadRegularFile, which bounds the size.
 * Writing goes through CreateNewFile, which removes any earlier file or link and creates the file
 * afresh with O_EXCL. It returns the file's device and inode so that RemoveIfSame can later delete
 * only that file. FolderLock holds a flock on the working folder for the life of a run, and
 * FileDescriptor closes each descriptor when it goes.
 */
#include "model/safe_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "model/errors.hpp"

namespace fs = std::filesystem;

namespace tav {
namespace {

// How often a run waiting for a busy working folder looks again.
constexpr std::chrono::milliseconds kLockPoll{20};

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

[[noreturn]] void RaiseSystem(const fs::path& path, const std::string& english,
                              const std::string& spanish, int cause) {
  throw IoError(path.string() + ": " + english + ": " + SystemCause(cause),
                spanish + " " + Quoted(path) + ": " + SpanishSystemCause(cause) + ".");
}

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// What a file that is not a regular one is, for the refusal.
struct Kind {
  const char* English;
  const char* Spanish;
};
Kind KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return {"it is a named pipe (FIFO)", "es una tubería con nombre (FIFO)"};
  if (S_ISCHR(mode)) return {"it is a character device", "es un dispositivo de caracteres"};
  if (S_ISBLK(mode)) return {"it is a block device", "es un dispositivo de bloques"};
  if (S_ISSOCK(mode)) return {"it is a socket", "es un socket"};
  return {"it is not a regular file", "no es un archivo normal"};
}

[[noreturn]] void RaiseNotRegular(const fs::path& path, const char* what, const char* spanishWhat,
                                  mode_t mode) {
  // A folder is reported with the EISDIR cause texts in both languages.
  if (S_ISDIR(mode)) RaiseSystem(path, std::string("cannot open ") + what, spanishWhat, EISDIR);
  const Kind kind = KindOf(mode);
  throw IoError(path.string() + ": cannot open " + what + ": " + kind.English +
                    "; only a regular file is read",
                std::string(spanishWhat) + " " + Quoted(path) + ": " + kind.Spanish +
                    "; solo se lee un archivo normal.");
}

// The Spanish of the roles callers name, for the windows' messages.
const char* SpanishRole(const char* what) {
  // Matched by exact text: only these two roles have their own Spanish wording, and any other role
  // gets the generic one.
  if (std::strcmp(what, "the data bank") == 0) return "No se pudo abrir el banco de datos";
  if (std::strcmp(what, "the problem file") == 0) return "No se pudo abrir el archivo del problema";
  return "No se pudo abrir el archivo";
}

}  // namespace

std::string SystemCause(int errorNumber) {
  // strerror(0) would name no failure, so a zero number reads "unknown cause".
  return errorNumber != 0 ? std::strerror(errorNumber) : "unknown cause";
}

std::string SpanishSystemCause(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "no existe";
    case EACCES:
      return "permiso denegado";
    case EPERM:
      return "operación no permitida";
    case EISDIR:
      return "es una carpeta";
    case ENOTDIR:
      return "una parte de la ruta no es una carpeta";
    case ENOSPC:
      return "no queda espacio en el disco";
    case EDQUOT:
      return "se ha superado la cuota de disco";
    case EROFS:
      return "el sistema de archivos es de solo lectura";
    case ELOOP:
      return "hay demasiados enlaces simbólicos en la ruta";
    case ENAMETOOLONG:
      return "el nombre es demasiado largo";
    case EEXIST:
      return "ya existe";
    case EIO:
      return "error de entrada/salida del dispositivo";
    case EMFILE:
    case ENFILE:
      return "hay demasiados archivos abiertos";
    case EBUSY:
      return "el recurso está ocupado";
    case EFBIG:
      return "el archivo es demasiado grande";
    case ENOMEM:
      return "no hay memoria suficiente";
    case 0:
      return "causa desconocida";
    default:
      return "error del sistema número " + std::to_string(errorNumber);
  }
}

NewFile CreateNewFile(const fs::path& path) {
  // Another entry may appear between the removal and the creation; the creation then refuses it
  // (O_EXCL) and the removal is tried again.
  for (int attempt = 1;; ++attempt) {
    // Only a file or a link is replaced. A folder, FIFO, device or socket at the name is somebody
    // else's (removing /dev/full, say, would be a disaster), so the run refuses it.
    struct stat earlier {};
    if (::lstat(path.c_str(), &earlier) == 0 && !S_ISREG(earlier.st_mode) &&
        !S_ISLNK(earlier.st_mode)) {
      if (S_ISDIR(earlier.st_mode))
        RaiseSystem(path, "create failed", "No se pudo crear el archivo", EISDIR);
      const Kind kind = KindOf(earlier.st_mode);
      throw IoError(path.string() + ": create failed: " + kind.English + ", which is not replaced",
                    "No se pudo crear el archivo " + Quoted(path) + ": " + kind.Spanish +
                        " y no se sustituye.");
    }
    // unlink removes a link itself, never its target, so the bytes a link pointed to are kept.
    // ENOENT only means there was no earlier entry.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      RaiseSystem(path, "cannot replace the earlier file",
                  "No se pudo sustituir el archivo anterior", errno);
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      // EEXIST means an entry appeared after the unlink. Attempts 1 to 4 go round again; the fifth
      // failure is raised.
      if (errno == EEXIST && attempt < 5) continue;
      RaiseSystem(path, "create failed", "No se pudo crear el archivo", errno);
    }
    // Owns the descriptor until fdopen succeeds, so a failed fstat or fdopen closes it; after
    // Release the FILE stream owns it.
    FileDescriptor owned(fd);
    struct stat status {};
    // The identity is read from the opened descriptor, so it names the file this run created,
    // whatever the name points to later.
    if (::fstat(fd, &status) != 0)
      RaiseSystem(path, "create failed", "No se pudo crear el archivo", errno);
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) RaiseSystem(path, "create failed", "No se pudo crear el archivo", errno);
    owned.Release();
    return {stream, IdentityOf(status)};
  }
}

bool RemoveIfSame(const fs::path& path, const FileIdentity& identity) noexcept {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  // lstat does not follow a link, so a link or a different file left at the name is never removed.
  // False means nothing was removed.
  if (!S_ISREG(status.st_mode) || !(IdentityOf(status) == identity)) return false;
  return ::unlink(path.c_str()) == 0;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// Any descriptor already held is closed before the other's is taken. The self check keeps a
// self-move from closing the descriptor it is about to keep.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

void FileDescriptor::Close(const fs::path& path) {
  // Releasing first leaves this object empty, so a failed close is raised once and the destructor
  // does not close the number again.
  const int fd = Release();
  if (fd >= 0 && ::close(fd) != 0)
    RaiseSystem(path, "close failed", "No se pudo cerrar el archivo", errno);
}

FileDescriptor OpenRegularFile(const fs::path& path, const char* what) {
  const char* spanish = SpanishRole(what);
  // The type is looked at before the open, which could wait on a FIFO or act on a device; the open
  // never waits (O_NONBLOCK) and the type is checked again on what was opened.
  struct stat status {};
  // stat follows links, so a link to a regular file is accepted.
  if (::stat(path.c_str(), &status) != 0)
    RaiseSystem(path, std::string("cannot open ") + what, spanish, errno);
  if (!S_ISREG(status.st_mode)) RaiseNotRegular(path, what, spanish, status.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) RaiseSystem(path, std::string("cannot open ") + what, spanish, errno);
  FileDescriptor file(fd);
  // The entry may have changed between stat and open, so the type of what was actually opened is
  // checked again. If this raises, `file` closes the descriptor.
  if (::fstat(fd, &status) != 0)
    RaiseSystem(path, std::string("cannot open ") + what, spanish, errno);
  if (!S_ISREG(status.st_mode)) RaiseNotRegular(path, what, spanish, status.st_mode);
  return file;
}

std::size_t ReadUpTo(const FileDescriptor& file, const fs::path& path, char* buffer,
                     std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(file.Get(), buffer + got, count - got);
    // A read of zero bytes is the end of the file; an interrupted read is retried without moving.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(path.string() + ": read failed at byte " + std::to_string(got) + ": " +
                        SystemCause(errno),
                    "No se pudo leer el archivo " + Quoted(path) + " (byte " + std::to_string(got) +
                        "): " + SpanishSystemCause(errno) + ".");
    }
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::string ReadRegularFile(const fs::path& path, const char* what, std::uintmax_t maxBytes) {
  FileDescriptor file = OpenRegularFile(path, what);
  const auto refuseSize = [&] {
    throw IoError(path.string() + ": cannot read " + what + ": it is larger than " +
                      std::to_string(maxBytes) + " bytes",
                  "No se leyó el archivo " + Quoted(path) + ": es mayor de " +
                      std::to_string(maxBytes) + " bytes.");
  };
  struct stat status {};
  std::uintmax_t size = 0;
  // If fstat fails, size stays 0 and the buffer simply grows as bytes arrive.
  if (::fstat(file.Get(), &status) == 0) size = static_cast<std::uintmax_t>(status.st_size);
  if (size > maxBytes) refuseSize();
  // Read in pieces up to one byte more than allowed, which shows a file that grew meanwhile.
  std::string bytes;
  std::size_t got = 0;
  for (;;) {
    // Each pass allows at least 4096 bytes and grows by half of what was already read. It also
    // allows one byte beyond the stated size so the end shows in a single pass, all capped at
    // maxBytes + 1. Example with maxBytes 10000 and size 6000: room is 6001, and a 6000-byte file
    // gives got 6000 < 6001, which ends the loop. A file that grew to 6001 bytes makes the next
    // room min(10001, 13097) = 10001.
    const std::uintmax_t room =
        std::min<std::uintmax_t>(maxBytes + 1, std::max(size + 1, got + got / 2 + 4096));
    bytes.resize(static_cast<std::size_t>(room));
    const std::size_t more = ReadUpTo(file, path, bytes.data() + got, bytes.size() - got);
    got += more;
    // A short read means the end was reached; more than maxBytes means the file is too large and
    // need not be read further.
    if (got < bytes.size() || got > maxBytes) break;
  }
  bytes.resize(got);
  if (got > maxBytes) refuseSize();
  // Closed with its error checked, so a failing close raises instead of returning the bytes.
  file.Close(path);
  return bytes;
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds wait) {
  // O_DIRECTORY makes the open fail unless the path is a folder.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    RaiseSystem(folder, "cannot use the working folder", "No se pudo usar la carpeta de trabajo",
                errno);
  // Stored before waiting, so if the constructor raises, the member is destroyed and the
  // descriptor closed.
  folder_ = FileDescriptor(fd);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // flock with LOCK_NB never blocks, and the lock lasts while folder_ keeps the descriptor open.
  // With a wait of 0, one try is made and a busy folder is refused at once.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    if (cause == EINTR) continue;
    if (cause != EWOULDBLOCK)
      RaiseSystem(folder, "cannot lock the working folder",
                  "No se pudo reservar la carpeta de trabajo", cause);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw IoError(folder.string() +
                        ": another calculation is running in this working folder; try again "
                        "when it has ended",
                    "Otro cálculo está en curso en la misma carpeta de trabajo. Vuelva a "
                    "calcular cuando haya terminado.");
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

}  // namespace tav
