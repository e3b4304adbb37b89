#pragma once
// The secant search of the minimum-conversion temperature, apart from the solves that give its
// slopes, so that the search itself can be driven by any slope function.

#include <cstdint>
#include <optional>
#include <string>

#include "equilibrium/UEquil.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "numerics/checked_real.hpp"

namespace tav {

struct MinimumSearchConstants {
  static constexpr double kFirstK = 800.0;
  static constexpr double kSecondK = 900.0;
  static constexpr double kLowestIterateK = 250.0;
  static constexpr double kHighestIterateK = 2500.0;
  static constexpr double kReplacementK = 1000.0;  // put in place of an iterate out of range
  static constexpr long double kToleranceK = 0.001L;
  static constexpr int kMaxSteps = 99;
};

// The line the search appends to the viewer log when it converges.
inline std::string MinimumTraceLine(double minimumTemperatureK, int step) {
  return "T mínima = " + FormatFixed(minimumTemperatureK, 10, 2) +
         "  Iter = " + std::to_string(step);
}

// The slope of the conversion at one temperature, as the search sees it.
struct SlopeValue {
  double Slope = 0.0;
  SolveStatus Status = SolveStatus::Solved;
};

// Where the search ended.
struct ZeroSlope {
  std::optional<double> TemperatureK;        // only when the search converged
  SolveStatus Status = SolveStatus::Solved;  // Failed once any slope failed, or no convergence
  // Converged only because two steps in a row left the range and were put back at its middle:
  // the slope has no zero there (a curve without a minimum), only the replacement.
  bool AtRangeEdge = false;
};

// `slope(T)` returns the SlopeValue at T; a slope that could not be computed is Failed with a
// value of 0. The search never looks at the status while it runs, so a failed slope of 0 is used
// like any other. Equal successive slopes are a division by zero (NumericFailure).
template <typename SlopeAt>
ZeroSlope SearchZeroSlope(SlopeAt&& slope, TraceFiles traces) {
  using C = MinimumSearchConstants;
  ZeroSlope found;
  auto slopeOf = [&](double temperatureK) {
    const SlopeValue result = slope(temperatureK);
    if (result.Status == SolveStatus::Failed) found.Status = SolveStatus::Failed;
    return result.Slope;
  };
  double t1 = C::kFirstK;
  double t2 = C::kSecondK;
  double s1 = slopeOf(t1);
  double s2 = slopeOf(t2);
  bool lastReplaced = false;
  for (int step = 1; step <= C::kMaxSteps; ++step) {
    double tn = (XReal(t2) - (XReal(t2) - t1) * s2 / (XReal(s2) - s1)).ToDouble();
    const bool replaced = XReal(tn) > C::kHighestIterateK || XReal(tn) < C::kLowestIterateK;
    if (replaced) tn = C::kReplacementK;
    if (Abs(XReal(tn) - t2) < C::kToleranceK) {
      found.TemperatureK = tn;
      found.AtRangeEdge = replaced && lastReplaced;
      traces.Viewer.WriteLine("");
      traces.Viewer.WriteLine(MinimumTraceLine(tn, step));
      return found;
    }
    t1 = t2;
    s1 = s2;
    t2 = tn;
    lastReplaced = replaced;
    s2 = slopeOf(tn);
  }
  WriteErrorEntry(traces.Messages, ErrorEntry::MinimumNotFound);
  found.Status = SolveStatus::Failed;
  return found;
}

}  // namespace tav
