// tavirelo-cli run as a program: exit statuses, messages, outputs and the files it leaves.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "claus/claus_train.hpp"
#include "claus/tail_gas_unit.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/safe_files.hpp"
#include "model/text_encoding.hpp"
#include "model/text_format.hpp"
#include "run/report_writer.hpp"
#include "run/sweep.hpp"
#include "run/train_sweep.hpp"

namespace tav {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Reads the whole file as bytes, with no line-ending translation; a file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes in binary mode, so the bytes land exactly as given, and replaces any earlier content.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Splits on a separator string of any length. A trailing separator gives no empty last piece, two
// separators in a row give an empty piece, and empty text gives no pieces. For example
// "a\r\nb\r\n" split on "\r\n" gives {"a", "b"}.
std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find(end, start);
    if (stop == std::string::npos) stop = text.size();
    lines.push_back(text.substr(start, stop - start));
    start = stop + end.size();
  }
  return lines;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after the process and the test, so each test starts apart from the
    // others; anything left from an earlier run is removed first.
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("tavirelo-cli-") + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    // "work" serves as a working folder for --workdir, and "tmp" becomes the program's TMPDIR, so
    // the private folders it makes can be counted.
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A program started by Start, not yet waited for.
  struct Started {
    pid_t child = -1;
    fs::path outPath, errPath;
  };

  // Starts the program in the test's own directory, without a shell, with the test's own folder
  // for temporary files. A program still running after two minutes is ended (SIGALRM), so that one
  // that blocks fails the test instead of hanging it.
  Started Start(std::vector<std::string> args, const std::string& tag = "") {
    // The tag keeps the output files of runs started together apart; an empty tag gives plain
    // "stdout" and "stderr".
    Started started{-1, dir_ / ("stdout" + tag), dir_ / ("stderr" + tag)};
    // argv points into `program` and `args`, which live until execv in the child. The array ends
    // in a null pointer, as execv requires.
    std::vector<char*> argv;
    std::string program = TAV_CLI;
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Built before fork, so the child only passes the string on.
    const std::string tmp = (dir_ / "tmp").string();
    started.child = fork();
    if (started.child == 0) {
      // In the child, a failure to open the output files or to enter the test's folder ends it
      // with 127, the status that a failed execv also gives.
      const int out = open(started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Running inside the test's folder makes relative paths such as "problem.json", "work" and
      // "fifo" refer to that folder.
      if (out < 0 || err < 0 || chdir(dir_.c_str()) != 0) _exit(127);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      setenv("TMPDIR", tmp.c_str(), 1);
      alarm(120);  // kept across exec
      // execv does not search PATH, so TAV_CLI must be a path to the program.
      execv(argv[0], argv.data());
      _exit(127);
    }
    return started;
  }

  static Outcome Finish(const Started& started) {
    int status = 0;
    // Blocks until that child ends; each Started must be finished exactly once.
    waitpid(started.child, &status, 0);
    Outcome outcome;
    // A normal exit gives its status, and a run ended by a signal gives 1000 plus the signal's
    // number. Such a value can never equal an expected exit status.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    outcome.out = ReadFile(started.outPath);
    outcome.err = ReadFile(started.errPath);
    // The output files are removed once read, so a later run with the same tag cannot show stale
    // text.
    fs::remove(started.outPath);
    fs::remove(started.errPath);
    return outcome;
  }

  Outcome Cli(std::vector<std::string> args) { return Finish(Start(std::move(args))); }

  // What the private working folders left in the test's folder for temporary files.
  std::vector<std::string> TemporaryFolders() const {
    // Gives full paths, since a private folder's path is compared with the one the program's
    // message names.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "tmp"))
      names.push_back(entry.path().string());
    return names;
  }

  // Sorted file names, so they can be compared with a fixed list.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "work"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Example(const char* name) {
    return std::string(TAV_SOURCE_DIR) + "/examples/" + name;
  }

  fs::path dir_;
};

// The default problem's feed as a problem file gives it, and the smallest problem file: that
// feed, the rest left to the defaults.
const std::string kDefaultFeed =
    R"("feed": {"H2S": 212.3535, "SO2": 58.2965, "H2O": 249.061, "CO": 0.0005, "CO2": 6.946, )"
    R"("NH3": 0.418, "H2": 0.88, "N2": 719.941, "O2": 47.6518})";
// The smallest problem file: the default feed, with pressure and temperature left to their
// defaults.
const std::string kFeedOnly = "{" + kDefaultFeed + "}";

// One line on standard error, ending in a line feed.
void ExpectOneErrorLine(const Outcome& o, const std::string& mentions) {
  // ASSERT here returns from this helper only; the calling test goes on.
  ASSERT_FALSE(o.err.empty());
  // The only line feed must be the last character, so the error is exactly one line.
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
  EXPECT_EQ(o.err.rfind("tavirelo-cli: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find(mentions), std::string::npos) << o.err << " should mention " << mentions;
}

// ---- Errors ----

TEST_F(CliTest, BadProblemFilesExitWithStatus2AndNameWhatIsWrong) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    const char* mentions;
  };
  // Each case is a problem file's content and a fragment of the one-line error it must give; a
  // null content means the file is absent.
  const Case cases[] = {
      {"not JSON", "{\"pressure_atm\": 1.0,", "not a valid JSON document"},
      {"not an object", "[1, 2]", "must be a JSON object"},
      {"unknown species", "{\"feed\": {\"H2S\": 1, \"SO3\": 2}}", "\"feed.SO3\": unknown species"},
      {"not a restricted species", "{\"restrictions\": {\"N2\": 1}}",
       "\"restrictions.N2\": unknown species"},
      {"string for a number", "{\"temperature_C\": \"1000\"}",
       "\"temperature_C\" must be a number, not the string \"1000\""},
      {"string for an amount", "{\"feed\": {\"O2\": \"lots\"}}", "\"feed.O2\" must be a number"},
      {"negative pressure", "{\"pressure_atm\": -1.5}", "\"pressure_atm\" must be above 0"},
      {"zero pressure", "{\"pressure_atm\": 0}", "\"pressure_atm\" must be above 0"},
      {"no feed", "{\"pressure_atm\": 1, \"temperature_C\": 1000}",
       "no \"feed\": the problem must give its feed"},
      {"null pressure", "{\"pressure_atm\": null}", "\"pressure_atm\" must be a number, not null"},
      {"number too large", "{\"pressure_atm\": 1e400}", "not a valid JSON document"},
      {"negative feed", "{\"feed\": {\"H2S\": -3}}", "\"feed.H2S\" must not be negative"},
      {"unknown key", "{\"presure_atm\": 1}", "unknown key \"presure_atm\""},
      {"repeated key", "{\"feed\": {\"H2S\": 1, \"H2S\": 2}}", "key \"H2S\" appears twice"},
      {"feed not an object", "{\"feed\": [1, 2]}", "\"feed\" must be an object"},
      {"missing file", nullptr, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path problem = dir_ / "problem.json";
    // The file is removed before each case, so the missing-file case really finds nothing there.
    fs::remove(problem);
    if (c.content != nullptr) WriteFile(problem, c.content);
    for (const char* command : {"report", "solve"}) {
      SCOPED_TRACE(command);
      std::vector<std::string> args{command,       "--problem", "problem.json", "--bank",
                                    TAV_BANK_FILE, "--workdir", "work"};
      // solve takes its temperature from the command line and is given no --workdir.
      if (std::string(command) == "solve")
        args = {command, "--problem", "problem.json", "--temperature-k",
                "1000",  "--bank",    TAV_BANK_FILE};
      const Outcome o = Cli(args);
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.out, "");
      // The error must name the file as well as the cause, and both must be on the same line.
      ExpectOneErrorLine(o, std::string("problem.json: "));
      ExpectOneErrorLine(o, c.mentions);
    }
    // A refused problem file must leave no file in the working folder.
    EXPECT_TRUE(WorkFiles().empty());
  }
}

TEST_F(CliTest, BadUsageExitsWithStatus2) {
  WriteFile(dir_ / "problem.json", kFeedOnly);
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // No arguments at all is refused by asking for a subcommand; nan and a negative pressure are
  // refused even though a bank is given.
  const Case cases[] = {
      {{}, "subcommand"},
      {{"report", "--raw", "--json"}, "--raw excludes --json"},
      {{"report", "--colour"}, "--colour"},
      {{"solve", "--problem", "problem.json"}, "--temperature-k"},
      {{"solve", "--problem", "problem.json", "--temperature-k", "hot"}, "hot"},
      {{"solve", "--problem", "problem.json", "--temperature-k", "nan", "--bank", TAV_BANK_FILE},
       "--temperature-k must be a finite number"},
      {{"solve", "--problem", "problem.json", "--temperature-k", "1000", "--pressure-atm", "-2",
        "--bank", TAV_BANK_FILE},
       "--pressure-atm must be a number above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    const Outcome o = Cli(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
}

TEST_F(CliTest, AMissingDataBankExitsWithStatus3AndCreatesNoFile) {
  const std::string missing = (dir_ / "nowhere" / "banco.ban").string();
  // Both the text and the JSON report must fail the same way when the bank is missing.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"report", "--bank", missing, "--workdir", "work"},
        std::vector<std::string>{"report", "--bank", missing, "--workdir", "work", "--json"}}) {
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, missing);
    EXPECT_TRUE(WorkFiles().empty());
  }
  WriteFile(dir_ / "problem.json", kFeedOnly);
  const Outcome o =
      Cli({"solve", "--problem", "problem.json", "--temperature-k", "1000", "--bank", missing});
  EXPECT_EQ(o.status, 3);
  ExpectOneErrorLine(o, missing);
}

// A feed whose sulfur vapour outweighs the rest of the gas beyond a double's range (a feed of
// nothing but sulfur vapour is refused before the run).
const std::string kOverflowingFeed = R"({"feed": {"S2": 1e300, "N2": 1e-300}})";

TEST_F(CliTest, ANumericFailureExitsWithStatus4AndKeepsTheTraceFiles) {
  WriteFile(dir_ / "problem.json", kOverflowingFeed);
  const Outcome o =
      Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE, "--workdir", "work"});
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.out, "");
  ExpectOneErrorLine(o, "dew point of the feed");
  // On a numeric failure the run's trace files stay in the working folder, under the names the run
  // wrote them with.
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"mensajes.men", "visor.vis"}));
}

// ---- The report ----

// The report in English by default, its Spanish original with --lang es (before or after the
// command).
TEST_F(CliTest, ReportOutputsMatchTheGoldenReport) {
  // The golden reports are stored in Windows-1252 with CRLF line ends. The default output is UTF-8
  // with LF, while --raw gives the stored bytes.
  const std::string golden = ReadFile(std::string(TAV_TEST_DATA_DIR) + "/default-report-en.txt");
  std::string utf8;
  for (const std::string& line : SplitLines(Windows1252ToUtf8(golden), "\r\n")) utf8 += line + "\n";
  const std::string spanish = ReadFile(std::string(TAV_TEST_DATA_DIR) + "/default-report.txt");
  std::string spanishUtf8;
  for (const std::string& line : SplitLines(Windows1252ToUtf8(spanish), "\r\n"))
    spanishUtf8 += line + "\n";

  // The data bank of the working directory is found without --bank.
  fs::copy_file(TAV_BANK_FILE, dir_ / "work" / "banco.ban");
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"report", "--workdir", "work"}, utf8},
      {{"report", "--workdir", "work", "--raw"}, golden},
      {{"report", "--workdir", "work", "--problem", Example("default.json")}, utf8},
      {{"--lang", "es", "report", "--workdir", "work"}, spanishUtf8},
      {{"report", "--workdir", "work", "--raw", "--lang", "es"}, spanish},
      {{"--lang", "en", "report", "--workdir", "work", "--raw"}, golden},
  };
  // Each case must give exactly the expected text, with nothing on standard error and no new
  // files.
  for (const Case& c : cases) {
    const Outcome o = Cli(c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.expected);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"banco.ban"});
  }
}

