#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"

namespace tav {
namespace {

constexpr unsigned kRandomStart = 6101;
const std::string kMarker(kEmptyMarker);

// Records the messages instead of showing a box.
class MessageRecorder final : public ErrorMessenger {
 public:
  void ShowErrorMessage(std::string_view message) override { messages.emplace_back(message); }
  std::vector<std::string> messages;
};

TEST(FieldText, MarkerAndMessageAreTheProgramsOwn) {
  EXPECT_EQ(kEmptyMarker, " < Vac\u00edo >");
  EXPECT_EQ(kEmptyMarker.size(), 11u);  // 10 characters, the í takes two bytes in UTF-8
  EXPECT_EQ(kNotANumberMessage, " Se esperaba un n\u00famero real... ");
}

TEST(FormatReal, FieldLayout) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {1.0, "     1.0000"},
      {-0.5, "    -0.5000"},
      {12.5, "    12.5000"},
      {-300.0, "  -300.0000"},
      {0.0, "     0.0000"},
      {-0.0, "     0.0000"},
      {0.00004, "     0.0000"},   // below half of the fourth decimal
      {-0.00004, "     0.0000"},  // no "-0.0000"
      {1.23456789, "     1.2346"},
      {-1234.0, " -1234.0000"},     // fills the 11 characters
      {-123456.0, "-123456.0000"},  // 12 characters, never cut
      {719.941, "   719.9410"},
      {1e15, "1000000000000000.0000"},
      {670106159.0, "670106159.0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal(c.value), c.shown) << c.value;
  }
  EXPECT_EQ(FormatReal(EmptyValue), kMarker);
  const std::string largest = FormatReal(std::numeric_limits<double>::max());
  EXPECT_EQ(largest.size(), 309u + 5u);
  EXPECT_EQ(largest.substr(0, 4), "1797");
}

TEST(FormatReal, NotANumberOrInfinityIsAFailure) {
  EXPECT_THROW((void)FormatReal(std::numeric_limits<double>::quiet_NaN()), NumericFailure);
  EXPECT_THROW((void)FormatReal(-std::numeric_limits<double>::infinity()), NumericFailure);
}

class ValidateRealTextTest : public testing::Test {
 protected:
  std::string Validate(std::string_view text) {
    std::string shown = "unchanged";
    ValidateRealText(text, shown, recorder);
    return shown;
  }
  MessageRecorder recorder;
};

TEST_F(ValidateRealTextTest, NumbersAreShownInTheFieldLayout) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"12.5", "    12.5000"},         {"  -3e2", "  -300.0000"},
      {".5", "     0.5000"},           {"5.", "     5.0000"},
      {"+7", "     7.0000"},           {"1E+2", "   100.0000"},
      {"1e-2", "     0.0100"},         {"-0", "     0.0000"},
      {"   0", "     0.0000"},         {"00012.50", "    12.5000"},
      {"2.5E0", "     2.5000"},        {"1e-400", "     0.0000"},  // underflow is 0, not an error
      {"-1e-400", "     0.0000"},      {"0e999999999999", "     0.0000"},
      {"670106160", "670106160.0000"},  // equal to EmptyValue, yet a number here
      {"    12.5000", "    12.5000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Validate(c.text), c.shown) << '"' << c.text << '"';
  }
  EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ValidateRealTextTest, AnythingElseShowsTheMessageAndTheMarker) {
  const char* const texts[] = {"12.5 ",
                               "1,5",
                               "abc",
                               "",
                               " ",
                               ".",
                               "e5",
                               ".e1",
                               "+",
                               "-",
                               "1e",
                               "1e+",
                               "--1",
                               "+-1",
                               "1.2.3",
                               "\t1",
                               "1\t",
                               "1e5x",
                               "0x10",
                               "inf",
                               "nan",
                               "1d5",
                               "1 e5",
                               "1e 5",
                               "1e5.0",
                               "- 1",
                               "1e+-5",
                               "\xef\xbc\x91",  // fullwidth 1
                               "< Vac\u00edo >",
                               " < Vac\u00edo >",
                               "1\n"};
  for (const char* text : texts) {
    recorder.messages.clear();
    EXPECT_EQ(Validate(text), kMarker) << '"' << text << '"';
    EXPECT_EQ(recorder.messages, std::vector<std::string>{std::string(kNotANumberMessage)})
        << '"' << text << '"';
  }
  // A NUL byte inside the text is a stray character like any other.
  recorder.messages.clear();
  EXPECT_EQ(Validate(std::string_view("1\0", 2)), kMarker);
  EXPECT_EQ(recorder.messages.size(), 1u);
}

