// The normalised constraint system and its trace block.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

struct ConstraintMatrix : ::testing::Test {
  SolverRig rig;
  EquilibriumState& s = rig.solver.State();

  // The set-up a solve makes, then the estimate that builds the system.
  void Build(const Composition& input, double t, double p = 1.0, RestrictionAmounts r = {}) {
    // The viewer is cleared first so that the trace lines checked afterwards come from this build
    // alone; the trace test counts them exactly.
    rig.viewer.Clear();
    rig.PrepareStart(input, t, p, r);
    rig.solver.EstimateInitialComposition();
  }
};

// This is the feed used for the reduced cases below, where it gives 4 constraint rows and 8
// species columns instead of 5 and 14.
Composition Excess() {
  return Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}});
}

// Maps the 0-based array onto restriction slots 1 to 5 and leaves slot 0 zero. For example, {0,
// 2.5, 0, 0, 1.0} sets r[2] = 2.5 and r[5] = 1.0.
RestrictionAmounts Slots(std::array<double, 5> amounts) {
  RestrictionAmounts r{};
  for (int k = 1; k <= 5; ++k) r[k] = amounts[static_cast<std::size_t>(k - 1)];
  return r;
}

// Rows is the element rows plus one row per nonzero slot, negative amounts included.
// RestrictedColumns[r-1] is the column of restriction row r, taken in slot order. For example,
// "full, CS2 and H2S" has 5 + 2 = 7 rows, with slot 2 in column 7 and slot 5 in column 1.
struct MatrixCase {
  const char* Name;
  Composition Input;
  double TemperatureK, PressureAtm;
  std::array<double, 5> Restrictions;
  int Rows, Columns;
  std::array<int, 5> RestrictedColumns;  // column of each restriction row, in order
};

