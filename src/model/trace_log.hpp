#pragma once
// Line-oriented text outputs: the solver's trace "visor.vis", the error trace "mensajes.men" and
// the report "salida.txt". Writers hand over whole lines in UTF-8; a file stores them in
// Windows-1252, each ended by CR LF.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/safe_files.hpp"

namespace tav {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void WriteLine(std::string_view utf8Line) = 0;
  // True when nothing written here is ever read: a writer may then skip building its lines.
  virtual bool Discards() const { return false; }
};

// Discards every line (benchmarks, callers that need no trace).
class NullSink final : public LineSink {
 public:
  void WriteLine(std::string_view) override {}
  bool Discards() const override { return true; }
};

// Keeps the lines in memory, as written (UTF-8, without line ends).
class MemorySink final : public LineSink {
 public:
  void WriteLine(std::string_view utf8Line) override { lines_.emplace_back(utf8Line); }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// A text file created as a new file of its own (an earlier entry of that name is removed, never
// written through) and written line by line. Every create, write and close is checked and raises
// IoError naming the file.
class TextFile final : public LineSink {
 public:
  explicit TextFile(std::filesystem::path path);  // creates the file
  ~TextFile() override;                           // closes quietly if still open
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void WriteLine(std::string_view utf8Line) override;
  void Close();  // raises IoError when the close fails; a second call does nothing
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }
  // The file this object created, for removing that file and no other.
  const FileIdentity& Identity() const { return identity_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  FileIdentity identity_;
};

// The whole of a regular file as it is stored; IoError naming the file when it cannot be opened or
// read, or is no regular file.
std::string ReadFileBytes(const std::filesystem::path& path);

// The two-line error entries of the error trace.
enum class ErrorEntry {
  SingularMatrix,      // "*****Error." Se ha encontrado una matriz singular.
  InsufficientOxygen,  // "*****Error"  El oxígeno es insuficiente para oxidar a los hidrocarburos.
  SulfurSplitFailed,   // "*****Error." No se ha calculado la redistribución de azufre.
  InitialEstimateFailed,  // "*****Error." Los valores iniciales no se han podido estimar.
  LinearSystemFailed,     // "*****Error." No se ha podido resolver el sistema lineal.
  IterationLimit,         // "*****Error." Se sobrepasó el número máximo de iteraciones.
  TemperatureOutOfRange,  // "*****Error"  La temperatura está fuera del intervalo válido.
  EquilibriumNotSolved,   // "*****Error"  El equilibrio químico no se resolvió.
  MinimumNotFound,        // "*****Error"  No de ha calculado la temperatura mínima.
};

std::string_view ErrorHeader(ErrorEntry entry);
std::string_view ErrorMessage(ErrorEntry entry);
// Appends the header line and the message line (five spaces, then the message).
void WriteErrorEntry(LineSink& messageLog, ErrorEntry entry);

// The trace files a calculation writes to, handed to every routine that traces.
struct TraceFiles {
  LineSink& Viewer;    // "visor.vis"
  LineSink& Messages;  // "mensajes.men"
};

}  // namespace tav
