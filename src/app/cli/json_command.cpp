// A command run on a case and options given as JSON, through the command line itself.

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.hpp"
#include "model/errors.hpp"

namespace tav::cli {
namespace {

using Json = nlohmann::ordered_json;

// The options the call sets itself: a caller's own would contradict them.
constexpr std::string_view kSetByTheCall[] = {"problem", "bank", "json", "csv", "raw", "help"};

// A value as the command line's text: numbers in the shortest form that reads back to the same
// double, so that a keyword gives the very number the command line would.
std::string ValueText(const Json& value, const std::string& option) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
  }
  throw BadInput(option + " takes a number or a text, not " + value.dump());
}

}  // namespace

std::vector<std::string> OptionArguments(const Json& options) {
  if (options.is_null()) return {};
  if (!options.is_object())
    throw BadInput("the options must be a JSON object, not " + options.dump());
  std::vector<std::string> args;
  for (const auto& [key, value] : options.items()) {
    bool named = !key.empty() && key.front() >= 'a' && key.front() <= 'z';
    for (const char c : key)
      named = named && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
    if (!named) throw BadInput("no option is named " + Json(key).dump());
    std::string option = "--" + key;
    for (char& c : option)
      if (c == '_') c = '-';
    for (const std::string_view set : kSetByTheCall)
      if (key == set) throw BadInput(option + " is given by the call itself, not as an option");
    if (value.is_null() || (value.is_boolean() && !value.get<bool>())) continue;
    args.push_back(option);
    if (value.is_boolean()) continue;  // a flag
    if (value.is_array()) {
      if (value.empty()) throw BadInput(option + " is given an empty list");
      // One argument, its numbers separated by commas, as the command line's lists are given.
      std::string list;
      for (const Json& item : value) {
        if (!item.is_number())
          throw BadInput(option + " takes a list of numbers, not " + value.dump());
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "," + std::string at -O3.
        if (!list.empty()) list += ',';
        list += ValueText(item, option);
      }
      args.push_back(list);
    } else {
      args.push_back(ValueText(value, option));
    }
  }
  return args;
}

JsonOutcome RunCommandJson(std::string_view command, const Json& problem, const Json& options,
                           const std::filesystem::path& bank, const ProgramPlaces& places,
                           Language voice) {
  if (command == "batch") throw BadInput("a batch line cannot run another batch");
  if (!problem.is_null() && !problem.is_object())
    throw BadInput("the case must be a JSON object, not " + problem.dump());
  // train_sweep is train-sweep, as keywords are options.
  std::string name(command);
  for (char& c : name)
    if (c == '_') c = '-';
  std::vector<std::string> args{name};
  std::istringstream in;
  if (!problem.is_null()) {
    in.str(problem.dump());
    args.insert(args.end(), {"--problem", "-"});
  }
  if (!bank.empty()) args.insert(args.end(), {"--bank", bank.string()});
  const std::vector<std::string> given = OptionArguments(options);
  args.insert(args.end(), given.begin(), given.end());
  if (voice == Language::Spanish && !(options.is_object() && options.contains("lang")))
    args.insert(args.end(), {"--lang", "es"});
  args.push_back("--json");
  std::ostringstream out, err;
  JsonOutcome result;
  const CommandStreams io{in, out, err, &result.Document};
  result.Outcome = places.Parsers != nullptr ? places.Parsers->Run(args, io, places, "case")
                                             : RunCommandLine(args, io, places, "case");
  return result;
}

}  // namespace tav::cli
