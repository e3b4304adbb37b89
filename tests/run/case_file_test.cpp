// The case reader and writer: damaged files are refused with BadInput, never more; what is
// written reads back to the same doubles.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/errors.hpp"
#include "run/case_file.hpp"
#include "run/train_settings.hpp"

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
  DefaultedValues defaulted;
  ParseCase(DefaultExample(), "default.json", &defaulted);
  EXPECT_FALSE(defaulted.Pressure);
  EXPECT_FALSE(defaulted.Temperature);
}

// The feed must be given; pressure and temperature take the defaults and are told apart.
TEST(CaseFileTest, FeedIsRequiredAndDefaultsAreTold) {
  struct Row {
    const char* text;
    bool pressureDefaulted;
    bool temperatureDefaulted;
  };
  const Row rows[] = {
      {R"({"feed": {"H2S": 1}})", true, true},
      {R"({"pressure_atm": 2, "feed": {"H2S": 1}})", false, true},
      {R"({"temperature_C": 900, "feed": {"H2S": 1}})", true, false},
      {R"({"pressure_atm": 2, "temperature_C": 900, "feed": {}})", false, false},
  };
  for (const Row& row : rows) {
    DefaultedValues defaulted;
    const Case problem = ParseCase(row.text, "p.json", &defaulted);
    EXPECT_EQ(defaulted.Pressure, row.pressureDefaulted) << row.text;
    EXPECT_EQ(defaulted.Temperature, row.temperatureDefaulted) << row.text;
    EXPECT_EQ(problem.PressureAtm, row.pressureDefaulted ? 1.0 : 2.0) << row.text;
    EXPECT_EQ(problem.TemperatureC, row.temperatureDefaulted ? 1000.0 : 900.0) << row.text;
    EXPECT_DOUBLE_EQ(ProblemOf(problem).SpecifiedTemperature,
                     row.temperatureDefaulted ? 1273.15 : 1173.15)
        << row.text;
    EXPECT_EQ(problem.Restrictions, RestrictionAmounts{}) << row.text;
  }
  for (const char* text :
       {"{}", R"({"pressure_atm": 1, "temperature_C": 1000})", R"({"restrictions": {"H2": 1}})",
        R"({"pressure_atm": 1, "inlet_temperature_C": 25})"}) {
    try {
      ParseCase(text, "p.json");
      ADD_FAILURE() << "read without a feed: " << text;
    } catch (const BadInput& error) {
      EXPECT_EQ(std::string(error.what()), "p.json: no \"feed\": the problem must give its feed");
    }
  }
  // Whatever is written gives its feed, an empty one too, and reads back with nothing defaulted.
  Case empty = DefaultCase();
  empty.Feed = Composition{};
  DefaultedValues defaulted;
  EXPECT_EQ(ParseCase(FormatCase(empty), "written.json", &defaulted).Feed, Composition{});
  EXPECT_FALSE(defaulted.Pressure);
  EXPECT_FALSE(defaulted.Temperature);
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

// Bits, so that -0.0 and 0.0 count as different.
std::uint64_t Bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

void ExpectSameBits(const Case& a, const Case& b) {
  EXPECT_EQ(Bits(a.PressureAtm), Bits(b.PressureAtm));
  EXPECT_EQ(Bits(a.TemperatureC), Bits(b.TemperatureC));
  for (int s = 1; s <= kSpeciesCount; ++s)
    EXPECT_EQ(Bits(a.Feed[s]), Bits(b.Feed[s])) << SpeciesNames[s];
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    EXPECT_EQ(Bits(a.Restrictions[slot]), Bits(b.Restrictions[slot])) << slot;
  EXPECT_EQ(a.Settings, b.Settings);
}

// A locale with a decimal comma for the length of a test.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, "es_ES.utf8") != nullptr;
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

// Random amounts over the whole range of a double (tiny, denormal, huge, many digits), written
// and read back under a decimal-comma locale: every bit comes back.
TEST(CaseFileTest, WrittenCasesReadBackBitForBit) {
  const DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "es_ES.utf8 locale not installed";
  constexpr unsigned kRandomStart = 1211u;
  std::mt19937_64 random(kRandomStart);
  std::uniform_real_distribution<double> mantissa(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-1070, 1000);  // denormals to near the largest
  auto amount = [&] { return std::ldexp(mantissa(random), exponent(random)); };
  for (int trial = 0; trial < 200; ++trial) {
    Case written = DefaultCase();
    written.PressureAtm = 1.0 / 3.0 + trial;
    // Negative down to absolute zero only: a case colder than that is refused.
    const double temperature = amount();
    written.TemperatureC = trial % 2 == 0 || temperature >= 273.0 ? temperature : -temperature;
    for (int s = 1; s <= kSpeciesCount; ++s) written.Feed[s] = trial % 5 == 0 ? 0.0 : amount();
    for (int slot = 1; slot <= kRestrictionCount; ++slot)
      written.Restrictions[slot] = slot == 1 ? -0.0 : -amount();
    const std::string text = FormatCase(written);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    ExpectSameBits(ParseCase(text, "written.json"), written);
  }
}

TEST(CaseFileTest, SettingsSectionsAreKeptInPlaceAndOrder) {
  const std::string text =
      R"({"train": {"stages": [{"z": 1}, {"a": 2}], "b": true, "a": null},)"
      R"( "pressure_atm": 1.5, "target_ratio": 2, "feed": {"H2S": 1}, "heat_loss_percent": 3.25})";
  const Case read = ParseCase(text, "furnace.json");
  ASSERT_EQ(read.Settings.size(), 3u);
  EXPECT_EQ(read.Settings[0].first, "train");
  EXPECT_EQ(read.Settings[0].second, R"({"stages":[{"z":1},{"a":2}],"b":true,"a":null})");
  EXPECT_EQ(read.Settings[1], (std::pair<std::string, std::string>{"target_ratio", "2"}));
  EXPECT_EQ(read.Settings[2].first, "heat_loss_percent");
  EXPECT_EQ(read.PressureAtm, 1.5);
  ExpectSameBits(ParseCase(FormatCase(read), "again.json"), read);
}

TEST(CaseFileTest, FaultsNameTheFileAndTheFault) {
  const std::vector<std::pair<std::string, std::string>> refused{
      {R"({"temperature_c": 900})", "unknown key \"temperature_c\""},
      {R"({"feed": {"H2S": 1, "H2S": 2}})", "key \"H2S\" appears twice"},
      {R"({"feed": {"h2s": 1}})", "unknown species \"h2s\""},
      {R"({"restrictions": {"SO2": 1}})", "unknown species \"SO2\""},
      {R"({"pressure_atm": 0})", "\"pressure_atm\" must be above 0"},
      {R"({"feed": {"O2": -1}})", "must not be negative"},
      // The number the windows show as an empty field.
      {R"({"feed": {"O2": 670106160}})", "\"feed.O2\" is empty"},
      {R"({"feed": {}, "restrictions": {"CO": 670106160.0}})", "\"restrictions.CO\" is empty"},
      {R"({"feed": {}, "temperature_C": 670106160})", "\"temperature_C\" is empty"},
      {R"({"feed": {}, "pressure_atm": 6.7010616e8})", "\"pressure_atm\" is empty"},
      {R"({"temperature_C": "1000"})", "must be a number, not the string"},
      {R"({"pressure_atm": 1e999})", "number overflow"},
      {"[1, 2]", "must be a JSON object, not an array"},
      {"{\"pressure_atm\": 1", "not a valid JSON document: parse error"},
      // Values the reader must not pass on for a calculation to refuse without the file's name.
      {R"({"pressure_atm": 1e300, "feed": {"H2S": 1}})",
       "\"pressure_atm\" must be above 0 and at most 1000"},
      {R"({"temperature_C": -300, "feed": {"H2S": 1}})", "\"temperature_C\" must be above -273.15"},
      {R"({"temperature_C": -273.15, "feed": {"H2S": 1}})",
       "\"temperature_C\" must be above -273.15"},
  };
  for (const auto& [text, fault] : refused) {
    try {
      ParseCase(text, "caso año.json");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const BadInput& error) {
      const std::string what = error.what();
      EXPECT_EQ(what.rfind("caso año.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(fault), std::string::npos) << what;
    }
  }
}

// A value nested far deeper than any case under a section kept as text (the train's settings, a
// furnace setting) or under the feed: refused as bad input naming the file, never a crash of the
// recursive writing or copying of the value. Run in the sanitizer build as well.
TEST(CaseFileTest, DeeplyNestedValuesAreRefusedNamingTheFile) {
  constexpr int kDepth = 100000;
  const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
  for (const char* key : {"train", "inlet_temperature_C", "heat_loss_percent", "feed"}) {
    SCOPED_TRACE(key);
    const std::string text =
        std::string(key) == "feed"
            ? R"({"feed": )" + deep + "}"
            : R"({"feed": {"H2S": 1}, ")" + std::string(key) + "\": " + deep + "}";
    try {
      const Case read = ParseCase(text, "hondo.json");
      (void)TrainSettingsOf(read, "hondo.json");
      (void)FurnaceSettingsOf(read, "hondo.json");
      ADD_FAILURE() << "accepted";
    } catch (const BadInput& error) {
      const std::string what = error.what();
      EXPECT_EQ(what.rfind("hondo.json: ", 0), 0u) << what;
      EXPECT_NE(what.find("nested deeper than 64 levels"), std::string::npos) << what;
    }
  }
  // Sixty-four levels are still a value (refused for its type, not its depth).
  const std::string shallow = std::string(63, '[') + std::string(63, ']');
  try {
    (void)TrainSettingsOf(ParseCase(R"({"feed": {"H2S": 1}, "train": )" + shallow + "}", "a.json"),
                          "a.json");
    ADD_FAILURE() << "accepted";
  } catch (const BadInput& error) {
    EXPECT_EQ(std::string(error.what()).find("nested"), std::string::npos) << error.what();
  }
  // A section kept as text, set by a front end rather than read from a file, is held to the same.
  Case c = DefaultCase();
  c.Settings = {{"train", deep}};
  try {
    (void)FormatCase(c, "guardado.json");
    ADD_FAILURE() << "accepted";
  } catch (const BadInput& error) {
    EXPECT_NE(std::string(error.what()).find("guardado.json: \"train\" holds values nested"),
              std::string::npos)
        << error.what();
  }
}

// The ends of the solver's range given in degrees Celsius are the ends themselves in kelvin.
TEST(CaseFileTest, TheRangesEndsInCelsiusAreTheSolversEnds) {
  Case c = DefaultCase();
  c.TemperatureC = -73.15;
  EXPECT_EQ(ProblemOf(c).SpecifiedTemperature, 200.0);
  c.TemperatureC = 2226.85;
  EXPECT_EQ(ProblemOf(c).SpecifiedTemperature, 2500.0);
  c.TemperatureC = -73.16;
  EXPECT_LT(ProblemOf(c).SpecifiedTemperature, 200.0);
}

TEST(CaseFileTest, RunFeedProblemSaysWhatIsWrongWithAFeed) {
  Composition feed{};
  ASSERT_NE(RunFeedProblem(feed), nullptr);
  EXPECT_NE(std::string(RunFeedProblem(feed)).find("empty"), std::string::npos);
  feed[sp::S2] = 1.0;
  ASSERT_NE(RunFeedProblem(feed), nullptr);
  EXPECT_NE(std::string(RunFeedProblem(feed)).find("nothing but sulfur vapour"), std::string::npos);
  feed[sp::N2] = 1.0;
  EXPECT_EQ(RunFeedProblem(feed), nullptr);
}

TEST(CaseFileTest, WriterRefusesWhatTheReaderWouldRefuse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<std::function<void(Case&)>, std::string>> damaged{
      {[](Case& c) { c.PressureAtm = 0.0; }, "\"pressure_atm\" must be above 0"},
      {[&](Case& c) { c.TemperatureC = nan; }, "\"temperature_C\" must be a finite number"},
      {[](Case& c) { c.Feed[sp::N2] = -1.0; }, "\"feed.N2\" must not be negative"},
      {[](Case& c) { c.Restrictions[3] = HUGE_VAL; }, "\"restrictions.H2\" must be a finite"},
      {[](Case& c) { c.Feed[sp::SO2] = EmptyValue; }, "\"feed.SO2\" is empty"},
      {[](Case& c) { c.TemperatureC = EmptyValue; }, "\"temperature_C\" is empty"},
      {[](Case& c) { c.Restrictions[1] = EmptyValue; }, "\"restrictions.COS\" is empty"},
      {[](Case& c) {
         c.Settings = {{"colour", "1"}};
       },
       "unknown key \"colour\""},
      {[](Case& c) {
         c.Settings = {{"train", "{"}};
       },
       "\"train\" is not a valid JSON value"},
  };
  for (const auto& [damage, fault] : damaged) {
    Case problem = DefaultCase();
    damage(problem);
    try {
      FormatCase(problem, "out.json");
      ADD_FAILURE() << "written: " << fault;
    } catch (const BadInput& error) {
      EXPECT_NE(std::string(error.what()).find("out.json: " + fault), std::string::npos)
          << error.what();
    }
  }
}

class CaseFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs the tests of this suite side by side.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("tavirelo-case-files-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(CaseFileOnDiskTest, SavedCaseOpensAsSaved) {
  Case saved = DefaultCase();
  saved.TemperatureC = 1234.5678901234567;
  saved.Feed[kFirstHydrocarbon] = 0.1;
  saved.Restrictions[2] = 1e-9;
  saved.Settings = {{"inlet_temperature_C", "25.0"}};
  const std::filesystem::path path = dir_ / "caso de año.json";  // a UTF-8 name
  WriteCaseFile(path, saved);
  ExpectSameBits(ReadCaseFile(path), saved);
  // Saving again replaces the file and leaves nothing beside it.
  saved.PressureAtm = 2.0;
  WriteCaseFile(path, saved);
  EXPECT_EQ(ReadCaseFile(path).PressureAtm, 2.0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(CaseFileOnDiskTest, FailedWritesAndReadsNameTheFile) {
  const std::filesystem::path missing = dir_ / "no-such-folder" / "case.json";
  EXPECT_THROW(
      {
        try {
          WriteCaseFile(missing, DefaultCase());
        } catch (const IoError& error) {
          EXPECT_EQ(std::string(error.what()).rfind(missing.string() + ": cannot create", 0), 0u);
          throw;
        }
      },
      IoError);
  // A folder where the file should go: the write fails and leaves no temporary file.
  const std::filesystem::path folder = dir_ / "taken.json";
  std::filesystem::create_directory(folder);
  EXPECT_THROW(WriteCaseFile(folder, DefaultCase()), IoError);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "taken.json.part"));
  EXPECT_THROW(
      {
        try {
          ReadCaseFile(dir_ / "absent.json");
        } catch (const BadInput& error) {
          EXPECT_NE(std::string(error.what()).find("absent.json"), std::string::npos);
          throw;
        }
      },
      BadInput);
}

}  // namespace
}  // namespace tav
