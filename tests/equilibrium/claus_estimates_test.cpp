// The Claus reaction extents (sulfur as S2 or as S8) and the sulfur-vapour split of the initial
// estimate.

#include <gtest/gtest.h>

#include <cmath>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

// Chooses which sulfur product the Claus extent forms and which extent method the fixture calls.
enum class Form { S2, S8 };

// Starting amounts of the four species in the reaction, with the temperature and pressure given to
// the extent.
struct ClausCase {
  Form Shape;
  double TemperatureK, PressureAtm;
  double H2S, SO2, H2O, Product;
};

// The reference to the solver's state lets the tests set and read Temperature, Pressure and
// StandardGibbs directly.
struct Claus : ::testing::Test {
  SolverRig rig;
  EquilibriumState& s = rig.solver.State();

  // ComputeStandardGibbs takes no temperature, so the state's temperature is set first.
  void AtTemperature(double t) {
    s.Temperature = t;
    rig.solver.ComputeStandardGibbs();
  }
  void Run(Form form, SpeciesAmounts amounts, SpeciesAmounts& out, double t, double p) {
    if (form == Form::S2)
      rig.solver.ClausExtentS2(amounts, out, t, p);
    else
      rig.solver.ClausExtentS8(amounts, out, t, p);
  }
};

TEST_F(Claus, ExtentKeepsTheReactionProportionsAndSolvesTheMassAction) {
  const ClausCase cases[] = {
      {Form::S8, 400.0, 1.0, 3.0, 1.0, 2.0, 0.0},
      {Form::S8, 650.0, 1.0, 100.0, 58.0, 249.0, 0.0},
      {Form::S8, 900.0, 2.0, 2.0, 1.0, 5.0, 0.3},
      {Form::S8, 999.0, 0.5, 40.0, 30.0, 60.0, 1.0},
      {Form::S2, 1050.0, 1.0, 3.0, 1.0, 2.0, 0.0},
      {Form::S2, 1300.0, 1.0, 180.0, 58.0, 300.0, 0.0},
      {Form::S2, 1800.0, 2.0, 20.0, 30.0, 40.0, 5.0},
      {Form::S2, 2400.0, 0.5, 3.0, 1.0, 2.0, 0.0},
  };
  for (const ClausCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.Shape == Form::S2 ? "S2 " : "S8 ") << c.TemperatureK
                                      << " K, H2S " << c.H2S << ", SO2 " << c.SO2);
    // The Gibbs energies are computed at the case temperature, then temperature and pressure are
    // zeroed; the later equality checks thus show that the extent call stores its own t and p.
    AtTemperature(c.TemperatureK);
    s.Temperature = 0.0;
    s.Pressure = 0.0;
    const int product = c.Shape == Form::S2 ? sp::S2 : sp::S8;
    // Moles of product per mole of SO2 consumed: 2 H2S + SO2 gives 3/2 S2 or 3/8 S8, plus 2 H2O.
    const double perSulfurDioxide = c.Shape == Form::S2 ? 1.5 : 0.375;
    SpeciesAmounts in{};
    // Distinct fillers (101 to 114) make any entry changed by mistake visible.
    for (int i = 1; i <= 14; ++i) in[i] = 100.0 + i;  // untouched entries must stay so
    in[sp::H2S] = c.H2S;
    in[sp::SO2] = c.SO2;
    in[sp::H2O] = c.H2O;
    in[product] = c.Product;
    SpeciesAmounts out = in;
    Run(c.Shape, in, out, c.TemperatureK, c.PressureAtm);
    // An empty message log means the secant search settled.
    EXPECT_TRUE(rig.messages.Lines().empty());
    EXPECT_EQ(s.Temperature, c.TemperatureK);
    EXPECT_EQ(s.Pressure, c.PressureAtm);
    for (int i = 1; i <= 14; ++i)
      if (i != sp::H2S && i != sp::SO2 && i != sp::H2O && i != product) {
        EXPECT_EQ(out[i], in[i]);
      }

    // Measures the extent by the SO2 consumed. If xi were 0.9 in the first case, H2S would fall
    // from 3 to 1.2, H2O would rise from 2 to 3.8, and S8 would rise from 0 to 0.3375.
    const double xi = c.SO2 - out[sp::SO2];
    EXPECT_NEAR(c.H2S - out[sp::H2S], 2.0 * xi, 1e-9 * c.H2S);
    EXPECT_NEAR(out[sp::H2O] - c.H2O, 2.0 * xi, 1e-9 * c.H2O);
    EXPECT_NEAR(out[product] - c.Product, perSulfurDioxide * xi, 1e-9 * c.SO2);

    // K = n(product)^nu n(H2O)^2 / (n(H2S)^2 n(SO2)) (P/N)^dn, N the total of the four amounts.
    const auto& g = s.StandardGibbs;
    const double deltaG =
        perSulfurDioxide * g[product] + 2 * g[sp::H2O] - 2 * g[sp::H2S] - g[sp::SO2];
    const double lnK = -deltaG / (kGasConstant * c.TemperatureK);
    // N counts only the four reacting species, not the filler entries.
    const double total = out[sp::H2S] + out[sp::SO2] + out[sp::H2O] + out[product];
    // Change in moles: 1.5 + 2 - 2 - 1 = 0.5 for S2, and 0.375 + 2 - 2 - 1 = -0.625 for S8.
    const double deltaN = c.Shape == Form::S2 ? 0.5 : -0.625;
    const double lnQ = perSulfurDioxide * std::log(out[product]) + 2 * std::log(out[sp::H2O]) -
                       2 * std::log(out[sp::H2S]) - std::log(out[sp::SO2]) +
                       deltaN * std::log(c.PressureAtm / total);
    EXPECT_NEAR(lnQ, lnK, 1e-6);
  }
}

