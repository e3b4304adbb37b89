#pragma once
// Public header of the numerics folder. Numerical methods: signed power, nearest-point Lagrange
// interpolation and the dense linear solver with complete pivoting.

#include <cstdint>
#include <optional>

#include "model/one_based.hpp"
#include "numerics/checked_real.hpp"

namespace tav {

// Base^Exponent keeping the sign of the base: sign(b) * exp(e * ln|b|); 0 for a base of 0.
// Fails (NumericFailure) when the exponential overflows.
XReal SignedPower(XReal base, XReal exponent);

// SignedPower of one base for several exponents: the sign and ln|base| are taken once, and each
// power is the one SignedPower gives, bit for bit. A base that SignedPower fails on fails here,
// when the powers are set up.
class SignedPowers {
 public:
  explicit SignedPowers(XReal base);
  XReal operator()(XReal exponent) const {
    return zero_ ? XReal(0) : sign_ * Exp(exponent * logOfMagnitude_);
  }

 private:
  bool zero_ = false;
  XReal sign_;
  XReal logOfMagnitude_;
};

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

// LagrangeInterpolate split in two, for several tables that share their abscissae (the species
// columns of the data bank): the nearest points and the numerator and denominator of each one's
// weight are found once for x0, and each table only adds up its terms. The points, their order,
// the tie rule, every operation and every failure (kind, place and order) are those of
// LagrangeInterpolate.
class LagrangeBasis {
 public:
  using Abscissae = Array1<double, PointTable::kMaxPoints>;
  LagrangeBasis(int32_t n, const Abscissae& x, double x0);

  // The polynomial's value for the ordinates y(i) of table entries i = 1..n.
  template <typename Ordinate>
  double Interpolate(Ordinate&& y) const {
    double sum = 0.0;
    for (int32_t i = 1; i <= count_; ++i) {
      if (i == failedAt_) RaiseWeightFailure();
      sum = (XReal(numerator_[i]) * y(entry_[i]) / denominator_[i] + sum).ToDouble();
    }
    return sum;
  }

 private:
  static constexpr int32_t kMaxUsed = 4;
  [[noreturn]] void RaiseWeightFailure() const;

  int32_t count_ = 0;
  Array1<int32_t, kMaxUsed> entry_{};  // table entries of the points used, nearest first
  Array1<double, kMaxUsed> numerator_{};
  Array1<double, kMaxUsed> denominator_{};
  // A weight whose numerator or denominator failed raises when the sum reaches it, as the
  // one-table routine does.
  int32_t failedAt_ = 0;
  std::optional<NumericFailure> failure_;
};

// Rows 1..N hold the coefficients in columns 1..N and the right-hand side in column N + 1.
using SystemMatrix = Matrix1<double, 10, 11>;
using SolutionVector = Array1<double, 10>;

// The design's status values: 0 solved, 1 singular, 2 numeric failure.
enum class LinearStatus : int32_t { Solved = 0, Singular = 1, NumericFailure = 2 };

// Solves rows 1..N; the caller writes any message entry. N outside 1..10 is BadInput.
LinearStatus SolveLinearSystem(int32_t n, const SystemMatrix& matrix, SolutionVector& solution);

}  // namespace tav
