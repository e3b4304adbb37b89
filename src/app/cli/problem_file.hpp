#pragma once
// The problem file of the command-line front end: a JSON object such as
//   {"pressure_atm": 1.0, "temperature_C": 1000.0,
//    "feed": {"H2S": 212.3535, ...}, "restrictions": {"COS": 0, "CS2": 0, "H2": 0, "CO": 0, "H2S":
//    0}}
// Every key is optional and takes the default problem's value; inside a given "feed" a species
// left out is 0.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "model/problem_state.hpp"

namespace tav::cli {

// The default problem of the program.
ProblemState DefaultProblem();

// No real problem file comes near this size; a larger file is refused unread.
inline constexpr std::uintmax_t kLargestProblemFile = 1 << 20;

// Reads and checks a problem file into the problem both front ends share ("temperature_C" becomes
// the problem's temperature in K); only a regular file is read (a FIFO or device is refused).
// Raises BadInput naming the file and the key or value at fault: not JSON, not an object, an
// unknown or repeated key or species, a value that is not a finite number, a pressure that is not
// above 0, a negative feed amount.
ProblemState ReadProblemFile(const std::filesystem::path& path);

// The same checks on a text already read; `source` names it in messages.
ProblemState ParseProblem(std::string_view text, std::string_view source);

}  // namespace tav::cli
