// ExtendedExp and ExtendedLog against MPFR at 160 bits: within one unit in the last place of
// long double everywhere, on a million arguments spread over each function's range and on the
// edges (overflow, denormals, zero, the neighbourhood of 1).

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "numerics/extended_math.hpp"

namespace tav {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

// A 160-bit MPFR number that cleans up after itself.
class Big {
 public:
  Big() { mpfr_init2(v_, 160); }
  ~Big() { mpfr_clear(v_); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

// Error of `got` in units of the last place of the long double nearest the exact value; the
// unit of a denormal is the smallest denormal.
class UlpMeter {
 public:
  double Error(long double got, mpfr_ptr exact) {
    if (mpfr_zero_p(exact)) return got == 0.0L ? 0.0 : std::numeric_limits<double>::infinity();
    const long exponent = std::max<long>(mpfr_get_exp(exact) - 64, -16445);
    mpfr_set_ld(diff_.get(), got, MPFR_RNDN);
    mpfr_sub(diff_.get(), diff_.get(), exact, MPFR_RNDN);
    mpfr_abs(diff_.get(), diff_.get(), MPFR_RNDN);
    mpfr_mul_2si(diff_.get(), diff_.get(), -exponent, MPFR_RNDN);
    return mpfr_get_d(diff_.get(), MPFR_RNDN);
  }

 private:
  Big diff_;
};

struct Worst {
  double Ulps = 0.0;
  long double At = 0.0L;
  void Take(double ulps, long double x) {
    if (!(ulps <= Ulps)) {
      Ulps = ulps;
      At = x;
    }
  }
};

// e^x for each argument: ExtendedExp within 1 ulp of MPFR's value. Where the exact value is
// beyond the largest long double, +inf is right; below it, a finite result is required up to
// the largest long double itself.
Worst ExpError(const std::vector<long double>& arguments) {
  Big x, exact, largest;
  UlpMeter meter;
  mpfr_set_ld(largest.get(), LDBL_MAX, MPFR_RNDN);
  Worst worst;
  for (const long double a : arguments) {
    mpfr_set_ld(x.get(), a, MPFR_RNDN);
    mpfr_exp(exact.get(), x.get(), MPFR_RNDN);
    const long double got = ExtendedExp(a);
    if (mpfr_cmp(exact.get(), largest.get()) > 0) {
      // Beyond the range: +inf, or the largest long double when within its last place.
      worst.Take(got == kInf ? 0.0 : meter.Error(got, exact.get()), a);
    } else {
      worst.Take(
          std::isinf(got) ? std::numeric_limits<double>::infinity() : meter.Error(got, exact.get()),
          a);
    }
  }
  return worst;
}

Worst LogError(const std::vector<long double>& arguments) {
  Big x, exact;
  UlpMeter meter;
  Worst worst;
  for (const long double a : arguments) {
    mpfr_set_ld(x.get(), a, MPFR_RNDN);
    mpfr_log(exact.get(), x.get(), MPFR_RNDN);
    worst.Take(meter.Error(ExtendedLog(a), exact.get()), a);
  }
  return worst;
}

// x plus random low bits, so that the arguments use all 64 bits of the mantissa.
long double WithLowBits(long double x, std::mt19937_64& random) {
  const long double low = std::ldexp(static_cast<long double>(random() >> 11), -53 - 11);
  return x * (1.0L + low * 0x1p-52L);
}

TEST(ExtendedMath, ExpWithinOneUlpOverItsRange) {
  std::mt19937_64 random(20261217);
  std::vector<long double> arguments;
  arguments.reserve(1000000);
  // Half over the whole range (the denormals and the overflow included), half where the solver's
  // arguments mostly lie.
  std::uniform_real_distribution<double> whole(-11405.0, 11360.0);
  std::uniform_real_distribution<double> usual(-800.0, 50.0);
  std::uniform_real_distribution<double> small(-1e-3, 1e-3);
  for (int i = 0; i < 400000; ++i) arguments.push_back(WithLowBits(whole(random), random));
  for (int i = 0; i < 500000; ++i) arguments.push_back(WithLowBits(usual(random), random));
  for (int i = 0; i < 100000; ++i) arguments.push_back(WithLowBits(small(random), random));
  const Worst worst = ExpError(arguments);
  EXPECT_LE(worst.Ulps, 1.0) << "at x = " << std::setprecision(21) << worst.At;
}

TEST(ExtendedMath, ExpEdges) {
  const long double lnMax = 11356.523406294143949491931077970765L;        // ln LDBL_MAX
  const long double lnDenormal = -11355.137111933024058873096613727848L;  // ln LDBL_MIN
  const long double lnZero = -11399.498531488314145453357617969767L;      // ln of half the least
  std::vector<long double> arguments{0.0L,   -0.0L,          1.0L,           -1.0L,
                                     1e-30L, -1e-30L,        LDBL_MIN,       LDBL_TRUE_MIN,
                                     0.5L,   std::log(2.0L), -std::log(2.0L)};
  // A few thousand neighbours of each edge.
  for (const long double edge : {lnMax, lnDenormal, lnZero, 0.0L, std::log(2.0L) / 512}) {
    long double up = edge, down = edge;
    for (int i = 0; i < 2000; ++i) {
      arguments.push_back(up = std::nextafter(up, kInf));
      arguments.push_back(down = std::nextafter(down, -kInf));
    }
  }
  // Every boundary of the reduction near 0 and near the usual arguments.
  for (int k = -3000; k <= 3000; ++k) {
    const long double boundary = (k + 0.5L) * std::log(2.0L) / 256;
    arguments.push_back(boundary);
    arguments.push_back(std::nextafter(boundary, kInf));
    arguments.push_back(std::nextafter(boundary, -kInf));
  }
  const Worst worst = ExpError(arguments);
  EXPECT_LE(worst.Ulps, 1.0) << "at x = " << std::setprecision(21) << worst.At;

  EXPECT_EQ(ExtendedExp(0.0L), 1.0L);
  EXPECT_EQ(ExtendedExp(lnMax * 1.0001L), kInf);
  EXPECT_EQ(ExtendedExp(1e300L), kInf);
  EXPECT_EQ(ExtendedExp(-1e300L), 0.0L);
  EXPECT_GT(ExtendedExp(lnDenormal - 40), 0.0L);  // a denormal, not 0
  EXPECT_TRUE(std::isnan(ExtendedExp(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(ExtendedMath, LogWithinOneUlpOverItsRange) {
  std::mt19937_64 random(20261218);
  std::vector<long double> arguments;
  arguments.reserve(1000000);
  // Logarithmically spread over all positive long doubles, denormals included, then close to 1
  // on both sides, where the result is small and its relative error shows most.
  std::uniform_int_distribution<int> exponent(-16445, 16383);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_real_distribution<double> nearOne(-1.0 / 64, 1.0 / 64);
  for (int i = 0; i < 700000; ++i)
    arguments.push_back(std::ldexp(WithLowBits(mantissa(random), random), exponent(random)));
  for (int i = 0; i < 300000; ++i) arguments.push_back(WithLowBits(1.0L + nearOne(random), random));
  const Worst worst = LogError(arguments);
  EXPECT_LE(worst.Ulps, 1.0) << "at x = " << std::setprecision(21) << worst.At;
}

TEST(ExtendedMath, LogEdges) {
  std::vector<long double> arguments{
      LDBL_TRUE_MIN, LDBL_MIN, LDBL_MAX, 2.0L, 0.5L, 1.0L, std::nextafter(LDBL_MIN, 0.0L)};
  // Neighbours of 1 and of each point where the table's interval changes.
  for (int j = 0; j <= 256; ++j) {
    long double up = 1.0L + j / 256.0L, down = up;
    for (int i = 0; i < 200; ++i) {
      arguments.push_back(up = std::nextafter(up, kInf));
      arguments.push_back(down = std::nextafter(down, 0.0L));
    }
  }
  const Worst worst = LogError(arguments);
  EXPECT_LE(worst.Ulps, 1.0) << "at x = " << std::setprecision(21) << worst.At;

  EXPECT_EQ(ExtendedLog(1.0L), 0.0L);
  EXPECT_EQ(ExtendedLog(0.0L), -kInf);
  EXPECT_EQ(ExtendedLog(kInf), kInf);
  EXPECT_TRUE(std::isnan(ExtendedLog(-1.0L)));
  EXPECT_TRUE(std::isnan(ExtendedLog(-0x1p-16445L)));
  EXPECT_TRUE(std::isnan(ExtendedLog(std::numeric_limits<long double>::quiet_NaN())));
}

}  // namespace
}  // namespace tav
