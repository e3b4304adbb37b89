/*
 * Reads, checks, writes and converts cases. ParseCase starts from DefaultCase and overwrites it
 * key by key from a JSON object that CaseReader parsed, keeping each allowed settings section as
 * compact JSON text in Case::Settings, in file order. FormatCase applies the same checks before
 * writing, so whatever it produces reads back. WriteFileReplacing puts the text in place by
 * writing a ".part" file and renaming it over the target. ProblemOf hands a Case to the solver in
 * kelvin, and the furnace functions move four settings between Settings text and FurnaceSettings
 * through the kFurnaceKeys table.
 */
#include "run/case_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "claus/furnace.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"
#include "model/trace_log.hpp"
#include "run/case_json.hpp"
#include "run/report_writer.hpp"

namespace fs = std::filesystem;

namespace tav {
namespace {

using Json = CaseJson;

// The number of an empty field, in a case being read or written.
constexpr const char* kEmptyNumberFault =
    " is empty (670106160 stands for an empty field in the windows)";

// Searches species 1..kSpeciesCount by exact name; 0 is the "not found" answer that ParseCase
// turns into an unknown-species refusal.
int SpeciesIndexOf(std::string_view name) {
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (SpeciesNames[s] == name) return s;
  return 0;
}

// Only the restricted species have a slot, so a real species that is not restricted also gives 0
// and is refused under "restrictions".
int RestrictionSlotOf(std::string_view name) {
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    if (SpeciesNames[RestrictedSpecies[slot]] == name) return slot;
  return 0;
}

// Membership in kCaseSettingSections decides both which extra keys ParseCase keeps and which ones
// FormatCase will write.
bool IsSettingSection(std::string_view key) {
  return std::find(kCaseSettingSections.begin(), kCaseSettingSections.end(), key) !=
         kCaseSettingSections.end();
}

// Builds the comma-separated list for the unknown-species message; with restrictedOnly, only the
// restricted species, in slot order.
std::string NameList(bool restrictedOnly) {
  std::string list;
  const int count = restrictedOnly ? kRestrictionCount : kSpeciesCount;
  for (int i = 1; i <= count; ++i) {
    if (!list.empty()) list += ", ";
    list += SpeciesNames[restrictedOnly ? RestrictedSpecies[i] : i];
  }
  return list;
}

// The four keys ParseCase reads itself come first, then every settings section, giving the whole
// list of accepted top-level keys.
std::string KeyList() {
  std::string list = "pressure_atm, temperature_C, feed, restrictions";
  for (std::string_view key : kCaseSettingSections) list += ", " + std::string(key);
  return list;
}

}  // namespace

// Taking pressure, feed and restrictions from ProblemState::SetDefaults keeps the default case
// equal to the solver's default problem.
Case DefaultCase() {
  ProblemState state;
  state.SetDefaults();
  Case problem;
  problem.PressureAtm = state.SpecifiedPressure;
  // The window's field shows 1000 °C; K to °C would give 1000.0000000000001.
  problem.TemperatureC = 1000.0;
  problem.Feed = state.Feed;
  problem.Restrictions = state.Restrictions;
  return problem;
}

// SetDefaults runs first, so every ProblemState field that a Case does not carry keeps its default
// value.
ProblemState ProblemOf(const Case& problem) {
  ProblemState state;
  state.SetDefaults();
  state.SpecifiedPressure = problem.PressureAtm;
  state.SpecifiedTemperature = KelvinKeepingEmpty(problem.TemperatureC);
  // -73.15 and 2226.85 C, the ends of the solver's 200-2500 K, come out of the conversion an ulp
  // outside it; they are the ends themselves.
  for (double end : {200.0, 2500.0})
    if (std::fabs(state.SpecifiedTemperature - end) < 1e-9) state.SpecifiedTemperature = end;
  state.Feed = problem.Feed;
  state.Restrictions = problem.Restrictions;
  return state;
}

// Every refusal goes through reader.Fail, which throws BadInput and never returns, so the first
// fault found ends the parse.
Case ParseCase(std::string_view text, std::string_view source, DefaultedValues* defaulted) {
  const CaseReader reader(source);
  const Json document = reader.Parse(text);
  if (!document.is_object())
    reader.Fail("the problem must be a JSON object, not " + DescribeValue(document));

  // Keys the file leaves out keep the DefaultCase values; the key loop only overwrites.
  Case problem = DefaultCase();
  // The windows show this number as an empty field: a case never holds it.
  const auto number = [&](const Json& value, const std::string& where) {
    // reader.Number has already refused non-numbers and non-finite values; only the EmptyValue
    // check is added here.
    const double read = reader.Number(value, where);
    if (read == EmptyValue) reader.Fail(QuoteName(where) + kEmptyNumberFault);
    return read;
  };
  for (const auto& [key, value] : document.items()) {
    if (key == "pressure_atm") {
      problem.PressureAtm = number(value, key);
      // A null answer means the value is in range; otherwise the message ends with the value
      // exactly as the file wrote it (value.dump()).
      if (const char* why = PressureProblem(problem.PressureAtm))
        reader.Fail("\"pressure_atm\"" + std::string(why) + ", not " + value.dump());
    } else if (key == "temperature_C") {
      problem.TemperatureC = number(value, key);
      if (const char* why = TemperatureProblem(problem.TemperatureC))
        reader.Fail("\"temperature_C\"" + std::string(why) + ", not " + value.dump());
    } else if (key == "feed" || key == "restrictions") {
      const bool restrictions = key == "restrictions";
      if (!value.is_object())
        reader.Fail(QuoteName(key) + " must be an object of species amounts, not " +
                    DescribeValue(value));
      // The feed is cleared before its entries are read, so a species left out of "feed" is 0, not
      // the default feed's amount. Restrictions are not cleared, so a slot left out keeps its
      // DefaultCase value.
      if (!restrictions) problem.Feed = Composition{};
      for (const auto& [name, amount] : value.items()) {
        const std::string where = key + "." + name;
        // For "restrictions" the index is a slot (1..kRestrictionCount); for "feed" it is a
        // species number (1..kSpeciesCount).
        const int index = restrictions ? RestrictionSlotOf(name) : SpeciesIndexOf(name);
        if (index == 0)
          reader.Fail(QuoteName(where) + ": unknown species " + QuoteName(name) +
                      " (expected one of " + NameList(restrictions) + ")");
        const double moles = number(amount, where);
        if (restrictions) {
          // Any finite value except EmptyValue is taken, including a negative one.
          problem.Restrictions[index] = moles;
        } else {
          // A restriction may be negative (it is then simply held there); a feed amount cannot.
          if (moles < 0.0)
            reader.Fail(QuoteName(where) + " must not be negative, not " + amount.dump());
          problem.Feed[index] = moles;
        }
      }
    } else if (IsSettingSection(key)) {
      // The section is stored as compact JSON text and parsed again only by the code that uses it,
      // such as FurnaceSettingsOf. Parse has already refused a repeated top-level key, so each
      // section appears at most once.
      problem.Settings.emplace_back(key, value.dump());
    } else {
      reader.Fail("unknown key " + QuoteName(key) + " (expected " + KeyList() + ")");
    }
  }
  // A case without its feed would run the default furnace's feed under another name.
  if (!document.contains("feed")) reader.Fail("no \"feed\": the problem must give its feed");
  // The flags test whether the key is present, not its value: a file that gives exactly 1 atm
  // still counts as having given its pressure.
  if (defaulted != nullptr) {
    defaulted->Pressure = !document.contains("pressure_atm");
    defaulted->Temperature = !document.contains("temperature_C");
  }
  return problem;
}

// ReadRegularFile's IoError is turned into BadInput, so a caller handles a missing file and a
// malformed one the same way.
Case ReadCaseFile(const fs::path& path, DefaultedValues* defaulted) {
  std::string text;
  try {
    // Only a regular file of a size no real case reaches: a FIFO or device never blocks the reader.
    text = ReadRegularFile(path, "the problem file", kLargestCaseFile);
  } catch (const IoError& failure) {
    throw BadInput(failure.what());  // a case that cannot be read is a bad case
  }
  return ParseCase(text, path.string(), defaulted);
}

// Runs ParseCase's checks in reverse; it throws before any text is built, so a case that would not
// read back is never written.
std::string FormatCase(const Case& problem, std::string_view source) {
  const CaseReader checker(source);
  // Also refuses NaN and infinities, which JSON cannot hold, and EmptyValue, which ParseCase would
  // refuse on reading.
  auto finite = [&](double value, const std::string& key) {
    if (!std::isfinite(value)) checker.Fail(QuoteName(key) + " must be a finite number");
    if (value == EmptyValue) checker.Fail(QuoteName(key) + kEmptyNumberFault);
    return value;
  };
  Json document = Json::object();
  document["pressure_atm"] = finite(problem.PressureAtm, "pressure_atm");
  if (const char* why = PressureProblem(problem.PressureAtm))
    checker.Fail("\"pressure_atm\"" + std::string(why) + ", not " +
                 Json(problem.PressureAtm).dump());
  document["temperature_C"] = finite(problem.TemperatureC, "temperature_C");
  if (const char* why = TemperatureProblem(problem.TemperatureC))
    checker.Fail("\"temperature_C\"" + std::string(why) + ", not " +
                 Json(problem.TemperatureC).dump());
  Json feed = Json::object();
  // Every species is written, zeros included, so the file lists the whole feed in species order.
  for (int s = 1; s <= kSpeciesCount; ++s) {
    const std::string name(SpeciesNames[s]);
    const double moles = finite(problem.Feed[s], "feed." + name);
    if (moles < 0.0)
      checker.Fail(QuoteName("feed." + name) + " must not be negative, not " + Json(moles).dump());
    feed[name] = moles;
  }
  document["feed"] = std::move(feed);
  Json restrictions = Json::object();
  // Every restriction slot is written; unlike the feed, negatives pass, matching ParseCase.
  for (int slot = 1; slot <= kRestrictionCount; ++slot) {
    const std::string name(SpeciesNames[RestrictedSpecies[slot]]);
    restrictions[name] = finite(problem.Restrictions[slot], "restrictions." + name);
  }
  document["restrictions"] = std::move(restrictions);
  // Settings go after the four main keys, in their held order. A main key is not in
  // kCaseSettingSections, so it fails the first test. Parsing the text again writes the section as
  // a JSON value, not as a quoted string.
  for (const auto& [key, text] : problem.Settings) {
    if (!IsSettingSection(key)) checker.Fail("unknown key " + QuoteName(key));
    if (document.contains(key)) checker.Fail("key " + QuoteName(key) + " appears twice");
    document[key] = checker.Section(text, key);
  }
  // Two-space indentation and a final line end.
  return document.dump(2) + '\n';
}

// Example: 0 and 1000.5 are refused; 1000 is accepted.
const char* PressureProblem(double atm) {
  return atm > 0.0 && atm <= kHighestPressureAtm ? nullptr : " must be above 0 and at most 1000";
}

// The bound is strict: a temperature of exactly absolute zero is refused.
const char* TemperatureProblem(double celsius) {
  return celsius > -kZeroCelsiusK ? nullptr : " must be above -273.15 (absolute zero)";
}

// The feed is split into sulfur vapour (S2, S6, S8) and everything else. Example: a feed of S8 = 5
// alone gives sulfurVapour 5 and rest 0, so it takes the second message. The negated comparisons
// also catch a NaN sum.
const char* RunFeedProblem(const Composition& feed) {
  double sulfurVapour = 0.0;
  double rest = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s)
    (s == sp::S2 || s == sp::S6 || s == sp::S8 ? sulfurVapour : rest) += feed[s];
  if (!(sulfurVapour + rest > 0.0)) return "the feed is empty: every amount is 0";
  if (!(rest > 0.0))
    return "the feed holds nothing but sulfur vapour (S2, S6, S8): its dew point is taken in "
           "some other gas";
  return nullptr;
}

