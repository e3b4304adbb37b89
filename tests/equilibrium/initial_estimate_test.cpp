// The initial composition estimate, the choice of the full or the oxygen-excess system, and the
// start multipliers.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "solver_fixture.hpp"

namespace tav::testing {
namespace {

Composition Furnace() {  // the default feed: H2S to O2 well above 2/3
  return DefaultFeed();
}

// Each test gets a fresh rig. The reference s binds to the solver's state only after rig exists,
// because members are initialised in declaration order, so rig must stay declared first. Reads
// through s always see the state left by the latest call.
struct InitialEstimate : ::testing::Test {
  SolverRig rig;
  EquilibriumState& s = rig.solver.State();

  // Steps before the temperature bands, by hand, for a full-system input.
  static SpeciesAmounts BeforeBands(const Composition& l) {
    // Value-initialised, so S2, S6, S8 and H2 stay zero here and only the band code below sets
    // them.
    SpeciesAmounts y{};
    y[sp::CO] = 0.015 * l[sp::CO2];
    y[sp::CO2] = l[sp::CO2];
    y[sp::COS] = 0.0003 * l[sp::H2S];
    y[sp::CS2] = 0.00015 * l[sp::H2S];
    y[sp::NH3] = 0.005 * l[sp::NH3];
    // Each NH3 is burnt to 0.5 N2 and 1.5 H2O using 0.75 O2, with 0.5% of the NH3 kept. The O2 can
    // go negative here, for example NH3 2 with no O2 gives -1.5.
    y[sp::N2] = 0.5 * l[sp::NH3] + l[sp::N2];
    y[sp::H2O] = 1.5 * l[sp::NH3] + l[sp::H2O];
    y[sp::O2] = l[sp::O2] - 0.75 * l[sp::NH3];
    // With no O2 nothing burns. The O2 is reset to zero, which also drops any negative value left
    // above, while H2S and SO2 pass through unchanged and the NH3 share of H2O stays.
    if (l[sp::O2] == 0.0) {
      y[sp::O2] = 0.0;
      y[sp::H2S] = l[sp::H2S];
      y[sp::SO2] = l[sp::SO2];
    } else {
      // Each O2 burns 2/3 of an H2S, so O2 3 burns 2 H2S into 2 SO2 and 2 H2O. The arithmetic
      // stays in long double until each cast to double.
      const long double burnt = 2.0L / 3.0L * l[sp::O2];
      y[sp::H2S] = static_cast<double>(l[sp::H2S] - burnt);
      y[sp::SO2] = static_cast<double>(burnt + l[sp::SO2]);
      // H2O is rewritten from the input water and the burnt H2S alone, replacing the value that
      // held the NH3 share.
      y[sp::H2O] = static_cast<double>(burnt + l[sp::H2O]);
      y[sp::O2] = 0.0;
    }
    return y;
  }

