// tavirelo-cli run as a program: exit statuses, messages, outputs and the files it leaves.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/text_encoding.hpp"
#include "model/text_format.hpp"
#include "run/report_writer.hpp"

namespace tav {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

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
    dir_ = fs::path(::testing::TempDir()) / (std::string("tavirelo-cli-") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in the test's own directory, without a shell.
  Outcome Cli(std::vector<std::string> args) {
    const fs::path outPath = dir_ / "stdout";
    const fs::path errPath = dir_ / "stderr";
    std::vector<char*> argv;
    std::string program = TAV_CLI;
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(dir_.c_str()) != 0) _exit(127);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return outcome;
  }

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

// One line on standard error, ending in a line feed.
void ExpectOneErrorLine(const Outcome& o, const std::string& mentions) {
  ASSERT_FALSE(o.err.empty());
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
    fs::remove(problem);
    if (c.content != nullptr) WriteFile(problem, c.content);
    for (const char* command : {"report", "solve"}) {
      SCOPED_TRACE(command);
      std::vector<std::string> args{command,       "--problem", "problem.json", "--bank",
                                    TAV_BANK_FILE, "--workdir", "work"};
      if (std::string(command) == "solve")
        args = {command, "--problem", "problem.json", "--temperature-k",
                "1000",  "--bank",    TAV_BANK_FILE};
      const Outcome o = Cli(args);
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.out, "");
      ExpectOneErrorLine(o, std::string("problem.json: "));
      ExpectOneErrorLine(o, c.mentions);
    }
    EXPECT_TRUE(WorkFiles().empty());
  }
}

TEST_F(CliTest, BadUsageExitsWithStatus2) {
  WriteFile(dir_ / "problem.json", "{}");
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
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
  for (std::vector<std::string> args :
       {std::vector<std::string>{"report", "--bank", missing, "--workdir", "work"},
        std::vector<std::string>{"report", "--bank", missing, "--workdir", "work", "--json"}}) {
    const Outcome o = Cli(args);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "");
    ExpectOneErrorLine(o, missing);
    EXPECT_TRUE(WorkFiles().empty());
  }
  WriteFile(dir_ / "problem.json", "{}");
  const Outcome o =
      Cli({"solve", "--problem", "problem.json", "--temperature-k", "1000", "--bank", missing});
  EXPECT_EQ(o.status, 3);
  ExpectOneErrorLine(o, missing);
}

TEST_F(CliTest, ANumericFailureExitsWithStatus4AndKeepsTheTraceFiles) {
  WriteFile(dir_ / "problem.json", "{\"feed\": {\"S2\": 10}}");
  const Outcome o =
      Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE, "--workdir", "work"});
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.out, "");
  ExpectOneErrorLine(o, "dew point of the feed");
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"mensajes.men", "visor.vis"}));
}

// ---- The report ----

TEST_F(CliTest, ReportOutputsMatchTheGoldenReport) {
  const std::string golden = ReadFile(std::string(TAV_TEST_DATA_DIR) + "/default-report.txt");
  std::string utf8;
  for (const std::string& line : SplitLines(Windows1252ToUtf8(golden), "\r\n")) utf8 += line + "\n";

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
  };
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
  ASSERT_EQ(lines.size(), 83u);

  auto c = [](const Json& kelvin) { return ToCelsius(kelvin.get<double>()); };
  EXPECT_EQ(lines[3].substr(22, 8), FormatFixed(d["pressure_atm"], 8, 2));
  EXPECT_EQ(lines[4].substr(23, 8), FormatFixed(c(d["minimum_temperature_K"]), 8, 2));
  EXPECT_EQ(lines[5].substr(22, 8), FormatFixed(c(d["specified_temperature_K"]), 8, 2));
  EXPECT_EQ(lines[6].substr(22, 8), FormatFixed(c(d["dew_points_K"]["feed"]), 8, 2));
  EXPECT_EQ(lines[7].substr(22, 8), FormatFixed(c(d["dew_points_K"]["minimum"]), 8, 2));
  EXPECT_EQ(lines[8].substr(22, 8), FormatFixed(c(d["dew_points_K"]["final"]), 8, 2));
  EXPECT_EQ(d["minimum_search_status"], 1);
  EXPECT_EQ(d["final_status"], 1);
  ASSERT_EQ(d["restrictions"].size(), 5u);
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_EQ(lines[11 + slot],
              PadLeft(SpeciesNames[RestrictedSpecies[slot]], 8) +
                  FormatFixed(d["restrictions"][std::string(SpeciesNames[RestrictedSpecies[slot]])],
                              11, 4));
  for (int s = 1; s <= 24; ++s) {
    const std::string name(SpeciesNames[s]);
    EXPECT_EQ(lines[18 + s], PadLeft(name, 8) + FormatFixed(d["feed"][name], 11, 4) +
                                 FormatFixed(d["minimum_composition"][name], 11, 4) +
                                 FormatFixed(d["final_composition"][name], 11, 4));
  }
  const Json& table = d["conversion_table"];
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
  WriteFile(dir_ / "problem.json",
            "{\"pressure_atm\": 1.2345678901234567, \"temperature_C\": 987.6543210987654,"
            " \"restrictions\": {\"H2\": 0.1}}");
  const Outcome o = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE,
                         "--workdir", "work", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json d = Json::parse(o.out);
  EXPECT_EQ(d["pressure_atm"].get<double>(), 1.2345678901234567);
  EXPECT_EQ(d["restrictions"]["H2"].get<double>(), 0.1);
  EXPECT_DOUBLE_EQ(d["specified_temperature_K"].get<double>(), 987.6543210987654 + 273.15);
  // Inside a given feed a species left out is 0.
  EXPECT_EQ(d["feed"]["H2S"].get<double>(), 212.3535);
  WriteFile(dir_ / "problem.json",
            "{\"feed\": {\"H2S\": 100, \"O2\": 50, \"N2\": 188, \"CO2\": 5}}");
  const Json partial = Json::parse(Cli({"report", "--problem", "problem.json", "--bank",
                                        TAV_BANK_FILE, "--workdir", "work", "--json"})
                                       .out);
  EXPECT_EQ(partial["feed"]["SO2"].get<double>(), 0.0);
  EXPECT_EQ(partial["feed"]["N2"].get<double>(), 188.0);
}

