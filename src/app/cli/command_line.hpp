#pragma once
// The command line as a function. The program, its `batch` command and the Python module run every
// command through RunCommandLine, so that an option a command gains is at once a batch option and
// a keyword of the module, and each result is the one text the command's --json prints.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/data_bank.hpp"
#include "model/language.hpp"

namespace tav::cli {

// Exit statuses of the program.
inline constexpr int kBadUsage = 2;
inline constexpr int kInputOutput = 3;
inline constexpr int kNumericFailure = 4;
inline constexpr int kProgramFault = 1;

// Data banks read once and shared, read-only, by the calculations that name the same file: a batch
// and the Python module run thousands of short calculations on one bank, and reading it each time
// was a tenth of a train. A file written since it was read is read again. Safe from several
// threads.
class BankShelf {
 public:
  std::shared_ptr<const DataBank> Bank(const std::filesystem::path& path);

 private:
  struct Shelved {
    std::filesystem::file_time_type Written;
    std::uintmax_t Size = 0;
    std::shared_ptr<const DataBank> Bank;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Shelved> banks_;
};

// The bank at `path`, from the shelf when there is one, else read now.
std::shared_ptr<const DataBank> OpenDataBank(const std::filesystem::path& path, BankShelf* shelf);

class ParserShelf;

// Where the data bank is looked for when none is given: beside the program, then the installed one;
// the shelf of banks already read (none: each command reads its bank); and for RunCommandJson the
// shelf of parsers to reuse (none: each call builds its own).
struct ProgramPlaces {
  std::filesystem::path ProgramDir;
  std::filesystem::path InstalledBank;
  BankShelf* Banks = nullptr;
  ParserShelf* Parsers = nullptr;
};

struct CommandStreams {
  std::istream& In;  // the problem with --problem -, the lines of batch
  std::ostream& Out;
  std::ostream& Err;
  // Where a caller takes a --json result as a tree rather than as text on Out (batch and the
  // Python module, which would only parse the text back).
  nlohmann::ordered_json* Document = nullptr;
};

// How a command that ran ended: its exit status, and for a nonzero one that raised nothing (a train
// that stopped at a unit, after writing what it computed) its one-line message.
struct RunOutcome {
  int Status = 0;
  std::string Message;
};

// Runs one command line (the arguments after the program's name) and returns how it ended when it
// ran (batch: 2 when a line failed). Bad usage raises BadInput with the parser's text; the
// commands raise BadInput, IoError and NumericFailure. A problem read from `In` (--problem -) is
// named `problemName` in messages.
RunOutcome RunCommandLine(const std::vector<std::string>& args, const CommandStreams& io,
                          const ProgramPlaces& places,
                          const std::string& problemName = "standard input");

class CommandParser;

// Parsers of the command line kept for reuse, one for each command and call at once: batch and the
// Python module run thousands of calls naming their command, and building its options each time
// was a sixteenth of a short train's call. Safe from several threads.
class ParserShelf {
 public:
  ParserShelf();
  ~ParserShelf();
  ParserShelf(const ParserShelf&) = delete;
  ParserShelf& operator=(const ParserShelf&) = delete;

  // RunCommandLine on a kept parser of the command named first, the same in all it does and says.
  RunOutcome Run(const std::vector<std::string>& args, const CommandStreams& io,
                 const ProgramPlaces& places, const std::string& problemName = "standard input");

 private:
  struct Kept {
    std::string Command;
    std::unique_ptr<CommandParser> Parser;
  };
  std::mutex mutex_;
  std::vector<Kept> idle_;
};

// A failure's exit status and its one-line message, as the program prints it after its name.
struct FailureText {
  int Status;
  std::string Message;
};
FailureText DescribeFailure(std::exception_ptr failure);

// The program: RunCommandLine with each failure turned into its status and one line on Err.
int Execute(const std::vector<std::string>& args, const CommandStreams& io,
            const ProgramPlaces& places);

// One command on a case given as a JSON object (null: none, for report's default problem) with the
// data bank `bank`, and its options as a JSON object named as the command line's without the
// dashes, '-' as '_': {"air_for_ratio": 2} is --air-for-ratio 2, true a flag, false and null left
// out, a list its values one after another. Returns the document the command's --json prints, as
// a tree (its dump(2) is the printed text), and how the command ended (a train that stopped still
// gives its document). Raises as RunCommandLine does; a case or option at fault raises BadInput.
struct JsonOutcome {
  nlohmann::ordered_json Document;
  RunOutcome Outcome;
};
// A command run in `voice` unless its options give a "lang" of their own.
JsonOutcome RunCommandJson(std::string_view command, const nlohmann::ordered_json& problem,
                           const nlohmann::ordered_json& options, const std::filesystem::path& bank,
                           const ProgramPlaces& places, Language voice = Language::English);

// The command line's arguments for RunCommandJson's options.
std::vector<std::string> OptionArguments(const nlohmann::ordered_json& options);

// tavirelo-cli batch: one JSON line of `io.In` a calculation, `jobs` at once (0: the cores), one
// JSON line of `io.Out` for each in input order. Returns 0 when every line gave 0, else 2.
int RunBatch(const CommandStreams& io, unsigned jobs, const std::filesystem::path& bank,
             const ProgramPlaces& places, Language voice = Language::English);

}  // namespace tav::cli
