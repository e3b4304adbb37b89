#pragma once
// A case: the problem as a JSON file, read and written by both front ends.
//   {"pressure_atm": 1.0, "temperature_C": 1000.0,
//    "feed": {"H2S": 212.3535, ...},
//    "restrictions": {"COS": 0.0, "CS2": 0.0, "H2": 0.0, "CO": 0.0, "H2S": 0.0}}
// "feed" must be given; a species left out of it is 0. "pressure_atm" and "temperature_C" take the
// default problem's 1 atm and 1000 C when left out; "restrictions" left out (or a species left
// out of it) is 0, no restriction. Besides these, a case may hold the settings sections named in
// kCaseSettingSections; they are kept as they are and written back in their place.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/catalogue.hpp"
#include "model/problem_state.hpp"

namespace tav {

// Top-level keys of other calculations' settings (furnace, train, the plant's flows, the
// tail-gas unit). A case
// carries them unread.
inline constexpr std::array<std::string_view, 8> kCaseSettingSections{"inlet_temperature_C",
                                                                      "heat_loss_percent",
                                                                      "oxidant_o2_fraction",
                                                                      "target_ratio",
                                                                      "train",
                                                                      "flow_unit",
                                                                      "feed_total",
                                                                      "tgtu"};

// The temperature stays in °C as the file (and the window's field) gives it, so that a case
// written and read back holds the very number the user typed.
struct Case {
  double PressureAtm = 1.0;
  double TemperatureC = 1000.0;
  Composition Feed{};
  RestrictionAmounts Restrictions{};
  // The settings sections present in the file, in file order: key and value as compact JSON.
  std::vector<std::pair<std::string, std::string>> Settings;
};

// The default problem of the program.
Case DefaultCase();

// The problem a run starts from: the case's pressure, temperature (in K), feed and restrictions.
ProblemState ProblemOf(const Case& problem);

// No real case file comes near this size; a larger file is refused unread.
inline constexpr std::uintmax_t kLargestCaseFile = 1 << 20;

// The values a case file left to their defaults, so that a front end can say so.
struct DefaultedValues {
  bool Pressure = false;
  bool Temperature = false;
};

// Reads and checks a case file. Raises BadInput naming the file and the key or value at fault: a
// file that cannot be read, not JSON, not an object, no "feed", an unknown or repeated key or
// species, a value that is not a finite number, a pressure not above 0 or above 1000 atm, a
// temperature not above absolute zero, values nested deeper than 64 levels, a negative feed
// amount. `defaulted`, when given, tells which values the file left out.
Case ReadCaseFile(const std::filesystem::path& path, DefaultedValues* defaulted = nullptr);

// The same checks on a text already read; `source` names it in messages.
Case ParseCase(std::string_view text, std::string_view source,
               DefaultedValues* defaulted = nullptr);

// The case as JSON text (UTF-8, LF, a final line end): every key, all 24 feed species and the five
// restrictions, numbers in the shortest form that reads back to the same double. Raises BadInput
// (naming `source`) for a case that ParseCase would refuse, so whatever is written reads back.
std::string FormatCase(const Case& problem, std::string_view source = "case");

// Settings of the furnace calculation a case may carry ("inlet_temperature_C",
// "heat_loss_percent", "oxidant_o2_fraction", "target_ratio"); each left out takes its default.
struct FurnaceSettings {
  double InletTemperatureC = 25.0;
  double HeatLossPercent = 0.0;
  double OxidantO2Fraction = 0.21;
  double TargetRatio = 2.0;
};

// The highest pressure a case or an option may give, atm: far above any sulfur plant's, low enough
// that the ideal-gas relations and the dew point's arithmetic keep their meaning.
inline constexpr double kHighestPressureAtm = 1000.0;

// Why a pressure (atm) or a specified temperature (°C, above absolute zero) cannot be taken (the
// end of a message after the value's name), or null when it can.
const char* PressureProblem(double atm);
const char* TemperatureProblem(double celsius);

// Why a feed cannot be run through the whole calculation (empty, or sulfur vapour with no other
// gas for its dew point), or null when it can.
const char* RunFeedProblem(const Composition& feed);

// Why a furnace setting is out of its range (the end of a message after the setting's name), or
// null when it is in range.
const char* InletTemperatureProblem(double celsius);
const char* HeatLossProblem(double percent);
const char* OxidantFractionProblem(double fraction);
const char* TargetRatioProblem(double ratio);

// The furnace settings of a case. BadInput naming `source` and the key for a value that is not a
// finite number or is out of its range.
FurnaceSettings FurnaceSettingsOf(const Case& problem, std::string_view source);

// Puts the furnace settings into the case (replacing those it held, others kept in place).
void SetFurnaceSettings(Case& problem, const FurnaceSettings& settings);

// Writes FormatCase to `path` through a temporary file in the same folder, so that a failed write
// leaves an existing file as it was. IoError naming the file when it cannot be written.
void WriteCaseFile(const std::filesystem::path& path, const Case& problem);

// Writes `bytes` to `path` the same way (also used for reports and exported tables).
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tav