// A number beyond a double is an overflow; the field keeps what the user typed.
TEST_F(ValidateRealTextTest, ANumberBeyondADoubleIsAnOverflow) {
  for (const char* text :
       {"1E400", "-1e999", "1e99999999999999999999999", "1.8e308", "0.000000000000000000001e330"}) {
    std::string shown = "unchanged";
    try {
      ValidateRealText(text, shown, recorder);
      ADD_FAILURE() << text << ": no failure";
    } catch (const NumericFailure& e) {
      EXPECT_EQ(e.kind(), NumericFailure::Kind::Overflow) << text;
    }
    EXPECT_EQ(shown, "unchanged") << text;
  }
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_EQ(Validate("1.7976931348623157e308").size(), 314u);
}

// What the field shows validates to itself.
TEST_F(ValidateRealTextTest, ShownTextIsStable) {
  for (double value : {1.0, -0.5, 12.5, 1e-7, -123456.789, 719.941, 1e20}) {
    const std::string shown = FormatReal(value);
    EXPECT_EQ(Validate(shown), shown);
  }
  EXPECT_TRUE(recorder.messages.empty());
}

TEST(ParseReal, Values) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"    12.5000", 12.5},
      {"  -300.0000", -300.0},
      {"-3e2", -300.0},
      {".5", 0.5},
      {"1e-400", 0.0},
      {"4e-324", std::numeric_limits<double>::denorm_min()},
      {"-123456.0000", -123456.0},
      {" < Vac\u00edo >", EmptyValue},
      {"670106160.0000", EmptyValue},  // a number equal to EmptyValue reads back as empty
      // Neither the marker nor a number: empty, never an invented value.
      {"< Vac\u00edo >", EmptyValue},
      {" < vac\u00edo >", EmptyValue},
      {"abc", EmptyValue},
      {"", EmptyValue},
      {"12.5 ", EmptyValue},
      {"1,5", EmptyValue},
      {".", EmptyValue},
      {"e5", EmptyValue},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseReal(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_THROW((void)ParseReal("1E400"), NumericFailure);
  EXPECT_THROW((void)ParseReal("  -1e999"), NumericFailure);
}

// The checked reading tells a text that has a value (a number, the marker, a number equal to
// EmptyValue) from one that has none.
TEST(TryParseReal, ValueOrNothing) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"   212.3535", 212.3535},
      {"300", 300.0},
      {"-1e-3", -0.001},
      {" < Vac\u00edo >", EmptyValue},
      {"670106160", EmptyValue},
      {"212,5", std::nullopt},
      {"1000 C", std::nullopt},
      {"", std::nullopt},
      {"< Vac\u00edo >", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TryParseReal(c.text), c.value) << '"' << c.text << '"';
  EXPECT_THROW((void)TryParseReal("1E400"), NumericFailure);
}

// Reading a shown number back gives it rounded to 4 decimals, and showing that again gives the
// same text.
TEST(ParseReal, RoundTripThroughTheField) {
  std::mt19937 random(kRandomStart);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 12);
  EXPECT_EQ(ParseReal(FormatReal(EmptyValue)), EmptyValue);
  for (int trial = 0; trial < 5000; ++trial) {
    const double x = mantissa(random) * std::pow(10.0, exponent(random));
    const std::string shown = FormatReal(x);
    const double back = ParseReal(shown);
    ASSERT_LE(std::fabs(back - x), 0.5e-4 * (1 + 1e-9) + std::fabs(x) * 1e-15) << shown;
    ASSERT_EQ(FormatReal(back), shown);
  }
}

// Random texts over the characters of numbers and a few strays: each ends as the syntax says,
// with the value the C library gives (the test runs in the "C" locale).
TEST(FieldText, RandomTextsEndInTheSpecifiedResult) {
  const std::regex number(R"( *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  const std::string alphabet = "  +-..eE0123456789012x,";
  std::mt19937 random(kRandomStart + 1);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  int valid = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    MessageRecorder recorder;
    std::string shown = "unchanged";
    if (!std::regex_match(text, number)) {
      ValidateRealText(text, shown, recorder);
      ASSERT_EQ(shown, kMarker) << '"' << text << '"';
      ASSERT_EQ(recorder.messages.size(), 1u);
      ASSERT_EQ(ParseReal(text), EmptyValue) << '"' << text << '"';
      continue;
    }
    ++valid;
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::isinf(expected)) {
      ASSERT_THROW(ValidateRealText(text, shown, recorder), NumericFailure) << '"' << text << '"';
      ASSERT_THROW((void)ParseReal(text), NumericFailure) << '"' << text << '"';
      continue;
    }
    ValidateRealText(text, shown, recorder);
    ASSERT_TRUE(recorder.messages.empty()) << '"' << text << '"';
    ASSERT_EQ(shown, expected == EmptyValue ? "670106160.0000" : FormatReal(expected))
        << '"' << text << '"';
    ASSERT_EQ(ParseReal(text), expected) << '"' << text << '"';
  }
  EXPECT_GT(valid, 1000);  // the alphabet gives plenty of valid numbers as well
}

}  // namespace
}  // namespace tav
