// Sulfur dew point: the temperature at which the vapour pressure of liquid sulfur equals the
// partial pressure of the sulfur vapour (S2, S6, S8 counted per molecule) in the gas.

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/UFisica.hpp"

namespace tav {
namespace {

constexpr int kMaxSecantSteps = 99;
constexpr long double kStepTolerance = 1e-10L;  // K

bool IsSulfurVapour(int species) {
  return species == sp::S2 || species == sp::S6 || species == sp::S8;
}

}  // namespace

double SulfurVaporPressure(double temperatureK) {
  const XReal t = temperatureK;
  // The square keeps the sign of T, as the correlation was fitted with a signed power.
  const XReal lnP = XReal(-1.61732L) + XReal(0.00542412L) * t + XReal(1439.83L) / t -
                    XReal(2208580.0L) / SignedPower(t, 2);
  return Exp(lnP).ToDouble();
}

double DewPointResidual(double temperatureK, double pressureAtm, double ratio) {
  const XReal vapour = SulfurVaporPressure(temperatureK);
  return (vapour - (XReal(pressureAtm) - vapour) * ratio).ToDouble();
}

namespace {

// The step test alone can stop where the secant has collapsed rather than at a root: after a jump
// to a temperature where the vapour pressure is enormous, the next step lands back on the earlier
// point and the one after moves by nothing. Such a stop is a failed search, not a dew point. At a
// true root the residual is many orders of magnitude below its two terms.
bool IsRoot(double temperatureK, double residual, double pressureAtm, double ratio) {
  constexpr long double kRelativeResidual = 1e-6L;
  const XReal vapour = SulfurVaporPressure(temperatureK);
  const XReal scale = vapour + Abs(XReal(pressureAtm) - vapour) * ratio;
  return Abs(XReal(residual)) <= XReal(kRelativeResidual) * scale;
}

// Where the secant finds nothing for a gas with sulfur vapour. The vapour pressure rises with T
// over every T above 0 (its slope b T^3 - c T + 2 d stays positive), so the residual has at most
// one root: bracketed by widening [300, 1000] K (down to 1 K, up to 6000 K, where the vapour
// pressure is some 1e13 atm) and halved to the secant's tolerance. 0 when no root lies there.
double BracketedDewPoint(double pressureAtm, double ratio) {
  constexpr double kLowestK = 1.0;
  constexpr double kHighestK = 6000.0;
  constexpr int kMaxHalvings = 200;
  if (!(ratio > 0.0) || !std::isfinite(ratio) || !(pressureAtm > 0.0) ||
      !std::isfinite(pressureAtm))
    return 0.0;
  auto residual = [&](double t) {
    try {
      return DewPointResidual(t, pressureAtm, ratio);
    } catch (const NumericFailure&) {
      // Only the exponential of a very high T can overflow: far above any root.
      return std::numeric_limits<double>::infinity();
    }
  };
  double low = 300.0;
  double high = 1000.0;
  while (residual(low) > 0.0 && low > kLowestK) low = std::max(kLowestK, low / 2.0);
  while (residual(high) < 0.0 && high < kHighestK) high = std::min(kHighestK, high * 2.0);
  if (!(residual(low) <= 0.0 && residual(high) >= 0.0)) return 0.0;
  for (int step = 1; step <= kMaxHalvings && high - low > static_cast<double>(kStepTolerance);
       ++step) {
    const double middle = 0.5 * (low + high);
    if (middle <= low || middle >= high) break;
    if (residual(middle) < 0.0)
      low = middle;
    else
      high = middle;
  }
  return 0.5 * (low + high);
}

}  // namespace

double SulfurDewPoint(Composition composition, double& sulfurRatio, double pressureAtm) {
  XReal sulfur = 0;
  XReal rest = 0;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    if (IsSulfurVapour(s))
      sulfur += composition[s];
    else
      rest += composition[s];
  }
  sulfurRatio = (sulfur / rest).ToDouble();

  // Plain secant from two fixed points: a step may leave the physical range and the search goes
  // on from there.
  double t0 = 450.0;
  double t1 = 500.0;
  double f0 = DewPointResidual(t0, pressureAtm, sulfurRatio);
  double f1 = DewPointResidual(t1, pressureAtm, sulfurRatio);
  // Its answer stands wherever it finds one; where it gives up, stops off a root or steps into an
  // overflow, the bracketing search decides.
  try {
    for (int step = 1; step <= kMaxSecantSteps; ++step) {
      const double t2 = (XReal(t1) - (XReal(t1) - t0) * f1 / (XReal(f1) - f0)).ToDouble();
      if (Abs(XReal(t2) - t1) < kStepTolerance) {
        if (IsRoot(t1, f1, pressureAtm, sulfurRatio)) return t2;
        break;
      }
      t0 = t1;
      f0 = f1;
      t1 = t2;
      f1 = DewPointResidual(t2, pressureAtm, sulfurRatio);
    }
  } catch (const NumericFailure&) {
  }
  return BracketedDewPoint(pressureAtm, sulfurRatio);
}

}  // namespace tav
