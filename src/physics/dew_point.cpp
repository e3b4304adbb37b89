// Sulfur dew point: the temperature at which the vapour pressure of liquid sulfur equals the
// partial pressure of the sulfur vapour (S2, S6, S8 counted per molecule) in the gas.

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

  // Plain secant from two fixed points, no bracketing: a step may leave the physical range and
  // the search goes on from there.
  double t0 = 450.0;
  double t1 = 500.0;
  double f0 = DewPointResidual(t0, pressureAtm, sulfurRatio);
  double f1 = DewPointResidual(t1, pressureAtm, sulfurRatio);
  for (int step = 1; step <= kMaxSecantSteps; ++step) {
    const double t2 = (XReal(t1) - (XReal(t1) - t0) * f1 / (XReal(f1) - f0)).ToDouble();
    if (Abs(XReal(t2) - t1) < kStepTolerance)
      return IsRoot(t1, f1, pressureAtm, sulfurRatio) ? t2 : 0.0;
    t0 = t1;
    f0 = f1;
    t1 = t2;
    f1 = DewPointResidual(t2, pressureAtm, sulfurRatio);
  }
  return 0.0;
}

}  // namespace tav
