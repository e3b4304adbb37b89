// tavirelo-cli batch: JSON Lines in, JSON Lines out in input order, several calculations at once.

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/cli/command_line.hpp"
#include "model/errors.hpp"

namespace tav::cli {
namespace {

using Json = nlohmann::ordered_json;

// The only keys a line may hold. Any other key refuses the line, so a misspelt key such as
// "option" fails loudly instead of being dropped.
constexpr std::string_view kLineKeys[] = {"id", "command", "case", "options"};

// One line's outcome as its output line (without the line end), and whether it ran.
struct LineOutcome {
  std::string Text;
  bool Ran = false;
};

// Runs one input line through RunCommandJson and turns every outcome, thrown or returned, into one
// JSON line, so no exception leaves it. Ran is true only when the command's status is 0.
LineOutcome RunLine(const std::string& line, std::size_t number, const std::filesystem::path& bank,
                    const ProgramPlaces& places, Language voice) {
  // Set before anything can throw, so the error line of a later refusal still echoes the id. It
  // stays null when the line has no id or is not JSON.
  Json id = nullptr;
  try {
    Json request;
    try {
      request = Json::parse(line);
    } catch (const Json::parse_error& error) {
      // The parser's text without its "[json.exception...]" tag.
      const std::string_view what = error.what();
      // When the text holds no "] ", the parser's whole message is kept.
      const std::size_t tag = what.find("] ");
      throw BadInput("line " + std::to_string(number) + " is not JSON: " +
                     std::string(tag == std::string_view::npos ? what : what.substr(tag + 2)));
    }
    if (!request.is_object())
      throw BadInput("line " + std::to_string(number) + " is not a JSON object");
    if (request.contains("id")) id = request["id"];
    for (const auto& [key, value] : request.items())
      if (std::find(std::begin(kLineKeys), std::end(kLineKeys), key) == std::end(kLineKeys))
        throw BadInput("line " + std::to_string(number) + ": unknown key " + Json(key).dump() +
                       " (a line holds id, command, case and options)");
    if (!request.contains("command") || !request["command"].is_string())
      throw BadInput("line " + std::to_string(number) + " names no \"command\"");
    // A missing case or options is passed on as JSON null.
    const Json none = nullptr;
    JsonOutcome result = RunCommandJson(
        request["command"].get<std::string>(), request.contains("case") ? request["case"] : none,
        request.contains("options") ? request["options"] : none, bank, places, voice);
    Json output;
    output["id"] = id;
    output["exit"] = result.Outcome.Status;
    output["result"] = std::move(result.Document);
    // A failing command keeps its result document beside the error, as a stopped train does.
    if (result.Outcome.Status != 0) output["error"] = result.Outcome.Message;
    return {output.dump(), result.Outcome.Status == 0};
  } catch (...) {
    const FailureText failure = DescribeFailure(std::current_exception());
    Json output;
    output["id"] = id;
    output["exit"] = failure.Status;
    output["error"] = failure.Message;
    // The replace handler substitutes bytes that are not UTF-8 instead of throwing, so describing
    // a failure cannot itself fail inside this catch.
    return {output.dump(-1, ' ', false, Json::error_handler_t::replace), false};
  }
}

// Lines of spaces, tabs or a carriage return only are skipped and give no output line.
bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

int RunBatch(const CommandStreams& io, unsigned jobs, const std::filesystem::path& bank,
             const ProgramPlaces& places, Language voice) {
  std::vector<std::string> lines;
  std::vector<std::size_t> numbers;  // each line's number in the input, for messages
  std::string line;
  for (std::size_t number = 1; std::getline(io.In, line); ++number)
    if (!Blank(line)) {
      lines.push_back(line);
      numbers.push_back(number);
    }
  if (io.In.bad()) throw IoError("standard input: cannot read");

  // hardware_concurrency may report 0, hence the floor of 1. The count is then capped by the
  // lines: 3 lines with 8 jobs run 3 threads, and empty input runs 1.
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(lines.size(), 1)));

  // Every line naming the same bank file shares one copy of it, read once; the lines of a command
  // share its parsers.
  BankShelf shelf;
  ParserShelf parsers;
  ProgramPlaces shared = places;
  // Shelves the caller passes are used; otherwise these local ones serve the batch. The workers
  // are declared after them, so the jthreads join before the shelves are destroyed.
  if (shared.Banks == nullptr) shared.Banks = &shelf;
  if (shared.Parsers == nullptr) shared.Parsers = &parsers;

  // Workers take the next line; the writer prints each as soon as those before it are done.
  std::vector<LineOutcome> outcomes(lines.size());
  std::vector<char> done(lines.size(), 0);
  std::size_t next = 0;
  std::mutex mutex;
  std::condition_variable finished;
  // An index is claimed under the mutex, so each line runs on exactly one worker. The calculation
  // itself runs unlocked.
  const auto work = [&] {
    for (;;) {
      std::size_t index;
      {
        std::lock_guard lock(mutex);
        if (next == lines.size()) return;
        index = next++;
      }
      LineOutcome outcome = RunLine(lines[index], numbers[index], bank, shared, voice);
      {
        std::lock_guard lock(mutex);
        outcomes[index] = std::move(outcome);
        done[index] = 1;
      }
      // Only the writer waits on this variable, so waking one thread is enough.
      finished.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  for (unsigned j = 0; j < jobs; ++j) workers.emplace_back(work);

  bool allRan = true;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    LineOutcome outcome;
    {
      std::unique_lock lock(mutex);
      // Output is strictly in input order. A slow line delays the printing of later lines but not
      // their running.
      finished.wait(lock, [&] { return done[index] != 0; });
      outcome = std::move(outcomes[index]);
    }
    allRan = allRan && outcome.Ran;
    io.Out << outcome.Text << '\n';
  }
  // Any status other than 0 makes the whole batch return kBadUsage, whether the line failed on
  // usage, a bank or a numeric stop.
  return allRan ? 0 : kBadUsage;
}

}  // namespace tav::cli
