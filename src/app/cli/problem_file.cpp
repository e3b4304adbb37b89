/*
 * Turns the text of a problem file into a ProblemState by starting from the default problem and
 * overwriting it key by key from a top-level JSON object. ProblemReader carries the source name,
 * so every check that fails becomes a BadInput that begins with that name. Its Parse refuses
 * repeated keys while parsing. ParseProblem checks each value and maps feed names to species
 * indexes and restriction names to slots in RestrictedSpecies. ReadProblemFile reads the file
 * under a size cap and turns a read failure into BadInput before parsing.
 */
#include "app/cli/problem_file.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/errors.hpp"
#include "model/safe_files.hpp"
#include "model/trace_log.hpp"
#include "run/report_writer.hpp"

namespace tav::cli {
namespace {

using Json = nlohmann::json;

// A name from the file as JSON writes it: quoted, with control characters escaped, so that a
// message stays on one line whatever the file holds.
std::string Quote(const std::string& text) {
  // No indentation keeps the text on one line, and ensure_ascii false leaves non-ASCII letters as
  // they are. The replace handler puts U+FFFD in place of invalid UTF-8 instead of throwing, so
  // quoting a name can never fail.
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Holds only the source name; every check below ends in Fail, so the first fault found is the only
// one reported.
class ProblemReader {
 public:
  explicit ProblemReader(std::string_view source) : source_(source) {}

  // [[noreturn]] lets callers use Fail where a value would be returned, as in Parse's catch block.
  [[noreturn]] void Fail(const std::string& what) const { throw BadInput(source_ + ": " + what); }

  // keysInObjects is a stack with one key set per object still open, so the same key may appear in
  // sibling or nested objects but not twice in one object.
  Json Parse(std::string_view text) const {
    // Repeated keys would silently keep the last value; they are refused instead.
    std::vector<std::set<std::string>> keysInObjects;
    // The parser calls this for each event; returning true always keeps every parsed value, so the
    // callback only watches for repeated keys.
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
      if (event == Json::parse_event_t::object_start) keysInObjects.emplace_back();
      // The empty check keeps a stray object_end from popping an empty stack.
      if (event == Json::parse_event_t::object_end && !keysInObjects.empty())
        keysInObjects.pop_back();
      // On a key event `parsed` holds the key text; insert().second is false when the set already
      // had it, for example a second "H2S" inside "feed".
      if (event == Json::parse_event_t::key && !keysInObjects.empty() &&
          !keysInObjects.back().insert(parsed.get<std::string>()).second)
        Fail("key " + Quote(parsed.get<std::string>()) + " appears twice");
      return true;
    };
    try {
      return Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::exception& error) {
      // Only the library's parse, type and range errors reach this catch, and they are reworded as
      // "not a valid JSON document".
      std::string what = error.what();
      // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1,
      // ..."
      if (const auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos)
        what.erase(0, end + 2);
      Fail("not a valid JSON document: " + what);
    }
  }

  // Integers pass is_number too and are converted to double. The finiteness check catches any
  // value that converts to infinity or NaN.
  double Number(const Json& value, const std::string& key) const {
    if (!value.is_number()) Fail(Quote(key) + " must be a number, not " + Describe(value));
    const double number = value.get<double>();
    if (!std::isfinite(number)) Fail(Quote(key) + " must be a finite number");
    return number;
  }

  // Names the offending value in a message: strings are quoted, and numbers fall through to their
  // JSON text.
  static std::string Describe(const Json& value) {
    if (value.is_string()) return "the string " + Quote(value.get<std::string>());
    if (value.is_boolean()) return "the value " + value.dump();
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.dump();
  }

 private:
  std::string source_;
};

// Species indexes are 1-based, so 0 is free to mean "no such species". The first matching name
// wins.
int SpeciesIndexOf(std::string_view name) {
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (SpeciesNames[s] == name) return s;
  return 0;
}

// Returns a slot in RestrictedSpecies, not a species index, because Restrictions is indexed by
// slot.
int RestrictionSlotOf(std::string_view name) {
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    if (SpeciesNames[RestrictedSpecies[slot]] == name) return slot;
  return 0;
}

// Builds the comma list for the "expected one of" message, for example "A, B, C", from either the
// restricted subset or all species.
std::string NameList(bool restrictedOnly) {
  std::string list;
  const int count = restrictedOnly ? kRestrictionCount : kSpeciesCount;
  for (int i = 1; i <= count; ++i) {
    if (!list.empty()) list += ", ";
    list += SpeciesNames[restrictedOnly ? RestrictedSpecies[i] : i];
  }
  return list;
}

}  // namespace

ProblemState DefaultProblem() {
  ProblemState problem;
  problem.SetDefaults();
  return problem;
}

ProblemState ParseProblem(std::string_view text, std::string_view source,
                          DefaultedValues* defaulted) {
  const ProblemReader reader(source);
  const Json document = reader.Parse(text);
  if (!document.is_object())
    reader.Fail("the problem must be a JSON object, not " + ProblemReader::Describe(document));

  // Starting from the defaults is what lets pressure and temperature keep the default values when
  // their keys are left out.
  ProblemState problem = DefaultProblem();
  for (const auto& [key, value] : document.items()) {
    if (key == "pressure_atm") {
      problem.SpecifiedPressure = reader.Number(value, key);
      // Zero and negative pressures are refused; the message echoes the value as JSON wrote it.
      if (problem.SpecifiedPressure <= 0.0)
        reader.Fail("\"pressure_atm\" must be above 0, not " + value.dump());
    } else if (key == "temperature_C") {
      // The file gives Celsius and the problem holds kelvin; no range is checked beyond
      // finiteness.
      problem.SpecifiedTemperature = ToKelvin(reader.Number(value, key));
    } else if (key == "feed" || key == "restrictions") {
      const bool restrictions = key == "restrictions";
      if (!value.is_object())
        reader.Fail(Quote(key) + " must be an object of species amounts, not " +
                    ProblemReader::Describe(value));
      // The feed is emptied once when "feed" is met, so a species not listed is 0 rather than the
      // default feed's amount. Restrictions are not emptied.
      if (!restrictions) problem.Feed = Composition{};
      for (const auto& [name, amount] : value.items()) {
        // Path used in messages, for example "feed.H2S".
        const std::string where = key + "." + name;
        // The same 0-means-unknown rule covers both lookups, but the index means a species for
        // "feed" and a restriction slot for "restrictions".
        const int index = restrictions ? RestrictionSlotOf(name) : SpeciesIndexOf(name);
        if (index == 0)
          reader.Fail(Quote(where) + ": unknown species " + Quote(name) + " (expected one of " +
                      NameList(restrictions) + ")");
        const double moles = reader.Number(amount, where);
        if (restrictions) {
          // Any finite value is accepted, negative ones included.
          problem.Restrictions[index] = moles;
        } else {
          // A restriction may be negative (it is then simply held there); a feed amount cannot.
          if (moles < 0.0)
            reader.Fail(Quote(where) + " must not be negative, not " + amount.dump());
          problem.Feed[index] = moles;
        }
      }
    } else {
      // Refusing unknown keys keeps a misspelt key from silently leaving its value at the default.
      reader.Fail("unknown key " + Quote(key) +
                  " (expected pressure_atm, temperature_C, feed, restrictions)");
    }
  }
  // A problem without its feed would run the default furnace's feed under another name.
  if (!document.contains("feed")) reader.Fail("no \"feed\": the problem must give its feed");
  // The flags are set only once every check has passed, so a caller never sees them for a refused
  // file.
  if (defaulted != nullptr) {
    defaulted->Pressure = !document.contains("pressure_atm");
    defaulted->Temperature = !document.contains("temperature_C");
  }
  return problem;
}

ProblemState ReadProblemFile(const std::filesystem::path& path, DefaultedValues* defaulted) {
  std::string text;
  try {
    // The cap is kLargestProblemFile, 1 << 20 = 1048576 bytes; a larger file fails before it is
    // read.
    text = ReadRegularFile(path, "the problem file", kLargestProblemFile);
  } catch (const IoError& failure) {
    throw BadInput(failure.what());  // a problem file that cannot be read is a bad problem file
  }
  // The path text becomes the source prefix of every message from ParseProblem.
  return ParseProblem(text, path.string(), defaulted);
}

}  // namespace tav::cli