  // The tolerance is relative with a floor. An expected zero allows 1e-11 * 1e-3 = 1e-14, and an
  // expected 10 allows about 1e-10.
  void ExpectClose(const SpeciesAmounts& actual, const SpeciesAmounts& expected) {
    for (int i = 1; i <= 14; ++i)
      EXPECT_NEAR(actual[i], expected[i], 1e-11 * (std::fabs(expected[i]) + 1e-3))
          << SpeciesNames[i];
  }
};

TEST_F(InitialEstimate, FullSystemBandsFollowTheirRules) {
  // The pairs 699.99/700.0 and 1000.0/1000.01 straddle the band edges. 700 and 1000 both fall in
  // the middle band, because the first test is strict and the second inclusive.
  const double temperatures[] = {300.0,  650.0,   699.99, 700.0, 850.0,
                                 1000.0, 1000.01, 1050.0, 1500.0};
  // The default feed takes the burning branch of BeforeBands, and the oxygen-free feed takes the
  // pass-through branch.
  for (const Composition& input :
       {Furnace(),
        Feed({{sp::H2S, 30}, {sp::SO2, 10}, {sp::H2O, 5}, {sp::CO2, 2}, {sp::N2, 50}})}) {
    for (double t : temperatures) {
      SCOPED_TRACE(::testing::Message() << t << " K, H2S " << input[sp::H2S]);
      // PrepareStart must come first; EstimateInitialComposition works on the state it sets up.
      rig.PrepareStart(input, t);
      rig.solver.EstimateInitialComposition();
      ASSERT_EQ(s.SolveStatus, 1);
      EXPECT_FALSE(s.ReducedSystem);
      EXPECT_EQ(s.SpeciesCount, 14);
      EXPECT_EQ(s.ElementCount, 5);

      // The expected estimate from the pieces, each tested on its own.
      SpeciesAmounts y = BeforeBands(input);
      // H2 below scales on the input H2S, not on the amount left after burning.
      const double l1 = input[sp::H2S];
      if (t < 700.0) {
        // The same array is both source and target, so the extent is applied in place.
        rig.solver.ClausExtentS8(y, y, t, 1.0);
        y[sp::S2] = y[sp::S6] = y[sp::H2] = 0.0;
      } else if (t <= 1000.0) {
        rig.solver.ClausExtentS8(y, y, t, 1.0);
        SulfurVector sulfur{}, split{};
        // The sulfur vectors are 1-based with slot 3 for S8. The split comes back as S2, S6 and S8
        // in slots 1 to 3.
        sulfur[3] = y[sp::S8];
        rig.solver.RedistributeSulfur(sulfur, split, t, 1.0);
        y[sp::S2] = split[1];
        y[sp::S6] = split[2];
        y[sp::S8] = split[3];
        y[sp::H2] = 0.000001 * l1;
      } else {
        rig.solver.ClausExtentS2(y, y, t, 1.0);
        y[sp::S6] = y[sp::S8] = 0.0;
        // The H2 factor is linear in T. At 1273.15 K it is 0.000347 * 1273.15 - 0.37 ≈ 0.0718 of
        // the input H2S, and it turns negative below about 1066.28 K.
        y[sp::H2] = (0.000347 * t - 0.37) * l1;
        // If the H2S covers the H2, one H2S is taken per H2; otherwise the H2 is divided by 1.5
        // first. Either way each H2 adds half an S2.
        const double f = y[sp::H2S] >= y[sp::H2] ? 1.0 : 1.5;
        y[sp::H2S] -= y[sp::H2] / f;
        y[sp::S2] += y[sp::H2] / 2;
      }
      ExpectClose(s.InitialAmounts, y);
      // Between 1000 K and the zero of the H2 factor, a positive input H2S gives a negative H2
      // estimate. The estimate is expected to keep that value rather than clamp it.
      if (t > 1000.0 && t < 0.37 / 0.000347) {
        EXPECT_LT(s.InitialAmounts[sp::H2], 0.0);
      }
    }
  }
}

TEST_F(InitialEstimate, WithoutOxygenTheClausEstimateStartsFromTheInput) {
  const Composition input =
      Feed({{sp::H2S, 12}, {sp::SO2, 4}, {sp::H2O, 9}, {sp::CO2, 1}, {sp::NH3, 2}, {sp::N2, 30}});
  rig.PrepareStart(input, 500.0);
  rig.solver.EstimateInitialComposition();
  ASSERT_EQ(s.SolveStatus, 1);
  EXPECT_FALSE(s.ReducedSystem);
  const auto& y = s.InitialAmounts;
  EXPECT_EQ(y[sp::O2], 0.0);
  // At 500 K the S8 band applies, and each unit of extent makes 0.375 S8 from 2 H2S and 1 SO2. The
  // extent is therefore recovered from S8 and checked against each species it moves.
  const double xi = y[sp::S8] / 0.375;
  EXPECT_NEAR(y[sp::H2S], 12.0 - 2 * xi, 1e-12);
  EXPECT_NEAR(y[sp::SO2], 4.0 - xi, 1e-12);
  EXPECT_NEAR(y[sp::H2O], 1.5 * 2 + 9.0 + 2 * xi, 1e-12);  // the NH3 share kept
  EXPECT_DOUBLE_EQ(y[sp::N2], 0.5 * 2 + 30.0);
  EXPECT_DOUBLE_EQ(y[sp::NH3], 0.005 * 2);
}

struct ReducedCase {
  const char* Name;
  Composition Input;
  double TemperatureK;
  // The system choice expected for Input at TemperatureK.
  bool Reduced;
};

TEST_F(InitialEstimate, OxygenExcessChoosesTheReducedSystemAndBurnsTheInput) {
  // H2S/O2 exactly 2/3 takes the oxygen-excess system. The case at 2.000001 H2S does not, so the
  // choice includes the ratio 2/3 itself.
  const Composition exact = Feed({{sp::H2S, 2}, {sp::O2, 3}, {sp::CO2, 1}, {sp::N2, 5}});
  // The O2 needs of this feed are 1.5 for the H2S, 0.3 for the NH3 and 1.0 for the S2, 2.8 in all,
  // so 0.2 of the 3 O2 is left.
  const Composition burnt = Feed({{sp::H2S, 1},
                                  {sp::SO2, 1},
                                  {sp::O2, 3},
                                  {sp::H2O, 0.5},
                                  {sp::NH3, 0.4},
                                  {sp::N2, 10},
                                  {sp::CO2, 1},
                                  {sp::S2, 0.5}});
  // The same with more S2 than the oxygen left after the H2S and NH3 can burn.
  Composition shortOfOxygen = burnt;
  // S2 0.7 needs 1.4 O2, bringing the total need to 3.2 against 3, so this variant stays in the
  // full system.
  shortOfOxygen[sp::S2] = 0.7;
  const Composition above = Feed({{sp::H2S, 2.000001}, {sp::O2, 3}, {sp::CO2, 1}, {sp::N2, 5}});
  const ReducedCase cases[] = {{"ratio exactly 2/3", exact, 1273.15, true},
                               {"ratio exactly 2/3, S8 band", exact, 500.0, true},
                               {"burn example with NH3 and S2", burnt, 900.0, true},
                               {"ratio just above 2/3", above, 1273.15, false},
                               {"oxygen short of the S2", shortOfOxygen, 900.0, false}};
  for (const ReducedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    rig.PrepareStart(c.Input, c.TemperatureK);
    rig.solver.EstimateInitialComposition();
    ASSERT_EQ(s.SolveStatus, 1);
    ASSERT_EQ(s.ReducedSystem, c.Reduced);
    if (!c.Reduced) {
      EXPECT_EQ(s.SpeciesCount, 14);
      continue;
    }
    EXPECT_EQ(s.SpeciesCount, 8);
    EXPECT_EQ(s.ElementCount, 4);
    EXPECT_EQ(s.ConstraintCount, 4);
    // The system's species in their order. CO, COS, CS2 and H2 take positions 5 to 8, as the
    // ReducedPosition checks below confirm.
    const int list[] = {2, 3, 5, 14, 4, 6, 7, 12};
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(s.SystemSpecies[j], list[j - 1]);
    EXPECT_EQ(s.ReducedPosition[sp::CO], 5);
    EXPECT_EQ(s.ReducedPosition[sp::COS], 6);
    EXPECT_EQ(s.ReducedPosition[sp::CS2], 7);
    EXPECT_EQ(s.ReducedPosition[sp::H2], 8);

    // H2S, NH3 and the sulfur vapour burnt in the input: H, S and O kept, nitrogen moved to the
    // inert.
    const Composition& l = c.Input;
    const auto& in = s.InputAmounts;
    EXPECT_EQ(in[sp::H2S], 0.0);
    EXPECT_EQ(in[sp::NH3], 0.0);
    EXPECT_EQ(in[sp::S2], 0.0);
    // For the burnt case the expected amounts are SO2 1 + 1 + 2 * 0.5 = 3, H2O 0.5 + 1 + 0.6 =
    // 2.1, O2 3 - 1.5 - 0.3 - 1.0 = 0.2 and N2 10 + 0.2 = 10.2.
    EXPECT_DOUBLE_EQ(in[sp::SO2], l[sp::SO2] + l[sp::H2S] + 2 * l[sp::S2]);
    EXPECT_DOUBLE_EQ(in[sp::H2O], l[sp::H2O] + l[sp::H2S] + 1.5 * l[sp::NH3]);
    EXPECT_DOUBLE_EQ(in[sp::O2], l[sp::O2] - 1.5 * l[sp::H2S] - 0.75 * l[sp::NH3] - 2 * l[sp::S2]);
    EXPECT_DOUBLE_EQ(in[sp::N2], l[sp::N2] + 0.5 * l[sp::NH3]);
    // An exact comparison: the inert amount is the burnt N2 itself.
    EXPECT_EQ(s.InertAmount, in[sp::N2]);
    Composition after{};
    // Only the 14 system species are copied; the rest of after stays zero from its initialiser.
    for (int i = 1; i <= 14; ++i) after[i] = in[i];
    for (Element e : {Element::H, Element::S, Element::O})
      EXPECT_NEAR(ElementTotal(e, after), ElementTotal(e, l), 1e-12);

    // No Claus estimate: the traces of sulfur vapour and H2 stay, whatever the band.
    const double ratio = l[sp::H2S] / l[sp::O2];
    for (int i : {sp::S2, sp::S6, sp::S8, sp::H2})
      EXPECT_DOUBLE_EQ(s.InitialAmounts[i], 0.00001 * l[sp::H2S] * ratio) << SpeciesNames[i];
    EXPECT_DOUBLE_EQ(s.InitialAmounts[sp::H2S], 0.000001 * l[sp::H2S]);
    EXPECT_TRUE(rig.messages.Lines().empty());
  }
}

TEST_F(InitialEstimate, RestrictedSpeciesStartAtTheirAmountsAndFractionsAreAbsolute) {
  struct Case {
    const char* Name;
    Composition Input;
    double TemperatureK;
    std::array<double, 5> Restrictions;
  };
  const Case cases[] = {
      {"full system, all five", Furnace(), 1273.15, {0.1, 0.02, 15.0, 0.5, 60.0}},
      {"full system, negative H2", Furnace(), 650.0, {0, 0, -3.0, 0, 0}},
      {"reduced system, COS and H2",
       Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::N2, 150}}),
       1273.15,
       {0.01, 0, 0.2, 0, 0}},
      {"negative H2 estimate above 1000 K", Furnace(), 1020.0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RestrictionAmounts r{};
    // Slots are copied 0-based into 1-based RestrictionAmounts. A zero slot is inactive, and a
    // non-zero slot k restricts RestrictedSpecies[k].
    for (int k = 1; k <= 5; ++k) r[k] = c.Restrictions[static_cast<std::size_t>(k - 1)];
    rig.PrepareStart(c.Input, c.TemperatureK, 1.0, r);
    rig.solver.EstimateInitialComposition();
    ASSERT_EQ(s.SolveStatus, 1);
    for (int k = 1; k <= 5; ++k)
      if (r[k] != 0.0) {
        EXPECT_EQ(s.InitialAmounts[RestrictedSpecies[k]], r[k]);
      }
    // The sum is signed. Each fraction is the absolute value of amount over sum, so a negative
    // amount still gives a non-negative fraction.
    double sum = 0.0;
    for (int i = 1; i <= 14; ++i) sum += s.InitialAmounts[i];
    for (int i = 1; i <= 14; ++i) {
      EXPECT_GE(s.InitialFractions[i], 0.0);
      EXPECT_NEAR(s.InitialFractions[i], std::fabs(s.InitialAmounts[i] / sum), 1e-15)
          << SpeciesNames[i];
    }
  }
}