TEST_F(CliTest, JsonHoldsTheFiguresOfTheReport) {
  const Outcome text = Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work"});
  const Outcome json = Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json d = Json::parse(json.out);  // standard output holds the document and nothing else
  const std::vector<std::string> lines = SplitLines(text.out, "\n");
  // The text report has 83 lines. The checks below read the figures from fixed columns: from
  // offset 22 and 8 characters wide, with 2 decimals.
  ASSERT_EQ(lines.size(), 83u);

  // The JSON gives kelvin and the report prints Celsius; ToCelsius makes the two comparable.
  auto c = [](const Json& kelvin) { return ToCelsius(kelvin.get<double>()); };
  EXPECT_EQ(lines[3].substr(22, 8), FormatFixed(d["pressure_atm"], 8, 2));
  EXPECT_EQ(lines[4].substr(22, 8), FormatFixed(c(d["minimum_temperature_K"]), 8, 2));
  EXPECT_EQ(lines[5].substr(22, 8), FormatFixed(c(d["specified_temperature_K"]), 8, 2));
  // The default feed holds no sulfur vapour: no dew point in the JSON, the report's 0.00 C.
  EXPECT_TRUE(d["dew_points_K"]["feed"].is_null());
  EXPECT_EQ(lines[6].substr(22, 8), "    0.00");
  EXPECT_EQ(lines[7].substr(22, 8), FormatFixed(c(d["dew_points_K"]["minimum"]), 8, 2));
  EXPECT_EQ(lines[8].substr(22, 8), FormatFixed(c(d["dew_points_K"]["final"]), 8, 2));
  EXPECT_EQ(d["minimum_search_status"], 1);
  EXPECT_EQ(d["final_status"], 1);
  ASSERT_EQ(d["restrictions"].size(), 5u);
  // The five restriction lines follow the header: a name padded to 8 characters, then the held
  // amount in 11 columns with 4 decimals.
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_EQ(lines[11 + slot],
              PadLeft(SpeciesNames[RestrictedSpecies[slot]], 8) +
                  FormatFixed(d["restrictions"][std::string(SpeciesNames[RestrictedSpecies[slot]])],
                              11, 4));
  // Species 1 to 24 each take one line: the feed, the minimum composition and the final
  // composition, each 11 columns wide with 4 decimals.
  for (int s = 1; s <= 24; ++s) {
    const std::string name(SpeciesNames[s]);
    EXPECT_EQ(lines[18 + s], PadLeft(name, 8) + FormatFixed(d["feed"][name], 11, 4) +
                                 FormatFixed(d["minimum_composition"][name], 11, 4) +
                                 FormatFixed(d["final_composition"][name], 11, 4));
  }
  const Json& table = d["conversion_table"];
  // The conversion table's 33 rows fill the report's last lines, with temperature, pressure and
  // percentage each 12 wide with 3 decimals.
  ASSERT_EQ(table.size(), 33u);
  for (std::size_t i = 0; i < 33; ++i) {
    const Json& row = table[i];
    EXPECT_EQ(lines[50 + i], FormatFixed(row["temperature_C"], 12, 3) +
                                 FormatFixed(row["pressure_atm"], 12, 3) +
                                 FormatFixed(row["conversion_percent"], 12, 3));
    EXPECT_EQ(row["status"], 1);
  }
}

TEST_F(CliTest, JsonNumbersComeBackExactly) {
  // Sixteen- and seventeen-digit values must come back as the same doubles, so the JSON must print
  // numbers that read back exactly.
  WriteFile(dir_ / "problem.json",
            R"({"pressure_atm": 1.2345678901234567, "temperature_C": 987.6543210987654, )" +
                kDefaultFeed + R"(, "restrictions": {"H2": 0.1}})");
  const Outcome o = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE,
                         "--workdir", "work", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json d = Json::parse(o.out);
  EXPECT_EQ(d["pressure_atm"].get<double>(), 1.2345678901234567);
  EXPECT_EQ(d["restrictions"]["H2"].get<double>(), 0.1);
  // The kelvin value comes from adding 273.15, which can round, so it is compared to within a few
  // ulps rather than exactly.
  EXPECT_DOUBLE_EQ(d["specified_temperature_K"].get<double>(), 987.6543210987654 + 273.15);
  // Inside a given feed a species left out is 0.
  EXPECT_EQ(d["feed"]["H2S"].get<double>(), 212.3535);
  // A feed that leaves out some species: those read as 0, and the ones given keep their values.
  WriteFile(dir_ / "problem.json",
            "{\"feed\": {\"H2S\": 100, \"O2\": 50, \"N2\": 188, \"CO2\": 5}}");
  const Json partial = Json::parse(Cli({"report", "--problem", "problem.json", "--bank",
                                        TAV_BANK_FILE, "--workdir", "work", "--json"})
                                       .out);
  EXPECT_EQ(partial["feed"]["SO2"].get<double>(), 0.0);
  EXPECT_EQ(partial["feed"]["N2"].get<double>(), 188.0);
}

TEST_F(CliTest, AFailedSolveIsReportedOnStandardErrorAndTheReportStillComes) {
  // At 3000 °C the final solve fails. The report still comes with status 0, the failure goes to
  // standard error as one message, and the table keeps its 33 rows.
  WriteFile(dir_ / "problem.json",
            R"({"pressure_atm": 1, "temperature_C": 3000, )" + kDefaultFeed + "}");
  const Outcome o = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE,
                         "--workdir", "work", "--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "tavirelo-cli: The minimization of the Gibbs free energy was not solved.\n");
  const Json d = Json::parse(o.out);
  EXPECT_EQ(d["final_status"], -1);
  EXPECT_EQ(d["conversion_table"].size(), 33u);
  EXPECT_TRUE(WorkFiles().empty());
}

// A problem file without pressure or temperature runs at the defaults and says so after the
// output; the JSON holds the values used.
TEST_F(CliTest, DefaultedPressureAndTemperatureAreNamed) {
  WriteFile(dir_ / "problem.json", kFeedOnly);
  // One note per default used, written to standard error after the output.
  const std::string pressureNote =
      "tavirelo-cli: note: problem.json gives no \"pressure_atm\"; the default 1 atm is used\n";
  const std::string temperatureNote =
      "tavirelo-cli: note: problem.json gives no \"temperature_C\"; the default 1000 °C is used\n";

  const Outcome text =
      Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE, "--workdir", "work"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, pressureNote + temperatureNote);
  const std::vector<std::string> lines = SplitLines(text.out, "\n");
  ASSERT_EQ(lines.size(), 83u);
  EXPECT_EQ(lines[3], " P                  =     1.00 atm");
  EXPECT_EQ(lines[5], " T specified        =  1000.00 C");

  const Outcome json = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE,
                            "--workdir", "work", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The JSON form prints no notes, because the document holds the values that were used.
  EXPECT_EQ(json.err, "");
  const Json d = Json::parse(json.out);
  EXPECT_EQ(d["pressure_atm"].get<double>(), 1.0);
  EXPECT_EQ(d["specified_temperature_K"].get<double>(), 1273.15);

  // Only what was left out is named.
  WriteFile(dir_ / "problem.json", R"({"temperature_C": 900, )" + kDefaultFeed + "}");
  EXPECT_EQ(
      Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE, "--workdir", "work"})
          .err,
      pressureNote);
  // A solve takes its temperature from the command line, and its pressure from there if given.
  const Outcome solve = Cli(
      {"solve", "--problem", "problem.json", "--temperature-k", "1200", "--bank", TAV_BANK_FILE});
  EXPECT_EQ(solve.status, 0);
  EXPECT_EQ(solve.err, pressureNote);
  EXPECT_EQ(Cli({"solve", "--problem", "problem.json", "--temperature-k", "1200", "--pressure-atm",
                 "2", "--bank", TAV_BANK_FILE})
                .err,
            "");
}

// Without a bank in the working folder the one beside the program is taken (the build puts a
// copy there, as an installation has one in its share folder).
TEST_F(CliTest, WithoutABankInTheWorkingFolderTheOneBesideTheProgramIsTaken) {
  // The build's copy of the bank beside the program is taken when the working folder has none, and
  // nothing is copied into that folder.
  ASSERT_TRUE(fs::exists(fs::path(TAV_CLI).parent_path() / "banco.ban"));
  const Outcome o = Cli({"report", "--workdir", "work", "--raw"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, ReadFile(std::string(TAV_TEST_DATA_DIR) + "/default-report-en.txt"));
  EXPECT_TRUE(WorkFiles().empty());
}

// A minimum search that fails in this run shows its failure, not a temperature of its own.
TEST_F(CliTest, AFailedMinimumSearchShowsItsFailureValue) {
  // At 100 atm the minimum search fails. The JSON gives null for that temperature, and the text
  // says "not found".
  WriteFile(dir_ / "problem.json",
            R"({"pressure_atm": 100, "temperature_C": 1000, )" + kDefaultFeed + "}");
  const Outcome json = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE,
                            "--workdir", "work", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json d = Json::parse(json.out);
  EXPECT_EQ(d["minimum_search_status"], -1);
  EXPECT_TRUE(d["minimum_temperature_K"].is_null());
  const Outcome text =
      Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE, "--workdir", "work"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(SplitLines(text.out, "\n")[4], " T at minimum       = not found");
}

TEST_F(CliTest, KeepTracesLeavesThemAsUtf8Text) {
  // A working folder that does not exist yet is created, nested levels included.
  const Outcome o =
      Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work/new/nested", "--keep-traces"});
  ASSERT_EQ(o.status, 0) << o.err;
  const fs::path work = dir_ / "work" / "new" / "nested";  // created by the run
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Kept traces are written as .txt files, not under the run's own trace names.
  EXPECT_EQ(names, (std::vector<std::string>{"mensajes.txt", "visor.txt"}));
  const std::string viewer = ReadFile(work / "visor.txt");
  // The line is looked for as UTF-8 text, with its accented letter, and the file must hold no
  // carriage returns.
  EXPECT_NE(viewer.find("T mínima =     811.31  Iter = 7"), std::string::npos)
      << "UTF-8 text expected";
  EXPECT_EQ(viewer.find('\r'), std::string::npos);
  EXPECT_EQ(ReadFile(work / "mensajes.txt"), "");
}

TEST_F(CliTest, TheExamplesRun) {
  for (const char* example : {"default.json", "lean-air.json", "oxygen-rich.json"}) {
    SCOPED_TRACE(example);
    const Outcome o = Cli({"report", "--problem", Example(example), "--bank", TAV_BANK_FILE,
                           "--workdir", "work", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const Json d = Json::parse(o.out);
    EXPECT_EQ(d["final_status"], 1);
    EXPECT_EQ(d["minimum_search_status"], 1);
    // For each restricted slot with a nonzero held amount, the final composition must hold that
    // amount to within 1e-6; a held amount of 0 is not checked.
    for (const std::string slot : {"COS", "CS2", "H2", "CO", "H2S"}) {
      const double held = d["restrictions"][slot];
      if (held != 0.0) {
        EXPECT_NEAR(d["final_composition"][slot].get<double>(), held, 1e-6);
      }
    }
  }
}

// ---- One solve ----

TEST_F(CliTest, SolvePrintsTheSolverResultExactly) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  // Trace output is thrown away, so the direct solve writes no files.
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});

  struct Case {
    const char* example;
    bool unrestricted;
    double temperatureK;
    double pressureAtm;
  };
  // Each case is an example, whether its restrictions are dropped, and the temperature and
  // pressure the solve is given.
  const Case cases[] = {
      {"default.json", false, 1273.15, 1.0},
      {"oxygen-rich.json", false, 1573.15, 1.5},
      {"oxygen-rich.json", true, 1573.15, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + (c.unrestricted ? " unrestricted" : ""));
    std::vector<std::string> args{"solve",
                                  "--problem",
                                  Example(c.example),
                                  "--temperature-k",
                                  std::to_string(c.temperatureK),
                                  "--bank",
                                  TAV_BANK_FILE,
                                  "--json"};
    // The unrestricted case adds --pressure-atm 2, and the expected pressure of 2.0 agrees with
    // that.
    if (c.unrestricted) args.insert(args.end(), {"--unrestricted", "--pressure-atm", "2"});
    const Outcome o = Cli(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const Json d = Json::parse(o.out);

    const Json problem = Json::parse(ReadFile(Example(c.example)));
    // The feed is built from the example file the same way: a species it leaves out is 0.
    Composition feed{};
    for (int s = 1; s <= 24; ++s)
      feed[s] = problem["feed"].value(std::string(SpeciesNames[s]), 0.0);
    // Restrictions stay all zero when --unrestricted is given or the file has none.
    RestrictionAmounts restrictions{};
    if (!c.unrestricted && problem.contains("restrictions"))
      for (int slot = 1; slot <= 5; ++slot)
        restrictions[slot] =
            problem["restrictions"].value(std::string(SpeciesNames[RestrictedSpecies[slot]]), 0.0);
    const SolveResult solve =
        solver.SolveRestrictedEquilibrium(feed, restrictions, c.temperatureK, c.pressureAtm);
    // The direct solve must succeed, so the comparison has numbers to check.
    ASSERT_TRUE(solve.Amounts.has_value() && solve.TotalGibbs.has_value());
    const Composition& result = *solve.Amounts;
    const double totalGibbs = *solve.TotalGibbs;

    // Amounts and total Gibbs energy are compared with EXPECT_EQ, bit for bit, so the printed JSON
    // must lose no digits.
    EXPECT_EQ(d["status"], StatusCode(solve.Status));
    EXPECT_EQ(d["temperature_K"].get<double>(), c.temperatureK);
    EXPECT_EQ(d["pressure_atm"].get<double>(), c.pressureAtm);
    ASSERT_EQ(d["amounts"].size(), 24u);
    for (int s = 1; s <= 24; ++s)
      EXPECT_EQ(d["amounts"][std::string(SpeciesNames[s])].get<double>(), result[s]);
    EXPECT_EQ(d["total_gibbs_kJ"].get<double>(), totalGibbs);
    EXPECT_EQ(d["messages"], Json::array());
  }
}

TEST_F(CliTest, SolveOutsideTheTemperatureRangeReportsTheSolverMessage) {
  // 2600 K is outside the solver's range. The run still exits with 0, reports status -1, leaves
  // the amounts and energy null, and gives the solver's message.
  WriteFile(dir_ / "problem.json", kFeedOnly);
  const Outcome json = Cli({"solve", "--problem", "problem.json", "--temperature-k", "2600",
                            "--bank", TAV_BANK_FILE, "--json"});
  EXPECT_EQ(json.status, 0);
  const Json d = Json::parse(json.out);
  EXPECT_EQ(d["status"], -1);
  EXPECT_TRUE(d["total_gibbs_kJ"].is_null());
  EXPECT_TRUE(d["amounts"]["H2S"].is_null()) << "the solve wrote no amounts";
  EXPECT_EQ(d["messages"], Json::array({"The temperature is outside the valid range."}));

  const Outcome text = Cli(
      {"solve", "--problem", "problem.json", "--temperature-k", "2600", "--bank", TAV_BANK_FILE});
  EXPECT_EQ(text.status, 0);
  // The text form starts with the status and shows the same message.
  EXPECT_EQ(text.out.rfind("status -1", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("message: The temperature is outside the valid range."),
            std::string::npos);
}

// ---- Files and inputs that cannot hurt ----

std::string GoldenUtf8() {
  // The English golden report turned into the program's default UTF-8 with LF line ends, as
  // converted above.
  const std::string golden = ReadFile(std::string(TAV_TEST_DATA_DIR) + "/default-report-en.txt");
  std::string utf8;
  for (const std::string& line : SplitLines(Windows1252ToUtf8(golden), "\r\n")) utf8 += line + "\n";
  return utf8;
}

// A plain report works in a private folder: the user's files of the run's names in the current
// directory keep their bytes, and the private folder is gone afterwards.
TEST_F(CliTest, APlainReportNeverTouchesTheCurrentDirectory) {
  // No --bank and no --workdir: the bank is found in the current folder, and the run works in a
  // private folder under TMPDIR.
  fs::copy_file(TAV_BANK_FILE, dir_ / "banco.ban");  // found in the current directory
  // User files that carry the names the run writes, so any write into the current folder would
  // change their bytes.
  for (const char* name : {"salida.txt", "visor.vis", "mensajes.men", "visor.txt"})
    WriteFile(dir_ / name, std::string("the user's ") + name);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"report"}, std::vector<std::string>{"report", "--json"}}) {
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    if (args.size() == 1) {
      EXPECT_EQ(o.out, GoldenUtf8());
    }
    for (const char* name : {"salida.txt", "visor.vis", "mensajes.men", "visor.txt"})
      EXPECT_EQ(ReadFile(dir_ / name), std::string("the user's ") + name);
    // The streamed index is read only if the expectation fails, and by then the list is not empty.
    EXPECT_TRUE(TemporaryFolders().empty()) << TemporaryFolders()[0];
  }
}

