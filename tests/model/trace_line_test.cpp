// The solver formats its trace lines in a fixed buffer; the layouts must be those of the shared
// formatters.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "model/text_format.hpp"
#include "model/trace_line.hpp"

namespace tav {
namespace {

// Each value is formatted by FixedLine into its buffer and by the shared string formatters, for
// every layout, and the two texts must match byte for byte.
TEST(FixedLine, NumbersMatchTheSharedFormatters) {
  // The values cover negative zero, denormals such as 3.0e-310, magnitudes near DBL_MAX,
  // halfway-looking decimals such as 9.99995, and values whose rounding carries into a new digit
  // or exponent such as 9.9999999e5.
  const double values[] = {0.0,      -0.0,     1.0,         -1.0,         9.99995, -9.99995,
                           123.4567, 1e-300,   -2.5e-7,     0.5,          1.5,     2500.0,
                           1e15,     -1e15,    1.797e308,   -1.797e308,   5e-9,    670106160.0,
                           0.004187, 99999.99, 9.9999999e5, 1.0000005e-5, 3.0e-310};
  const struct {
    int Width, Decimals;
  } layouts[] = {{10, 4}, {10, 2}, {6, 2}, {6, 3}, {10, 3}, {8, 2}, {11, 4}, {12, 3}, {0, 0}};
  for (double v : values) {
    for (const auto& layout : layouts) {
      FixedLine line;
      line.Fixed(v, layout.Width, layout.Decimals);
      EXPECT_EQ(line.View(), FormatFixed(v, layout.Width, layout.Decimals))
          << v << " (" << layout.Width << ", " << layout.Decimals << ")";
    }
    for (int width : {15, 10, 20}) {
      FixedLine line;
      line.Scientific(v, width);
      EXPECT_EQ(line.View(), FormatScientific(v, width)) << v << " (" << width << ")";
    }
  }
}

TEST(FixedLine, ScientificLayout) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{1.0, " 1.000000E+0000"},         {-1234.5678, "-1.234568E+0003"},
               {2.095132e-1, " 2.095132E-0001"}, {9.9999999e-5, " 1.000000E-0004"},
               {1e300, " 1.000000E+0300"},       {0.0, " 0.000000E+0000"}};
  for (const auto& c : cases) {
    FixedLine line;
    line.Scientific(c.Value, 15);
    EXPECT_EQ(line.View(), c.Text);
  }
}

// The windowing toolkit sets the user's locale at start-up; the trace must keep its decimal point
// under a locale whose decimal separator is a comma.
TEST(FixedLine, NumbersKeepTheirPointUnderACommaLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the text it
  // returned.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* commaLocale = nullptr;
  // The first of these names the system accepts is kept; all of them are locales whose decimal
  // separator is a comma.
  for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es_ES", "de_DE.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      commaLocale = name;
      break;
    }
  if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";

  FixedLine line;
  // Formatted while the comma locale is active; the locale is restored before the check, so a
  // failed expectation does not leave it set for the tests that follow.
  line.Fixed(1273.15, 6, 2).Text("|").Scientific(-2.095132e-1, 15).Text("|").Fixed(0.5, 10, 4);
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(line.View(), "1273.15|-2.095132E-0001|    0.5000") << commaLocale;
}

TEST(FixedLine, TextIntegersAndPadding) {
  FixedLine line;
  line.Padded("H2S", 8).Integer(2, 3).Integer(-1, 3).Integer(12345, 3).Text("|").Integer(700, 0);
  // Traced: "H2S" padded to 8 gives five blanks first; 2 in width 3 is "  2"; -1 is " -1"; 12345
  // is wider than 3 and kept whole; 700 in width 0 gets no padding.
  EXPECT_EQ(line.View(), "     H2S  2 -112345|700");
  // Clear empties the line so the same object can build the next one.
  line.Clear();
  line.Padded("nC5H12", 4);  // never cut
  EXPECT_EQ(line.View(), "nC5H12");
}

// Integers and exponents are laid out by hand; printf gives the layout they must keep.
TEST(FixedLine, IntegersAndExponentsAsPrintfLaysThemOut) {
  // The minimum of long long is included because its magnitude cannot be negated within a long
  // long.
  for (long long v : {0LL, 7LL, -1LL, 700LL, -12345LL, std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max()}) {
    for (int width : {0, 1, 3, 5, 25}) {
      char expected[64];
      // "%*lld" pads on the left up to the width; widths 0 and 1 add nothing to any of these
      // values.
      std::snprintf(expected, sizeof expected, "%*lld", width, v);
      FixedLine line;
      line.Integer(v, width);
      EXPECT_EQ(line.View(), expected) << v << " (" << width << ")";
    }
  }
  for (double v : {1.0, 1e-300, 3.0e-310, 5e-9, -2.5e7, 1.797e308, 9.9999999e-5, 1e10}) {
    char mantissa[32];
    std::snprintf(mantissa, sizeof mantissa, "%.6E", v);
    const std::string printed = mantissa;
    // The expected text takes printf's mantissa and rewrites its exponent as a sign and four
    // digits, with a blank in place of a plus sign: 1e-300 prints as 1.000000E-300 and is expected
    // as " 1.000000E-0300".
    const int exponent = std::stoi(printed.substr(printed.find('E') + 1));
    char expected[40];
    std::snprintf(expected, sizeof expected, "%s%sE%c%04d", v < 0 ? "" : " ",
                  printed.substr(0, printed.find('E')).c_str(), exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    FixedLine line;
    line.Scientific(v, 15);
    EXPECT_EQ(line.View(), expected) << v;
  }
}

// A field of -1.797e308 with four decimals is a sign, 309 digits, a point and four decimals, 315
// characters; with the padded name the line holds 10 + 3 x 315 = 955 characters, all of which must
// fit.
TEST(FixedLine, LongestSolverLinesFitAndOverlongTextIsCutNotOverrun) {
  FixedLine line;
  line.Padded("S8", 10);
  for (int i = 0; i < 3; ++i) line.Fixed(-1.797e308, 10, 4);
  EXPECT_EQ(line.View().size(), 10 + 3 * FormatFixed(-1.797e308, 10, 4).size());

  // Twenty chunks of 100 characters give 2000; the line stops at kCapacity instead of writing past
  // its buffer.
  FixedLine full;
  const std::string chunk(100, 'x');
  for (int i = 0; i < 20; ++i) full.Text(chunk);
  EXPECT_EQ(full.View().size(), FixedLine::kCapacity);
}

}  // namespace
}  // namespace tav
