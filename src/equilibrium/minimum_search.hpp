#pragma once
// The secant search of the minimum-conversion temperature, apart from the solves that give its
// slopes, so that the search itself can be driven by any slope function.

#include <cstdint>
#include <string>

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

// `slope(T, status)` returns the slope of the conversion at T and sets status to -1 when it could
// not be computed (it then returns 0). The search never looks at the status while it runs, so a
// failed slope of 0 is used like any other. minimumTemperatureK is written only on convergence;
// equal successive slopes are a division by zero (NumericFailure).
template <typename SlopeAt>
void SearchZeroSlope(SlopeAt&& slope, double& minimumTemperatureK, int32_t& status,
                     TraceFiles traces) {
  using C = MinimumSearchConstants;
  status = 1;
  double t1 = C::kFirstK;
  double t2 = C::kSecondK;
  double s1 = slope(t1, status);
  double s2 = slope(t2, status);
  for (int step = 1; step <= C::kMaxSteps; ++step) {
    double tn = (XReal(t2) - (XReal(t2) - t1) * s2 / (XReal(s2) - s1)).ToDouble();
    if (XReal(tn) > C::kHighestIterateK || XReal(tn) < C::kLowestIterateK) tn = C::kReplacementK;
    if (Abs(XReal(tn) - t2) < C::kToleranceK) {
      minimumTemperatureK = tn;
      traces.Viewer.WriteLine("");
      traces.Viewer.WriteLine(MinimumTraceLine(tn, step));
      return;
    }
    t1 = t2;
    s1 = s2;
    t2 = tn;
    s2 = slope(tn, status);
  }
  WriteErrorEntry(traces.Messages, ErrorEntry::MinimumNotFound);
  status = -1;
}

}  // namespace tav
