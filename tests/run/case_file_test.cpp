// The case reader: damaged files are refused with BadInput, never more.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "model/errors.hpp"
#include "run/case_file.hpp"

namespace tav {
namespace {

std::string DefaultExample() {
  std::ifstream in(std::string(TAV_SOURCE_DIR) + "/examples/default.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CaseFileTest, TheDefaultExampleIsTheDefaultProblem) {
  const Case read = ParseCase(DefaultExample(), "default.json");
  const Case expected = DefaultCase();
  EXPECT_EQ(read.PressureAtm, expected.PressureAtm);
  EXPECT_EQ(read.TemperatureC, expected.TemperatureC);
  EXPECT_EQ(read.Feed, expected.Feed);
  EXPECT_EQ(read.Restrictions, expected.Restrictions);
  const Case empty = ParseCase("{}", "empty.json");
  EXPECT_EQ(empty.Feed, expected.Feed);
}

// Damaged copies of the example: each is either read into a problem the run can take or refused
// with BadInput naming the file.
TEST(CaseFileTest, DamagedFilesAreReadOrRefusedCleanly) {
  constexpr unsigned kRandomStart = 4242u;
  std::mt19937 random(kRandomStart);
  const std::string original = DefaultExample();
  const std::string alphabet = "{}[]\":,.-+eE0123456789 \n\tabcnulltrue\\";
  int refused = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text = original;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.erase(at, 1 + random() % 3);
          break;
        default:
          text.insert(at, 1, c);
          break;
      }
    }
    try {
      const Case p = ParseCase(text, "damaged.json");
      EXPECT_TRUE(std::isfinite(p.PressureAtm) && p.PressureAtm > 0.0) << text;
      EXPECT_TRUE(std::isfinite(p.TemperatureC)) << text;
      for (int s = 1; s <= kSpeciesCount; ++s)
        EXPECT_TRUE(std::isfinite(p.Feed[s]) && p.Feed[s] >= 0.0) << text;
      for (int slot = 1; slot <= kRestrictionCount; ++slot)
        EXPECT_TRUE(std::isfinite(p.Restrictions[slot])) << text;
    } catch (const BadInput& error) {
      ++refused;
      const std::string what = error.what();
      EXPECT_EQ(what.rfind("damaged.json: ", 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace tav