TEST_F(ConstraintMatrix, RowsColumnsAndCoefficients) {
  const MatrixCase cases[] = {
      {"full", DefaultFeed(), 1273.15, 1.0, {}, 5, 14, {}},
      {"reduced", Excess(), 1273.15, 1.0, {}, 4, 8, {}},
      {"full, CS2 and H2S", DefaultFeed(), 900.0, 2.0, {0, 2.5, 0, 0, 1.0}, 7, 14, {7, 1}},
      {"full, all five",
       DefaultFeed(),
       1273.15,
       0.5,
       {0.1, 0.2, 3.0, -0.4, 50.0},
       10,
       14,
       {6, 7, 12, 4, 1}},
      {"reduced, COS, H2 and CO", Excess(), 600.0, 1.0, {0.01, 0, 0.2, 0.03, 0}, 7, 8, {6, 8, 5}},
  };
  for (const MatrixCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // An earlier solve with every row in use leaves values behind that must be cleared.
    rig.Solve(DefaultFeed(), 1273.15, 1.0, Slots({0.1, 0.2, 3.0, 0.4, 50.0}));
    Build(c.Input, c.TemperatureK, c.PressureAtm, Slots(c.Restrictions));
    ASSERT_EQ(s.SolveStatus, 1);
    // Rows 1 to elements are element balances, rows elements+1 to m are restrictions, and columns
    // index the system's species.
    const int m = s.ConstraintCount, n = s.SpeciesCount, elements = s.ElementCount;
    ASSERT_EQ(m, c.Rows);
    ASSERT_EQ(n, c.Columns);
    const auto& a = s.ExtendedMatrix;
    // Each element row must equal the bank's element matrix, with column j taken from bank species
    // SystemSpecies[j].
    for (int k = 1; k <= elements; ++k)
      for (int j = 1; j <= n; ++j)
        EXPECT_EQ(a[k][j], ShippedBank().ElementMatrix[k][s.SystemSpecies[j]]);
    // Each restriction row is a unit vector with its 1 in the held species' column, and its
    // right-hand side is the held amount.
    for (int r = 1; r <= m - elements; ++r) {
      const int column = c.RestrictedColumns[static_cast<std::size_t>(r - 1)];
      for (int j = 1; j <= n; ++j) EXPECT_EQ(a[elements + r][j], j == column ? 1 : 0) << r;
      EXPECT_EQ(s.ElementTotals[elements + r], s.RestrictionList[r].Amount);
    }
    // Rows m+1 to 10 must be zero. Ten is the largest row count here (5 elements + 5
    // restrictions), so this catches rows left over from the earlier ten-row solve.
    for (int k = m + 1; k <= 10; ++k)
      for (int j = 1; j <= n; ++j) EXPECT_EQ(a[k][j], 0) << k << "," << j;

    // Each element total must equal that row of the matrix times the input amounts, to a relative
    // 1e-12.
    for (int k = 1; k <= elements; ++k) {
      double b = 0.0;
      for (int j = 1; j <= n; ++j) b += a[k][j] * s.InputAmounts[s.SystemSpecies[j]];
      EXPECT_NEAR(s.ElementTotals[k], b, 1e-12 * std::fabs(b));
    }
    // Every row is normalised by row 1's total: q[1] = inert / b1 and q[k] = b_k / b1 for k >= 2.
    const auto& q = s.RowRatios;
    const double b1 = s.ElementTotals[1];
    EXPECT_DOUBLE_EQ(q[1], s.InertAmount / b1);
    for (int k = 2; k <= m; ++k) EXPECT_DOUBLE_EQ(q[k], s.ElementTotals[k] / b1);
    const double rt = kGasConstant * c.TemperatureK;
    for (int j = 1; j <= n; ++j) {
      // Row 1 of the constraint matrix is a1j*q1 + 1, while row 1 of the exponent matrix keeps the
      // raw extended entry. Every other row subtracts a1j*q_k, and there the exponent row equals
      // the constraint row.
      EXPECT_DOUBLE_EQ(s.ConstraintMatrix[1][j], a[1][j] * q[1] + 1);
      EXPECT_EQ(s.ExponentMatrix[1][j], a[1][j]);
      for (int k = 2; k <= m; ++k) {
        EXPECT_NEAR(s.ConstraintMatrix[k][j], a[k][j] - a[1][j] * q[k],
                    1e-14 * (1 + std::fabs(a[1][j] * q[k])));
        EXPECT_EQ(s.ExponentMatrix[k][j], s.ConstraintMatrix[k][j]);
      }
      const double g = s.StandardGibbs[s.SystemSpecies[j]];
      // This checks Sigma_j = exp(-G_j/RT) / P in logarithms. For example, P = 0.5 raises ln Sigma
      // by ln 2.
      EXPECT_NEAR(std::log(s.Sigma[j]), -g / rt - std::log(c.PressureAtm),
                  1e-12 * (1 + std::fabs(g / rt)));
    }
    EXPECT_EQ(s.RowTargets[1], 1.0);
    for (int k = 2; k <= m; ++k) EXPECT_EQ(s.RowTargets[k], 0.0);
    // With no inert, q[1] is 0, so every entry of constraint row 1 is exactly 1.
    if (s.InertAmount == 0.0) {
      for (int j = 1; j <= n; ++j) EXPECT_EQ(s.ConstraintMatrix[1][j], 1.0);
    }
  }
}

// The trace block is a blank line, a header, one line per species in column order, and a closing
// blank line, so species j sits at index j+1.
TEST_F(ConstraintMatrix, TraceBlockShowsOneLinePerSpeciesAndOneColumnPerRow) {
  for (const MatrixCase& c : {MatrixCase{"full", DefaultFeed(), 1273.15, 1.0, {}, 5, 14, {}},
                              MatrixCase{"reduced", Excess(), 298.15, 2.0, {}, 4, 8, {}},
                              MatrixCase{"full, all five",
                                         DefaultFeed(),
                                         2500.0,
                                         0.5,
                                         {0.1, 0.2, 3.0, -0.4, 50.0},
                                         10,
                                         14,
                                         {}}}) {
    SCOPED_TRACE(c.Name);
    Build(c.Input, c.TemperatureK, c.PressureAtm, Slots(c.Restrictions));
    ASSERT_EQ(s.SolveStatus, 1);
    const auto& lines = rig.viewer.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.Columns + 3));
    EXPECT_EQ(lines.front(), "");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[1], "  Matriz extendida.    T ( " + FormatFixed(c.TemperatureK, 6, 2) +
                            " )  P(" + FormatFixed(c.PressureAtm, 6, 3) + " )");
    // The regex checks the layout on its own terms, independent of the formatting helpers that
    // build the expected string.
    const std::regex layout(
        R"(^ *[A-Za-z0-9]{1,6}( *-?\d+)+   Sigma = [ -]\d\.\d{6}E[+-]\d{4}  G = +-?\d+\.\d{3} kJ/mol$)");
    for (int j = 1; j <= c.Columns; ++j) {
      const int species = s.SystemSpecies[j];
      std::string expected = PadLeft(SpeciesNames[species], 8);
      for (int k = 1; k <= c.Rows; ++k)
        expected += PadLeft(std::to_string(s.ExtendedMatrix[k][j]), 3);
      expected += "   Sigma = " + FormatScientific(s.Sigma[j], 15) +
                  "  G = " + FormatFixed(s.StandardGibbs[species], 10, 3) + " kJ/mol";
      EXPECT_EQ(lines[static_cast<std::size_t>(j + 1)], expected);
      EXPECT_TRUE(std::regex_match(lines[static_cast<std::size_t>(j + 1)], layout))
          << lines[static_cast<std::size_t>(j + 1)];
      // Line length is 8 for the name, 3 per row, 11 for "   Sigma = ", 15 for Sigma, 6 for "  G =
      // ", 10 for G and 7 for " kJ/mol". For example, five rows give 72 characters.
      EXPECT_EQ(lines[static_cast<std::size_t>(j + 1)].size(),
                8u + 3u * c.Rows + 11 + 15 + 6 + 10 + 7);
    }
  }
  // A readable example: the first species line of the full system at 1 atm.
  Build(DefaultFeed(), 1273.15);
  // The first 23 characters are the 8-character name followed by five 3-character row entries.
  EXPECT_EQ(rig.viewer.Lines()[2].substr(0, 23), "     H2S  2  1  0  0  0");
}