// Kept traces of a plain report stay in its private folder, which is named.
TEST_F(CliTest, KeptTracesOfAPlainReportStayInItsNamedFolder) {
  const Outcome o = Cli({"report", "--bank", TAV_BANK_FILE, "--keep-traces"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, GoldenUtf8());
  const auto folders = TemporaryFolders();
  ASSERT_EQ(folders.size(), 1u);
  // With --keep-traces and no working folder, the private folder is kept and named on standard
  // error.
  EXPECT_EQ(o.err, "tavirelo-cli: the trace files are kept in " + folders[0] + "\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folders[0]))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"mensajes.txt", "visor.txt"}));
}

// A failure that leaves the run's files keeps the private folder and says where it is.
TEST_F(CliTest, AFailureInThePrivateFolderKeepsItAndNamesIt) {
  WriteFile(dir_ / "problem.json", kOverflowingFeed);
  // The overflowing feed fails after the run's files exist, so the private folder is kept, and its
  // path is named in the same error line.
  const Outcome o = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE});
  EXPECT_EQ(o.status, 4);
  const auto folders = TemporaryFolders();
  ASSERT_EQ(folders.size(), 1u);
  ExpectOneErrorLine(o, "dew point of the feed");
  ExpectOneErrorLine(o, "(the run's files are kept in " + folders[0] + ")");
  EXPECT_TRUE(fs::exists(fs::path(folders[0]) / "mensajes.men"));
  EXPECT_TRUE(fs::exists(fs::path(folders[0]) / "visor.vis"));

  // A failure before any file is written leaves no folder behind.
  fs::remove_all(folders[0]);
  const Outcome missing = Cli({"report", "--bank", (dir_ / "nowhere.ban").string()});
  EXPECT_EQ(missing.status, 3);
  EXPECT_TRUE(TemporaryFolders().empty());
}

// Symbolic and hard links at each of the names the run and --keep-traces write: the report is the
// golden one and every link's target keeps its bytes.
TEST_F(CliTest, LinksAtTheRunsFileNamesKeepTheirTargetsBytes) {
  const fs::path work = dir_ / "work";
  const fs::path target = dir_ / "user-file.txt";
  for (const char* name :
       {"visor.vis", "mensajes.men", "salida.txt", "visor.txt", "mensajes.txt"}) {
    // Each of the run's file names is tried once as a symbolic link and once as a hard link to the
    // same user file.
    for (const bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(name) + (symbolic ? " symbolic" : " hard"));
      WriteFile(target, "the user's bytes");
      // Clears whatever the previous iteration left at this name before the link is made.
      fs::remove(work / name);
      if (symbolic)
        fs::create_symlink(target, work / name);
      else
        fs::create_hard_link(target, work / name);
      const Outcome o =
          Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work", "--keep-traces"});
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_EQ(o.out, GoldenUtf8());
      // The link's target keeps its bytes, so nothing was written through the link.
      EXPECT_EQ(ReadFile(target), "the user's bytes");
      // Only the two kept traces remain, so a link at any of the other names is gone after the
      // run.
      EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"mensajes.txt", "visor.txt"}));
      // The kept traces are removed so that the next iteration's link starts from an empty folder.
      fs::remove(work / "visor.txt");
      fs::remove(work / "mensajes.txt");
    }
  }
}

// Eight different problems at once in one working folder, again and again: each run prints its
// own report, byte for byte as when it runs alone, or is refused with the clear message; never
// exit 0 with another run's report or with nothing.
TEST_F(CliTest, ConcurrentRunsInOneFolderNeverMixTheirReports) {
  constexpr int kRuns = 8;
  std::vector<std::string> expected;
  for (int i = 0; i < kRuns; ++i) {
    const std::string problem = "problem" + std::to_string(i) + ".json";
    // Problem i runs at 700 + 100i °C, so run 0 is at 700 °C and run 7 at 1400 °C, and every
    // report differs.
    WriteFile(dir_ / problem, R"({"pressure_atm": 1, "temperature_C": )" +
                                  std::to_string(700 + 100 * i) + ", " + kDefaultFeed + "}");
    // Each report alone, in its own private folder, is the expected text for that run.
    const Outcome lone = Cli({"report", "--problem", problem, "--bank", TAV_BANK_FILE});
    ASSERT_EQ(lone.status, 0) << lone.err;
    expected.push_back(lone.out);
  }
  int own = 0, refused = 0;
  for (int round = 0; round < 4; ++round) {
    std::vector<Started> runs;
    // All eight runs are started before any is waited for, so they overlap in the same working
    // folder; the tag keeps their output files apart.
    for (int i = 0; i < kRuns; ++i)
      runs.push_back(Start({"report", "--problem", "problem" + std::to_string(i) + ".json",
                            "--bank", TAV_BANK_FILE, "--workdir", "work"},
                           std::to_string(i)));
    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", run " + std::to_string(i));
      const Outcome o = Finish(runs[static_cast<std::size_t>(i)]);
      // A run that succeeds must print its own report. Any other end must be the lock's refusal
      // with status 3 and nothing on standard output.
      if (o.status == 0) {
        EXPECT_EQ(o.out, expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(o.err, "");
        ++own;
      } else {
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.out, "");
        ExpectOneErrorLine(o, "work: another calculation is running in this working folder");
        ++refused;
      }
    }
    // After each round of four, no run has left anything in the shared folder.
    EXPECT_TRUE(WorkFiles().empty());
  }
  RecordProperty("OwnReports", own);
  RecordProperty("Refused", refused);
  // The counts are recorded, and at least one run in all the rounds must get through.
  EXPECT_GT(own, 0);
}

