#include <string>

#include "numerics/UNumera.hpp"

namespace tav {

double LagrangeInterpolate(int32_t n, PointTable table, double x0) {
  constexpr int32_t kMaxPoints = PointTable::kMaxPoints;
  if (n > kMaxPoints)
    throw BadInput("LagrangeInterpolate: " + std::to_string(n) + " points, at most " +
                   std::to_string(kMaxPoints) + " allowed");

  // The table is already a copy; distances stay index-aligned with its points.
  Array1<double, kMaxPoints> distance;
  for (int32_t i = 1; i <= n; ++i) distance[i] = Abs(XReal(x0) - table.X[i]).ToDouble();

  // Exchange sort by distance; equal distances keep their table order.
  bool swapped = n >= 2;
  while (swapped) {
    swapped = false;
    for (int32_t j = 2; j <= n; ++j) {
      // Distances are finite (checked when stored), so a plain comparison cannot hide a fault.
      if (distance[j] < distance[j - 1]) {
        std::swap(distance[j], distance[j - 1]);
        std::swap(table.X[j], table.X[j - 1]);
        std::swap(table.Y[j], table.Y[j - 1]);
        swapped = true;
      }
    }
  }

  const int32_t m = n <= 3 ? n : 4;
  const auto& x = table.X;
  const auto& y = table.Y;
  double sum = 0.0;
  for (int32_t i = 1; i <= m; ++i) {
    double num = 1.0;
    double den = 1.0;
    for (int32_t k = 1; k <= m; ++k) {
      if (k == i) continue;
      num = ((XReal(x0) - x[k]) * num).ToDouble();
      den = ((XReal(x[i]) - x[k]) * den).ToDouble();
    }
    sum = (XReal(num) * y[i] / den + sum).ToDouble();
  }
  return sum;
}

}  // namespace tav
