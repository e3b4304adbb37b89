#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "numerics/UNumera.hpp"

namespace tav {
namespace {

constexpr unsigned kRandomStart = 20240611;

PointTable MakeTable(std::initializer_list<double> xs, double (*f)(double)) {
  PointTable t;
  int i = 1;
  for (double x : xs) {
    t.X[i] = x;
    t.Y[i] = f(x);
    ++i;
  }
  return t;
}

// Textbook Lagrange polynomial through the given points, in long double.
long double Reference(const std::vector<std::pair<double, double>>& points, double x0) {
  long double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    long double term = points[i].second;
    for (std::size_t k = 0; k < points.size(); ++k)
      if (k != i)
        term *= (static_cast<long double>(x0) - points[k].first) /
                (static_cast<long double>(points[i].first) - points[k].first);
    sum += term;
  }
  return sum;
}

double Cubic(double x) {
  return 3.0 - 2.5e-3 * x + 4.0e-6 * x * x - 1.5e-9 * x * x * x;
}
double Quartic(double x) {
  return x * x * x * x;
}

// The 24 data-bank temperatures, 200 K to 2500 K in geometric steps.
PointTable BankTemperatures(double (*f)(double)) {
  const double t[] = {200, 223, 249, 278,  310,  346,  387,  431,  481,  537,  600,  669,
                      747, 834, 930, 1038, 1159, 1294, 1444, 1611, 1798, 2007, 2240, 2500};
  PointTable table;
  for (int i = 1; i <= 24; ++i) {
    table.X[i] = t[i - 1];
    table.Y[i] = f(t[i - 1]);
  }
  return table;
}

TEST(LagrangeInterpolate, ReproducesACubicInsideAndOutsideTheTable) {
  const PointTable table = BankTemperatures(Cubic);
  for (double x0 : {200.0, 215.7, 298.15, 1000.0, 1523.4, 2499.0, 2500.0, 150.0, 2800.0}) {
    SCOPED_TRACE(x0);
    EXPECT_NEAR(LagrangeInterpolate(24, table, x0), Cubic(x0), 1e-12 * std::fabs(Cubic(x0)));
  }
}

// The result is the cubic through the four nearest points, not any other four.
TEST(LagrangeInterpolate, UsesTheFourNearestPoints) {
  const PointTable table = BankTemperatures(std::log);
  const struct {
    double x0;
    int nearest[4];  // table entries, nearest first
  } cases[] = {
      {1000.0, {15, 16, 14, 17}},
      {205.0, {1, 2, 3, 4}},
      {100.0, {1, 2, 3, 4}},       // extrapolated from the low end
      {3000.0, {24, 23, 22, 21}},  // and from the high end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x0);
    std::vector<std::pair<double, double>> points;
    for (int i : c.nearest) points.emplace_back(table.X[i], table.Y[i]);
    EXPECT_NEAR(LagrangeInterpolate(24, table, c.x0), static_cast<double>(Reference(points, c.x0)),
                1e-13);
  }
}

TEST(LagrangeInterpolate, ReturnsTheOrdinateAtATabulatedAbscissa) {
  // Distances 200, 100, 0, 100, 200 from 500: the points used are 500, 400, 600 and 300.
  const PointTable table = MakeTable({300, 400, 500, 600, 700}, Quartic);
  for (int i = 1; i <= 5; ++i)
    EXPECT_DOUBLE_EQ(LagrangeInterpolate(5, table, table.X[i]), table.Y[i]);
}

// A tie for the fourth place goes to the point that comes first in the table.
TEST(LagrangeInterpolate, TieForTheLastPlaceGoesToTheEarlierEntry) {
  // From x0 = 2 the distances are 1, 1, 2, 3, 3: 5 and -1 tie for the fourth place.
  const PointTable fiveFirst = MakeTable({1, 3, 0, 5, -1}, Quartic);
  const PointTable minusOneFirst = MakeTable({1, 3, 0, -1, 5}, Quartic);
  const double withFive = static_cast<double>(Reference({{1, 1}, {3, 81}, {0, 0}, {5, 625}}, 2.0));
  const double withMinusOne =
      static_cast<double>(Reference({{1, 1}, {3, 81}, {0, 0}, {-1, 1}}, 2.0));
  ASSERT_NE(withFive, withMinusOne);
  EXPECT_NEAR(LagrangeInterpolate(5, fiveFirst, 2.0), withFive, 1e-12);
  EXPECT_NEAR(LagrangeInterpolate(5, minusOneFirst, 2.0), withMinusOne, 1e-12);
}

TEST(LagrangeInterpolate, FewerThanFourPoints) {
  const PointTable table = MakeTable({10, 20, 40}, Quartic);
  const struct {
    int n;
    double x0;
    double expected;
  } cases[] = {
      {1, 10.0, 1e4},
      {1, -1e6, 1e4},  // a constant
      {2, 15.0, 85000.0},
      {2, 30.0, 3.1e5},
      {2, 0.0, -140000.0},  // a line, also outside
      {3, 30.0, static_cast<double>(Reference({{10, 1e4}, {20, 1.6e5}, {40, 2.56e6}}, 30.0))},
      {3, 100.0, static_cast<double>(Reference({{10, 1e4}, {20, 1.6e5}, {40, 2.56e6}}, 100.0))},
      {0, 10.0, 0.0},
      {-3, 10.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "N = " << c.n << ", x0 = " << c.x0);
    EXPECT_NEAR(LagrangeInterpolate(c.n, table, c.x0), c.expected, 1e-9 * std::fabs(c.expected));
  }
}

// Only entries 1..N are read: whatever lies beyond is never touched.
TEST(LagrangeInterpolate, IgnoresEntriesBeyondN) {
  PointTable table = BankTemperatures(Cubic);
  for (int i = 25; i <= 50; ++i) {
    table.X[i] = std::numeric_limits<double>::quiet_NaN();
    table.Y[i] = std::numeric_limits<double>::infinity();
  }
  EXPECT_NEAR(LagrangeInterpolate(24, table, 1234.0), Cubic(1234.0), 1e-12);
}

TEST(LagrangeInterpolate, FailuresAreRaised) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    int n;
    PointTable table;
    double x0;
    NumericFailure::Kind kind;
  } cases[] = {
      {"two equal abscissae among the four used", 5, MakeTable({1, 2, 2, 3, 9}, Quartic), 2.1,
       NumericFailure::Kind::DivisionByZero},
      {"not-a-number abscissa", 4, MakeTable({1, 2, nan, 3}, Quartic), 2.0,
       NumericFailure::Kind::InvalidOperation},
      {"infinite abscissa", 4, MakeTable({1, 2, inf, 3}, Quartic), 2.0,
       NumericFailure::Kind::Overflow},
      {"not-a-number ordinate", 3,
       MakeTable({1, 2, 3}, [](double) { return std::numeric_limits<double>::quiet_NaN(); }), 2.5,
       NumericFailure::Kind::InvalidOperation},
      {"infinite x0", 4, MakeTable({1, 2, 3, 4}, Quartic), inf, NumericFailure::Kind::Overflow},
      {"not-a-number x0", 4, MakeTable({1, 2, 3, 4}, Quartic), nan,
       NumericFailure::Kind::InvalidOperation},
      {"a result beyond a double", 2, MakeTable({0, 1e-300}, [](double x) { return x * 1e308; }),
       1e300, NumericFailure::Kind::Overflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      (void)LagrangeInterpolate(c.n, c.table, c.x0);
      ADD_FAILURE() << "no failure";
    } catch (const NumericFailure& e) {
      EXPECT_EQ(e.kind(), c.kind);
    }
  }
  // Equal abscissae that are not among the four used do no harm.
  EXPECT_NEAR(LagrangeInterpolate(6, MakeTable({1, 2, 3, 4, 9, 9}, Quartic), 2.5),
              static_cast<double>(Reference({{2, 16}, {3, 81}, {1, 1}, {4, 256}}, 2.5)), 1e-12);
  EXPECT_THROW((void)LagrangeInterpolate(51, BankTemperatures(Cubic), 300.0), BadInput);
}