// A FIFO, a folder or a device where a file is read is refused at once, naming it (a blocking
// open would end in the watchdog of Start instead); an oversized problem file is refused unread.
TEST_F(CliTest, SpecialOrOversizedInputsAreRefusedAtOnce) {
  // One FIFO is named as the bank, and the other sits where the bank is looked for in the working
  // folder; both are refused without being opened for reading.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir_ / "work" / "banco.ban").c_str(), 0600), 0);
  // 2 << 20 spaces give a file of about 2 MiB, above the 1048576-byte limit that the message
  // names.
  WriteFile(dir_ / "large.json", "{\"pressure_atm\": 1.0" + std::string(2 << 20, ' ') + "}");
  fs::create_directories(dir_ / "folder.json");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string mentions;
  };
  const Case cases[] = {
      {{"report", "--bank", "fifo"},
       3,
       (dir_ / "fifo").string() + ": cannot open the data bank: it is a named pipe (FIFO)"},
      {{"report", "--workdir", "work"},
       3,
       (dir_ / "work" / "banco.ban").string() +
           ": cannot open the data bank: it is a named pipe (FIFO)"},
      {{"solve", "--problem", "fifo", "--temperature-k", "1000", "--bank", TAV_BANK_FILE},
       2,
       "fifo: cannot open the problem file: it is a named pipe (FIFO)"},
      {{"report", "--problem", "fifo", "--bank", TAV_BANK_FILE},
       2,
       "fifo: cannot open the problem file: it is a named pipe (FIFO)"},
      {{"report", "--problem", "folder.json", "--bank", TAV_BANK_FILE},
       2,
       "folder.json: cannot open the problem file: Is a directory"},
      {{"report", "--problem", "/dev/zero", "--bank", TAV_BANK_FILE},
       2,
       "/dev/zero: cannot open the problem file: it is a character device"},
      {{"report", "--problem", "large.json", "--bank", TAV_BANK_FILE},
       2,
       "large.json: cannot read the problem file: it is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    const Outcome o = Cli(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
  // None of these refusals leaves a private folder behind.
  EXPECT_TRUE(TemporaryFolders().empty());
}

// Every end is a documented one: status 2 for bad usage, 3 for files, each with the file and cause.
TEST_F(CliTest, EveryEndHasItsStatusAndNamesTheFileAndCause) {
  WriteFile(dir_ / "problem.json", kFeedOnly);
  WriteFile(dir_ / "a-file", "not a folder");
  // Overwrites 8 bytes at offset 8 × 618, the record the expected message names as record 618,
  // with the double 0.037; the message prints it to 17 significant digits.
  std::string damaged = ReadFile(TAV_BANK_FILE);
  const double sulfurInH2S = 0.037;
  std::memcpy(damaged.data() + 8 * 618, &sulfurInH2S, 8);
  WriteFile(dir_ / "damaged.ban", damaged);
  const std::vector<std::string> solve{"solve", "--problem", "problem.json", "--bank",
                                       TAV_BANK_FILE};
  // Copies the base arguments and appends more, so each case starts from the same solve.
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string mentions;
  };
  // An empty value, a trailing unit, a leading space and a value that overflows a double are each
  // refused, with the exact text quoted back.
  const Case cases[] = {
      {with(solve, {"--temperature-k", ""}), 2, "--temperature-k: \"\" is not a number"},
      {with(solve, {"--temperature-k", "1000", "--pressure-atm", ""}), 2,
       "--pressure-atm: \"\" is not a number"},
      {with(solve, {"--temperature-k", "1000K"}), 2, "--temperature-k: \"1000K\" is not a number"},
      {with(solve, {"--temperature-k", " 1000"}), 2, "--temperature-k: \" 1000\" is not a number"},
      {with(solve, {"--temperature-k", "1e400"}), 2, "--temperature-k: \"1e400\" is out of range"},
      {{"report", "--bank", "damaged.ban"},
       3,
       "damaged.ban: record 618 (ElementMatrix[2][1]) holds 0.036999999999999998, an atom count "
       "of 0, but H2S has 1 sulfur atom"},
      {{"solve", "--problem", "problem.json", "--temperature-k", "1000", "--bank", "damaged.ban"},
       3,
       "damaged.ban: record 618 (ElementMatrix[2][1])"},
      {{"report", "--bank", TAV_BANK_FILE, "--workdir", "a-file"}, 3, "a-file: "},
      {{"report", "--bank", TAV_BANK_FILE, "--workdir", "a-file/below"},
       3,
       "a-file/below: cannot create the working folder: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    const Outcome o = Cli(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
  // "+1000" is a number like any other.
  const Outcome plus = Cli(with(solve, {"--temperature-k", "+1273.15", "--json"}));
  EXPECT_EQ(plus.status, 0) << plus.err;

  // A working folder another run holds: the clear refusal, after a short wait.
  const FolderLock other(dir_ / "work", std::chrono::milliseconds(0));
  const Outcome busy = Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work"});
  EXPECT_EQ(busy.status, 3);
  EXPECT_EQ(busy.out, "");
  ExpectOneErrorLine(busy,
                     "work: another calculation is running in this working folder; try "
                     "again when it has ended");
  EXPECT_TRUE(WorkFiles().empty());
}

// Values no option or case may invent: each refused where it is read, with status 2 and the
// option or file named; nothing on standard output.
TEST_F(CliTest, ValuesThatWouldBeInventedAreRefusedWhereTheyAreRead) {
  WriteFile(dir_ / "problem.json", kFeedOnly);
  WriteFile(dir_ / "acid.json", R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}})");
  // Writes a problem file into the test's folder and returns its relative name for --problem.
  const auto file = [&](const char* name, const std::string& text) {
    WriteFile(dir_ / name, text);
    return std::string(name);
  };
  const std::vector<std::string> solve{"solve", "--problem", "problem.json", "--bank",
                                       TAV_BANK_FILE};
  const std::vector<std::string> sweep{"sweep", "--problem", "problem.json", "--bank",
                                       TAV_BANK_FILE};
  // The train base already ends in the bare --air-for-ratio flag, so each appended option follows
  // it.
  const std::vector<std::string> train{"train",  "--problem",   "acid.json",
                                       "--bank", TAV_BANK_FILE, "--air-for-ratio"};
  const std::vector<std::string> furnace{"furnace", "--problem", "acid.json", "--bank",
                                         TAV_BANK_FILE};
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  // Brackets nested 100000 levels deep, far beyond the 64-level limit; the nesting is refused when
  // the case is read.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Each case is refused with status 2, and its single error line names the option or the file.
  const Case cases[] = {
      {with(train, {"--condensers-c", ""}), "--condensers-c: item 1 of \"\" is empty"},
      {with(train, {"--reheat-c", ""}), "--reheat-c: item 1 of \"\" is empty"},
      {with(train, {"--condensers-c", "170,,150"}), "item 2 of \"170,,150\" is empty"},
      {with(train, {"--condensers-c", "170,"}), "item 2 of \"170,\" is empty"},
      {with(train, {"--condensers-c", "170,abc"}), "\"abc\" is not a number"},
      {with(train, {"--condensers-c", "170", "--condensers-c", "160"}), "--condensers-c"},
      {with(train, {"--boiler-c", ""}), "--boiler-c: \"\" is not a number"},
      {with(train, {"--hydrolysis", ""}),
       "--hydrolysis must be a share from 0 to below 1, alumina or titania, not \"\""},
      {with(sweep, {"--from-c", "", "--to-c", "100", "--step-c", "10"}),
       "--from-c: \"\" is not a number"},
      {with(sweep, {"--from-c", "-300", "--to-c", "100", "--step-c", "10"}),
       "--from-c must be above -273.15"},
      {with(sweep, {"--from-c", "0", "--to-c", "100", "--step-c", "10", "--pressure-atm", ""}),
       "--pressure-atm: \"\" is not a number"},
      {with(solve, {"--temperature-k", "-5"}), "--temperature-k must be a finite number above 0"},
      {with(solve, {"--temperature-k", "0"}), "--temperature-k must be a finite number above 0"},
      {with(solve, {"--temperature-k", "1000", "--pressure-atm", "1e300"}),
       "--pressure-atm must be a number above 0 and at most 1000"},
      {with(furnace, {"--air-for-ratio", "1e300"}),
       "--air-for-ratio must be above 0 and at most 1000"},
      {with(furnace, {"--inlet-c", ""}), "--inlet-c: \"\" is not a number"},
      {{"report", "--bank", TAV_BANK_FILE, "--problem",
        file("cold.json", R"({"temperature_C": -300, )" + kDefaultFeed + "}")},
       "cold.json: \"temperature_C\" must be above -273.15"},
      {{"report", "--bank", TAV_BANK_FILE, "--problem",
        file("dense.json", R"({"pressure_atm": 1e300, )" + kDefaultFeed + "}")},
       "dense.json: \"pressure_atm\" must be above 0 and at most 1000"},
      {{"report", "--bank", TAV_BANK_FILE, "--problem", file("s2.json", R"({"feed": {"S2": 1}})")},
       "s2.json: the feed holds nothing but sulfur vapour"},
      {{"report", "--bank", TAV_BANK_FILE, "--problem", file("empty.json", R"({"feed": {}})")},
       "empty.json: the feed is empty"},
      {{"train", "--bank", TAV_BANK_FILE, "--problem",
        file("deep.json", R"({"feed": {"H2S": 1}, "train": )" + deep + "}")},
       "deep.json: values nested deeper than 64 levels"},
      {{"furnace", "--bank", TAV_BANK_FILE, "--problem",
        file("deep2.json", R"({"feed": {"H2S": 1}, "inlet_temperature_C": )" + deep + "}")},
       "deep2.json: values nested deeper than 64 levels"},
      {{"reprot", "--bank", TAV_BANK_FILE}, "unknown subcommand \"reprot\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    const Outcome o = Cli(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
  // The ends of the range are the solver's ends: -73.15 C is 200 K, and runs.
  const Outcome coldest =
      Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work", "--problem",
           file("t200.json", R"({"temperature_C": -73.15, )" + kDefaultFeed + "}")});
  EXPECT_EQ(coldest.status, 0) << coldest.err;
  EXPECT_EQ(coldest.err.find("No se resolvi"), std::string::npos) << coldest.err;
}

