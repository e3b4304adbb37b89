#include <string>

#include "numerics/UNumera.hpp"

namespace tav {

LagrangeBasis::LagrangeBasis(int32_t n, const Abscissae& x, double x0) {
  constexpr int32_t kMaxPoints = PointTable::kMaxPoints;
  if (n > kMaxPoints)
    throw BadInput("LagrangeInterpolate: " + std::to_string(n) + " points, at most " +
                   std::to_string(kMaxPoints) + " allowed");

  Array1<double, kMaxPoints> distance;
  for (int32_t i = 1; i <= n; ++i) distance[i] = Abs(XReal(x0) - x[i]).ToDouble();

  // The points used are the first ones of the table ordered by distance, equal distances keeping
  // their table order (a stable sort): picked one at a time, the nearest not yet taken, the
  // earlier entry on a tie. Distances are finite (checked when stored), so a plain comparison
  // cannot hide a fault.
  count_ = n <= 3 ? n : kMaxUsed;
  Array1<bool, kMaxPoints> taken{};
  for (int32_t i = 1; i <= count_; ++i) {
    int32_t nearest = 0;
    for (int32_t j = 1; j <= n; ++j)
      if (!taken[j] && (nearest == 0 || distance[j] < distance[nearest])) nearest = j;
    taken[nearest] = true;
    entry_[i] = nearest;
  }

  for (int32_t i = 1; i <= count_; ++i) {
    double num = 1.0;
    double den = 1.0;
    try {
      for (int32_t k = 1; k <= count_; ++k) {
        if (k == i) continue;
        num = ((XReal(x0) - x[entry_[k]]) * num).ToDouble();
        den = ((XReal(x[entry_[i]]) - x[entry_[k]]) * den).ToDouble();
      }
    } catch (const NumericFailure& failure) {
      failedAt_ = i;
      failure_.emplace(failure);
      return;
    }
    numerator_[i] = num;
    denominator_[i] = den;
  }
}

void LagrangeBasis::RaiseWeightFailure() const {
  throw *failure_;
}

double LagrangeInterpolate(int32_t n, PointTable table, double x0) {
  return LagrangeBasis(n, table.X, x0).Interpolate([&](int32_t i) { return table.Y[i]; });
}

}  // namespace tav
