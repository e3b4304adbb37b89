// Conversion of the sulfur to elemental sulfur vapour, its slope against temperature and the
// secant search for the temperature of least conversion.

#include <cmath>
#include <limits>

#include "equilibrium/UEquil.hpp"
#include "equilibrium/minimum_search.hpp"

namespace tav {
namespace {

constexpr long double kSlopeStepK = 0.5L;

void Count(int32_t* solveCount) {
  if (solveCount != nullptr) ++*solveCount;
}

}  // namespace

double Conversion(const Composition& composition) {
  const Composition& n = composition;
  const XReal elemental = (XReal(2) * n[sp::S2] + XReal(6) * n[sp::S6]) + XReal(8) * n[sp::S8];
  // CS2 enters once, like the other sulfur carriers, not by its two sulfur atoms.
  const XReal total = elemental + n[sp::H2S] + n[sp::SO2] + n[sp::COS] + n[sp::CS2];
  return (elemental / total).ToDouble();
}

double SulfurConversion(EquilibriumSolver& solver, Composition feed,
                        RestrictionAmounts restrictions, int32_t& status, double temperatureK,
                        double pressureAtm, double& totalGibbs, int32_t* solveCount) {
  // A solve that rejects the temperature leaves its result unwritten; the NaN marks tell that
  // apart from a failure that still left a composition (the feed or the burnt feed).
  Composition result;
  result.Fill(std::numeric_limits<double>::quiet_NaN());
  solver.SolveRestrictedEquilibrium(feed, result, restrictions, temperatureK, pressureAtm, status,
                                    totalGibbs);
  Count(solveCount);
  if (status != 1 && std::isnan(result[1])) return 0.0;
  return Conversion(result);
}

double ConversionSlope(EquilibriumSolver& solver, Composition feed, Composition& result,
                       double temperatureK, double pressureAtm, int32_t& searchStatus,
                       int32_t* solveCount) {
  const RestrictionAmounts unrestricted{};
  int32_t status = 0;
  double totalGibbs = 0.0;

  solver.SolveRestrictedEquilibrium(feed, result, unrestricted, temperatureK, pressureAtm, status,
                                    totalGibbs);
  Count(solveCount);
  if (status == -1) {
    searchStatus = -1;
    return 0.0;
  }
  const double c1 = Conversion(result);

  const double shiftedK = (XReal(temperatureK) + kSlopeStepK).ToDouble();
  solver.SolveRestrictedEquilibrium(feed, result, unrestricted, shiftedK, pressureAtm, status,
                                    totalGibbs);
  Count(solveCount);
  if (status == -1) {
    searchStatus = -1;
    return 0.0;
  }
  const double c2 = Conversion(result);
  return ((XReal(c2) - c1) / kSlopeStepK).ToDouble();
}

void FindMinimumConversionTemperature(EquilibriumSolver& solver, Composition feed,
                                      Composition& result, double& minimumTemperatureK,
                                      double pressureAtm, int32_t& status, int32_t* solveCount) {
  auto slopeAt = [&](double temperatureK, int32_t& searchStatus) {
    return ConversionSlope(solver, feed, result, temperatureK, pressureAtm, searchStatus,
                           solveCount);
  };
  // Equal successive slopes (two failed slope evaluations in a row, as for a feed whose every
  // solve fails) and a gas without sulfur leave the secant nothing to divide by: the search
  // has failed, and the run goes on to report it.
  try {
    SearchZeroSlope(slopeAt, minimumTemperatureK, status, solver.Traces());
  } catch (const NumericFailure&) {
    WriteErrorEntry(solver.Traces().Messages, ErrorEntry::MinimumNotFound);
    status = -1;
  }
}

}  // namespace tav
