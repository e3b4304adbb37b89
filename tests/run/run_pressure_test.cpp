// A run away from 1 atm and with restrictions: every figure of the run must be made at the run's
// pressure and, where the report says so, with the problem's restrictions. Each figure is checked
// against a relation evaluated here, or against a solve made here outside the run.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "equilibrium/UEquil.hpp"
#include "run/run_fixture.hpp"

namespace tav::testing {
namespace {

// Vapour pressure of liquid sulfur in atm, evaluated here in long double from the correlation's
// four coefficients.
long double VapourPressure(long double t) {
  return std::exp(-1.61732L + 0.00542412L * t + 1439.83L / t - 2208580.0L / (t * t));
}

// Mole fraction of sulfur vapour molecules (S2, S6, S8, each counted once) in the whole gas.
long double SulfurFraction(const Composition& c) {
  long double sulfur = 0.0L;
  long double total = 0.0L;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    total += c[s];
    if (s == sp::S2 || s == sp::S6 || s == sp::S8) sulfur += c[s];
  }
  return sulfur / total;
}

// At a dew point the vapour pressure of the liquid equals the partial pressure of the sulfur
// vapour at the run's pressure.
void ExpectDewPoint(const char* which, double dewK, const Composition& gas, double pressureAtm) {
  SCOPED_TRACE(which);
  ASSERT_GT(dewK, 373.15) << "no dew point found";
  const long double partial = pressureAtm * SulfurFraction(gas);
  EXPECT_NEAR(static_cast<double>(VapourPressure(dewK) / partial), 1.0, 1e-8)
      << "dew point " << dewK << " K, sulfur vapour at " << partial << " atm";
}

// Share of the sulfur present as vapour: E / (E + H2S + SO2 + COS + CS2), E = 2 S2 + 6 S6 + 8 S8.
double ConversionOf(const Composition& n) {
  const double e = 2 * n[sp::S2] + 6 * n[sp::S6] + 8 * n[sp::S8];
  return e / (e + n[sp::H2S] + n[sp::SO2] + n[sp::COS] + n[sp::CS2]);
}

// Restricted solves outside any run, with a data bank and traces of their own.
class DirectSolver {
 public:
  DirectSolver() : solver_(LoadedBank(), TraceFiles{viewer_, messages_}) {}

  // The status as the front ends print it; amounts the solve did not give stay 0.
  struct Outcome {
    int32_t status = 0;
    Composition amounts{};
  };
  Outcome Solve(const Composition& feed, const RestrictionAmounts& restrictions,
                double temperatureK, double pressureAtm) {
    const SolveResult solve =
        solver_.SolveRestrictedEquilibrium(feed, restrictions, temperatureK, pressureAtm);
    Outcome o;
    o.status = StatusCode(solve.Status);
    if (solve.Amounts) o.amounts = *solve.Amounts;
    return o;
  }

 private:
  static const DataBank& LoadedBank() {
    static const DataBank bank = [] {
      DataBank b{};
      LoadDataBank(b, TAV_BANK_FILE);
      return b;
    }();
    return bank;
  }
  MemorySink viewer_;
  MemorySink messages_;
  EquilibriumSolver solver_;
};

struct PressureCase {
  const char* name;
  const char* pressureText;
  double pressureAtm;
  std::array<double, kRestrictionCount> restrictions;  // COS, CS2, H2, CO, H2S
};

// Shown by name in test listings, so that the listed names stay the same from build to build.
void PrintTo(const PressureCase& c, std::ostream* os) {
  *os << c.name;
}

class RunAwayFromOneAtmosphere : public RunTest,
                                 public ::testing::WithParamInterface<PressureCase> {};

// The default feed with sulfur vapour added, so that the feed has a dew point of its own.
TEST_P(RunAwayFromOneAtmosphere, EveryFigureIsMadeAtTheRunsPressureWithItsRestrictions) {
  const PressureCase& c = GetParam();
  problem_.Feed[sp::S2] = 50.0;
  for (int k = 1; k <= kRestrictionCount; ++k)
    problem_.Restrictions[k] = c.restrictions[static_cast<std::size_t>(k - 1)];
  const RunResults results = Run(c.pressureText, "  1000.0000");
  ASSERT_EQ(results.PressureAtm, c.pressureAtm);
  ASSERT_EQ(results.FinalStatus, SolveStatus::Solved);
  ASSERT_EQ(results.MinimumSearchStatus, SolveStatus::Solved);

  // The three dew points, each with its own composition.
  ExpectDewPoint("feed", results.DewPointFeedK, problem_.Feed, c.pressureAtm);
  ExpectDewPoint("at the minimum", results.DewPointMinimumK, problem_.MinimumComposition,
                 c.pressureAtm);
  ExpectDewPoint("at the specified conditions", results.DewPointFinalK, problem_.FinalComposition,
                 c.pressureAtm);

  // The composition at the specified conditions, which holds the restricted amounts.
  DirectSolver direct;
  const DirectSolver::Outcome final = direct.Solve(problem_.Feed, problem_.Restrictions,
                                                   problem_.SpecifiedTemperature, c.pressureAtm);
  ASSERT_EQ(final.status, 1);
  for (int s = 1; s <= 14; ++s)
    EXPECT_NEAR(problem_.FinalComposition[s], final.amounts[s], 1e-9 * (1.0 + final.amounts[s]))
        << SpeciesNames[s];
  for (int k = 1; k <= kRestrictionCount; ++k) {
    if (problem_.Restrictions[k] == 0.0) continue;
    EXPECT_NEAR(problem_.FinalComposition[RestrictedSpecies[k]], problem_.Restrictions[k], 1e-6)
        << SpeciesNames[RestrictedSpecies[k]];
  }

  // Each row of the table: the conversion of a restricted solve at its temperature and the run's
  // pressure. The temperatures step up by 50 K from 298.15 K as a running sum.
  long double tableK = 298.15L;
  for (std::size_t i = 0; i < results.ConversionTable.size(); ++i) {
    const ConversionRow& row = results.ConversionTable[i];
    const double t = static_cast<double>(tableK);
    SCOPED_TRACE(::testing::Message() << "row " << i + 1 << ", " << t << " K");
    EXPECT_NEAR(row.TemperatureC, t - 273.15, 1e-9);
    EXPECT_EQ(row.PressureAtm, c.pressureAtm);
    const DirectSolver::Outcome o =
        direct.Solve(problem_.Feed, problem_.Restrictions, t, c.pressureAtm);
    ASSERT_EQ(o.status, 1);
    EXPECT_EQ(row.Status, SolveStatus::Solved);
    EXPECT_NEAR(row.ConversionPercent, 100.0 * ConversionOf(o.amounts), 1e-9);
    tableK = static_cast<double>(tableK) + 50.0L;
  }
}

INSTANTIATE_TEST_SUITE_P(
    PressureAndRestrictions, RunAwayFromOneAtmosphere,
    ::testing::Values(PressureCase{"HalfAtmH2Held", "     0.5000", 0.5, {0, 0, 10.0, 0, 0}},
                      PressureCase{"TwoAtmH2Held", "     2.0000", 2.0, {0, 0, 10.0, 0, 0}},
                      PressureCase{"TwoAtmCOSAndCOHeld", "     2.0000", 2.0, {0.5, 0, 0, 1.0, 0}}),
    [](const ::testing::TestParamInfo<PressureCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tav::testing
