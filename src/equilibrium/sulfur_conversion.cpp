// Conversion of the sulfur to elemental sulfur vapour, its slope against temperature and the
// secant search for the temperature of least conversion.

#include <optional>

#include "equilibrium/UEquil.hpp"
#include "equilibrium/minimum_search.hpp"

namespace tav {
namespace {

constexpr long double kSlopeStepK = 0.5L;

// What the solves of a slope or a search have left so far, taken solve by solve, so that a
// numeric failure escaping a solve leaves the amounts and the count of the solves before it.
struct SolveTally {
  std::optional<Composition> Amounts;
  int32_t Solves = 0;

  void Take(const SolveResult& solve) {
    ++Solves;
    if (solve.Amounts) Amounts = solve.Amounts;
  }
};

// The slope at temperatureK; the tally takes each solve as it returns.
SlopeValue SlopeOf(EquilibriumSolver& solver, const Composition& feed, double temperatureK,
                   double pressureAtm, SolveTally& tally) {
  const RestrictionAmounts unrestricted{};
  const SolveResult first =
      solver.SolveRestrictedEquilibrium(feed, unrestricted, temperatureK, pressureAtm);
  tally.Take(first);
  if (first.Status == SolveStatus::Failed) return {0.0, SolveStatus::Failed};
  const double c1 = Conversion(*first.Amounts);

  const double shiftedK = (XReal(temperatureK) + kSlopeStepK).ToDouble();
  const SolveResult second =
      solver.SolveRestrictedEquilibrium(feed, unrestricted, shiftedK, pressureAtm);
  tally.Take(second);
  if (second.Status == SolveStatus::Failed) return {0.0, SolveStatus::Failed};
  const double c2 = Conversion(*second.Amounts);
  return {((XReal(c2) - c1) / kSlopeStepK).ToDouble(), SolveStatus::Solved};
}

}  // namespace

double Conversion(const Composition& composition) {
  const Composition& n = composition;
  const XReal elemental = (XReal(2) * n[sp::S2] + XReal(6) * n[sp::S6]) + XReal(8) * n[sp::S8];
  // CS2 enters once, like the other sulfur carriers, not by its two sulfur atoms.
  const XReal total = elemental + n[sp::H2S] + n[sp::SO2] + n[sp::COS] + n[sp::CS2];
  return (elemental / total).ToDouble();
}

ConversionResult SulfurConversion(EquilibriumSolver& solver, Composition feed,
                                  RestrictionAmounts restrictions, double temperatureK,
                                  double pressureAtm) {
  const SolveResult solve =
      solver.SolveRestrictedEquilibrium(feed, restrictions, temperatureK, pressureAtm);
  ConversionResult result{0.0, solve.Status, solve.TotalGibbs};
  if (solve.Amounts) result.Conversion = Conversion(*solve.Amounts);
  return result;
}

SlopeResult ConversionSlope(EquilibriumSolver& solver, Composition feed, double temperatureK,
                            double pressureAtm) {
  SolveTally tally;
  const SlopeValue slope = SlopeOf(solver, feed, temperatureK, pressureAtm, tally);
  return {slope.Slope, slope.Status, tally.Amounts, tally.Solves};
}

MinimumSearchResult FindMinimumConversionTemperature(EquilibriumSolver& solver, Composition feed,
                                                     double pressureAtm) {
  SolveTally tally;
  auto slopeAt = [&](double temperatureK) {
    return SlopeOf(solver, feed, temperatureK, pressureAtm, tally);
  };
  MinimumSearchResult search;
  // Equal successive slopes (two failed slope evaluations in a row, as for a feed whose every
  // solve fails) and a gas without sulfur leave the secant nothing to divide by: the search
  // has failed, and the run goes on to report it.
  try {
    const ZeroSlope found = SearchZeroSlope(slopeAt, solver.Traces());
    search.TemperatureK = found.TemperatureK;
    search.Status = found.Status;
    search.AtRangeEdge = found.AtRangeEdge;
  } catch (const NumericFailure&) {
    // A failure inside a solve leaves the amounts that solve had reached.
    if (solver.LastResult().Amounts) tally.Amounts = solver.LastResult().Amounts;
    WriteErrorEntry(solver.Traces().Messages, ErrorEntry::MinimumNotFound);
    search.Status = SolveStatus::Failed;
  }
  if (tally.Amounts) search.Amounts = *tally.Amounts;
  search.Solves = tally.Solves;
  return search;
}

}  // namespace tav
