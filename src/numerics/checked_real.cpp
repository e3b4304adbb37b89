/*
 * Throws NumericFailure with its kind and the failing operation's name.
 */
#include "numerics/checked_real.hpp"

namespace tav {

void RaiseNumericFailure(NumericFailure::Kind kind, const char* where) {
  throw NumericFailure(kind, where);
}

}  // namespace tav
