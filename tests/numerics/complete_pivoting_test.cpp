// Systems whose first column holds nothing above the singular threshold: a search of that column
// alone would call them singular, while the whole remaining block holds a usable pivot.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/UNumera.hpp"

namespace tav {
namespace {

struct PivotCase {
  const char* what;
  std::vector<std::vector<double>> rows;  // N coefficients and the right-hand side
  std::vector<double> expected;
};

TEST(CompletePivoting, TakesThePivotFromAnyColumnOfTheRemainingBlock) {
  const PivotCase cases[] = {
      // x = 1e20, y = 1: after the pivot 1 of column 2, x keeps a pivot of -2e-20.
      {"first column at the threshold", {{1e-20, 1, 2}, {-1e-20, 1, 0}}, {1e20, 1}},
      {"the same rows the other way round", {{-1e-20, 1, 0}, {1e-20, 1, 2}}, {1e20, 1}},
      {"a third equation of its own first",
       {{1e-20, 1, 0, 2}, {-1e-20, 1, 0, 0}, {0, 0, 3, 6}},
       {1e20, 1, 2}},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.what);
    SystemMatrix matrix;
    for (auto& row : matrix) row.Fill(std::numeric_limits<double>::quiet_NaN());  // never read
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      for (std::size_t j = 0; j < c.rows[i].size(); ++j)
        matrix[static_cast<int>(i) + 1][static_cast<int>(j) + 1] = c.rows[i][j];
    SolutionVector solution;
    solution.Fill(0.0);
    const LinearStatus status =
        SolveLinearSystem(static_cast<int32_t>(c.rows.size()), matrix, solution);
    ASSERT_EQ(status, LinearStatus::Solved) << "called singular";
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(solution[static_cast<int>(i) + 1], c.expected[i], 1e-12 * c.expected[i])
          << "unknown " << i + 1;
  }
}

}  // namespace
}  // namespace tav
