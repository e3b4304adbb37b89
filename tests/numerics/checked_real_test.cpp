/*
 * Tests XReal, a checked number type holding a long double, along with Exp, Ln, Abs and
 * CheckedDouble. The tests require these to throw NumericFailure instead of producing NaN or
 * infinity. The table test pairs each failing expression with the failure kind it must raise, and
 * a loop runs every case in turn. The remaining tests require four more things: underflow and
 * rounding pass silently, extended range and digits survive, failures name their operation and can
 * be wrapped by In, and every operation over a grid of awkward values either throws or returns a
 * finite value.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "numerics/checked_real.hpp"

namespace tav {
namespace {

using Kind = NumericFailure::Kind;

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kMax = std::numeric_limits<long double>::max();

// Literals such as 1e-4900L and 1e4000L, and the 2^-60 step in WorksInExtendedPrecision, assume a
// long double with a 64-bit mantissa. On any other long double the build stops here instead of
// testing the wrong precision.
static_assert(std::numeric_limits<long double>::digits == 64);

// One row of the failure table: a label for SCOPED_TRACE, an expression run only for the exception
// it throws, and the kind that exception must carry.
struct FailureCase {
  const char* what;
  std::function<void()> run;
  Kind kind;
};

TEST(XReal, EachKindOfFailureIsRaised) {
  const FailureCase cases[] = {
      {"overflow in a product", [] { (void)(XReal(kMax) * 2); }, Kind::Overflow},
      {"overflow in a sum", [] { (void)(XReal(kMax) + XReal(kMax)); }, Kind::Overflow},
      {"overflow in a difference", [] { (void)(XReal(-kMax) - XReal(kMax)); }, Kind::Overflow},
      {"overflow in a quotient", [] { (void)(XReal(kMax) / 0.5); }, Kind::Overflow},
      {"overflow of exp", [] { (void)Exp(12000); }, Kind::Overflow},
      {"store beyond a double", [] { (void)XReal(1e309L).ToDouble(); }, Kind::Overflow},
      {"store below minus a double", [] { (void)XReal(-1e309L).ToDouble(); }, Kind::Overflow},
      {"store of the double maximum times 1.0000001",
       [] { (void)(XReal(DBL_MAX) * 1.0000001).ToDouble(); }, Kind::Overflow},
      {"1 / 0", [] { (void)(XReal(1) / 0); }, Kind::DivisionByZero},
      {"-1 / -0", [] { (void)(XReal(-1) / XReal(-0.0)); }, Kind::DivisionByZero},
      {"tiny / 0", [] { (void)(XReal(1e-4900L) / 0); }, Kind::DivisionByZero},
      {"compound division by zero",
       [] {
         // The compound operator /= is checked as well as the binary one.
         XReal x = 3;
         x /= 0;
       },
       Kind::DivisionByZero},
      {"0 / 0", [] { (void)(XReal(0) / 0); }, Kind::InvalidOperation},
      {"-0 / 0", [] { (void)(XReal(-0.0) / 0); }, Kind::InvalidOperation},
      {"NaN / 0", [] { (void)(XReal(kNaN) / 0); }, Kind::InvalidOperation},
      {"ln 0", [] { (void)Ln(0); }, Kind::InvalidOperation},
      {"ln -0", [] { (void)Ln(-0.0); }, Kind::InvalidOperation},
      {"ln of a negative", [] { (void)Ln(-1e-300); }, Kind::InvalidOperation},
      {"ln NaN", [] { (void)Ln(kNaN); }, Kind::InvalidOperation},
      {"NaN operand of +", [] { (void)(XReal(kNaN) + 1); }, Kind::InvalidOperation},
      {"NaN operand of *", [] { (void)(XReal(2) * XReal(kNaN)); }, Kind::InvalidOperation},
      {"NaN operand of /", [] { (void)(XReal(2) / XReal(kNaN)); }, Kind::InvalidOperation},
      {"negation of NaN", [] { (void)(-XReal(kNaN)); }, Kind::InvalidOperation},
      {"exp NaN", [] { (void)Exp(kNaN); }, Kind::InvalidOperation},
      {"abs NaN", [] { (void)Abs(kNaN); }, Kind::InvalidOperation},
      {"store NaN", [] { (void)XReal(kNaN).ToDouble(); }, Kind::InvalidOperation},
      {"inf - inf", [] { (void)(XReal(kInf) - XReal(kInf)); }, Kind::InvalidOperation},
      {"inf * 0", [] { (void)(XReal(kInf) * 0); }, Kind::InvalidOperation},
      {"comparison with NaN <", [] { (void)(XReal(kNaN) < 1); }, Kind::InvalidOperation},
      {"comparison with NaN ==", [] { (void)(XReal(1) == XReal(kNaN)); }, Kind::InvalidOperation},
      {"comparison with NaN !=", [] { (void)(XReal(kNaN) != XReal(kNaN)); },
       Kind::InvalidOperation},
      {"comparison with NaN >=", [] { (void)(XReal(0) >= XReal(kNaN)); }, Kind::InvalidOperation},
      {"checked double NaN",
       [] { (void)CheckedDouble(std::numeric_limits<double>::quiet_NaN(), "table"); },
       Kind::InvalidOperation},
      // An infinity is an overflow that happened earlier: it never turns into a plain number.
      {"x / inf", [] { (void)(XReal(1) / XReal(kInf)); }, Kind::Overflow},
      {"exp -inf", [] { (void)Exp(-kInf); }, Kind::Overflow},
      {"ln inf", [] { (void)Ln(kInf); }, Kind::Overflow},
      {"abs -inf", [] { (void)Abs(-kInf); }, Kind::Overflow},
      {"inf + 1", [] { (void)(XReal(kInf) + 1); }, Kind::Overflow},
      {"comparison with inf", [] { (void)(XReal(1) < XReal(kInf)); }, Kind::Overflow},
      {"store inf", [] { (void)XReal(-kInf).ToDouble(); }, Kind::Overflow},
      {"checked double inf",
       [] { (void)CheckedDouble(std::numeric_limits<double>::infinity(), "table"); },
       Kind::Overflow},
  };
  // A case that returns without throwing is recorded by ADD_FAILURE and the loop goes on, so one
  // run reports every missed case. An exception of another type is not caught and ends the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "no failure";
    } catch (const NumericFailure& e) {
      EXPECT_EQ(e.kind(), c.kind);
    }
  }
}

// Results too small for their type become zero without a failure. 1e-4900L times 1e-100 is below
// the least long double, and 1e-400 is below the least double, while 1e-310 still stores as a
// nonzero denormal. DBL_MAX and its negation store exactly, so the bound itself does not count as
// overflow.
TEST(XReal, UnderflowAndInexactResultsRaiseNothing) {
  EXPECT_EQ((XReal(1e-4900L) * 1e-100).value(), 0.0L);
  EXPECT_EQ(Exp(-20000).value(), 0.0L);
  EXPECT_EQ(XReal(1e-400L).ToDouble(), 0.0);
  EXPECT_EQ(XReal(-1e-400L).ToDouble(), 0.0);
  EXPECT_GT(XReal(1e-310L).ToDouble(), 0.0);  // a denormal double
  EXPECT_EQ((XReal(1e-300) / 1e300).ToDouble(), 0.0);
  EXPECT_EQ((XReal(1) / 3).ToDouble(), 1.0 / 3.0);
  // This passes for either sign of zero, since -0.0 compares equal to 0.0.
  EXPECT_EQ((-XReal(0.0)).ToDouble(), 0.0);
  EXPECT_EQ(XReal(DBL_MAX).ToDouble(), DBL_MAX);
  EXPECT_EQ(XReal(-DBL_MAX).ToDouble(), -DBL_MAX);
}

// Extended precision holds what a double cannot, both in range and in digits.
TEST(XReal, WorksInExtendedPrecision) {
  // 1e300 squared is 1e600, beyond a double but inside long double, and dividing back recovers
  // 1e300 exactly.
  const XReal big = XReal(1e300) * 1e300;
  EXPECT_EQ((big / 1e300).ToDouble(), 1e300);
  // 1 + 2^-60 needs 61 significant bits. A 64-bit mantissa keeps them, so subtracting 1 leaves
  // exactly 2^-60.
  EXPECT_EQ(((XReal(1) + std::ldexp(1.0L, -60)) - 1).value(),
            std::ldexp(1.0L, -60));  // lost in a double
  // e^11000 is about 10^4777, inside the long double range, so Exp does not overflow and Ln must
  // bring it back to within 1e-14.
  EXPECT_NEAR(static_cast<double>(Ln(Exp(11000)).value() - 11000.0L), 0.0, 1e-14);
  EXPECT_EQ(Abs(-2.5).ToDouble(), 2.5);
  EXPECT_TRUE(XReal(1) < 2 && XReal(2) > 1 && XReal(2) <= 2 && XReal(2) >= 2 && XReal(2) == 2 &&
              XReal(1) != 2);
}

// where() gives the bare operation name, and what() puts it before a text for the kind. In returns
// a new failure with an outer name in front and the same kind.
TEST(XReal, FailureNamesTheOperation) {
  try {
    (void)Ln(-1);
    FAIL() << "no failure";
  } catch (const NumericFailure& e) {
    EXPECT_EQ(e.where(), "ln");
    EXPECT_EQ(std::string(e.what()), "ln: invalid floating-point operation");
    const NumericFailure outer = e.In("SulfurDewPoint");
    EXPECT_EQ(outer.kind(), Kind::InvalidOperation);
    EXPECT_EQ(std::string(outer.what()), "SulfurDewPoint: ln: invalid floating-point operation");
  }
}

// Every operation on every pair of awkward values either fails or gives a finite value.
TEST(XReal, NoNaNOrInfinitySlipsThrough) {
  // The values are zeros of both signs, long double denormals, values beyond a double, infinities
  // and NaN. 11356 lies just below ln of the largest long double, so its Exp is finite. -11400
  // lies where Exp underflows to zero.
  const long double values[] = {0.0L,      -0.0L,   1.0L,   -1.0L,   0.5L,     1e-4940L,
                                -1e-4940L, 1e-310L, 1e308L, -1e308L, 1e4000L,  kMax,
                                -kMax,     kInf,    -kInf,  kNaN,    11356.0L, -11400.0L};
  // Comparisons are turned into XReal 0 or 1 so they fit the same signature; a comparison that
  // throws counts like any other failure.
  const std::function<XReal(XReal, XReal)> binary[] = {
      [](XReal a, XReal b) { return a + b; },
      [](XReal a, XReal b) { return a - b; },
      [](XReal a, XReal b) { return a * b; },
      [](XReal a, XReal b) { return a / b; },
      [](XReal a, XReal b) { return XReal(a < b ? 1 : 0); },
      [](XReal a, XReal b) { return XReal(a == b ? 1 : 0); },
  };
  const std::function<XReal(XReal)> unary[] = {
      [](XReal a) { return Exp(a); },
      [](XReal a) { return Ln(a); },
      [](XReal a) { return Abs(a); },
      [](XReal a) { return -a; },
      [](XReal a) { return XReal(a.ToDouble()); },
  };
  // Each of the 18 values goes through 5 unary operations, and paired with all 18 values through 6
  // binary ones: 90 plus 1944 calls. A thrown NumericFailure is accepted whatever its kind; only a
  // returned non-finite value fails.
  for (long double a : values) {
    for (const auto& op : unary) {
      try {
        EXPECT_TRUE(std::isfinite(op(a).value())) << "operand " << a;
      } catch (const NumericFailure&) {
      }
    }
    for (long double b : values) {
      for (const auto& op : binary) {
        try {
          EXPECT_TRUE(std::isfinite(op(a, b).value())) << "operands " << a << ", " << b;
        } catch (const NumericFailure&) {
        }
      }
    }
  }
}

}  // namespace
}  // namespace tav