// Both ends are included; they are the solver's 200 K and 2500 K written in °C, the same ends
// ProblemOf snaps to.
const char* InletTemperatureProblem(double celsius) {
  return celsius >= -73.15 && celsius <= 2226.85 ? nullptr
                                                 : " must be from -73.15 to 2226.85 (200-2500 K)";
}

// 100 is excluded: 99.9 passes, 100 is refused.
const char* HeatLossProblem(double percent) {
  return percent >= 0.0 && percent < 100.0 ? nullptr : " must be at least 0 and below 100";
}

// Both ends are included, from the oxygen fraction of air up to 1.
const char* OxidantFractionProblem(double fraction) {
  return fraction >= 0.21 && fraction <= 1.0 ? nullptr
                                             : " must be from 0.21 (air) to 1 (pure oxygen)";
}

const char* TargetRatioProblem(double ratio) {
  return ratio > 0.0 && ratio <= kHighestTargetRatio ? nullptr
                                                     : " must be above 0 and at most 1000";
}

namespace {

// One row per furnace setting: its key in Case::Settings, a pointer to the FurnaceSettings field
// it fills, and its range check.
struct FurnaceKey {
  std::string_view Key;
  double FurnaceSettings::*Value;
  const char* (*Problem)(double);
};

// FurnaceSettingsOf and SetFurnaceSettings both walk this table. A key added here must also be in
// kCaseSettingSections, or FormatCase refuses the case that SetFurnaceSettings fills.
constexpr std::array<FurnaceKey, 4> kFurnaceKeys{{
    {"inlet_temperature_C", &FurnaceSettings::InletTemperatureC, InletTemperatureProblem},
    {"heat_loss_percent", &FurnaceSettings::HeatLossPercent, HeatLossProblem},
    {"oxidant_o2_fraction", &FurnaceSettings::OxidantO2Fraction, OxidantFractionProblem},
    {"target_ratio", &FurnaceSettings::TargetRatio, TargetRatioProblem},
}};

}  // namespace

