// The damped Newton iteration on the multipliers, its damping schedule, pass limit and failures,
// and the final amounts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

// Change >= 0.1 gives 0.05, [0.05, 0.1) gives 0.08, [0.01, 0.05) gives 0.2, [0.005, 0.01) gives
// 0.3 and [0.001, 0.005) gives 0.9. Anything smaller gives a full step, and infinity and NaN fall
// to the smallest factor, 0.05.
TEST(StepFactor, DampingSchedule) {
  const struct {
    double Change, Factor;
  } cases[] = {{10.0, 0.05},
               {0.1, 0.05},
               {0.0999999, 0.08},
               {0.05, 0.08},
               {0.0499999, 0.2},
               {0.01, 0.2},
               {0.0099999, 0.3},
               {0.005, 0.3},
               {0.0049999, 0.9},
               {0.001, 0.9},
               {0.000999, 1.0},
               {1e-7, 1.0},
               {0.0, 1.0},
               {1e300, 0.05},
               {std::numeric_limits<double>::infinity(), 0.05},
               {std::numeric_limits<double>::quiet_NaN(), 0.05}};
  // Factors are compared exactly, since each is a fixed constant.
  for (const auto& c : cases)
    EXPECT_EQ(EquilibriumSolver::StepFactor(c.Change), c.Factor) << c.Change;
}

// One row, one species: x = Sigma exp(lambda), F = x - 1, root lambda = -ln Sigma.
struct OneRow : ::testing::Test {
  SolverRig rig;
  EquilibriumState& s = rig.solver.State();

  // Ratio 0 and target 1 make the residual F = Sigma*exp(lambda) - 1. The default Sigma of exp(-1)
  // puts the root at lambda = 1, so the start value sets how many damped passes are needed.
  void Iterate(double startLambda, double sigma = std::exp(-1.0)) {
    s.ConstraintCount = s.ElementCount = s.SpeciesCount = 1;
    s.ExtendedMatrix[1][1] = 1;
    s.ElementTotals[1] = 1.0;
    s.RowRatios[1] = 0.0;
    s.RowTargets[1] = 1.0;
    s.ConstraintMatrix[1][1] = 1.0;
    s.ExponentMatrix[1][1] = 1.0;
    s.Sigma[1] = sigma;
    s.Multipliers[1] = startLambda;
    rig.solver.IterateElementPotentials();
  }
};

// The 700-pass limit is checked before convergence, so a run that reaches the root on pass 700
// still fails and writes the error entry instead of the pass count.
TEST_F(OneRow, ThePassLimitIsTestedBeforeConvergence) {
  // From 414 the iteration settles on its 699th pass; from 415 on its 700th, which fails.
  Iterate(414.0);
  EXPECT_EQ(s.SolveStatus, 1);
  EXPECT_EQ(rig.solver.PassCount(), 699);
  EXPECT_EQ(rig.viewer.Lines(), std::vector<std::string>{" Iteraciones : 699"});
  EXPECT_TRUE(rig.messages.Lines().empty());

  rig.viewer.Clear();
  Iterate(415.0);
  EXPECT_EQ(s.SolveStatus, -1);
  EXPECT_EQ(rig.solver.PassCount(), 700);
  EXPECT_NEAR(s.Multipliers[1], 1.0, 1e-12);  // it had reached the root
  EXPECT_TRUE(rig.viewer.Lines().empty());
  EXPECT_EQ(rig.messages.Lines(),
            (std::vector<std::string>{"*****Error.",
                                      "     Se sobrepasó el número máximo de iteraciones."}));
}

// Convergence is tested only after a pass, so even a start at the root counts one pass and writes
// it.
TEST_F(OneRow, AStartAtTheRootStillTakesOnePass) {
  Iterate(1.0);
  EXPECT_EQ(s.SolveStatus, 1);
  EXPECT_EQ(rig.solver.PassCount(), 1);
  EXPECT_EQ(rig.viewer.Lines(), std::vector<std::string>{" Iteraciones : 1"});
}

