#include "numerics/UNumera.hpp"

namespace tav {

XReal SignedPower(XReal base, XReal exponent) {
  // A zero base gives 0 for every exponent, so 0^0 and 0^-1 never fail.
  if (base == XReal(0)) return XReal(0);
  const XReal sign = base > XReal(0) ? XReal(1) : XReal(-1);
  // Negative amounts met during a search keep their sign instead of becoming undefined.
  const XReal logOfMagnitude = Ln(Abs(base));
  return sign * Exp(exponent * logOfMagnitude);
}

}  // namespace tav