// Only the four furnace keys are read; other sections are skipped, and a missing key keeps the
// struct's default. Each section's text is parsed again on every call.
FurnaceSettings FurnaceSettingsOf(const Case& problem, std::string_view source) {
  const CaseReader reader(source);
  FurnaceSettings settings;
  for (const auto& [key, text] : problem.Settings) {
    for (const FurnaceKey& entry : kFurnaceKeys) {
      if (key != entry.Key) continue;
      const Json value = reader.Section(text, key);
      const double number = reader.Number(value, key);
      if (const char* why = entry.Problem(number))
        reader.Fail(QuoteName(key) + why + ", not " + value.dump());
      settings.*entry.Value = number;
    }
  }
  return settings;
}

// All four keys are always written, even at their defaults. An existing entry is updated where it
// stands, and a missing one is appended at the end of Settings.
void SetFurnaceSettings(Case& problem, const FurnaceSettings& settings) {
  for (const FurnaceKey& entry : kFurnaceKeys) {
    const std::string text = Json(settings.*entry.Value).dump();
    auto found = std::find_if(problem.Settings.begin(), problem.Settings.end(),
                              [&](const auto& setting) { return setting.first == entry.Key; });
    if (found != problem.Settings.end())
      found->second = text;
    else
      problem.Settings.emplace_back(std::string(entry.Key), text);
  }
}

