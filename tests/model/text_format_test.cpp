/*
 * Checks the shared number formatters against fixed texts and against random values. FormatFixed
 * sets a value right-aligned in at least the given width with the given number of decimals, and
 * never cuts it. FormatScientific lays out a sign or blank, one digit, a point, decimals, E and a
 * signed four-digit exponent in exactly the given width. PadLeft pads with blanks on the left and
 * never cuts. The random test starts from a fixed seed, so a failure comes back on each run.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "model/text_format.hpp"

namespace tav {
namespace {

// A fixed seed gives the same random values, and so the same failures, on every run.
constexpr unsigned kRandomStart = 83;

TEST(TextFormat, Fixed) {
  const struct {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {1.0, 11, 4, "     1.0000"},
      {-0.5, 11, 4, "    -0.5000"},
      {1273.15, 8, 2, " 1273.15"},
      {212.3535, 10, 4, "  212.3535"},
      {0.125, 6, 2, "  0.12"},  // ties round to even on the exact binary value
      {0.375, 6, 2, "  0.38"},
      {2.5, 3, 0, "  2"},
      {-123456.0, 11, 4, "-123456.0000"},  // never cut
      {1e20, 5, 1, "100000000000000000000.0"},
      {0.0, 1, 0, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
  }
  // DBL_MAX is about 1.8e308, so its integer part has 309 digits; one point and four decimals make
  // 309 + 5 characters, far past the width of 10, which does not cut it.
  EXPECT_EQ(FormatFixed(DBL_MAX, 10, 4).size(), 309u + 5u);
}

TEST(TextFormat, Scientific) {
  const struct {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {1234.567, 15, " 1.234567E+0003"},
      {-1.0e-5, 15, "-1.000000E-0005"},
      {0.0, 15, " 0.000000E+0000"},
      {1.0, 15, " 1.000000E+0000"},
      {9.9999999e3, 15, " 1.000000E+0004"},  // rounding carries into the exponent
      {-1e300, 15, "-1.000000E+0300"},
      {DBL_MAX, 15, " 1.797693E+0308"},
      {std::numeric_limits<double>::denorm_min(), 15, " 4.940656E-0324"},
      {1234.567, 10, " 1.2E+0003"},
      {-0.0001234567, 20, "-1.23456700000E-0004"},
  };
  // The decimals follow from the width: nine characters go to the sign, the first digit, the point
  // and E+0003, so width 15 gives 6 decimals, width 10 gives 1 and width 20 gives 11.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.width), c.text) << c.value;
  }
}

// Every value has the same layout: the width exactly, sign or blank, digit, point, digits,
// E, exponent sign, four digits.
TEST(TextFormat, ScientificLayoutForRandomValues) {
  std::mt19937 random(kRandomStart);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int trial = 0; trial < 5000; ++trial) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    for (int width : {10, 15, 22}) {
      const std::string text = FormatScientific(value, width);
      ASSERT_EQ(text.size(), static_cast<std::size_t>(width)) << text;
      ASSERT_TRUE(text[0] == ' ' || text[0] == '-') << text;
      ASSERT_EQ(text[2], '.') << text;
      // The E sits six places from the end, before the exponent sign and four digits.
      ASSERT_EQ(text[static_cast<std::size_t>(width) - 6], 'E') << text;
      ASSERT_EQ(std::stod(text),
                std::stod(text.substr(0, text.size() - 6) + "E" + text.substr(text.size() - 5)));
      // The tolerance shrinks tenfold for each extra column: a relative error of 1 at width 10,
      // 1e-5 at width 15 and 1e-12 at width 22.
      ASSERT_NEAR(std::stod(text), value, std::fabs(value) * std::pow(10.0, 10 - width)) << text;
    }
  }
}

TEST(TextFormat, PadLeftNeverCuts) {
  EXPECT_EQ(PadLeft("abc", 6), "   abc");
  EXPECT_EQ(PadLeft("abcdef", 3), "abcdef");
  EXPECT_EQ(PadLeft("", 2), "  ");
  // A negative width is treated like a width the text already fills: no padding.
  EXPECT_EQ(PadLeft("x", -1), "x");
}

}  // namespace
}  // namespace tav