// With only H2S and H2O present, the extent call must leave the amounts as they are and log
// nothing.
TEST_F(Claus, WithoutSulfurDioxideOrProductTheEstimateIsUnchanged) {
  AtTemperature(900.0);
  for (Form form : {Form::S2, Form::S8}) {
    SpeciesAmounts in{};
    in[sp::H2S] = 7.0;
    in[sp::H2O] = 3.0;
    SpeciesAmounts out = in;
    Run(form, in, out, 900.0, 1.0);
    EXPECT_EQ(out, in);
    EXPECT_TRUE(rig.messages.Lines().empty());
  }
}

// Checked both at zero and at 2.5 mol of each, and for both product forms.
TEST_F(Claus, EqualHydrogenSulfideAndSulfurDioxideMakeTheSecantDivideByZero) {
  AtTemperature(900.0);
  for (Form form : {Form::S2, Form::S8}) {
    for (double amount : {0.0, 2.5}) {
      SpeciesAmounts in{};
      in[sp::H2S] = amount;
      in[sp::SO2] = amount;
      in[sp::H2O] = 1.0;
      SpeciesAmounts out = in;
      EXPECT_THROW(Run(form, in, out, 900.0, 1.0), NumericFailure) << amount;
    }
  }
}

TEST_F(Claus, ASearchThatDoesNotSettleLeavesTheAmountsAndSaysSo) {
  // At 2400 K the S8 form's residual is flat near 0 and the secant wanders for 99 steps.
  AtTemperature(2400.0);
  SpeciesAmounts in{};
  in[sp::H2S] = 3.0;
  in[sp::SO2] = 1.0;
  in[sp::H2O] = 2.0;
  SpeciesAmounts out = in;
  // The S8 method is called directly, since this case applies to that form only.
  rig.solver.ClausExtentS8(in, out, 2400.0, 1.0);
  // On failure the estimate keeps its input amounts, and the two-line error is the only trace of
  // it.
  EXPECT_EQ(out, in);
  EXPECT_EQ(rig.messages.Lines(),
            (std::vector<std::string>{"*****Error.",
                                      "     Los valores iniciales no se han podido estimar."}));
}

// SulfurVector entries 1, 2 and 3 hold S2, S6 and S8, in that order.
struct SplitCase {
  double TemperatureK, PressureAtm;
  double S2, S6, S8;
};

