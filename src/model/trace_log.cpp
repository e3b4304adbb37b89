/*
 * Writes UTF-8 lines into a newly created file as Windows-1252 with CR LF ends, reads whole run
 * files, and writes the error trace's two-line entries. TextFile takes its stream and identity
 * from CreateNewFile when it is built. WriteLine converts only lines that hold non-ASCII bytes.
 * Close gives up the stream before closing it. Failures become IoError, with an English and a
 * Spanish message.
 */
#include "model/trace_log.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "model/errors.hpp"
#include "model/text_encoding.hpp"

namespace tav {
namespace {

// Files of a run are far smaller; a larger one is not what the run wrote.
constexpr std::uintmax_t kLargestRunFile = std::uintmax_t{1} << 30;

IoError Describe(const std::filesystem::path& path, const char* action, const char* spanishAction) {
  // Copied first, because building the message strings below may change errno.
  const int cause = errno;
  return IoError(path.string() + ": " + action + " failed: " + SystemCause(cause),
                 std::string("No se pudo ") + spanishAction + " el archivo \"" + path.string() +
                     "\": " + SpanishSystemCause(cause) + ".");
}

}  // namespace

TextFile::TextFile(std::filesystem::path path) : path_(std::move(path)) {
  const NewFile created = CreateNewFile(path_);
  file_ = created.Stream;
  identity_ = created.Identity;
}

TextFile::~TextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void TextFile::WriteLine(std::string_view utf8Line) {
  if (file_ == nullptr)
    throw IoError(path_.string() + ": write to a closed file",
                  "Se intentó escribir en el archivo cerrado \"" + path_.string() + "\".");
  // Most lines are plain ASCII, the same bytes in both encodings: they go out without a copy.
  const bool ascii = std::all_of(utf8Line.begin(), utf8Line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string converted;
  // The view stays valid through both writes because `converted` lives until the function returns.
  const std::string_view bytes = ascii ? utf8Line : (converted = Utf8ToWindows1252(utf8Line));
  // Cleared so that Describe reports a cause set by this write, not an earlier one.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2)
    throw Describe(path_, "write", "escribir en");
}

void TextFile::Close() {
  if (file_ == nullptr) return;
  std::FILE* f = file_;
  // Cleared before fclose, so a close that fails and throws is not repeated by a second Close or
  // by the destructor.
  file_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0) throw Describe(path_, "close", "cerrar");
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  return ReadRegularFile(path, "the file", kLargestRunFile);
}

std::string_view ErrorHeader(ErrorEntry entry) {
  // These four entries take the header without the final period; every other entry takes it.
  switch (entry) {
    case ErrorEntry::InsufficientOxygen:
    case ErrorEntry::TemperatureOutOfRange:
    case ErrorEntry::EquilibriumNotSolved:
    case ErrorEntry::MinimumNotFound:
      return "*****Error";
    default:
      return "*****Error.";
  }
}

std::string_view ErrorMessage(ErrorEntry entry) {
  switch (entry) {
    case ErrorEntry::SingularMatrix:
      return "Se ha encontrado una matriz singular.";
    case ErrorEntry::InsufficientOxygen:
      return "El oxígeno es insuficiente para oxidar a los hidrocarburos.";
    case ErrorEntry::SulfurSplitFailed:
      return "No se ha calculado la redistribución de azufre.";
    case ErrorEntry::InitialEstimateFailed:
      return "Los valores iniciales no se han podido estimar.";
    case ErrorEntry::LinearSystemFailed:
      return "No se ha podido resolver el sistema lineal.";
    case ErrorEntry::IterationLimit:
      return "Se sobrepasó el número máximo de iteraciones.";
    case ErrorEntry::TemperatureOutOfRange:
      return "La temperatura está fuera del intervalo válido.";
    case ErrorEntry::EquilibriumNotSolved:
      return "El equilibrio químico no se resolvió.";
    case ErrorEntry::MinimumNotFound:
      // "No de ha" as the program has always written it; kept on purpose.
      return "No de ha calculado la temperatura mínima.";
  }
  // Reached only for a value outside the listed entries; the message line is then just the five
  // spaces.
  return "";
}

void WriteErrorEntry(LineSink& messageLog, ErrorEntry entry) {
  messageLog.WriteLine(ErrorHeader(entry));
  // Example: SingularMatrix writes "*****Error." and then "     Se ha encontrado una matriz
  // singular."
  std::string line = "     ";
  line += ErrorMessage(entry);
  messageLog.WriteLine(line);
}

}  // namespace tav