// A train that stops says so on standard error and ends with status 4, after its output; the feed's
// sulfur is counted all the same.
TEST_F(CliTest, ATrainThatStopsEndsWithStatus4AndCountsTheFeedsSulfur) {
  // With no air setting, the acid gas stops the train. The output and the JSON still count its 90
  // kmol/h of sulfur, and the status is 4.
  WriteFile(dir_ / "acid.json", R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}})");
  const Outcome o = Cli({"train", "--problem", "acid.json", "--bank", TAV_BANK_FILE});
  EXPECT_EQ(o.status, 4);
  EXPECT_NE(o.out.find("status -1 (stopped)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("feed sulfur 90 kmol/h S"), std::string::npos) << o.out;
  ExpectOneErrorLine(o, "the train stopped: ");
  const Outcome json = Cli({"train", "--problem", "acid.json", "--bank", TAV_BANK_FILE, "--json"});
  EXPECT_EQ(json.status, 4);
  EXPECT_EQ(Json::parse(json.out)["feed_sulfur_mol"], 90.0);
}

// The oxidant the hydrocarbons need is added before any is looked for: a message about the ratio
// at that least oxidant says so, not "without oxidant".
TEST_F(CliTest, TheRatioAtTheLeastOxidantNamesThatOxidant) {
  // CH4 needs oxygen, so even the least oxidant added is not zero; the message must name that
  // amount of oxidant.
  WriteFile(dir_ / "fuel.json", R"({"feed": {"H2S": 50, "CH4": 50}})");
  const Outcome o =
      Cli({"furnace", "--problem", "fuel.json", "--bank", TAV_BANK_FILE, "--air-for-ratio"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.find("Without oxidant"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("With only the oxidant the hydrocarbons burn (100.0000 mol of O2) the "
                       "H2S/SO2 ratio is already"),
            std::string::npos)
      << o.out;
}

TEST_F(CliTest, JsonReportGivesTheHeadlineFigures) {
  const Outcome o = Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json d = Json::parse(o.out);
  const Json& gas = d["final_composition"];
  // Reads one species' amount from a composition object as a double.
  auto n = [&](const Json& composition, const char* name) {
    return composition[name].get<double>();
  };
  // The sulfur atoms in S2, S6 and S8 over those plus the molecules of H2S, SO2, COS and CS2. For
  // example S2 = 1, H2S = 2 and SO2 = 1 give 2 / (2 + 2 + 1) = 0.4.
  auto conversion = [&](const Json& c) {
    const double elemental = 2 * n(c, "S2") + 6 * n(c, "S6") + 8 * n(c, "S8");
    return elemental / (elemental + n(c, "H2S") + n(c, "SO2") + n(c, "COS") + n(c, "CS2"));
  };
  const Json& h = d["headline"];
  EXPECT_NEAR(h["conversion_specified"].get<double>(), conversion(gas), 1e-14);
  EXPECT_NEAR(h["conversion_minimum"].get<double>(), conversion(d["minimum_composition"]), 1e-14);
  EXPECT_DOUBLE_EQ(h["h2s_so2_ratio"].get<double>(), n(gas, "H2S") / n(gas, "SO2"));
  double total = 0.0;
  // The wet total runs over species 1 to 14 only, which are the ones the headline's percentages
  // cover.
  for (int s = 1; s <= 14; ++s) total += n(gas, std::string(SpeciesNames[s]).c_str());
  ASSERT_EQ(h["mole_percent_wet"].size(), 14u);
  // The dry percentages leave out water, so they cover 13 species and use the total without H2O.
  ASSERT_EQ(h["mole_percent_dry"].size(), 13u);
  EXPECT_FALSE(h["mole_percent_dry"].contains("H2O"));
  for (int s = 1; s <= 14; ++s) {
    const std::string name(SpeciesNames[s]);
    EXPECT_NEAR(h["mole_percent_wet"][name].get<double>(), 100 * n(gas, name.c_str()) / total,
                1e-12);
    if (name != "H2O") {
      EXPECT_NEAR(h["mole_percent_dry"][name].get<double>(),
                  100 * n(gas, name.c_str()) / (total - n(gas, "H2O")), 1e-12);
    }
  }
}

// ---- sweep ----

TEST_F(CliTest, SweepGivesOneRowPerTemperatureAndPressure) {
  // A problem holding H2 at 1.5, which matters only with --restricted.
  WriteFile(dir_ / "problem.json", "{" + kDefaultFeed + ", \"restrictions\": {\"H2\": 1.5}}");
  const std::vector<std::string> common{"sweep", "--problem", "problem.json", "--from-c",
                                        "100",   "--to-c",    "1300",         "--step-c",
                                        "100",   "--bank",    TAV_BANK_FILE};
  std::vector<std::string> csvArgs = common;
  csvArgs.insert(csvArgs.end(), {"--pressure-atm", "1", "--pressure-atm", "2.5"});
  const Outcome csv = Cli(csvArgs);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const std::vector<std::string> lines = SplitLines(csv.out, "\n");
  // 100 to 1300 °C in steps of 100 gives 13 temperatures, at 2 pressures, plus the header: 27
  // lines.
  ASSERT_EQ(lines.size(), 1u + 13u * 2u);
  EXPECT_EQ(lines[0],
            "temperature_C,temperature_K,pressure_atm,status,conversion,H2S,SO2,H2O,CO,CO2,COS,"
            "CS2,S2,S6,S8,NH3,H2,N2,O2");
  EXPECT_EQ(lines[1].rfind("100,373.15,1,1,0.", 0), 0u) << lines[1];
  EXPECT_EQ(lines[13].rfind("1300,", 0), 0u) << lines[13];
  // The temperatures run inside the pressures, so the 2.5 atm block starts again at 100 °C right
  // after the 1 atm block's 1300 °C.
  EXPECT_EQ(lines[14].rfind("100,373.15,2.5,1,", 0), 0u) << lines[14];
  // Every line has 19 fields: temperature in °C and K, pressure, status, conversion and 14
  // species.
  for (const std::string& line : lines) EXPECT_EQ(SplitLines(line, ",").size(), 19u) << line;

  // The JSON rows are the CSV rows; each equals a single solve at its temperature.
  std::vector<std::string> jsonArgs = common;
  jsonArgs.insert(jsonArgs.end(), {"--restricted", "--json"});
  const Outcome json = Cli(jsonArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  // Without --pressure-atm the problem file's default pressure is taken, and named.
  EXPECT_EQ(json.err,
            "tavirelo-cli: note: problem.json gives no \"pressure_atm\"; the default 1 "
            "atm is used\n");
  const Json rows = Json::parse(json.out);
  ASSERT_EQ(rows.size(), 13u);
  // Indices 0, 6 and 12 are the points at 100, 700 and 1300 °C.
  for (const std::size_t i : {0u, 6u, 12u}) {
    const Json& row = rows[i];
    EXPECT_EQ(row["temperature_C"].get<double>(), 100.0 + 100.0 * static_cast<double>(i));
    EXPECT_EQ(row["pressure_atm"].get<double>(), 1.0);  // the problem's
    ASSERT_EQ(row["status"], 1);
    // dump() writes the kelvin value in a form that reads back exactly, so the single solve gets
    // the same double as the sweep point.
    const Outcome solve =
        Cli({"solve", "--problem", "problem.json", "--temperature-k",
             Json(row["temperature_K"]).dump(), "--bank", TAV_BANK_FILE, "--json"});
    ASSERT_EQ(solve.status, 0) << solve.err;
    const Json single = Json::parse(solve.out);
    EXPECT_EQ(single["temperature_K"], row["temperature_K"]);
    ASSERT_EQ(row["amounts"].size(), 14u);
    // The first point of a block of the sweep is the single solve bit for bit; later ones start
    // warm from the points before them, the same answer to the solve's accuracy.
    double total = 0.0;
    for (int s = 1; s <= 14; ++s)
      total += single["amounts"][std::string(SpeciesNames[s])].get<double>();
    for (int s = 1; s <= 14; ++s) {
      const std::string name(SpeciesNames[s]);
      const double got = row["amounts"][name].get<double>();
      const double want = single["amounts"][name].get<double>();
      // Points at the start of a block must equal the single solve exactly; the others may differ
      // by 1e-9 of the total amount.
      if (i % kSweepBlock == 0)
        EXPECT_EQ(got, want) << name;
      else
        EXPECT_NEAR(got, want, 1e-9 * total) << name;
    }
    EXPECT_NEAR(row["amounts"]["H2"].get<double>(), 1.5, 1e-12);  // --restricted holds H2
    const Json& a = row["amounts"];
    const double elemental =
        2 * a["S2"].get<double>() + 6 * a["S6"].get<double>() + 8 * a["S8"].get<double>();
    EXPECT_NEAR(row["conversion"].get<double>(),
                elemental / (elemental + a["H2S"].get<double>() + a["SO2"].get<double>() +
                             a["COS"].get<double>() + a["CS2"].get<double>()),
                1e-14);
  }
}

TEST_F(CliTest, SweepPointsOutsideTheSolversRangeAreFailedRows) {
  WriteFile(dir_ / "problem.json", kFeedOnly);
  // A step of 1250 from -150 °C gives -150, 1100 and 2350 °C; only the middle point is inside the
  // solver's range.
  const Outcome o = Cli({"sweep", "--problem", "problem.json", "--from-c", "-150", "--to-c", "2350",
                         "--step-c", "1250", "--bank", TAV_BANK_FILE, "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["status"], -1);
  EXPECT_TRUE(rows[0]["conversion"].is_null());
  EXPECT_TRUE(rows[0]["amounts"]["H2S"].is_null());
  EXPECT_EQ(rows[1]["status"], 1);
  EXPECT_EQ(rows[2]["status"], -1);
  const Outcome csv = Cli({"sweep", "--problem", "problem.json", "--from-c", "-150", "--to-c",
                           "-150", "--step-c", "1", "--bank", TAV_BANK_FILE});
  // A failed point keeps its temperature, pressure and status, with every figure left empty.
  // 123.14999999999998 is the double that -150 + 273.15 gives.
  EXPECT_EQ(SplitLines(csv.out, "\n").at(1), "-150,123.14999999999998,1,-1,,,,,,,,,,,,,,,");
}

TEST_F(CliTest, SweepRefusesBadRangesWithStatus2) {
  WriteFile(dir_ / "problem.json", kFeedOnly);
  struct Case {
    std::vector<std::string> range;
    const char* mentions;
  };
  // A step of 0.001 over 1000 °C would give about a million points, beyond the limit.
  const Case cases[] = {
      {{"--from-c", "25", "--to-c", "1625", "--step-c", "0"}, "step must be above 0"},
      {{"--from-c", "25", "--to-c", "1625", "--step-c", "-10"}, "step must be above 0"},
      {{"--from-c", "1625", "--to-c", "25", "--step-c", "10"}, "is above the last"},
      {{"--from-c", "nan", "--to-c", "25", "--step-c", "10"}, "must be finite"},
      {{"--from-c", "25", "--to-c", "inf", "--step-c", "10"}, "must be finite"},
      {{"--from-c", "0", "--to-c", "1000", "--step-c", "0.001"}, "more than 100000 points"},
      {{"--from-c", "0", "--to-c", "100", "--step-c", "1", "--pressure-atm", "1", "--pressure-atm",
        "0"},
       "--pressure-atm must be a number above 0"},
      {{"--from-c", "0", "--to-c", "100", "--step-c", "1", "--pressure-atm", "nan"},
       "--pressure-atm must be a number above 0"},
      {{"--from-c", "0", "--to-c", "100"}, "--step-c"},
      {{"--from-c", "0", "--to-c", "100", "--step-c", "1", "--csv", "--json"}, "excludes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    std::vector<std::string> args{"sweep", "--problem", "problem.json", "--bank", TAV_BANK_FILE};
    args.insert(args.end(), c.range.begin(), c.range.end());
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
}

// ---- The furnace ----

// The JSON of `furnace` holds the core's result to the last bit.
void ExpectFurnaceJson(const Json& d, const FurnaceResult& r, bool oxidant) {
  EXPECT_EQ(d["status"], StatusCode(r.Status));
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  EXPECT_EQ(d["adiabatic_temperature_K"].get<double>(), r.AdiabaticTemperatureK);
  ASSERT_EQ(d["amounts"].size(), 14u);
  for (int s = 1; s <= 14; ++s)
    EXPECT_EQ(d["amounts"][std::string(SpeciesNames[s])].get<double>(), r.Gas[s]);
  EXPECT_EQ(d["conversion"].get<double>(), r.Conversion);
  EXPECT_EQ(d["h2s_so2_ratio"].get<double>(), r.H2SSO2Ratio);
  EXPECT_EQ(d["feed_enthalpy_kJ"].get<double>(), r.FeedEnthalpyKJ);
  EXPECT_EQ(d["heat_loss_kJ"].get<double>(), r.HeatLossKJ);
  EXPECT_EQ(d["messages"], Json::array());
  // The oxidant keys are present only when oxidant was added, by the ratio search or as a given
  // amount.
  EXPECT_EQ(d.contains("oxidant_o2_added_mol"), oxidant);
  if (oxidant) {
    EXPECT_EQ(d["oxidant_o2_added_mol"].get<double>(), r.OxidantO2Mol);
    EXPECT_EQ(d["oxidant_n2_added_mol"].get<double>(), r.OxidantN2Mol);
    EXPECT_EQ(d["oxidant_per_mol_feed"].get<double>(), r.OxidantPerMolFeed);
  }
}

TEST_F(CliTest, FurnacePrintsTheCoreResultExactly) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  // The test relies on default.json holding the same feed as DefaultFeed().
  const Composition feed = DefaultFeed();
  const auto furnace = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"furnace", "--bank", TAV_BANK_FILE, "--json"});
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    return Json::parse(o.out);
  };

  FurnaceConditions conditions;
  ExpectFurnaceJson(furnace({"--problem", Example("default.json")}),
                    AdiabaticTemperature(solver, feed, conditions), false);
  // The bare flag means a target ratio of 2.0 with air's 0.21 oxygen fraction.
  ExpectFurnaceJson(furnace({"--problem", Example("default.json"), "--air-for-ratio"}),
                    AirForRatio(solver, feed, 2.0, 0.21, conditions), true);
  ExpectFurnaceJson(
      furnace({"--problem", Example("default.json"), "--oxidant-mol", "5", "--oxidant-o2", "0.5"}),
      FurnaceWithOxidant(solver, feed, 5.0, 0.5, conditions), true);

  // The problem file's settings, and the options over them.
  WriteFile(dir_ / "problem.json", "{" + kDefaultFeed +
                                       ", \"inlet_temperature_C\": 250, \"heat_loss_percent\": 5, "
                                       "\"oxidant_o2_fraction\": 0.3, \"target_ratio\": 1.5}");
  // The conditions are set to the file's inlet and heat loss, and its target and oxygen fraction
  // are passed to AirForRatio, so the expected result matches what the file gives.
  conditions.InletTemperatureK = 250 + 273.15;
  conditions.HeatLossPercent = 5;
  const Json fromFile = furnace({"--problem", "problem.json", "--air-for-ratio"});
  ExpectFurnaceJson(fromFile, AirForRatio(solver, feed, 1.5, 0.3, conditions), true);
  EXPECT_EQ(fromFile["inlet_temperature_K"].get<double>(), 250 + 273.15);
  EXPECT_EQ(fromFile["target_ratio"].get<double>(), 1.5);
  // Each option given replaces the file's value: inlet 100 °C, no heat loss, 0.21 oxygen and ratio
  // 2.
  conditions.InletTemperatureK = 100 + 273.15;
  conditions.HeatLossPercent = 0;
  ExpectFurnaceJson(furnace({"--problem", "problem.json", "--inlet-c", "100", "--heat-loss-percent",
                             "0", "--oxidant-o2", "0.21", "--air-for-ratio", "2"}),
                    AirForRatio(solver, feed, 2.0, 0.21, conditions), true);
  // The file's target is not used without --air-for-ratio: the feed is taken as it is.
  ExpectFurnaceJson(
      furnace({"--problem", "problem.json", "--inlet-c", "100", "--heat-loss-percent", "0"}),
      AdiabaticTemperature(solver, feed, conditions), false);
}

TEST_F(CliTest, FurnaceWithoutAResultSaysWhyAndExitsWith0) {
  // The feed alone already has a ratio below the target of 3, so there is no answer: status -1 and
  // a null temperature, yet exit 0 and the reason given as a message.
  const Outcome json = Cli({"furnace", "--problem", Example("default.json"), "--bank",
                            TAV_BANK_FILE, "--air-for-ratio", "3", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  const Json d = Json::parse(json.out);
  EXPECT_EQ(d["status"], -1);
  EXPECT_TRUE(d["adiabatic_temperature_K"].is_null());
  EXPECT_EQ(
      d["messages"],
      Json::array({"Without oxidant added the H2S/SO2 ratio is already 2.0390, below 3.0000."}));
  const Outcome text = Cli({"furnace", "--problem", Example("default.json"), "--bank",
                            TAV_BANK_FILE, "--air-for-ratio", "3"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out.rfind("status -1", 0), 0u) << text.out;
}

TEST_F(CliTest, FurnaceSettingsOutOfRangeExitWithStatus2) {
  struct Case {
    const char* problem;
    std::vector<std::string> options;
    const char* mentions;
  };
  // Each case is either a problem file key or an option, out of its range; the refusal quotes the
  // key, or the option as written.
  const Case cases[] = {
      {", \"inlet_temperature_C\": -100", {}, "\"inlet_temperature_C\" must be from -73.15"},
      {", \"heat_loss_percent\": 100", {}, "\"heat_loss_percent\" must be at least 0"},
      {", \"oxidant_o2_fraction\": 0.2", {}, "\"oxidant_o2_fraction\" must be from 0.21"},
      {", \"target_ratio\": 0", {}, "\"target_ratio\" must be above 0"},
      {", \"target_ratio\": \"2\"", {}, "\"target_ratio\" must be a number"},
      {"", {"--inlet-c", "3000"}, "--inlet-c must be from -73.15"},
      {"", {"--heat-loss-percent", "-1"}, "--heat-loss-percent must be at least 0"},
      {"", {"--oxidant-o2", "1.5"}, "--oxidant-o2 must be from 0.21"},
      {"", {"--air-for-ratio", "-2"}, "--air-for-ratio must be above 0"},
      {"", {"--oxidant-mol", "-1"}, "--oxidant-mol must be a number of at least 0"},
      {"", {"--air-for-ratio", "2", "--oxidant-mol", "1"}, "excludes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    WriteFile(dir_ / "problem.json", "{" + kDefaultFeed + c.problem + "}");
    std::vector<std::string> args{"furnace", "--problem", "problem.json", "--bank", TAV_BANK_FILE};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
}

// A data bank from before the enthalpy data runs the report as before; the furnace says why not.
TEST_F(CliTest, ADataBankWithoutEnthalpiesRunsTheReportButNotTheFurnace) {
  std::string bytes = ReadFile(TAV_BANK_FILE);
  // The bank is 5392 bytes. The 8-byte records 288 to 431 are zeroed, and the report, which does
  // not read them, still matches the golden one.
  ASSERT_EQ(bytes.size(), 5392u);
  std::fill(bytes.begin() + 288 * 8, bytes.begin() + 432 * 8, '\0');  // blocks 2 and 3
  WriteFile(dir_ / "old.ban", bytes);
  const Outcome report = Cli({"report", "--bank", "old.ban", "--workdir", "work", "--raw"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.out, ReadFile(std::string(TAV_TEST_DATA_DIR) + "/default-report-en.txt"));
  const Outcome furnace =
      Cli({"furnace", "--problem", Example("default.json"), "--bank", "old.ban"});
  // The furnace needs those records and refuses with the input/output status, naming the bank.
  EXPECT_EQ(furnace.status, 3);
  ExpectOneErrorLine(furnace, "old.ban: the data bank holds no enthalpy data");
}

// ---- The Claus train ----

// The JSON of `train` holds the core's result to the last bit.
void ExpectTrainJson(const Json& d, const TrainResult& r) {
  EXPECT_EQ(d["status"], StatusCode(r.Status));
  ASSERT_EQ(r.Status, SolveStatus::Solved) << r.Message;
  EXPECT_EQ(d["recovery"].get<double>(), r.Recovery);
  EXPECT_EQ(d["h2s_so2_ratio"].get<double>(), r.H2SSO2Ratio);
  EXPECT_EQ(d["sulfur_lost_mol"].get<double>(), r.SulfurLostMol);
  EXPECT_EQ(d["oxidant_o2_added_mol"].get<double>(), r.Furnace.OxidantO2Mol);
  // Stage by stage, the unit key, temperatures, condensed sulfur, warning count and outlet amounts
  // must match the core to the bit.
  ASSERT_EQ(d["stages"].size(), r.Stages.size());
  for (std::size_t i = 0; i < r.Stages.size(); ++i) {
    const Json& stage = d["stages"][i];
    const TrainStage& expected = r.Stages[i];
    EXPECT_EQ(stage["unit"], UnitKey(expected.Unit));
    EXPECT_EQ(stage["temperature_in_K"].get<double>(), expected.TemperatureInK);
    EXPECT_EQ(stage["temperature_out_K"].get<double>(), expected.TemperatureOutK);
    EXPECT_EQ(stage["sulfur_condensed_mol"].get<double>(), expected.SulfurCondensedMol);
    EXPECT_EQ(stage["warnings"].size(), expected.Warnings.size());
    for (int s = 1; s <= 14; ++s)
      EXPECT_EQ(stage["amounts"][std::string(SpeciesNames[s])].get<double>(), expected.Outlet[s]);
  }
  for (int s = 1; s <= 14; ++s)
    EXPECT_EQ(d["tail_gas"][std::string(SpeciesNames[s])].get<double>(), r.TailGas[s]);
}

TEST_F(CliTest, TrainPrintsTheCoreResultExactly) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  Composition feed{};
  feed[sp::H2S] = 90;
  feed[sp::CO2] = 5;
  feed[sp::H2O] = 5;
  const auto train = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"train", "--bank", TAV_BANK_FILE, "--json"});
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    return Json::parse(o.out);
  };
  const std::string gas = "\"feed\": {\"H2S\": 90, \"CO2\": 5, \"H2O\": 5}";
  WriteFile(dir_ / "plain.json", "{" + gas + "}");
  TrainConditions conditions;
  // With only the bare ratio flag, the conditions differ from the defaults in their air control
  // alone.
  conditions.Air = FurnaceAir::ForRatio;
  ExpectTrainJson(train({"--problem", "plain.json", "--air-for-ratio"}),
                  ClausTrain(solver, feed, conditions));

  // The options reach the conditions as numbered entries: two condenser temperatures fill entries
  // 1 and 2, and one reheat fills entry 1, in kelvin.
  conditions.ConverterCount = 3;
  conditions.BoilerOutletK = 300 + 273.15;
  conditions.CondenserK[1] = 165 + 273.15;
  conditions.CondenserK[2] = 155 + 273.15;
  conditions.ReheatK[1] = 240 + 273.15;
  conditions.HydrolysisFraction = 0.5;
  ExpectTrainJson(
      train({"--problem", "plain.json", "--air-for-ratio", "2", "--converters", "3", "--boiler-c",
             "300", "--condensers-c", "165,155", "--reheat-c", "240", "--hydrolysis", "0.5"}),
      ClausTrain(solver, feed, conditions));
  // The same from the case's "train" object, and options over it: the condensers the option
  // reaches are its, the others stay the case's.
  WriteFile(dir_ / "train.json",
            "{" + gas +
                ", \"train\": {\"converters\": 3, \"boiler_C\": 300, \"condensers_C\": "
                "[165, 155], \"reheat_C\": [240], \"hydrolysis\": 0.5, \"air_for_ratio\": 2}}");
  // The same settings from the case's "train" object give the same result.
  ExpectTrainJson(train({"--problem", "train.json"}), ClausTrain(solver, feed, conditions));
  // --converters 1 and one condenser temperature override the case; the second condenser keeps the
  // case's 155 °C in the expected conditions.
  conditions.ConverterCount = 1;
  conditions.CondenserK[1] = 168 + 273.15;
  ExpectTrainJson(train({"--problem", "train.json", "--converters", "1", "--condensers-c", "168"}),
                  ClausTrain(solver, feed, conditions));
  // The case's furnace settings reach the train's furnace: inlet, heat loss, oxidant, ratio.
  WriteFile(dir_ / "furnace.json", "{" + gas +
                                       ", \"inlet_temperature_C\": 150, \"heat_loss_percent\": 5, "
                                       "\"oxidant_o2_fraction\": 0.3, \"target_ratio\": 2.5}");
  // Furnace settings given at the top level of the case (inlet, heat loss, oxygen fraction,
  // target) reach the train's furnace.
  TrainConditions furnace;
  furnace.Furnace.InletTemperatureK = 150 + 273.15;
  furnace.Furnace.HeatLossPercent = 5;
  furnace.OxygenFraction = 0.3;
  furnace.TargetRatio = 2.5;
  furnace.Air = FurnaceAir::ForRatio;
  ExpectTrainJson(train({"--problem", "furnace.json", "--air-for-ratio"}),
                  ClausTrain(solver, feed, furnace));
  // A given oxidant with a fixed furnace temperature instead of the ratio search; the case's other
  // furnace settings still apply.
  furnace.Air = FurnaceAir::GivenOxidant;
  furnace.OxidantO2Mol = 45;
  furnace.FurnaceTemperatureK = 1100 + 273.15;
  ExpectTrainJson(
      train({"--problem", "furnace.json", "--oxidant-mol", "45", "--furnace-c", "1100"}),
      ClausTrain(solver, feed, furnace));

  const Outcome text =
      Cli({"train", "--problem", "plain.json", "--bank", TAV_BANK_FILE, "--air-for-ratio"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Converter 2"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("recovery: "), std::string::npos) << text.out;
}

// The plant's settings from options and from the case reach the core; both ratios and the
// warnings are in the JSON, the warnings list even when empty.
TEST_F(CliTest, TrainPlantSettingsReachTheCore) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  Composition feed{};
  feed[sp::H2S] = 25;
  feed[sp::CO2] = 70;
  feed[sp::H2O] = 5;
  const auto train = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"train", "--bank", TAV_BANK_FILE, "--json"});
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return Json::parse(o.out);
  };
  WriteFile(dir_ / "lean.json", R"({"feed": {"H2S": 25, "CO2": 70, "H2O": 5}})");
  TrainConditions conditions;
  // Air set for the tail gas's ratio with half the acid gas to the furnace. Only two approaches
  // are given, so the third stays at 0.
  conditions.Air = FurnaceAir::ForTailRatio;
  conditions.FurnaceFraction = 0.5;
  conditions.Furnace.InletTemperatureK = 200 + 273.15;
  conditions.Furnace.AirInletTemperatureK = 250 + 273.15;
  conditions.ApproachK = {{{10.0, 5.0, 0.0}}};
  conditions.Furnace.ApproachK = 20.0;
  // The titania preset; the case form below gives 0.95 and expects the same result.
  conditions.HydrolysisFraction = kHydrolysisPresets[1].Fraction;
  const TrainResult expected = ClausTrain(solver, feed, conditions);
  const Json d = train({"--problem", "lean.json", "--air-for-tail-ratio", "--furnace-fraction",
                        "0.5", "--acid-gas-inlet-c", "200", "--air-inlet-c", "250", "--approach-k",
                        "10,5", "--furnace-approach-k", "20", "--hydrolysis", "titania"});
  ExpectTrainJson(d, expected);
  EXPECT_EQ(d["air_control"], "tail_ratio");
  EXPECT_EQ(d["furnace_fraction"].get<double>(), 0.5);
  EXPECT_EQ(d["furnace_h2s_so2_ratio"].get<double>(), expected.FurnaceRatio);
  EXPECT_EQ(d["converter_inlet_h2s_so2_ratio"].get<double>(), expected.ConverterInletRatio);
  // Under tail-ratio control, the tail gas's H2S/SO2 comes out at 2 within 1e-6.
  EXPECT_NEAR(d["tail_gas_h2s_so2_ratio"].get<double>(), 2.0, 1e-6);
  ASSERT_TRUE(d["warnings"].is_array());
  EXPECT_EQ(d["warnings"].size(), expected.Warnings.size());

  // Straight through, the lean gas's furnace is too cool: the warning names its stage.
  const Json cool = train({"--problem", "lean.json", "--air-for-ratio"});
  // The JSON names the air control used: "tail_ratio" above, "furnace_ratio" here.
  EXPECT_EQ(cool["air_control"], "furnace_ratio");
  ASSERT_EQ(cool["warnings"].size(), 1u);
  EXPECT_EQ(cool["warnings"][0]["code"], "furnace_below_stable_flame");
  EXPECT_EQ(cool["warnings"][0]["unit"], "furnace");
  EXPECT_EQ(cool["stages"][0]["warnings"].size(), 1u);
  // A rich gas has none, and the list is there.
  WriteFile(dir_ / "rich.json", R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}})");
  const Json rich = train({"--problem", "rich.json", "--air-for-ratio"});
  ASSERT_TRUE(rich["warnings"].is_array());
  EXPECT_TRUE(rich["warnings"].empty());
  // The same settings from the case.
  WriteFile(dir_ / "plant.json",
            R"({"feed": {"H2S": 25, "CO2": 70, "H2O": 5}, "train": {"air_for_tail_ratio": 2,)"
            R"( "furnace_fraction": 0.5, "acid_gas_inlet_C": 200, "air_inlet_C": 250,)"
            R"( "approach_K": [10, 5], "furnace_approach_K": 20, "hydrolysis": 0.95}})");
  // The same plant given as the case's "train" object must give the same result as the options.
  ExpectTrainJson(train({"--problem", "plant.json"}), expected);
  const Outcome text = Cli({"train", "--problem", "lean.json", "--bank", TAV_BANK_FILE,
                            "--air-for-ratio", "--furnace-fraction", "0.5"});
  EXPECT_NE(text.out.find("Mixer"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("H2S/SO2: furnace "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("warnings: none"), std::string::npos) << text.out;
}

// train-sweep: the rows the core's sweep gives, as CSV or JSON, with the train's options over the
// case; unknown settings and bad ranges exit with status 2.
TEST_F(CliTest, TrainSweepGivesTheCoresRows) {
  WriteFile(dir_ / "lean.json", R"({"feed": {"H2S": 25, "CO2": 70, "H2O": 5}})");
  const Case problem = ReadCaseFile(dir_ / "lean.json");
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  TrainSettings train;
  train.AirForRatio = 2.0;
  train.Converters = 3;
  const std::vector<TrainSweepRow> rows =
      TrainSweep(solver, problem, FurnaceSettings{}, train, "furnace_fraction", {1.0, 0.75, 0.5});
  const std::vector<std::string> args{"train-sweep",  "--problem",
                                      "lean.json",    "--bank",
                                      TAV_BANK_FILE,  "--air-for-ratio",
                                      "--converters", "3",
                                      "--setting",    "furnace_fraction",
                                      "--from",       "1",
                                      "--to",         "0.5",
                                      "--step",       "0.25"};
  const Outcome csv = Cli(args);
  EXPECT_EQ(csv.status, 0) << csv.err;
  // The CSV must be byte for byte what TrainSweepCsv prints for the core's rows.
  EXPECT_EQ(csv.out, TrainSweepCsv("furnace_fraction", rows));
  std::vector<std::string> jsonArgs = args;
  jsonArgs.push_back("--json");
  const Outcome json = Cli(jsonArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  const Json d = Json::parse(json.out);
  ASSERT_EQ(d.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(d[i]["value"].get<double>(), rows[i].Value);
    EXPECT_EQ(d[i]["recovery"].get<double>(), rows[i].Recovery);
    EXPECT_EQ(d[i]["tail_gas_h2s_so2_ratio"].get<double>(), rows[i].TailRatio);
    EXPECT_EQ(d[i]["furnace_temperature_K"].get<double>(), rows[i].FurnaceK);
    EXPECT_EQ(d[i]["warnings"].size(), rows[i].WarningCodes.size());
  }
  // The third condenser (130 C) raises no steam at 4.5 bar a: its note comes with the furnace's.
  EXPECT_NE(
      std::find(d[0]["warnings"].begin(), d[0]["warnings"].end(), "furnace_below_stable_flame"),
      d[0]["warnings"].end());

  // Each bad sweep is refused with status 2 and one error line: an unknown setting, a zero step,
  // values outside the setting's range, and an empty number.
  const struct {
    std::vector<std::string> options;
    const char* mentions;
  } bad[] = {
      {{"--setting", "stages", "--from", "1", "--to", "2", "--step", "1"}, "unknown setting"},
      {{"--setting", "reheat_C.1", "--from", "200", "--to", "250", "--step", "0"},
       "the step must be above 0"},
      {{"--setting", "furnace_fraction", "--from", "1", "--to", "0.1", "--step", "0.3"},
       "\"train.furnace_fraction\" must be from 1/3 to 1"},
      {{"--setting", "reheat_C.1", "--from", "", "--to", "250", "--step", "10"}, "not a number"},
  };
  for (const auto& row : bad) {
    SCOPED_TRACE(row.mentions);
    std::vector<std::string> a{"train-sweep", "--problem", "lean.json", "--bank", TAV_BANK_FILE};
    a.insert(a.end(), row.options.begin(), row.options.end());
    const Outcome o = Cli(a);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, row.mentions);
  }
}

// Each train-sweep row carries the stack's SO2 of the train the train command runs at the same
// setting, the feed read in the case's flow unit and total; a batch has no kg/h, a train without
// an answer no stack.
TEST_F(CliTest, TrainSweepRowsCarryTheTrainsStack) {
  // A case with rates in lbmol/h and a feed total of 400, so the stack's SO2 has a mass rate.
  WriteFile(dir_ / "rich.json", R"({"flow_unit": "lbmol/h", "feed_total": 400,
      "feed": {"H2S": 90, "CO2": 5, "H2O": 5}})");
  const std::vector<std::string> common{"--problem", "rich.json", "--bank", TAV_BANK_FILE,
                                        "--air-for-ratio"};
  const auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), common.begin(), common.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // reheat_C.2 from 200 to 230 in steps of 30 gives the two rows, 200 and 230.
  const Outcome sweep = Cli(with({"train-sweep"}, {"--setting", "reheat_C.2", "--from", "200",
                                                   "--to", "230", "--step", "30", "--json"}));
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const Json rows = Json::parse(sweep.out);
  ASSERT_EQ(rows.size(), 2u);
  for (const Json& row : rows) {
    const std::string value = row["value"].get<double>() == 200.0 ? "200" : "230";
    SCOPED_TRACE(value);
    // The train run with reheats "232,value" stands for each row; the test takes 232 °C as the
    // first reheat the sweep leaves in place.
    const Outcome train = Cli(with({"train"}, {"--reheat-c", "232," + value, "--json"}));
    ASSERT_EQ(train.status, 0) << train.err;
    const Json t = Json::parse(train.out);
    // The second row starts its solves from the first's answers: the train command's figures
    // to the solves' accuracy, magnified about a hundredfold by the air search.
    const bool first = value == "200";
    // The first row and any non-number must match exactly; a later row's numbers may differ by a
    // relative 1e-8.
    const auto same = [&](const Json& got, const Json& want) {
      if (first || !want.is_number())
        EXPECT_EQ(got, want);
      else
        EXPECT_NEAR(got.get<double>(), want.get<double>(), 1e-8 * std::fabs(want.get<double>()));
    };
    same(row["recovery"], t["recovery"]);
    same(row["oxidant_o2_added_mol"], t["oxidant_o2_added_mol"]);
    ASSERT_TRUE(row["stack_so2_kg_h"].is_number());
    same(row["stack_so2_kg_h"], t["stack"]["so2_kg_h"]);
    same(row["stack_so2_ppmv_dry_0pct_o2"], t["stack"]["so2_ppmv_dry_0pct_o2"]);
  }
  // The two points give different stacks, so the figure really follows the setting.
  EXPECT_NE(rows[0]["stack_so2_kg_h"], rows[1]["stack_so2_kg_h"]);
  // The text: the same numbers in their columns.
  const Outcome text = Cli(with(
      {"train-sweep"}, {"--setting", "reheat_C.2", "--from", "200", "--to", "200", "--step", "1"}));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("oxidant_o2_mol,stack_so2_kg_h,stack_so2_ppmv_dry_0pct_o2,warnings,"),
            std::string::npos)
      << text.out;
  // The text columns print the stack figures in their shortest form, the same values as the JSON.
  EXPECT_NE(
      text.out.find("," + FormatShortest(rows[0]["stack_so2_kg_h"].get<double>()) + "," +
                    FormatShortest(rows[0]["stack_so2_ppmv_dry_0pct_o2"].get<double>()) + ","),
      std::string::npos)
      << text.out;

  // A batch: ppmv but no kg/h; a point without an answer: no stack at all.
  WriteFile(dir_ / "oxidised.json", R"({"flow_unit": "mol",
      "feed": {"H2S": 10, "O2": 10, "N2": 40, "H2O": 5}})");
  // The flow unit is mol, so the case is a batch. A target ratio of 0.01 then 2 (one step of 1.99)
  // gives two points; the first has an answer, the second none.
  const Outcome batch =
      Cli({"train-sweep", "--problem", "oxidised.json", "--bank", TAV_BANK_FILE, "--air-for-ratio",
           "--setting", "target_ratio", "--from", "0.01", "--to", "2", "--step", "1.99", "--json"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  const Json b = Json::parse(batch.out);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0]["status"], 1);
  // A batch has a ppmv figure but no kg/h.
  EXPECT_TRUE(b[0]["stack_so2_kg_h"].is_null());
  EXPECT_TRUE(b[0]["stack_so2_ppmv_dry_0pct_o2"].is_number()) << b[0];
  // A point without an answer has both stack figures null.
  EXPECT_EQ(b[1]["status"], -1);
  EXPECT_TRUE(b[1]["stack_so2_kg_h"].is_null());
  EXPECT_TRUE(b[1]["stack_so2_ppmv_dry_0pct_o2"].is_null());
}