// A multiplier of 0 makes the relative change divide by zero, Sigma 0 takes ln 0, and lambda 1e6
// overflows exp. Each fails on the first pass with neither a message nor a trace.
TEST_F(OneRow, ArithmeticFaultsInAPassFailWithoutAMessage) {
  const struct {
    const char* Name;
    double Lambda, Sigma;
  } cases[] = {{"multiplier 0: relative change divides by 0", 0.0, std::exp(-1.0)},
               {"Sigma 0: ln 0", 1.0, 0.0},
               {"mole fraction overflows", 1e6, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    rig.messages.Clear();
    Iterate(c.Lambda, c.Sigma);
    EXPECT_EQ(s.SolveStatus, -1);
    EXPECT_EQ(rig.solver.PassCount(), 1);
    EXPECT_TRUE(rig.messages.Lines().empty());
    EXPECT_TRUE(rig.viewer.Lines().empty());
  }
}

// Two rows, two species, x = (1, 1): the Jacobian is D E^T.
struct TwoRows : ::testing::Test {
  SolverRig rig;
  EquilibriumState& s = rig.solver.State();

  // d fills the constraint matrix and e the exponent matrix, both row-major. Sigma is 1 and every
  // multiplier starts at lambda.
  void Iterate(std::array<double, 4> d, std::array<double, 4> e, double lambda = 0.5) {
    s.ConstraintCount = s.ElementCount = s.SpeciesCount = 2;
    for (int k = 1; k <= 2; ++k) {
      for (int j = 1; j <= 2; ++j) {
        s.ExtendedMatrix[k][j] = 0;
        // 2*(k-1) + j - 1 maps (k, j) to the row-major index. For example, (2, 1) maps to index 2.
        s.ConstraintMatrix[k][j] = d[static_cast<std::size_t>(2 * (k - 1) + j - 1)];
        s.ExponentMatrix[k][j] = e[static_cast<std::size_t>(2 * (k - 1) + j - 1)];
      }
      s.RowRatios[k] = 0.0;
      s.RowTargets[k] = k == 1 ? 1.0 : 0.0;
      s.Sigma[k] = 1.0;
      s.Multipliers[k] = lambda;
    }
    s.LinearSolution.Fill(123.0);  // what an earlier solve might have left
    rig.solver.IterateElementPotentials();
  }
};

// An overflow inside the elimination is reported as LinearStatus 2 with its own message, unlike
// arithmetic faults in the residuals, which write none.
TEST_F(TwoRows, AnArithmeticFaultInTheLinearSolveIsReported) {
  // J = [[1.5e308, 1.5e308], [1.5e308, -1.5e308]]: the elimination overflows a double. With the
  // multipliers at 0 the residuals stay finite.
  Iterate({1.5e308, 0.0, 0.0, 1.5e308}, {1.0, 1.0, 1.0, -1.0}, 0.0);
  ASSERT_EQ(s.SolveStatus, -1);
  EXPECT_EQ(s.LinearStatus, 2);
  EXPECT_EQ(rig.messages.Lines(),
            (std::vector<std::string>{"*****Error.",
                                      "     No se ha podido resolver el sistema lineal."}));
}

// LinearSolution holds 123 from the fill. The multipliers staying at 0.5 show that no step was
// taken from that old content once LinearStatus is 1.
TEST_F(TwoRows, ASingularJacobianEndsTheIterationInsteadOfReusingAnOldStep) {
  Iterate({0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 0.0, 1.0});
  EXPECT_EQ(s.SolveStatus, -1);
  EXPECT_EQ(s.LinearStatus, 1);
  EXPECT_EQ(rig.solver.PassCount(), 1);
  EXPECT_EQ(s.Multipliers[1], 0.5);  // no step taken with the stale solution
  EXPECT_EQ(s.Multipliers[2], 0.5);
  EXPECT_EQ(
      rig.messages.Lines(),
      (std::vector<std::string>{"*****Error.", "     Se ha encontrado una matriz singular."}));
  EXPECT_TRUE(rig.viewer.Lines().empty());
}

// The singular entry is written by the iteration; an error while writing it is the caller's.
TEST(SingularJacobian, AFailureToWriteItsEntryGoesToTheCaller) {
  struct FailingSink final : LineSink {
    void WriteLine(std::string_view) override { throw IoError("mensajes.men: write failed"); }
  } failing;
  NullSink viewer;
  // Messages go to the failing sink. The all-zero constraint matrix makes the Jacobian singular,
  // so writing the singular entry throws and the IoError escapes IterateElementPotentials.
  EquilibriumSolver solver(ShippedBank(), {viewer, failing});
  EquilibriumState& s = solver.State();
  s.ConstraintCount = s.ElementCount = s.SpeciesCount = 2;
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 2; ++j) {
      s.ExtendedMatrix[k][j] = 0;
      s.ConstraintMatrix[k][j] = 0.0;
      s.ExponentMatrix[k][j] = k == j ? 1.0 : 0.0;
    }
    s.RowRatios[k] = 0.0;
    s.RowTargets[k] = k == 1 ? 1.0 : 0.0;
    s.Sigma[k] = 1.0;
    s.Multipliers[k] = 0.5;
  }
  EXPECT_THROW(solver.IterateElementPotentials(), IoError);
}

TEST_F(TwoRows, AnExponentSumOverflowingDownwardsFailsThePass) {
  // t_1 = -1.5e308 - 1.5e308 is -infinity, whose exponential would quietly be 0 and leave the
  // residuals finite.
  Iterate({1.0, 0.0, 0.0, 1.0}, {-1.5e308, 1.0, -1.5e308, 1.0}, 1.0);
  // The pass fails on its first try, writes no message, and leaves the multipliers unchanged.
  EXPECT_EQ(s.SolveStatus, -1);
  EXPECT_EQ(rig.solver.PassCount(), 1);
  EXPECT_TRUE(rig.messages.Lines().empty());
  EXPECT_EQ(s.Multipliers[1], 1.0);
}

