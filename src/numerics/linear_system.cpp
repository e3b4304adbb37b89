#include <cmath>
#include <string>
#include <utility>

#include "model/errors.hpp"
#include "numerics/UNumera.hpp"

namespace tav {
namespace {

constexpr double kSingularThreshold = 1.0E-20;

enum class Outcome { Solved, Singular };

// Complete pivoting on the working copy; writes each variable into `solution` as soon as back
// substitution has it, so that a failure leaves the earlier entries in place.
Outcome Eliminate(int32_t n, const SystemMatrix& matrix, SolutionVector& solution) {
  // Copied whole: cheaper than clearing the copy and filling its first n rows.
  SystemMatrix w = matrix;
  Array1<int32_t, SystemMatrix::kSize> exchangedColumn;

  // The coefficients are tested once here, and every row that an elimination step rewrites is
  // tested at the end of that step; so the pivot search only ever meets finite numbers, and plain
  // comparisons cannot hide a fault. An infinity or a not-a-number made inside a step reaches the
  // row it is stored in (only + and * with a pivot above the threshold as divisor), so the step
  // fails as it would when checked operation by operation.
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) CheckedDouble(w[i][j], "linear system");

  for (int32_t k = 1; k <= n; ++k) {
    int32_t r = k;
    int32_t c = k;
    double big = std::fabs(w[k][k]);
    for (int32_t i = k; i <= n; ++i) {
      for (int32_t j = k; j <= n; ++j) {
        const double magnitude = std::fabs(w[i][j]);
        if (magnitude > big) {
          r = i;
          c = j;
          big = magnitude;
        }
      }
    }
    if (big <= kSingularThreshold) return Outcome::Singular;

    if (r != k)
      for (int32_t j = k; j <= n + 1; ++j) std::swap(w[r][j], w[k][j]);
    // Every row, those above k included: back substitution reads them in the new column order.
    if (c != k)
      for (int32_t i = 1; i <= n; ++i) std::swap(w[i][c], w[i][k]);
    exchangedColumn[k] = c;

    // Column k of the rows below is left as it is: it would become the rounding of 0, which
    // nothing reads (the later pivots and back substitution read the columns after k), and which
    // is finite whenever the rest of the row is.
    for (int32_t i = k + 1; i <= n; ++i) {
      using Extended = long double;
      const Extended factor = -Extended(w[i][k]) / w[k][k];
      for (int32_t j = n + 1; j > k; --j) w[i][j] = static_cast<double>(factor * w[k][j] + w[i][j]);
      for (int32_t j = k + 1; j <= n + 1; ++j) CheckedDouble(w[i][j], "elimination");
    }
  }

  solution[n] = (XReal(w[n][n + 1]) / w[n][n]).ToDouble();
  for (int32_t i = n - 1; i >= 1; --i) {
    XReal s = 0;
    for (int32_t j = i + 1; j <= n; ++j) s = XReal(w[i][j]) * solution[j] + s;
    solution[i] = ((XReal(w[i][n + 1]) - s) / w[i][i]).ToDouble();
  }

  // Undo the column exchanges last to first, so that a column moved twice ends where it began.
  for (int32_t k = n; k >= 1; --k) std::swap(solution[k], solution[exchangedColumn[k]]);
  return Outcome::Solved;
}

}  // namespace

LinearStatus SolveLinearSystem(int32_t n, const SystemMatrix& matrix, SolutionVector& solution) {
  if (n < 1 || n > SystemMatrix::kSize)
    throw BadInput("SolveLinearSystem: " + std::to_string(n) + " equations, 1 to " +
                   std::to_string(SystemMatrix::kSize) + " allowed");
  try {
    return Eliminate(n, matrix, solution) == Outcome::Singular ? LinearStatus::Singular
                                                               : LinearStatus::Solved;
  } catch (const NumericFailure&) {
    return LinearStatus::NumericFailure;
  }
}

}  // namespace tav