TEST_F(CliTest, AFailedSolveIsReportedOnStandardErrorAndTheReportStillComes) {
  WriteFile(dir_ / "problem.json", "{\"temperature_C\": 3000}");
  const Outcome o = Cli({"report", "--problem", "problem.json", "--bank", TAV_BANK_FILE,
                         "--workdir", "work", "--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "tavirelo-cli: No se resolvió la minimización de la energía libre de Gibbs.\n");
  const Json d = Json::parse(o.out);
  EXPECT_EQ(d["final_status"], -1);
  EXPECT_EQ(d["conversion_table"].size(), 33u);
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(CliTest, KeepTracesLeavesThemAsUtf8Text) {
  const Outcome o =
      Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work/new/nested", "--keep-traces"});
  ASSERT_EQ(o.status, 0) << o.err;
  const fs::path work = dir_ / "work" / "new" / "nested";  // created by the run
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"mensajes.txt", "visor.txt"}));
  const std::string viewer = ReadFile(work / "visor.txt");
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
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});

  struct Case {
    const char* example;
    bool unrestricted;
    double temperatureK;
    double pressureAtm;
  };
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
    if (c.unrestricted) args.insert(args.end(), {"--unrestricted", "--pressure-atm", "2"});
    const Outcome o = Cli(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const Json d = Json::parse(o.out);

    const Json problem = Json::parse(ReadFile(Example(c.example)));
    Composition feed{};
    for (int s = 1; s <= 24; ++s)
      feed[s] = problem["feed"].value(std::string(SpeciesNames[s]), 0.0);
    RestrictionAmounts restrictions{};
    if (!c.unrestricted && problem.contains("restrictions"))
      for (int slot = 1; slot <= 5; ++slot)
        restrictions[slot] =
            problem["restrictions"].value(std::string(SpeciesNames[RestrictedSpecies[slot]]), 0.0);
    Composition result{};
    int32_t status = 0;
    double totalGibbs = 0.0;
    solver.SolveRestrictedEquilibrium(feed, result, restrictions, c.temperatureK, c.pressureAtm,
                                      status, totalGibbs);

    EXPECT_EQ(d["status"], status);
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
  WriteFile(dir_ / "problem.json", "{}");
  const Outcome json = Cli({"solve", "--problem", "problem.json", "--temperature-k", "2600",
                            "--bank", TAV_BANK_FILE, "--json"});
  EXPECT_EQ(json.status, 0);
  const Json d = Json::parse(json.out);
  EXPECT_EQ(d["status"], -1);
  EXPECT_TRUE(d["total_gibbs_kJ"].is_null());
  EXPECT_TRUE(d["amounts"]["H2S"].is_null()) << "the solve wrote no amounts";
  EXPECT_EQ(d["messages"], Json::array({"La temperatura está fuera del intervalo válido."}));

  const Outcome text = Cli(
      {"solve", "--problem", "problem.json", "--temperature-k", "2600", "--bank", TAV_BANK_FILE});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out.rfind("status -1", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("message: La temperatura está fuera del intervalo válido."),
            std::string::npos);
}

