// The problem-file reader in process: damaged files are refused with BadInput, never more.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "app/cli/problem_file.hpp"
#include "model/errors.hpp"

namespace tav::cli {
namespace {

// Reads the example file whole, in binary so its bytes stay as stored; a file that cannot be
// opened gives an empty string.
std::string DefaultExample() {
  std::ifstream in(std::string(TAV_SOURCE_DIR) + "/examples/default.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProblemFileTest, TheDefaultExampleIsTheDefaultProblem) {
  const ProblemState read = ParseProblem(DefaultExample(), "default.json");
  const ProblemState expected = DefaultProblem();
  EXPECT_EQ(read.SpecifiedPressure, expected.SpecifiedPressure);
  EXPECT_EQ(read.SpecifiedTemperature, expected.SpecifiedTemperature);
  EXPECT_EQ(read.Feed, expected.Feed);
  EXPECT_EQ(read.Restrictions, expected.Restrictions);
  // The second parse only fills the defaulted flags; both stay false, so the example itself gives
  // pressure and temperature.
  DefaultedValues defaulted;
  ParseProblem(DefaultExample(), "default.json", &defaulted);
  EXPECT_FALSE(defaulted.Pressure);
  EXPECT_FALSE(defaulted.Temperature);
}

// The feed must be given; pressure and temperature take the defaults and are told apart.
TEST(ProblemFileTest, FeedIsRequiredAndDefaultsAreTold) {
  struct Case {
    const char* text;
    bool pressureDefaulted;
    bool temperatureDefaulted;
  };
  // Each row is a file and whether it leaves out pressure or temperature; the last row's empty
  // feed object still counts as a given feed.
  const Case cases[] = {
      {R"({"feed": {"H2S": 1}})", true, true},
      {R"({"pressure_atm": 2, "feed": {"H2S": 1}})", false, true},
      {R"({"temperature_C": 900, "feed": {"H2S": 1}})", true, false},
      {R"({"pressure_atm": 2, "temperature_C": 900, "feed": {}})", false, false},
  };
  for (const Case& c : cases) {
    DefaultedValues defaulted;
    const ProblemState problem = ParseProblem(c.text, "p.json", &defaulted);
    EXPECT_EQ(defaulted.Pressure, c.pressureDefaulted) << c.text;
    EXPECT_EQ(defaulted.Temperature, c.temperatureDefaulted) << c.text;
    // A defaulted pressure reads as 1.0 and a given 2 stays 2.0; a defaulted temperature reads as
    // 1000 °C (1273.15 K), and the given 900 °C becomes 1173.15 K, compared with DOUBLE_EQ because
    // of rounding in the addition.
    EXPECT_EQ(problem.SpecifiedPressure, c.pressureDefaulted ? 1.0 : 2.0) << c.text;
    EXPECT_DOUBLE_EQ(problem.SpecifiedTemperature, c.temperatureDefaulted ? 1273.15 : 1173.15)
        << c.text;
    EXPECT_EQ(problem.Restrictions, RestrictionAmounts{}) << c.text;
  }
  // Files without a "feed" member, including one that gives only restrictions, must all be refused
  // with this exact message.
  for (const char* text :
       {"{}", R"({"pressure_atm": 1, "temperature_C": 1000})", R"({"restrictions": {"H2": 1}})"}) {
    try {
      ParseProblem(text, "p.json");
      ADD_FAILURE() << "read without a feed: " << text;
    } catch (const BadInput& error) {
      EXPECT_EQ(std::string(error.what()), "p.json: no \"feed\": the problem must give its feed");
    }
  }
}

// Damaged copies of the example: each is either read into a problem the run can take or refused
// with BadInput naming the file.
TEST(ProblemFileTest, DamagedFilesAreReadOrRefusedCleanly) {
  // A fixed seed gives the same 3000 damaged files on every run, so a failure can be reproduced.
  constexpr unsigned kRandomStart = 4242u;
  std::mt19937 random(kRandomStart);
  const std::string original = DefaultExample();
  const std::string alphabet = "{}[]\":,.-+eE0123456789 \n\tabcnulltrue\\";
  int refused = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text = original;
    const int edits = 1 + static_cast<int>(random() % 4);
    // The loop stops once deletions empty the text, since random() % text.size() would then divide
    // by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          // Deletes 1 to 3 characters; erase clamps the count at the end of the string.
          text.erase(at, 1 + random() % 3);
          break;
        default:
          text.insert(at, 1, c);
          break;
      }
    }
    try {
      const ProblemState p = ParseProblem(text, "damaged.json");
      // An accepted file must still give numbers the run can use: finite positive pressure, finite
      // temperature, finite non-negative feed.
      EXPECT_TRUE(std::isfinite(p.SpecifiedPressure) && p.SpecifiedPressure > 0.0) << text;
      EXPECT_TRUE(std::isfinite(p.SpecifiedTemperature)) << text;
      for (int s = 1; s <= kSpeciesCount; ++s)
        EXPECT_TRUE(std::isfinite(p.Feed[s]) && p.Feed[s] >= 0.0) << text;
      for (int slot = 1; slot <= kRestrictionCount; ++slot)
        EXPECT_TRUE(std::isfinite(p.Restrictions[slot])) << text;
    } catch (const BadInput& error) {
      ++refused;
      const std::string what = error.what();
      // rfind at position 0 only matches a message that starts with the file name.
      EXPECT_EQ(what.rfind("damaged.json: ", 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
  // More than a third refused shows the edits really damage the file.
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace tav::cli
