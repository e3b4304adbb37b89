#pragma once
// Public header of the numerics folder. Numerical methods: signed power, nearest-point Lagrange
// interpolation and the dense linear solver with complete pivoting.

#include <cstdint>

#include "model/one_based.hpp"
#include "numerics/checked_real.hpp"

namespace tav {

// Base^Exponent keeping the sign of the base: sign(b) * exp(e * ln|b|); 0 for a base of 0.
// Fails (NumericFailure) when the exponential overflows.
XReal SignedPower(XReal base, XReal exponent);

// Up to 50 tabulated points; only entries 1..N are read.
struct PointTable {
  static constexpr int32_t kMaxPoints = 50;
  Array1<double, kMaxPoints> X{};
  Array1<double, kMaxPoints> Y{};
};

// Lagrange polynomial through the (at most four) points nearest to x0; ties go to the earlier
// table entry. N <= 0 gives 0. Equal abscissae among the points used are a division by zero.
// More than 50 points is BadInput.
double LagrangeInterpolate(int32_t n, PointTable table, double x0);

// Rows 1..N hold the coefficients in columns 1..N and the right-hand side in column N + 1.
using SystemMatrix = Matrix1<double, 10, 11>;
using SolutionVector = Array1<double, 10>;

// The design's status values: 0 solved, 1 singular, 2 numeric failure.
enum class LinearStatus : int32_t { Solved = 0, Singular = 1, NumericFailure = 2 };

// Solves rows 1..N; the caller writes any message entry. N outside 1..10 is BadInput.
LinearStatus SolveLinearSystem(int32_t n, const SystemMatrix& matrix, SolutionVector& solution);

}  // namespace tav
