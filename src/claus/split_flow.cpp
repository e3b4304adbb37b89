// The mixing point of split flow: the acid gas that bypassed the furnace joins the furnace gas
// before the first converter's reheater.

#include <algorithm>
#include <cmath>

#include "claus/claus_train.hpp"

namespace tav {
namespace {

constexpr int kMaxSteps = 200;
constexpr double kWidthK = 1e-10;

}  // namespace

UnitOutlet MixingPoint(const DataBank& bank, const ProcessGas& a, const ProcessGas& b) {
  UnitOutlet out;
  Composition& mixed = out.Outlet.Amounts;
  for (int s = 1; s <= kSpeciesCount; ++s) mixed[s] = a.Amounts[s] + b.Amounts[s];
  out.Outlet.PressureAtm = std::min(a.PressureAtm, b.PressureAtm);
  double low = std::min(a.TemperatureK, b.TemperatureK);
  double high = std::max(a.TemperatureK, b.TemperatureK);
  out.Outlet.TemperatureK = low;
  if (low == high) return out;
  // Without reaction the mixture's enthalpy rises with its temperature, and the two gases'
  // enthalpy is reached between their temperatures: bisection with the false position.
  const double target = CompositionEnthalpy(bank, a.Amounts, a.TemperatureK) +
                        CompositionEnthalpy(bank, b.Amounts, b.TemperatureK);
  const auto residual = [&](double t) { return CompositionEnthalpy(bank, mixed, t) - target; };
  double fLow = residual(low), fHigh = residual(high);
  if (!(fLow <= 0.0 && fHigh >= 0.0)) {
    out.Status = SolveStatus::Failed;
    out.Message = "El balance de entalpía de la mezcla con el gas desviado no se cierra.";
    return out;
  }
  int side = 0;
  for (int step = 1; step <= kMaxSteps && high - low > kWidthK; ++step) {
    double t = high - fHigh * (high - low) / (fHigh - fLow);
    if (!(t > low && t < high)) t = low + (high - low) / 2;
    const double f = residual(t);
    if (f == 0.0) {
      low = high = t;
      break;
    }
    if (f < 0.0) {
      low = t;
      fLow = f;
      if (side == -1) fHigh /= 2;
      side = -1;
    } else {
      high = t;
      fHigh = f;
      if (side == 1) fLow /= 2;
      side = 1;
    }
  }
  out.Outlet.TemperatureK = std::fabs(fLow) <= std::fabs(fHigh) ? low : high;
  return out;
}

}  // namespace tav
