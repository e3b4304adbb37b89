#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/UNumera.hpp"

namespace tav {
namespace {

struct PowerCase {
  double base;
  double exponent;
  double expected;
};

// The worked examples: a negative base keeps its sign for every exponent, a zero base gives 0.
TEST(SignedPower, WorkedExamples) {
  // A zero base gives 0 even for a zero or negative exponent. Exponent 0 gives 1 with the base's
  // sign. -2 squared is -(2^2) = -4, not +4.
  const PowerCase cases[] = {
      {0.0, -1.0, 0.0},          {0.0, 0.0, 0.0},    {-0.0, 2.0, 0.0},   {0.0, 1e6, 0.0},
      {4.0, 0.5, 2.0},           {-4.0, 0.5, -2.0},  {-2.0, 2.0, -4.0},  {-8.0, 1.0 / 3.0, -2.0},
      {-3.0, 0.0, -1.0},         {5.0, 0.0, 1.0},    {1e-300, 0.0, 1.0}, {-1e300, 0.0, -1.0},
      {2.0, 10.0, 1024},         {10.0, -2.0, 0.01}, {-2.0, 3.0, -8.0},  {-2.0, -1.0, -0.5},
      {273.15, 2.0, 74610.9225}, {0.25, -0.5, 2.0},  {1.0, 1e300, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SignedPower(" << c.base << ", " << c.exponent << ")");
    const double got = SignedPower(c.base, c.exponent).ToDouble();
    // The tolerance is relative: for 74610.9225 it is about 7.5e-10. For an expected 0 it shrinks
    // to nothing, so the result must be zero exactly.
    EXPECT_NEAR(got, c.expected, 1e-14 * std::fabs(c.expected));
    if (c.expected == 0.0) {
      EXPECT_EQ(got, 0.0);
    }
  }
}

// The power is computed in extended precision, not rounded to a double halfway.
TEST(SignedPower, KeepsExtendedPrecision) {
  // A relative error of 1e-18 is below a double's epsilon of about 2.2e-16, so rounding to a
  // double anywhere on the way would fail.
  const long double got = SignedPower(2.0, 0.5).value();
  EXPECT_NEAR(static_cast<double>((got - std::sqrt(2.0L)) / std::sqrt(2.0L)), 0.0, 1e-18);
  // The cube root of -27 keeps the sign, giving -3, so third + 3 should vanish.
  const long double third = SignedPower(-27.0, 1.0L / 3.0L).value();
  EXPECT_NEAR(static_cast<double>(third + 3.0L), 0.0, 1e-17);
}

TEST(SignedPower, TooLargeAPowerOverflowsAndATinyOneIsZero) {
  // Beyond the extended range (about 1.19E+4932).
  try {
    (void)SignedPower(10.0, 5000.0);
    FAIL() << "no failure";
  } catch (const NumericFailure& e) {
    EXPECT_EQ(e.kind(), NumericFailure::Kind::Overflow);
  }
  EXPECT_THROW((void)SignedPower(-1e300, 20.0), NumericFailure);
  // Within the extended range but not a double's: only storing it fails.
  const XReal big = SignedPower(10.0, 400.0);
  EXPECT_THROW((void)big.ToDouble(), NumericFailure);
  // Underflow is silent.
  EXPECT_EQ(SignedPower(10.0, -5000.0).ToDouble(), 0.0);
  EXPECT_EQ(SignedPower(-10.0, -5000.0).ToDouble(), 0.0);
}

// NaN in either argument is an InvalidOperation. Any infinity is an Overflow, even 2^-inf, whose
// limit would be 0.
TEST(SignedPower, NotANumberOrInfinityIsNeverPassedOn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double base, exponent;
    NumericFailure::Kind kind;
  } cases[] = {
      {nan, 2.0, NumericFailure::Kind::InvalidOperation},
      {2.0, nan, NumericFailure::Kind::InvalidOperation},
      {inf, 2.0, NumericFailure::Kind::Overflow},
      {-inf, 0.5, NumericFailure::Kind::Overflow},
      {2.0, inf, NumericFailure::Kind::Overflow},
      {2.0, -inf, NumericFailure::Kind::Overflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SignedPower(" << c.base << ", " << c.exponent << ")");
    try {
      (void)SignedPower(c.base, c.exponent);
      ADD_FAILURE() << "no failure";
    } catch (const NumericFailure& e) {
      EXPECT_EQ(e.kind(), c.kind);
    }
  }
}

}  // namespace
}  // namespace tav