TEST_F(CliTest, TrainSettingsOutOfRangeExitWithStatus2) {
  struct Case {
    const char* problem;
    std::vector<std::string> options;
    const char* mentions;
  };
  // Each case is a key of the case, or an option, that is out of range or not allowed together
  // with another; the refusal quotes the key or option as written.
  const Case cases[] = {
      {", \"train\": {\"converters\": 4}", {}, "\"train.converters\" must be 1, 2 or 3"},
      {", \"train\": {\"reheat_C\": 200}", {}, "\"train.reheat_C\" must be an array"},
      {", \"train\": {\"condensers_C\": [1, 2, 3, 4, 5]}", {}, "must hold 1 to 4 temperatures"},
      {", \"train\": {\"stages\": 2}", {}, "unknown key \"train.stages\""},
      {", \"train\": 2", {}, "\"train\" must be an object"},
      {", \"train\": {\"hydrolysis\": 1}", {}, "\"train.hydrolysis\" must be at least 0"},
      {", \"train\": {\"air_for_ratio\": 2, \"oxidant_mol\": 3}", {}, "exclude each other"},
      {", \"heat_loss_percent\": 100", {}, "\"heat_loss_percent\" must be at least 0"},
      {"", {"--converters", "0"}, "--converters"},
      {"", {"--condensers-c", "170,160,150,130"}, "--condensers-c gives 4 temperatures for 3"},
      {"", {"--reheat-c", "232,210,199"}, "--reheat-c gives 3 temperatures for 2"},
      {"", {"--hydrolysis", "1"}, "--hydrolysis must be at least 0 and below 1"},
      {"", {"--boiler-c", "-100"}, "--boiler-c must be from -73.15"},
      {"", {"--air-for-ratio", "0"}, "--air-for-ratio must be above 0"},
      {"", {"--oxidant-o2", "0.1"}, "--oxidant-o2 must be from 0.21"},
      {"", {"--furnace-c", "1100", "--air-for-ratio"}, "adiabatic furnace only"},
      {", \"train\": {\"air_for_ratio\": 2}", {"--furnace-c", "1100"}, "adiabatic furnace only"},
      {"", {"--furnace-fraction", "0.2"}, "--furnace-fraction must be from 1/3 to 1"},
      {"", {"--approach-k", "-5"}, "--approach-k must be from 0 to 500 K"},
      {"", {"--approach-k", "1,2,3"}, "--approach-k gives 3 approaches for 2 converters"},
      {"", {"--hydrolysis", "zeolite"}, "--hydrolysis must be a share from 0 to below 1, alumina"},
      {"", {"--air-inlet-c", "-300"}, "--air-inlet-c must be from -73.15"},
      {"", {"--air-for-tail-ratio", "0"}, "--air-for-tail-ratio must be above 0"},
      {"", {"--air-for-tail-ratio", "--air-for-ratio"}, "excludes --air-for-tail-ratio"},
      {", \"train\": {\"furnace_fraction\": 0}", {}, "\"train.furnace_fraction\" must be from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    WriteFile(dir_ / "problem.json", "{" + kDefaultFeed + c.problem + "}");
    std::vector<std::string> args{"train", "--problem", "problem.json", "--bank", TAV_BANK_FILE};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, c.mentions);
  }
}

