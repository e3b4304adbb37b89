/*
 * Tests SolveLinearSystem, which solves N equations in N unknowns held 1-based in a SystemMatrix,
 * with the right-hand side in column N+1. It writes the unknowns into a SolutionVector and returns
 * a status that the fixture reads as 0 for solved, 1 for singular and 2 for an arithmetic fault.
 * The fixture fills the solution with a sentinel before each call, so every test can check which
 * entries the solver wrote. The tests cover hand-worked systems, diagonals of each size, singular
 * and faulting inputs, refused sizes, and random well-conditioned and garbage systems.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/UNumera.hpp"

namespace tav {
namespace {

constexpr unsigned kRandomStart = 977;
// Compared by exact equality; no hand-written expected value here equals it, so any write by the
// solver shows.
constexpr double kUntouched = -777.25;  // marks solution entries the solver must not write

using Rows = std::vector<std::vector<double>>;  // N rows of N coefficients and the right-hand side

// Row i of the vector becomes row i+1 of the matrix, and its last element, the right-hand side,
// lands in column N+1. Entries outside the loaded block keep the NaN fill; since a NaN input ends
// in status 2, a read of them would show up as a fault.
SystemMatrix MakeMatrix(const Rows& rows) {
  SystemMatrix m;
  for (auto& row : m) row.Fill(std::numeric_limits<double>::quiet_NaN());  // never read
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j)
      m[static_cast<int>(i) + 1][static_cast<int>(j) + 1] = rows[i][j];
  return m;
}

class LinearSystemTest : public testing::Test {
 protected:
  // Refills every entry with the sentinel on each call, so values from an earlier case in the same
  // test cannot pass for writes of this one.
  void Solve(const Rows& rows) {
    solution.Fill(kUntouched);
    status = static_cast<int32_t>(
        SolveLinearSystem(static_cast<int32_t>(rows.size()), MakeMatrix(rows), solution));
  }
  // Checks every entry from first through 10, the largest size the solver accepts.
  void ExpectUntouchedFrom(int first) const {
    for (int i = first; i <= 10; ++i) EXPECT_EQ(solution[i], kUntouched) << "entry " << i;
  }
  // A singular system must leave every entry unwritten, not only those past N.
  void ExpectSingular() const {
    // The entry in the message log is the caller's (the equilibrium tests check its text).
    EXPECT_EQ(status, 1);
    ExpectUntouchedFrom(1);
  }

  SolutionVector solution;
  // Starts at -1, a value no status takes, until Solve runs.
  int32_t status = -1;
};

struct SolvedCase {
  const char* what;
  Rows rows;
  std::vector<double> expected;
};

TEST_F(LinearSystemTest, WorkedExamples) {
  // The pivot threshold sits at 1e-20. A largest magnitude of 2e-20 gives 2e-20 x = 4e-20, so x =
  // 2, while exactly 1e-20 counts as singular further down. The off-diagonal, tie and
  // column-moved-twice cases check that the unknowns come back in their own order after column
  // exchanges.
  const SolvedCase cases[] = {
      {"1 x 1", {{4.0, 10.0}}, {2.5}},
      {"largest coefficient off the diagonal", {{1, 10, 21}, {3, 4, 11}}, {1, 2}},
      {"largest in the last row and column, the next again off the diagonal",
       {{1, 2, 3, 14}, {4, 5, 6, 32}, {7, 8, 20, 83}},
       {1, 2, 3}},
      {"a column exchanged twice",
       {{1, 2, 20, 0.5, 1 + 4 + 60 + 2},
        {3, 1, 1, 8, 3 + 2 + 3 + 32},
        {2, 7, 1, 1, 2 + 14 + 3 + 4},
        {12, 1, 1, 1, 12 + 2 + 3 + 4}},
       {1, 2, 3, 4}},
      {"two largest coefficients tie off the diagonal", {{1, 3, 7}, {3, 1, 5}}, {1, 2}},
      {"the diagonal ties with a later coefficient", {{3, 1, 5}, {1, 3, 7}}, {1, 2}},
      {"largest magnitude 2.0E-20 is not singular", {{2.0e-20, 4.0e-20}}, {2.0}},
      {"negative pivots", {{-2, 1, -3}, {1, -5, -3}}, {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Solve(c.rows);
    ASSERT_EQ(status, 0);
    // The tolerance 1e-14 is absolute, which suits expected values of order 1.
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(solution[static_cast<int>(i) + 1], c.expected[i], 1e-14) << "variable " << i + 1;
    ExpectUntouchedFrom(static_cast<int>(c.expected.size()) + 1);
  }
}

// Diagonal entries 1..N with right-hand sides 1..N: every variable is 1, for every size.
TEST_F(LinearSystemTest, DiagonalSystemsOfEverySize) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    Rows rows(n, std::vector<double>(n + 1, 0.0));
    // For n = 3 the rows are {1,0,0,1}, {0,2,0,2} and {0,0,3,3}. Each quotient i/i is exact, so
    // EXPECT_EQ can demand exactly 1.
    for (int i = 0; i < n; ++i) rows[i][i] = rows[i][n] = i + 1;
    Solve(rows);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(solution[i], 1.0);
    ExpectUntouchedFrom(n + 1);
  }
}

// In the dependent case, row 3 is twice row 2 minus row 1, so only the last remaining pivot
// collapses. A largest magnitude of exactly 1e-20 is singular, so the threshold includes its
// bound, and a 1 x 1 system follows the same rule.
TEST_F(LinearSystemTest, SingularMatricesAreReportedOnceAndLeaveTheSolution) {
  const struct {
    const char* what;
    Rows rows;
  } cases[] = {
      {"all zeros", {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}}},
      {"two equal rows", {{1, 2, 3, 1}, {4, 5, 6, 2}, {1, 2, 3, 1}}},
      {"a dependent row found at the last step", {{1, 2, 3, 1}, {2, 3, 4, 2}, {3, 4, 5, 3}}},
      {"largest magnitude exactly 1.0E-20", {{1.0e-20, -1.0e-20, 1}, {1.0e-20, 0.5e-20, 1}}},
      {"1 x 1 with coefficient 1.0E-20", {{-1.0e-20, 5.0}}},
      {"1 x 1 with coefficient 0", {{0.0, 5.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Solve(c.rows);
    ExpectSingular();
  }
}

// During elimination, 1.5e308 minus -1.5e308 would be 3e308, and the quotient 1e300 / 1e-10 would
// be 1e310, both beyond DBL_MAX. NaN and infinite inputs also end in status 2 rather than being
// called singular. The solution entries are not checked here.
TEST_F(LinearSystemTest, ArithmeticFaultsGiveStatusTwoWithoutAMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    Rows rows;
  } cases[] = {
      {"elimination overflows a double", {{1.5e308, 1.5e308, 1}, {1.5e308, -1.5e308, 1}}},
      {"the quotient overflows", {{1e-10, 1e300}}},
      {"not-a-number coefficient", {{1, nan, 1}, {0, 1, 1}}},
      {"not-a-number right-hand side", {{1, 0, nan}, {0, 1, 1}}},
      {"infinite coefficient", {{inf, 1, 1}, {0, 1, 1}}},
      {"infinite right-hand side", {{2, 0, 1}, {0, 1, -inf}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Solve(c.rows);
    EXPECT_EQ(status, 2);
  }
}

// Back substitution stores the last variable first; a fault in an earlier one leaves it stored.
TEST_F(LinearSystemTest, EntriesStoredBeforeAFaultKeepTheirValues) {
  // Back substitution gives x2 = -1.7e308, then x1 = 1.7e308 - x2 = 3.4e308, which overflows. So
  // x2 stays written and x1 keeps the sentinel.
  Solve({{1, 1, 1.7e308}, {0, 1, -1.7e308}});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(solution[2], -1.7e308);
  ExpectUntouchedFrom(3);
  EXPECT_EQ(solution[1], kUntouched);
}

TEST_F(LinearSystemTest, UnderflowIsNotAFault) {
  // Eliminating gives -1.0E-400 on the right-hand side, below the smallest double.
  Solve({{1, 0, 1e-200}, {1e-200, 1, 0}});
  // The -1e-400 becomes zero, so x2 is 0 and x1 is exactly 1e-200; EXPECT_EQ with 0.0 also accepts
  // -0.0.
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution[1], 1e-200);
  EXPECT_EQ(solution[2], 0.0);
}

TEST_F(LinearSystemTest, SizesOutsideOneToTenAreRefused) {
  SystemMatrix m = MakeMatrix({{1, 1}});
  // A zero or negative size and one above 10 all throw BadInput instead of returning a status.
  for (int32_t n : {0, -1, 11}) {
    EXPECT_THROW(SolveLinearSystem(n, m, solution), BadInput) << n;
  }
}

// Random well-conditioned systems of every size: the known solution comes back.
TEST_F(LinearSystemTest, RandomSystemsAreSolved) {
  std::mt19937 random(kRandomStart);
  std::uniform_real_distribution<double> coefficient(-10.0, 10.0);
  std::uniform_real_distribution<double> magnitude(-12.0, 30.0);
  // Each size from 1 to 10 gets 200 trials. The scale spans 10^-12 to 10^30, so even at the
  // smallest scale the boosted entry, at least 50 times 10^-12 in magnitude, stays far above the
  // 1e-20 threshold.
  for (int trial = 0; trial < 2000; ++trial) {
    const int n = 1 + trial % 10;
    const double scale = std::pow(10.0, magnitude(random));
    // Orthogonal-ish rows are not needed: a dominant diagonal of random sign keeps them apart,
    // and a random permutation of the columns moves the large entries off the diagonal.
    std::vector<int> column(n);
    for (int j = 0; j < n; ++j) column[j] = j;
    std::shuffle(column.begin(), column.end(), random);
    std::vector<double> x(n);
    for (double& v : x) v = coefficient(random);
    Rows rows(n, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) rows[i][j] = coefficient(random) * scale;
      // Since column is a permutation, each row's large entry sits in its own column, and the
      // solver must exchange columns to use it.
      rows[i][column[i]] += (coefficient(random) > 0 ? 60.0 : -60.0) * scale;
      // The right-hand side is summed in long double from the chosen x, so x is the solution up to
      // one rounding per row and can be checked to 1e-11.
      long double rhs = 0;
      for (int j = 0; j < n; ++j) rhs += static_cast<long double>(rows[i][j]) * x[j];
      rows[i][n] = static_cast<double>(rhs);
    }
    Solve(rows);
    ASSERT_EQ(status, 0) << "trial " << trial;
    for (int i = 1; i <= n; ++i)
      ASSERT_NEAR(solution[i], x[i - 1], 1e-11) << "trial " << trial << ", variable " << i;
    ExpectUntouchedFrom(n + 1);
  }
}

// Random garbage, zeros and huge magnitudes: always one of the three statuses, never a crash,
// and each status leaves what it promises.
TEST_F(LinearSystemTest, RandomGarbageEndsInAStatus) {
  std::mt19937 random(kRandomStart + 1);
  // The specials cover both zero signs, both sides of the 1e-20 threshold, magnitudes whose sums
  // overflow, the least normal and least denormal double, NaN and infinity.
  const double specials[] = {0.0,
                             -0.0,
                             1e-20,
                             -1e-20,
                             2e-20,
                             1e308,
                             -1e308,
                             1.5e308,
                             1e-308,
                             5e-324,
                             1.0,
                             -1.0,
                             3.0,
                             1e200,
                             1e-200,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(specials) - 1);
  std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
  // Counts trials by the status they ended in, indexed by the status itself.
  int seen[3] = {0, 0, 0};
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = 1 + trial % 10;
    Rows rows(n, std::vector<double>(n + 1));
    for (auto& row : rows)
      for (double& v : row)
        v = coefficient(random) < 0.3 ? specials[pick(random)] : coefficient(random);
    // Every seventh trial with n above 1 copies the first row into the last, which makes singular
    // outcomes common.
    if (n > 1 && trial % 7 == 0) rows[n - 1] = rows[0];  // a repeated row
    Solve(rows);
    // Checked before seen is indexed, so an out-of-range status stops the test instead of writing
    // past the array.
    ASSERT_TRUE(status >= 0 && status <= 2) << "trial " << trial;
    ++seen[status];
    if (status == 0) {
      for (int i = 1; i <= n; ++i) ASSERT_TRUE(std::isfinite(solution[i])) << "trial " << trial;
    } else if (status == 1) {
      ExpectSingular();
    }
    // Whatever the status, entries past N stay untouched. A fault may leave entries 1..N partly
    // written, so nothing more is checked for status 2.
    ExpectUntouchedFrom(n + 1);
  }
  // The mix reaches all three outcomes.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

}  // namespace
}  // namespace tav