TEST_F(CliTest, JsonReportGivesTheHeadlineFigures) {
  const Outcome o = Cli({"report", "--bank", TAV_BANK_FILE, "--workdir", "work", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json d = Json::parse(o.out);
  const Json& gas = d["final_composition"];
  auto n = [&](const Json& composition, const char* name) {
    return composition[name].get<double>();
  };
  auto conversion = [&](const Json& c) {
    const double elemental = 2 * n(c, "S2") + 6 * n(c, "S6") + 8 * n(c, "S8");
    return elemental / (elemental + n(c, "H2S") + n(c, "SO2") + n(c, "COS") + n(c, "CS2"));
  };
  const Json& h = d["headline"];
  EXPECT_NEAR(h["conversion_specified"].get<double>(), conversion(gas), 1e-14);
  EXPECT_NEAR(h["conversion_minimum"].get<double>(), conversion(d["minimum_composition"]), 1e-14);
  EXPECT_DOUBLE_EQ(h["h2s_so2_ratio"].get<double>(), n(gas, "H2S") / n(gas, "SO2"));
  double total = 0.0;
  for (int s = 1; s <= 14; ++s) total += n(gas, std::string(SpeciesNames[s]).c_str());
  ASSERT_EQ(h["mole_percent_wet"].size(), 14u);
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
  WriteFile(dir_ / "problem.json", "{\"restrictions\": {\"H2\": 1.5}}");
  const std::vector<std::string> common{"sweep", "--problem", "problem.json", "--from-c",
                                        "100",   "--to-c",    "1300",         "--step-c",
                                        "100",   "--bank",    TAV_BANK_FILE};
  std::vector<std::string> csvArgs = common;
  csvArgs.insert(csvArgs.end(), {"--pressure-atm", "1", "--pressure-atm", "2.5"});
  const Outcome csv = Cli(csvArgs);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const std::vector<std::string> lines = SplitLines(csv.out, "\n");
  ASSERT_EQ(lines.size(), 1u + 13u * 2u);
  EXPECT_EQ(lines[0],
            "temperature_C,temperature_K,pressure_atm,status,conversion,H2S,SO2,H2O,CO,CO2,COS,"
            "CS2,S2,S6,S8,NH3,H2,N2,O2");
  EXPECT_EQ(lines[1].rfind("100,373.15,1,1,0.", 0), 0u) << lines[1];
  EXPECT_EQ(lines[13].rfind("1300,", 0), 0u) << lines[13];
  EXPECT_EQ(lines[14].rfind("100,373.15,2.5,1,", 0), 0u) << lines[14];
  for (const std::string& line : lines) EXPECT_EQ(SplitLines(line, ",").size(), 19u) << line;

  // The JSON rows are the CSV rows; each equals a single solve at its temperature.
  std::vector<std::string> jsonArgs = common;
  jsonArgs.insert(jsonArgs.end(), {"--restricted", "--json"});
  const Outcome json = Cli(jsonArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  const Json rows = Json::parse(json.out);
  ASSERT_EQ(rows.size(), 13u);
  for (const std::size_t i : {0u, 6u, 12u}) {
    const Json& row = rows[i];
    EXPECT_EQ(row["temperature_C"].get<double>(), 100.0 + 100.0 * static_cast<double>(i));
    EXPECT_EQ(row["pressure_atm"].get<double>(), 1.0);  // the problem's
    ASSERT_EQ(row["status"], 1);
    const Outcome solve =
        Cli({"solve", "--problem", "problem.json", "--temperature-k",
             Json(row["temperature_K"]).dump(), "--bank", TAV_BANK_FILE, "--json"});
    ASSERT_EQ(solve.status, 0) << solve.err;
    const Json single = Json::parse(solve.out);
    EXPECT_EQ(single["temperature_K"], row["temperature_K"]);
    ASSERT_EQ(row["amounts"].size(), 14u);
    for (int s = 1; s <= 14; ++s) {
      const std::string name(SpeciesNames[s]);
      EXPECT_EQ(row["amounts"][name].get<double>(), single["amounts"][name].get<double>()) << name;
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
  WriteFile(dir_ / "problem.json", "{}");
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
  EXPECT_EQ(SplitLines(csv.out, "\n").at(1), "-150,123.14999999999998,1,-1,,,,,,,,,,,,,,,");
}

TEST_F(CliTest, SweepRefusesBadRangesWithStatus2) {
  WriteFile(dir_ / "problem.json", "{}");
  struct Case {
    std::vector<std::string> range;
    const char* mentions;
  };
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

}  // namespace
}  // namespace tav