TEST_F(Claus, SplitKeepsTheSulfurAtomsInTheProportionsOfSulfurVapour) {
  const SplitCase cases[] = {{700.0, 1.0, 0.0, 0.0, 1.0},  {850.0, 1.0, 2.0, 1.0, 3.0},
                             {1000.0, 1.0, 5.0, 0.0, 0.0}, {900.0, 0.5, 0.0, 0.0, 40.0},
                             {750.0, 2.0, 0.1, 0.2, 0.3},  {400.0, 1.0, 0.0, 0.0, 8.0},
                             {2000.0, 1.0, 1.0, 1.0, 1.0}};
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.TemperatureK << " K " << c.PressureAtm << " atm");
    // The state's temperature and Gibbs energies are wiped so that stale values from an earlier
    // case cannot satisfy the checks below.
    s.Temperature = 0.0;
    s.StandardGibbs.Fill(0.0);
    SulfurVector in{};
    in[1] = c.S2;
    in[2] = c.S6;
    in[3] = c.S8;
    SulfurVector split{};
    rig.solver.RedistributeSulfur(in, split, c.TemperatureK, c.PressureAtm);
    EXPECT_EQ(s.Temperature, c.TemperatureK);
    EXPECT_EQ(s.Pressure, c.PressureAtm);
    EXPECT_TRUE(rig.messages.Lines().empty());
    // Sulfur atoms to be conserved; the 850 K case holds 2·2 + 6·1 + 8·3 = 34.
    const double atoms = 2 * c.S2 + 6 * c.S6 + 8 * c.S8;
    EXPECT_NEAR(2 * split[1] + 6 * split[2] + 8 * split[3], atoms, 1e-12 * atoms);

    // It recomputed the Gibbs energies at its temperature; with them, the vapour's fractions
    // satisfy S6 = 3 S2 and S8 = 4 S2 at the pressure given.
    const auto& g = s.StandardGibbs;
    // Both relations compare the log of the partial pressures against -ΔG/RT for 3 S2 → S6 and 4
    // S2 → S8.
    const double rt = kGasConstant * c.TemperatureK;
    const double total = split[1] + split[2] + split[3];
    const double y2 = split[1] / total, y6 = split[2] / total, y8 = split[3] / total;
    EXPECT_NEAR(std::log(y6 * c.PressureAtm) - 3 * std::log(y2 * c.PressureAtm),
                -(g[sp::S6] - 3 * g[sp::S2]) / rt, 1e-8);
    EXPECT_NEAR(std::log(y8 * c.PressureAtm) - 4 * std::log(y2 * c.PressureAtm),
                -(g[sp::S8] - 4 * g[sp::S2]) / rt, 1e-8);
  }
}

// One S8 and four S2 both carry 8 atoms, so both inputs must give the same split; no atoms give
// all zeros.
TEST_F(Claus, SplitDependsOnlyOnTheNumberOfAtoms) {
  SulfurVector a{}, b{}, zeros{}, splitA{}, splitB{}, splitZero{};
  a[3] = 1.0;
  b[1] = 4.0;
  rig.solver.RedistributeSulfur(a, splitA, 800.0, 1.0);
  rig.solver.RedistributeSulfur(b, splitB, 800.0, 1.0);
  rig.solver.RedistributeSulfur(zeros, splitZero, 800.0, 1.0);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_DOUBLE_EQ(splitA[j], splitB[j]);
    EXPECT_EQ(splitZero[j], 0.0);
  }
}

TEST_F(Claus, SplitThatDoesNotConvergeSaysSoOnceAndStillKeepsTheAtoms) {
  // At 1e-100 atm the root is so small that 150 Newton steps from 10 do not reach it.
  SulfurVector in{}, split{};
  in[3] = 1.0;
  rig.solver.RedistributeSulfur(in, split, 900.0, 1e-100);
  EXPECT_EQ(rig.messages.Lines(),
            (std::vector<std::string>{"*****Error.",
                                      "     No se ha calculado la redistribución de azufre."}));
  // Even without convergence the split still holds the 8 atoms of the one S8 put in.
  EXPECT_NEAR(2 * split[1] + 6 * split[2] + 8 * split[3], 8.0, 1e-12);
}

// A pressure of zero or below throws rather than logging a message.
TEST_F(Claus, SplitAtAPressureThatIsNotPositiveIsANumericFailure) {
  for (double p : {0.0, -1.0}) {
    SulfurVector in{}, split{};
    in[3] = 1.0;
    EXPECT_THROW(rig.solver.RedistributeSulfur(in, split, 900.0, p), NumericFailure) << p;
  }
}

}  // namespace
}  // namespace tav::testing