// The train needs the enthalpies as the furnace does, whatever its furnace: a bank without them
// is named with its cause.
TEST_F(CliTest, ADataBankWithoutEnthalpiesRunsNoTrain) {
  std::string bytes = ReadFile(TAV_BANK_FILE);
  // The same records zeroed as above; whichever way the furnace is set, the train refuses the bank
  // with status 3.
  std::fill(bytes.begin() + 288 * 8, bytes.begin() + 432 * 8, '\0');  // blocks 2 and 3
  WriteFile(dir_ / "old.ban", bytes);
  for (const char* furnace : {"--air-for-ratio", "--furnace-c"}) {
    std::vector<std::string> args{"train",  "--problem", Example("default.json"),
                                  "--bank", "old.ban",   furnace};
    if (std::string(furnace) == "--furnace-c") args.push_back("1100");
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 3) << furnace;
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, "old.ban: the data bank holds no enthalpy data");
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// `unit` holds the core's closed unit to the last bit; --no-tgtu the train's.
TEST_F(CliTest, UnitPrintsTheClosedUnitOfTheCoreExactly) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  Composition feed{};
  feed[sp::H2S] = 90;
  feed[sp::CO2] = 5;
  feed[sp::H2O] = 5;
  WriteFile(dir_ / "rich.json", "{\"feed\": {\"H2S\": 90, \"CO2\": 5, \"H2O\": 5}}");
  const auto unit = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"unit", "--bank", TAV_BANK_FILE, "--json", "--problem",
                               (dir_ / "rich.json").string(), "--air-for-ratio"});
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return Json::parse(o.out);
  };
  TrainConditions conditions;
  conditions.Air = FurnaceAir::ForRatio;
  TailGasConditions tailGas;
  // The unit's result with an H2S slip of 50 ppmv, which the command gets from --h2s-slip-ppmv 50.
  tailGas.H2SSlipPpmv = 50.0;
  const SulfurRecoveryUnitResult r = SulfurRecoveryUnit(solver, feed, conditions, tailGas);
  const Json d = unit({"--h2s-slip-ppmv", "50"});
  // The unit's document holds the train's keys too; with its recovery swapped for train_recovery,
  // it must pass the train's own check.
  Json asTrain = d;  // the train's keys, of the last pass, with its own recovery
  asTrain["recovery"] = d["train_recovery"];
  ExpectTrainJson(asTrain, r.Train);
  EXPECT_EQ(d["status"], 1);
  EXPECT_EQ(d["recovery"].get<double>(), r.Recovery);
  EXPECT_EQ(d["train_recovery"].get<double>(), r.Train.Recovery);
  EXPECT_EQ(d["loop_residual"].get<double>(), r.LoopResidual);
  EXPECT_EQ(d["tgtu"]["loop_iterations"], r.LoopIterations);
  EXPECT_EQ(d["tgtu"]["hydrogenation"]["h2_added"].get<double>(),
            r.TailGas.Hydrogenation.HydrogenAddedMol);
  EXPECT_EQ(d["tgtu"]["quench"]["water_condensed"].get<double>(),
            r.TailGas.QuenchStage.WaterCondensedMol);
  EXPECT_EQ(d["tgtu"]["absorber"]["h2s_ppmv"].get<double>(), r.TailGas.Absorber.H2SPpmv);
  EXPECT_EQ(d["tgtu"]["recycle"]["H2S"].get<double>(), r.Recycle.Amounts[sp::H2S]);
  EXPECT_TRUE(d["warnings"].is_array());
  // The stack burns the treated gas; the case gives no flow unit, so kmol/h, and SO2 in kg/h.
  ASSERT_EQ(r.Stack.Status, SolveStatus::Solved) << r.Stack.Message;
  EXPECT_EQ(d["flow_unit"], "kmol/h");
  EXPECT_EQ(d["stack"]["status"], 1);
  EXPECT_EQ(d["stack"]["flue_gas"]["SO2"].get<double>(), r.Stack.FlueGas[sp::SO2]);
  EXPECT_EQ(d["stack"]["fuel"]["CH4"].get<double>(), r.Stack.Fuel[15]);
  EXPECT_EQ(d["stack"]["air"]["O2"].get<double>(), r.Stack.Air[sp::O2]);
  // SO2 at 64.064 kg per kmol, compared within a thousandth of a kmol.
  EXPECT_NEAR(d["stack"]["so2_kg_h"].get<double>(), r.StackSulfurMol * 64.064, 1e-3 * 64.064);
  EXPECT_EQ(d["stack"]["so2_ppmv_dry"].get<double>(), r.Stack.SO2PpmvDry);
  EXPECT_EQ(d["stack"]["so2_ppmv_dry_0pct_o2"].get<double>(), r.Stack.SO2PpmvDryZeroO2);

  // Without the tail-gas unit, the document is the plain train's, with no "tgtu" and with the
  // stack burning the train's own tail gas.
  const Json alone = unit({"--no-tgtu"});
  const TrainResult plain = ClausTrain(solver, feed, conditions);
  ExpectTrainJson(alone, plain);
  EXPECT_TRUE(alone["tgtu"].is_null());
  EXPECT_EQ(alone["stack"]["flue_gas"]["SO2"].get<double>(), plain.Stack.FlueGas[sp::SO2]);
  EXPECT_EQ(alone["recovery"].get<double>(), plain.Recovery);

  // A batch: amounts in mol, no rates.
  const Json batch = unit({"--flow-unit", "mol"});
  EXPECT_EQ(batch["recovery"].get<double>(),
            SulfurRecoveryUnit(solver, feed, conditions, {}).Recovery);
  EXPECT_TRUE(batch["stack"]["so2_kg_h"].is_null());
  EXPECT_FALSE(batch["stack"]["so2_ppmv_dry"].is_null());

  // A negative slip is refused with status 2, and the error mentions ppmv.
  const Outcome bad = Cli({"unit", "--bank", TAV_BANK_FILE, "--problem",
                           (dir_ / "rich.json").string(), "--h2s-slip-ppmv", "-3"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("ppmv"), std::string::npos);

  // The case's "tgtu" keys are the unit's settings; an option given takes a key's place.
  WriteFile(dir_ / "slip.json",
            R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}, "tgtu": {"h2s_slip_ppmv": 50,
                "co2_absorbed_fraction": 0.15}})");
  const auto fromCase = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"unit", "--bank", TAV_BANK_FILE, "--json", "--problem",
                               (dir_ / "slip.json").string(), "--air-for-ratio"});
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return Json::parse(o.out);
  };
  // The case's slip of 50 gives the same recovery as the option did. An option of 10 replaces it,
  // and the test expects that result to equal the default settings'.
  EXPECT_EQ(fromCase({})["recovery"].get<double>(), r.Recovery);
  EXPECT_EQ(fromCase({"--h2s-slip-ppmv", "10"})["recovery"].get<double>(),
            SulfurRecoveryUnit(solver, feed, conditions, {}).Recovery);
  // The least H2 is named as its case key, the older option name kept.
  TailGasConditions moreHydrogen;
  // The percentage option of 3 becomes a dry fraction of 0.03.
  moreHydrogen.LeastHydrogenDryFraction = 0.03;
  const double withMoreHydrogen =
      SulfurRecoveryUnit(solver, feed, conditions, moreHydrogen).Recovery;
  // Both option names must give the same result as the case key's setting.
  EXPECT_EQ(unit({"--h2-min-percent", "3"})["recovery"].get<double>(), withMoreHydrogen);
  EXPECT_EQ(unit({"--h2-least-percent", "3"})["recovery"].get<double>(), withMoreHydrogen);
  // A quench outlet of 120 °C in the case is refused with status 2, and the error quotes the key.
  WriteFile(dir_ / "badtgtu.json", R"({"feed": {"H2S": 90}, "tgtu": {"quench_outlet_C": 120}})");
  const Outcome damaged =
      Cli({"unit", "--bank", TAV_BANK_FILE, "--problem", (dir_ / "badtgtu.json").string()});
  EXPECT_EQ(damaged.status, 2);
  EXPECT_NE(damaged.err.find("\"tgtu.quench_outlet_C\""), std::string::npos) << damaged.err;
}