struct StartCase {
  const char* Name;
  Composition Input;
  double TemperatureK;
  std::array<double, 5> Restrictions;
  // Eleven entries, so that Basis[m] stays readable for the largest m of 10.
  std::array<int, 11> Basis;  // expected BasisSpecies[1..M], 0 beyond M
};

TEST_F(InitialEstimate, StartMultipliersReproduceTheBasisSpeciesFractions) {
  const Composition excess =
      Feed({{sp::H2S, 20}, {sp::O2, 40}, {sp::CO2, 3}, {sp::H2O, 3}, {sp::N2, 150}});
  // Each active restriction adds one row to the five element rows, so the expected lists grow from
  // five to seven and then to ten entries.
  const StartCase cases[] = {
      {"full, S8 band", Furnace(), 650.0, {}, {1, 2, 5, 10, 13}},
      {"full, 700 K takes S2", Furnace(), 700.0, {}, {1, 2, 5, 8, 13}},
      {"full, 1273 K", Furnace(), 1273.15, {}, {1, 2, 5, 8, 13}},
      {"full, H2S and CO restricted",
       Furnace(),
       1273.15,
       {0, 0, 0, 0.4, 70.0},
       {3, 2, 5, 8, 13, 4, 1}},
      {"full, all five restricted",
       Furnace(),
       1273.15,
       {0.1, 0.02, 15.0, 0.5, 60.0},
       {3, 2, 5, 8, 13, 6, 7, 12, 4, 1}},
      {"reduced", excess, 1273.15, {}, {1, 2, 3, 4}},
      {"reduced, CS2 and H2 restricted", excess, 1273.15, {0, 1e-4, 0.3, 0, 0}, {1, 2, 3, 4, 7, 8}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RestrictionAmounts r{};
    for (int k = 1; k <= 5; ++k) r[k] = c.Restrictions[static_cast<std::size_t>(k - 1)];
    rig.PrepareStart(c.Input, c.TemperatureK, 1.0, r);
    // Only InitializeMultipliers runs after PrepareStart. The fractions checked below are read
    // from the same state afterwards.
    rig.solver.InitializeMultipliers();
    ASSERT_EQ(s.SolveStatus, 1);
    const int m = s.ConstraintCount;
    for (int i = 1; i <= 10; ++i)
      if (i <= m) {
        EXPECT_EQ(s.BasisSpecies[i], c.Basis[static_cast<std::size_t>(i - 1)]) << i;
      }
    // Together with the loop above, this makes the basis list match exactly. A solver with fewer
    // rows leaves a non-zero expected entry at Basis[m].
    EXPECT_EQ(c.Basis[static_cast<std::size_t>(m)], 0) << "more rows than expected";

    // pi from lambda, then x_b = Sigma_b exp(sum_k a_kb pi_k) must be the estimate's fraction.
    std::array<double, 11> pi{};
    double shift = 0.0;
    for (int k = 2; k <= m; ++k) {
      pi[static_cast<std::size_t>(k)] = s.Multipliers[k];
      shift += s.RowRatios[k] * s.Multipliers[k];
    }
    // Row 1 is recovered by removing the other rows' weighted multipliers. For example,
    // multipliers (1, 2) with RowRatios[2] = 0.5 give pi = (0, 2).
    pi[1] = s.Multipliers[1] - shift;
    for (int i = 1; i <= m; ++i) {
      const int b = s.BasisSpecies[i];
      double exponent = std::log(s.Sigma[b]);
      for (int k = 1; k <= m; ++k)
        exponent += s.ExtendedMatrix[k][b] * pi[static_cast<std::size_t>(k)];
      // b is a system position; SystemSpecies maps it to the species index that InitialFractions
      // uses.
      const double fraction = s.InitialFractions[s.SystemSpecies[b]];
      EXPECT_NEAR(std::exp(exponent), fraction, 1e-9 * fraction) << "basis " << b;
    }
  }
}

TEST_F(InitialEstimate, FailuresMarkTheSolveWithoutAMessage) {
  struct Case {
    const char* Name;
    Composition Input;
    double TemperatureK;
  };
  // Both cases must end with status -1 and an empty message log.
  const Case cases[] = {
      {"nothing at all", Composition{}, 1273.15},
      {"equal H2S and SO2, no O2", Feed({{sp::H2S, 5}, {sp::SO2, 5}, {sp::CO2, 1}, {sp::N2, 9}}),
       800.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture's rig is shared by both cases, so its log is cleared before each one.
    rig.messages.Clear();
    rig.PrepareStart(c.Input, c.TemperatureK);
    rig.solver.InitializeMultipliers();
    EXPECT_EQ(s.SolveStatus, -1);
    EXPECT_TRUE(rig.messages.Lines().empty());
  }
}

// A feed without an element has no row for it; the basis species come from the elements present
// and the start point reproduces their estimated fractions.
TEST_F(InitialEstimate, AbsentElementsHaveNoRowAndTheBasisComesFromThePresentOnes) {
  struct Case {
    const char* Name;
    Composition Input;
    std::vector<int> Rows;  // the bank's element rows that remain, in order
    double TemperatureK;
  };
  // The case names show the rows to be 1 H, 2 S, 3 O, 4 C and 5 N. The oxygen-excess feed keeps N2
  // but has no nitrogen row, because its N2 goes to the inert amount.
  const Case cases[] = {
      {"no carbon",
       Feed({{sp::H2S, 10}, {sp::SO2, 3}, {sp::O2, 2}, {sp::N2, 20}}),
       {1, 2, 3, 5},
       1273.15},
      {"no nitrogen",
       Feed({{sp::H2S, 10}, {sp::SO2, 3}, {sp::O2, 2}, {sp::CO2, 1}}),
       {1, 2, 3, 4},
       1273.15},
      {"no hydrogen: sulfur normalises",
       Feed({{sp::SO2, 5}, {sp::CO2, 1}, {sp::N2, 9}}),
       {2, 3, 4, 5},
       1273.15},
      {"no carbon, no nitrogen, cold",
       Feed({{sp::H2S, 10}, {sp::O2, 4}, {sp::H2O, 2}}),
       {1, 2, 3},
       500.0},
      {"oxygen excess without carbon",
       Feed({{sp::H2S, 10}, {sp::O2, 40}, {sp::N2, 100}}),
       {1, 2, 3},
       1273.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    rig.PrepareStart(c.Input, c.TemperatureK);
    rig.solver.InitializeMultipliers();
    ASSERT_EQ(s.SolveStatus, 1);
    const int m = s.ConstraintCount;
    ASSERT_EQ(m, static_cast<int>(c.Rows.size()));
    EXPECT_EQ(s.ElementCount, m);
    // Every system species' column must equal the bank's columns restricted to the remaining rows,
    // and its entries in each dropped row must be zero.
    for (int j = 1; j <= s.SpeciesCount; ++j) {
      const int species = s.SystemSpecies[j];
      for (int k = 1; k <= m; ++k)
        EXPECT_EQ(s.ExtendedMatrix[k][j],
                  rig.bank.ElementMatrix[c.Rows[static_cast<std::size_t>(k - 1)]][species]);
      // No species of the system holds an absent element.
      for (int e = 1; e <= 5; ++e)
        if (std::find(c.Rows.begin(), c.Rows.end(), e) == c.Rows.end()) {
          EXPECT_EQ(rig.bank.ElementMatrix[e][species], 0) << SpeciesNames[species];
        }
    }
    // Sized m + 1 for 1-based rows; entry 0 is unused.
    std::vector<double> pi(static_cast<std::size_t>(m + 1));
    double shift = 0.0;
    for (int k = 2; k <= m; ++k) {
      pi[static_cast<std::size_t>(k)] = s.Multipliers[k];
      shift += s.RowRatios[k] * s.Multipliers[k];
    }
    pi[1] = s.Multipliers[1] - shift;
    for (int i = 1; i <= m; ++i) {
      const int b = s.BasisSpecies[i];
      double exponent = std::log(s.Sigma[b]);
      for (int k = 1; k <= m; ++k)
        exponent += s.ExtendedMatrix[k][b] * pi[static_cast<std::size_t>(k)];
      const double fraction = s.InitialFractions[s.SystemSpecies[b]];
      EXPECT_NEAR(std::exp(exponent), fraction, 1e-9 * fraction) << "basis " << b;
    }
  }
}

TEST_F(InitialEstimate, ASingularStartSystemFailsWithTheLinearSolversEntry) {
  // A bank whose carbon row repeats the oxygen row: two rows that no basis can tell apart.
  DataBank bank = ShippedBank();
  // Row 4 takes the values of row 3 for all 14 species, so two rows of the start system are
  // identical.
  for (int species = 1; species <= 14; ++species)
    bank.ElementMatrix[4][species] = bank.ElementMatrix[3][species];
  // A separate rig is built on the altered bank, leaving the fixture's rig untouched.
  SolverRig noCarbon(bank);
  noCarbon.PrepareStart(Furnace(), 1273.15);
  noCarbon.solver.InitializeMultipliers();
  EXPECT_EQ(noCarbon.solver.State().SolveStatus, -1);
  // Unlike the failures above, this one writes exactly these two message lines.
  EXPECT_EQ(
      noCarbon.messages.Lines(),
      (std::vector<std::string>{"*****Error.", "     Se ha encontrado una matriz singular."}));
}

}  // namespace
}  // namespace tav::testing