// The order of the table does not matter when no two points tie.
TEST(LagrangeInterpolate, ShuffledTablesGiveTheSameResult) {
  std::mt19937 random(kRandomStart);
  const PointTable sorted = BankTemperatures(std::log);
  std::uniform_real_distribution<double> temperature(150.0, 2700.0);
  std::vector<int> order(24);
  std::iota(order.begin(), order.end(), 1);
  for (int trial = 0; trial < 200; ++trial) {
    std::shuffle(order.begin(), order.end(), random);
    PointTable shuffled;
    for (int i = 1; i <= 24; ++i) {
      shuffled.X[i] = sorted.X[order[i - 1]];
      shuffled.Y[i] = sorted.Y[order[i - 1]];
    }
    // Whole-number abscissae with an x0 off the half-way points: no ties.
    const double x0 = std::floor(temperature(random)) + 0.3;
    EXPECT_EQ(LagrangeInterpolate(24, shuffled, x0), LagrangeInterpolate(24, sorted, x0))
        << "x0 = " << x0;
  }
}

// The one-table routine as first written: the whole table ordered by an exchange sort on the
// distance (equal distances keep their table order), then the polynomial through the first four.
double ExchangeSortInterpolate(int n, PointTable t, double x0) {
  Array1<double, PointTable::kMaxPoints> distance;
  for (int i = 1; i <= n; ++i) distance[i] = Abs(XReal(x0) - t.X[i]).ToDouble();
  for (bool swapped = n >= 2; swapped;) {
    swapped = false;
    for (int j = 2; j <= n; ++j)
      if (distance[j] < distance[j - 1]) {
        std::swap(distance[j], distance[j - 1]);
        std::swap(t.X[j], t.X[j - 1]);
        std::swap(t.Y[j], t.Y[j - 1]);
        swapped = true;
      }
  }
  const int m = n <= 3 ? n : 4;
  double sum = 0.0;
  for (int i = 1; i <= m; ++i) {
    double num = 1.0;
    double den = 1.0;
    for (int k = 1; k <= m; ++k) {
      if (k == i) continue;
      num = ((XReal(x0) - t.X[k]) * num).ToDouble();
      den = ((XReal(t.X[i]) - t.X[k]) * den).ToDouble();
    }
    sum = (XReal(num) * t.Y[i] / den + sum).ToDouble();
  }
  return sum;
}