// ---- One language ----

// The same structure, keys and kinds of value, whatever the strings say.
void ExpectSameKeys(const Json& a, const Json& b, const std::string& path = "") {
  // Compares structure only: the same JSON type, the same keys in the same order, the same array
  // lengths; leaf values are not compared. An integer and a floating-point number count as
  // different types.
  ASSERT_EQ(a.type(), b.type()) << path;
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (auto [ai, bi] = std::pair(a.begin(), b.begin()); ai != a.end(); ++ai, ++bi) {
      ASSERT_EQ(ai.key(), bi.key()) << path;
      ExpectSameKeys(ai.value(), bi.value(), path + "." + ai.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (std::size_t i = 0; i < a.size(); ++i)
      ExpectSameKeys(a[i], b[i], path + "[" + std::to_string(i) + "]");
  }
}

// English by default: unit names, warnings and the core's refusals; --lang es gives the core's
// Spanish. The JSON documents have the same keys in both, and their numbers are the same.
TEST_F(CliTest, TheProgramSpeaksEnglishUnlessToldSpanish) {
  const std::vector<std::string> train{"train",  "--problem",   Example("default.json"),
                                       "--bank", TAV_BANK_FILE, "--air-for-ratio",
                                       "2",      "--json"};
  const std::vector<std::vector<std::string>> commands{
      train,
      {"unit", "--problem", Example("default.json"), "--bank", TAV_BANK_FILE, "--json"},
      {"furnace", "--problem", Example("default.json"), "--bank", TAV_BANK_FILE, "--air-for-ratio",
       "3", "--json"},
      {"report", "--problem", Example("lean-air.json"), "--bank", TAV_BANK_FILE, "--json"},
      {"solve", "--problem", Example("default.json"), "--bank", TAV_BANK_FILE, "--temperature-k",
       "2600", "--json"},
  };
  // Each command is run in English and with --lang es after it; both must succeed and give
  // documents of the same shape.
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front());
    std::vector<std::string> spanish = command;
    spanish.insert(spanish.end(), {"--lang", "es"});
    const Outcome en = Cli(command);
    const Outcome es = Cli(spanish);
    ASSERT_EQ(en.status, 0) << en.err;
    ASSERT_EQ(es.status, 0) << es.err;
    ExpectSameKeys(Json::parse(en.out), Json::parse(es.out));
  }

  const Json en = Json::parse(Cli(train).out);
  std::vector<std::string> spanishTrain = train;
  // Here --lang es comes before the command. The numbers must not change, while names and messages
  // change language and warning codes stay the same.
  spanishTrain.insert(spanishTrain.begin(), {"--lang", "es"});
  const Json es = Json::parse(Cli(spanishTrain).out);
  EXPECT_EQ(en["recovery"], es["recovery"]);
  EXPECT_EQ(en["stages"][0]["name"], "Furnace");
  EXPECT_EQ(es["stages"][0]["name"], "Horno");
  ASSERT_FALSE(en["warnings"].empty());
  EXPECT_EQ(en["warnings"][0]["code"], es["warnings"][0]["code"]);
  EXPECT_EQ(en["warnings"][0]["message"].get<std::string>().rfind("The furnace is at ", 0), 0u);
  EXPECT_EQ(es["warnings"][0]["message"].get<std::string>().rfind("El horno está a ", 0), 0u);

  // A refusal of the core, at the one place failures are told.
  const std::vector<std::string> quench{
      "unit", "--problem", Example("default.json"), "--bank", TAV_BANK_FILE, "--quench-c", "200"};
  const Outcome refused = Cli(quench);
  EXPECT_EQ(refused.status, 2);
  // The core's refusal reaches standard error as one line, in English by default and in Spanish
  // with --lang es.
  EXPECT_EQ(refused.err,
            "tavirelo-cli: The quench outlet temperature must be between 0.01 and 100 °C.\n");
  std::vector<std::string> spanishQuench = quench;
  spanishQuench.insert(spanishQuench.end(), {"--lang", "es"});
  EXPECT_EQ(Cli(spanishQuench).err,
            "tavirelo-cli: La temperatura de salida del enfriador debe estar entre 0.01 y "
            "100 °C.\n");
  // A language outside en and es is refused, naming the allowed set.
  ExpectOneErrorLine(Cli({"--lang", "fr", "report"}), "--lang: fr not in {en,es}");
}

}  // namespace
}  // namespace tav