// Pressure 0 or below, or a CO2 Gibbs energy of -1e9 in all 24 table rows, makes the Sigma
// computation fail. The status becomes -1 before anything is traced, and no message is written at
// this level.
TEST_F(ConstraintMatrix, ArithmeticFaultsFailTheSolveBeforeTheTrace) {
  struct Case {
    const char* Name;
    Composition Input;
    double PressureAtm;
    DataBank Bank;
  };
  DataBank huge = ShippedBank();
  for (int row = 1; row <= 24; ++row) huge.GibbsTable[row][5] = -1e9;  // CO2: exp overflows
  const Case cases[] = {
      {"pressure 0", DefaultFeed(), 0.0, ShippedBank()},
      {"negative pressure", DefaultFeed(), -1.0, ShippedBank()},
      {"Sigma overflows", DefaultFeed(), 1.0, huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SolverRig local(c.Bank);
    local.PrepareStart(c.Input, 1273.15, c.PressureAtm);
    // Straight to the constraint system, as the estimate calls it.
    local.solver.State().ElementCount = 5;
    local.solver.BuildExtendedMatrix();
    EXPECT_EQ(local.solver.State().SolveStatus, -1);
    EXPECT_TRUE(local.viewer.Lines().empty());
    EXPECT_TRUE(local.messages.Lines().empty());
  }
}

// Holding H2S (slot 5) fails the build when the reduced system is chosen, whether the slot is held
// alone or with the other four, and no trace is written.
TEST_F(ConstraintMatrix, HydrogenSulfideRestrictionHasNoColumnInTheReducedSystem) {
  for (const auto& slots :
       {std::array<double, 5>{0, 0, 0, 0, 1.0}, std::array<double, 5>{0.1, 0.1, 0.1, 0.1, 1.0}}) {
    Build(Excess(), 1273.15, 1.0, Slots(slots));
    EXPECT_TRUE(s.ReducedSystem);
    EXPECT_EQ(s.SolveStatus, -1);
    EXPECT_TRUE(rig.viewer.Lines().empty());
  }
}

// Throws on every line, so the first trace line written aborts the solve.
class FailingSink final : public LineSink {
 public:
  void WriteLine(std::string_view) override {
    throw IoError("visor.vis: write failed: No space left on device");
  }
};

// A trace write that throws leaves the solver as an IoError; it does not become a failed status,
// and no message is written.
TEST_F(ConstraintMatrix, AFailedTraceWriteIsAnErrorNotAFailedSolve) {
  FailingSink full;
  MemorySink messages;
  EquilibriumSolver solver(ShippedBank(), {full, messages});
  EXPECT_THROW(solver.SolveRestrictedEquilibrium(DefaultFeed(), {}, 1273.15, 1.0), IoError);
  EXPECT_TRUE(messages.Lines().empty());
}

}  // namespace
}  // namespace tav::testing
