#pragma once
// The exponential and the natural logarithm in extended precision (64-bit mantissa), within one
// unit in the last place over the whole range of long double: a table of 2^(j/256) or ln(1 + j/128)
// carried to twice the working precision takes the argument to a short interval, where a short
// polynomial finishes. They replace the C library's functions in the furnace arithmetic, which
// take about three times as long and set errno. Neither checks anything: the checked forms are
// Exp and Ln in checked_real.hpp.

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tav {
namespace extended_math {

struct TableEntry {
  long double High;
  double Low;  // the rest of the value, below High's last place
};

extern const TableEntry kExpTable[256];  // 2^(j/256), j = 0..255
extern const TableEntry kLogTable[128];  // ln(1 + j/128), j = 0..127

// The constants that need no more than a double's precision are doubles: the x87 unit loads
// those in one step, a long double in several.
// ln 2 / 256 and ln 2 with High on 40 bits, so that High times an integer of up to 24 bits is
// exact.
inline constexpr double kLn2By256High = 0xb17217f7d1000000p-72;
inline constexpr double kLn2By256Low = 0xcf79abc9e3b39804p-112;
inline constexpr double kLn2High = 0xb17217f7d1000000p-64;
inline constexpr double kLn2Low = 0xcf79abc9e3b39804p-104;
inline constexpr double k256ByLn2 = 0xb8aa3b295c17f0bcp-55;  // only picks the nearest integer
// Adding this rounds a long double below 2^62 in magnitude to an integer.
inline constexpr double kRoundingShift = 0x3p62;
// Adding this rounds a number below 2^-8 in magnitude to a multiple of 2^-40.
inline constexpr double kSplitShift = 0x3p22;
// e^x overflows above ln(largest long double) = 11356.52..., and is below half the smallest
// denormal under -11399.5.
inline constexpr long double kExpOverflowAbove = 11357.0L;
inline constexpr long double kExpZeroBelow = -11400.0L;

// The sign-exponent field of a long double and its 64-bit mantissa (with the explicit leading
// bit).
struct Parts {
  std::uint64_t Mantissa;
  std::uint16_t SignExponent;
};

inline Parts PartsOf(long double x) {
  Parts p{};
  std::memcpy(&p.Mantissa, &x, sizeof p.Mantissa);
  std::memcpy(&p.SignExponent, reinterpret_cast<const char*>(&x) + sizeof p.Mantissa,
              sizeof p.SignExponent);
  return p;
}

inline long double FromParts(std::uint64_t mantissa, int biasedExponent) {
  long double x = 0.0L;
  const auto signExponent = static_cast<std::uint16_t>(biasedExponent);
  std::memcpy(&x, &mantissa, sizeof mantissa);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof mantissa, &signExponent, sizeof signExponent);
  return x;
}

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

// 2^e for a normal e (-16382..16383).
inline long double PowerOfTwo(int e) {
  return FromParts(kLeadingBit, e + kExponentBias);
}

}  // namespace extended_math

// e^x: +inf when it overflows, 0 below the smallest denormal, NaN for NaN.
inline long double ExtendedExp(long double x) {
  using namespace extended_math;
  if (!(x <= kExpOverflowAbove)) return x > 0.0L ? std::numeric_limits<long double>::infinity() : x;
  if (x < kExpZeroBelow) return 0.0L;
  // x = (256 e + j) ln2 / 256 + r, |r| <= ln2 / 512.
  const long double kf = (x * k256ByLn2 + kRoundingShift) - kRoundingShift;
  // Through a double, exact for |kf| < 2^53: a long double to integer conversion would switch
  // the x87 rounding mode twice.
  const auto k = static_cast<std::int32_t>(static_cast<double>(kf));
  const long double r = (x - kf * kLn2By256High) - kf * kLn2By256Low;
  const TableEntry& t = kExpTable[k & 255];
  // e^r - 1 to r^6 / 720; the first term left out is below 2^-72 of the result, and the
  // coefficients from 1/6 on need no more than a double's precision.
  const long double r2 = r * r;
  const long double p =
      r + r2 * ((0.5 + r * (1.0 / 6)) + r2 * ((1.0 / 24 + r * (1.0 / 120)) + r2 * (1.0 / 720)));
  const long double v = t.High + (t.Low + t.High * p);
  const std::int32_t e = k >> 8;
  // 2^e made as a double where one can hold it: built in an integer register, it reaches the
  // x87 unit through an 8-byte load, which a 10-byte long double could not.
  if (e >= -1022 && e <= 1023) [[likely]]
    return v * static_cast<long double>(std::bit_cast<double>(std::uint64_t(e + 1023) << 52));
  if (e >= 1 - kExponentBias && e <= kExponentBias) return v * PowerOfTwo(e);
  // A denormal or overflowing result: scaled in two steps, rounded (or overflowing) once.
  const std::int32_t half = e / 2;
  return (v * PowerOfTwo(half)) * PowerOfTwo(e - half);
}

// ln x: -inf for 0, NaN for a negative number or NaN, +inf for +inf.
inline long double ExtendedLog(long double x) {
  using namespace extended_math;
  if (!(x > 0.0L))
    return x == 0.0L ? -std::numeric_limits<long double>::infinity()
                     : std::numeric_limits<long double>::quiet_NaN();
  if (x == std::numeric_limits<long double>::infinity()) return x;
  Parts parts = PartsOf(x);
  std::int32_t e = parts.SignExponent & 0x7fff;
  if (e == 0) {  // a denormal, made normal
    parts = PartsOf(x * 0x1p64L);
    e = (parts.SignExponent & 0x7fff) - 64;
  }
  e -= kExponentBias;
  // x = 2^e m, m in [1, 2); F = 1 + j / 128 the nearest to m, or 2 (then m / 2 near 1).
  auto j = static_cast<std::int32_t>((((parts.Mantissa >> 55) & 0xff) + 1) >> 1);
  long double m = FromParts(parts.Mantissa, kExponentBias);
  if (j == 128) {
    m = FromParts(parts.Mantissa, kExponentBias - 1);
    ++e;
    j = 0;
  }
  const long double F = 1.0L + j * (1.0L / 128);
  const long double f = m - F;  // exact, |f| <= 2^-8
  long double r = f;
  long double rest = 0.0L;  // f / F - r
  if (j != 0) {
    r = f / F;
    // The division's rounding error, found exactly: r split in two parts whose products with F
    // (8 significant bits) are exact. Without it the error of r alone can reach half a unit of
    // the result.
    const long double rHigh = (r + kSplitShift) - kSplitShift;
    const long double rLow = r - rHigh;
    rest = ((f - rHigh * F) - rLow * F) / F;
  }
  // ln(1 + r) = r + r^2 q(r), to r^9 / 9; the first term left out is below 2^-72 of r.
  const long double r2 = r * r;
  const long double r4 = r2 * r2;
  const long double q = ((-0.5 + r * (1.0 / 3)) + r2 * (-0.25 + r * 0.2)) +
                        r4 * ((-1.0 / 6 + r * (1.0 / 7)) + r2 * (-0.125 + r * (1.0 / 9)));
  const long double p = r + (r2 * q + rest);
  // e ln2 + ln F, added without losing its rounding error.
  const long double high = static_cast<long double>(e) * kLn2High;  // exact
  const long double sum = high + kLogTable[j].High;
  const long double error = (high - sum) + kLogTable[j].High;
  return sum + ((static_cast<long double>(e) * kLn2Low + kLogTable[j].Low + error) + p);
}

}  // namespace tav