// The residuals as the formula reads, row by row: sum_j exp(t_j) (D_ij Sigma_j) - C_i.
double ResidualRowByRow(const EquilibriumState& s, int i) {
  // Each addition is rounded back to a double, following the formula's order term by term, so the
  // result can be compared bit for bit.
  double sum = 0.0;
  for (int j = 1; j <= s.SpeciesCount; ++j) {
    double t = 0.0;
    for (int k = 1; k <= s.ConstraintCount; ++k)
      t = (XReal(t) + XReal(s.ExponentMatrix[k][j]) * s.Multipliers[k]).ToDouble();
    sum = (XReal(sum) + Exp(t) * (XReal(s.ConstraintMatrix[i][j]) * s.Sigma[j])).ToDouble();
  }
  return (XReal(sum) - s.RowTargets[i]).ToDouble();
}

struct PassCase {
  const char* Name;
  Composition Feed;
  double TemperatureK;
  std::array<double, 5> Restrictions;
  bool BreakSymmetry;
};

// Real systems are iterated to convergence, then the work matrix is compared with JacobianEntry
// and the residuals with the row-by-row formula, both with exact equality.
TEST(NewtonPass, SharedWorkGivesTheSameBitsAsTheEntryByEntryFormulas) {
  const Composition excess =
      Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}});
  const PassCase cases[] = {
      {"full, 1273 K", DefaultFeed(), 1273.15, {}, false},
      {"full, 600 K", DefaultFeed(), 600.0, {}, false},
      {"reduced", excess, 1273.15, {}, false},
      {"ten rows", DefaultFeed(), 1273.15, {0.1, 0.02, 15.0, 0.5, 60.0}, false},
      {"exponents not equal to the constraint rows", DefaultFeed(), 1273.15, {}, true},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SolverRig rig;
    RestrictionAmounts r{};
    // This is the same slot mapping as Slots in the constraint matrix tests.
    for (int k = 1; k <= 5; ++k) r[k] = c.Restrictions[static_cast<std::size_t>(k - 1)];
    rig.PrepareStart(c.Feed, c.TemperatureK, 1.0, r);
    rig.solver.InitializeMultipliers();
    EquilibriumState& s = rig.solver.State();
    ASSERT_EQ(s.SolveStatus, 1);
    // Scaling one exponent entry makes the exponent matrix differ from the constraint matrix, so a
    // pass that used one in place of the other would fail the bit comparison.
    if (c.BreakSymmetry) s.ExponentMatrix[3][5] *= 1.0000001;
    rig.solver.IterateElementPotentials();
    ASSERT_EQ(s.SolveStatus, 1);
    // The work matrix still holds the last pass's Jacobian, from the last pass's mole fractions.
    const int m = s.ConstraintCount;
    // The first m columns of AugmentedMatrix must still hold the Jacobian from the last pass.
    for (int i = 1; i <= m; ++i)
      for (int k = 1; k <= m; ++k)
        EXPECT_EQ(s.AugmentedMatrix[i][k], rig.solver.JacobianEntry(i, k)) << i << "," << k;
    // The residuals are recomputed from the final multipliers before the comparison.
    rig.solver.ComputeResiduals();
    for (int i = 1; i <= m; ++i) EXPECT_EQ(s.Residuals[i], ResidualRowByRow(s, i)) << i;
  }
}

// H2S, S2, S6, S8 and NH3 must come out with zero fraction and zero amount. The N2 fraction must
// equal the inert fraction and its amount the inert amount, and all fractions must sum to 1 within
// 1e-9.
TEST(FinalMoles, ReducedSystemIsRearrangedBySpeciesWithTheInertAsN2) {
  SolverRig rig;
  const Composition excess =
      Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}});
  rig.PrepareStart(excess, 1273.15);
  rig.solver.InitializeMultipliers();
  rig.solver.IterateElementPotentials();
  EquilibriumState& s = rig.solver.State();
  ASSERT_EQ(s.SolveStatus, 1);
  rig.solver.ComputeFinalMoles();
  for (int i : {sp::H2S, sp::S2, sp::S6, sp::S8, sp::NH3}) {
    EXPECT_EQ(s.MoleFractions[i], 0.0);
    EXPECT_EQ(s.FinalAmounts[i], 0.0);
  }
  EXPECT_EQ(s.MoleFractions[sp::N2], s.InertFraction);
  EXPECT_NEAR(s.FinalAmounts[sp::N2], s.InertAmount, 1e-6 * s.InertAmount);
  double sum = 0.0;
  for (int i = 1; i <= 14; ++i) sum += s.MoleFractions[i];
  EXPECT_NEAR(sum, 1.0, 1e-9);
}

// ComputeFinalMoles reports this fault by throwing NumericFailure; it does not set a status.
TEST(FinalMoles, ANumericFailureIsNotCaughtHere) {
  SolverRig rig;
  EquilibriumState& s = rig.solver.State();
  s.ConstraintCount = s.ElementCount = s.SpeciesCount = 1;
  s.ExtendedMatrix[1][1] = 0;  // row 1 holds no atom of species 1: its sum is 0
  s.ElementTotals[1] = 1.0;
  s.Sigma[1] = 1.0;
  s.Multipliers[1] = 0.0;
  EXPECT_THROW(rig.solver.ComputeFinalMoles(), NumericFailure);
}

}  // namespace
}  // namespace tav::testing
