// Conversion of the sulfur to elemental sulfur vapour, its slope against temperature and the
// secant search for the temperature of least conversion.

#include <cmath>
#include <limits>
#include <string>

#include "equilibrium/UEquil.hpp"

namespace tav {
namespace {

constexpr long double kSlopeStepK = 0.5L;
constexpr double kFirstTemperatureK = 800.0;
constexpr double kSecondTemperatureK = 900.0;
constexpr double kLowestIterateK = 250.0;
constexpr double kHighestIterateK = 2500.0;
constexpr double kOutOfRangeReplacementK = 1000.0;
constexpr long double kToleranceK = 0.001L;
constexpr int kMaxSecantSteps = 99;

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
  status = 1;
  double t1 = kFirstTemperatureK;
  double t2 = kSecondTemperatureK;
  double s1 = ConversionSlope(solver, feed, result, t1, pressureAtm, status, solveCount);
  double s2 = ConversionSlope(solver, feed, result, t2, pressureAtm, status, solveCount);

  // The search never looks at the status while it runs: a failed solve gives a slope of 0 and the
  // secant carries on with it.
  for (int step = 1; step <= kMaxSecantSteps; ++step) {
    double tn = (XReal(t2) - (XReal(t2) - t1) * s2 / (XReal(s2) - s1)).ToDouble();
    if (XReal(tn) > kHighestIterateK || XReal(tn) < kLowestIterateK) tn = kOutOfRangeReplacementK;
    if (Abs(XReal(tn) - t2) < kToleranceK) {
      minimumTemperatureK = tn;
      LineSink& viewer = solver.Traces().Viewer;
      viewer.WriteLine("");
      viewer.WriteLine("T mínima = " + FormatFixed(tn, 10, 2) + "  Iter = " + std::to_string(step));
      return;
    }
    t1 = t2;
    s1 = s2;
    t2 = tn;
    s2 = ConversionSlope(solver, feed, result, tn, pressureAtm, status, solveCount);
  }
  WriteErrorEntry(solver.Traces().Messages, ErrorEntry::MinimumNotFound);
  status = -1;
}

}  // namespace tav
