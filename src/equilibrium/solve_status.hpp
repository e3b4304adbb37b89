#pragma once
// Whether a calculation of the equilibrium folder reached its answer: a solve, the furnace's
// temperature and air, and the units of the Claus train built on them.

#include <cstdint>

namespace tav {

// The numbers are those the report, the JSON and the CSV files show.
enum class SolveStatus : int32_t { Solved = 1, Failed = -1 };

inline constexpr int32_t StatusCode(SolveStatus status) {
  return static_cast<int32_t>(status);
}

}  // namespace tav
