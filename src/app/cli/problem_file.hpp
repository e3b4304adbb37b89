#pragma once
// The problem file of the command-line front end: a JSON object such as
//   {"pressure_atm": 1.0, "temperature_C": 1000.0,
//    "feed": {"H2S": 212.3535, ...}, "restrictions": {"COS": 0, "CS2": 0, "H2": 0, "CO": 0, "H2S":
//    0}}
// "feed" must be given; a species left out of it is 0. "pressure_atm" and "temperature_C" take the
// default problem's 1 atm and 1000 C when left out; "restrictions" left out (or a species left
// out of it) is 0, no restriction.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "model/problem_state.hpp"

namespace tav::cli {

// The default problem of the program.
ProblemState DefaultProblem();

// No real problem file comes near this size; a larger file is refused unread.
inline constexpr std::uintmax_t kLargestProblemFile = 1 << 20;

// The values a problem file left to their defaults, so that a front end can say so.
struct DefaultedValues {
  bool Pressure = false;
  bool Temperature = false;
};

// Reads and checks a problem file into the problem both front ends share ("temperature_C" becomes
// the problem's temperature in K); only a regular file is read (a FIFO or device is refused).
// Raises BadInput naming the file and the key or value at fault: not JSON, not an object, no
// "feed", an unknown or repeated key or species, a value that is not a finite number, a pressure
// that is not above 0, a negative feed amount. `defaulted`, when given, tells which values the
// file left out.
ProblemState ReadProblemFile(const std::filesystem::path& path,
                             DefaultedValues* defaulted = nullptr);

// The same checks on a text already read; `source` names it in messages.
ProblemState ParseProblem(std::string_view text, std::string_view source,
                          DefaultedValues* defaulted = nullptr);

}  // namespace tav::cli