// The bytes go into "<target>.part" in the target's own folder, which is then renamed over the
// target. Until the rename, an existing file keeps its old contents.
void WriteFileReplacing(const fs::path& path, std::string_view bytes) {
  // A link is followed, so that saving through it updates the file it points to.
  std::error_code error;
  fs::path target = path;
  if (fs::is_symlink(path, error)) {
    // If the link cannot be resolved, the link's own path is used, and the rename then replaces
    // the link itself.
    target = fs::weakly_canonical(path, error);
    if (error) target = path;
  }
  fs::path temporary = target;
  temporary += ".part";

  // errno is cleared so that SystemCause reports the cause from this open or write, not an older
  // one.
  errno = 0;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError(path.string() + ": cannot create: " + SystemCause(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close() flushes the buffered bytes, so a failed flush only shows in the stream state checked
    // after it.
    out.close();
    if (!out) {
      // The cause is read before fs::remove, which may change errno.
      const std::string cause = SystemCause(errno);
      fs::remove(temporary, error);
      throw IoError(path.string() + ": cannot write: " + cause);
    }
  }
  // On failure the ".part" file is removed so it is not left in the folder. A separate error code
  // keeps the rename's message.
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw IoError(path.string() + ": cannot write: " + error.message());
  }
}

// FormatCase runs before any file is touched, so a refused case leaves both the file and the
// folder unchanged.
void WriteCaseFile(const fs::path& path, const Case& problem) {
  WriteFileReplacing(path, FormatCase(problem, path.string()));
}

}  // namespace tav
