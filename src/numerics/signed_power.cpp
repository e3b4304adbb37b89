#include "numerics/UNumera.hpp"

namespace tav {

XReal SignedPower(XReal base, XReal exponent) {
  return SignedPowers(base)(exponent);
}

SignedPowers::SignedPowers(XReal base) {
  // A zero base gives 0 for every exponent, so 0^0 and 0^-1 never fail.
  zero_ = base == XReal(0);
  if (zero_) return;
  sign_ = base > XReal(0) ? XReal(1) : XReal(-1);
  // Negative amounts met during a search keep their sign instead of becoming undefined.
  logOfMagnitude_ = Ln(Abs(base));
}

}  // namespace tav