// One basis serves several columns of ordinates (the species of the data bank) with the bits of
// the sorted one-table routine: the same points, in the same order, ties included.
TEST(LagrangeBasis, EveryColumnGetsTheBitsOfTheSortedOneTableRoutine) {
  std::mt19937 random(kRandomStart);
  std::uniform_int_distribution<int> offset(-6, 6);
  std::uniform_real_distribution<double> ordinate(-1e3, 1e3);
  std::vector<int> slot(9);
  std::iota(slot.begin(), slot.end(), 1);
  for (int trial = 0; trial < 500; ++trial) {
    const int n = 1 + trial % 9;
    // Distinct whole-number abscissae in a shuffled order, and whole or half-way x0 values: many
    // ties in distance.
    std::shuffle(slot.begin(), slot.end(), random);
    PointTable t;
    for (int i = 1; i <= n; ++i)
      t.X[i] = 20.0 * slot[static_cast<std::size_t>(i - 1)] + offset(random);
    const double x0 = 0.5 * std::uniform_int_distribution<int>(0, 400)(random);
    const LagrangeBasis basis(n, t.X, x0);
    for (int column = 0; column < 3; ++column) {
      for (int i = 1; i <= n; ++i) t.Y[i] = ordinate(random);
      const double expected = ExchangeSortInterpolate(n, t, x0);
      EXPECT_EQ(basis.Interpolate([&](int32_t i) { return t.Y[i]; }), expected)
          << "n = " << n << ", x0 = " << x0;
      EXPECT_EQ(LagrangeInterpolate(n, t, x0), expected);
    }
  }
}

}  // namespace
}  // namespace tav
