#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "model/atoms_fixture.hpp"
#include "model/data_bank.hpp"
#include "model/safe_files.hpp"
#include "model/text_format.hpp"
#include "physics/UFisica.hpp"
#include "run/report_writer.hpp"
#include "run/run_fixture.hpp"

namespace tav::testing {
namespace {

std::string Golden(const std::string& name = "default-report.txt") {
  const std::string path = std::string(TAV_TEST_DATA_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::array<double, 5> ElementTotals(const Composition& c) {
  std::array<double, 5> totals{};
  for (int s = 1; s <= 14; ++s)
    for (std::size_t e = 0; e < 5; ++e) totals[e] += kAtoms[s - 1][e] * c[s];
  return totals;
}

// ---- The default problem ----

TEST_F(RunTest, DefaultProblemGivesTheGoldenReportAndLeavesNoFile) {
  const RunResults results = Run();
  EXPECT_EQ(frontEnd_.report, Golden()) << "the report differs from tests/data/default-report.txt";
  const std::vector<std::string> lines = ReportLines(frontEnd_.report);
  ASSERT_EQ(lines.size(), 83u);
  EXPECT_EQ(lines[3], " P                  =     1.00 atm");
  EXPECT_EQ(lines[5], " T especificada     =  1000.00 C");
  // The default feed holds no sulfur vapour: its dew-point search fails and shows 0 °C.
  EXPECT_EQ(lines[6], " T rocio al inicio  =     0.00 C");
  EXPECT_EQ(frontEnd_.events, (std::vector<std::string>{"report", "traces closed"}));
  EXPECT_TRUE(FilesLeft().empty());
  EXPECT_EQ(results.FinalStatus, SolveStatus::Solved);
  EXPECT_EQ(results.MinimumSearchStatus, SolveStatus::Solved);
  // Eight slope evaluations of two solves (the search converges at its 7th step), the solve at
  // 1000 °C and 33 table rows.
  EXPECT_EQ(results.SolveCount, 2 * 8 + 1 + 33);
}

TEST_F(RunTest, DefaultProblemFiguresAgreeWithPhysics) {
  const RunResults results = Run();

  // No hydrocarbons in the default feed: both equilibria keep the atoms of the feed.
  const std::array<double, 5> fed = ElementTotals(problem_.Feed);
  for (const Composition* c : {&problem_.MinimumComposition, &problem_.FinalComposition}) {
    const std::array<double, 5> kept = ElementTotals(*c);
    for (std::size_t e = 0; e < 5; ++e) EXPECT_NEAR(kept[e], fed[e], 1e-6 * fed[e]) << e;
  }

  // Each dew point is a root of the residual for its own composition.
  for (const auto& [c, dewK] : {std::pair{&problem_.MinimumComposition, results.DewPointMinimumK},
                                std::pair{&problem_.FinalComposition, results.DewPointFinalK}}) {
    double ratio = 0.0;
    SulfurDewPoint(*c, ratio, 1.0);
    EXPECT_GT(dewK, 400.0);
    EXPECT_NEAR(DewPointResidual(dewK, 1.0, ratio), 0.0, 1e-12);
  }
  EXPECT_EQ(results.DewPointFeedK, 273.15);

  ASSERT_TRUE(results.MinimumTemperatureK.has_value());
  EXPECT_EQ(*results.MinimumTemperatureK, problem_.MinimumTemperature);
  EXPECT_GT(ToCelsius(problem_.MinimumTemperature), 500.0);
  EXPECT_LT(ToCelsius(problem_.MinimumTemperature), 600.0);
  EXPECT_DOUBLE_EQ(problem_.SpecifiedTemperature, 1273.15);
  EXPECT_EQ(problem_.SpecifiedPressure, 1.0);

  // The table: 25 °C upwards in steps of 50, the least conversion near the minimum found.
  const auto& table = results.ConversionTable;
  EXPECT_EQ(table.front().TemperatureC, 25.0);
  EXPECT_NEAR(table.back().TemperatureC, 1625.0, 1e-9);
  EXPECT_GT(table.front().ConversionPercent, 99.0);
  std::size_t least = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Status, SolveStatus::Solved);
    EXPECT_EQ(table[i].PressureAtm, 1.0);
    if (table[i].ConversionPercent < table[least].ConversionPercent) least = i;
  }
  EXPECT_NEAR(table[least].TemperatureC, ToCelsius(problem_.MinimumTemperature), 50.0);

  // The conversion at the specified 1000 °C, from its own composition.
  const double atSpecified = 100.0 * Conversion(problem_.FinalComposition);
  EXPECT_NEAR(atSpecified, 61.0, 1.0);
  EXPECT_GT(atSpecified, table[19].ConversionPercent);  // 975 °C
  EXPECT_LT(atSpecified, table[20].ConversionPercent);  // 1025 °C
}

TEST_F(RunTest, TracesInMemoryGiveTheSameReportAndWriteNoTraceFile) {
  options_.TracesInMemory = true;
  frontEnd_ = RecordingFrontEnd{};
  CalculationRun run(problem_, options_);
  run.Execute(InputsFromFields(problem_, "     1.0000", "  1000.0000"), frontEnd_);
  EXPECT_EQ(frontEnd_.report, Golden());
  EXPECT_EQ(frontEnd_.events, std::vector<std::string>{"report"});
  EXPECT_TRUE(FilesLeft().empty());
  // The search's line follows the solves it made.
  const auto& viewer = run.ViewerLines().Lines();
  ASSERT_GE(viewer.size(), 2u);
  EXPECT_EQ(viewer.end()[-1].rfind("T mínima = ", 0), std::string::npos)
      << "the solve at 1000 °C and the table come after the search";
  bool traced = false;
  for (const std::string& line : viewer)
    traced = traced ||
             line == "T mínima = " + FormatFixed(problem_.MinimumTemperature, 10, 2) + "  Iter = 7";
  EXPECT_TRUE(traced);
  EXPECT_TRUE(run.MessageLines().Lines().empty());
}

TEST_F(RunTest, TraceFilesAreClosedAndCompleteWhenTheFrontEndSeesThem) {
  Run();
  // Windows-1252 bytes with CR LF: the search line carries í as the single byte 0xED.
  EXPECT_NE(frontEnd_.viewerAtClose.find("T m\xEDnima = "), std::string::npos);
  EXPECT_NE(frontEnd_.viewerAtClose.find("\r\n"), std::string::npos);
  EXPECT_EQ(frontEnd_.messagesAtClose, "");
  EXPECT_TRUE(FilesLeft().empty());
}

// ---- Inputs at the edges ----

// An empty field or cell, or a value no gas can have, never enters the calculation: the run is
// refused before it writes anything, naming the value, and the problem keeps what it held.
TEST_F(RunTest, EmptyOrImpossibleInputsAreRefusedBeforeAnyFileIsWritten) {
  struct Refused {
    const char* Name;
    const char* Pressure;
    const char* Temperature;
    std::function<void(ProblemState&)> Change;
    const char* Fault;
  };
  const Refused cases[] = {
      {"empty temperature field", "     1.0000", " < Vacío >", {}, "the temperature is empty"},
      {"empty pressure field", " < Vacío >", "  1000.0000", {}, "the pressure is empty"},
      {"text that is no number", "abc", "  1000.0000", {}, "the pressure is empty"},
      {"empty feed cell", "     1.0000", "  1000.0000",
       [](ProblemState& p) { p.Feed[sp::SO2] = EmptyValue; }, "feed SO2 is empty"},
      {"empty restriction cell", "     1.0000", "  1000.0000",
       [](ProblemState& p) { p.Restrictions[2] = EmptyValue; }, "restriction CS2 is empty"},
      {"negative feed", "     1.0000", "  1000.0000",
       [](ProblemState& p) { p.Feed[sp::N2] = -5.0; }, "feed N2 must not be negative"},
      {"zero pressure", "     0.0000", "  1000.0000", {}, "the pressure must be above 0 atm"},
      {"below absolute zero", "     1.0000", "  -300.0000", {}, "must be above 0 K"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.Name);
    problem_.SetDefaults();
    if (c.Change) c.Change(problem_);
    const ProblemState before = problem_;
    try {
      Run(c.Pressure, c.Temperature);
      ADD_FAILURE() << "the run computed";
    } catch (const BadInput& error) {
      EXPECT_NE(std::string(error.what()).find(c.Fault), std::string::npos) << error.what();
    }
    EXPECT_TRUE(frontEnd_.events.empty());
    EXPECT_TRUE(FilesLeft().empty());
    EXPECT_EQ(problem_.Feed, before.Feed);
    EXPECT_EQ(problem_.Restrictions, before.Restrictions);
    EXPECT_EQ(problem_.SpecifiedPressure, before.SpecifiedPressure);
    EXPECT_EQ(problem_.SpecifiedTemperature, before.SpecifiedTemperature);
  }
  // The run after a refused one computes the default problem as ever.
  problem_.SetDefaults();
  Run();
  EXPECT_EQ(frontEnd_.report, Golden());
}

// A final solve that rejects its temperature writes no result: its column shows zeros and the
// dew point of the final gas fails, whatever an earlier run left.
TEST_F(RunTest, AFailedSolveWithoutAResultShowsZerosNotTheLastSolvedRun) {
  Run();
  ASSERT_NE(problem_.FinalComposition, Composition{});
  const RunResults results = Run("     1.0000", "  3000.0000");  // outside the solver's range
  EXPECT_EQ(frontEnd_.events.front(),
            "failure: No se resolvió la minimización de la energía libre de Gibbs.");
  EXPECT_EQ(results.FinalStatus, SolveStatus::Failed);
  EXPECT_EQ(problem_.FinalComposition, Composition{});
  EXPECT_EQ(results.DewPointFinalK, 0.0);
  const std::vector<std::string> lines = ReportLines(frontEnd_.report);
  ASSERT_EQ(lines.size(), 83u);
  EXPECT_EQ(lines[8], " T rocio al final   = no hallada");
  for (int s = 1; s <= kSpeciesCount; ++s) {
    const std::string& line = lines[static_cast<std::size_t>(18 + s)];
    EXPECT_EQ(line.substr(line.size() - 11), "     0.0000") << line;
  }
  // The rest is this run's and agrees with the default run where it does not depend on 3000 C.
  const std::vector<std::string> golden = ReportLines(Golden());
  for (int i : {3, 4, 6, 7, 19, 50, 82})
    EXPECT_EQ(lines[i].substr(0, 30), golden[i].substr(0, 30)) << i;
}

// A final solve that fails after burning the feed leaves the burnt feed as its result: that is
// this run's figure, and the report shows it.
TEST_F(RunTest, AFailedSolveThatWritesTheBurntFeedShowsIt) {
  Run();
  problem_.Restrictions[5] = 5000.0;  // far more H2S than the feed's sulfur can make
  const RunResults results = Run();
  ASSERT_EQ(results.FinalStatus, SolveStatus::Failed);
  EXPECT_EQ(frontEnd_.events.front(),
            "failure: No se resolvió la minimización de la energía libre de Gibbs.");
  // The default feed holds no hydrocarbons: burnt, it is the feed itself.
  EXPECT_EQ(problem_.FinalComposition, problem_.Feed);
  const std::vector<std::string> lines = ReportLines(frontEnd_.report);
  EXPECT_EQ(lines[19].substr(lines[19].size() - 11), "   212.3535");
  double ratio = 0.0;
  EXPECT_EQ(results.DewPointFinalK, SulfurDewPoint(problem_.Feed, ratio, 1.0));
}

TEST_F(RunTest, AllFiveRestrictionLinesAppearAndTheProblemIsNotChanged) {
  struct Case {
    std::array<double, 5> restrictions;
    std::array<const char*, 5> lines;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0},
       {"     COS     0.0000", "     CS2     0.0000", "      H2     0.0000", "      CO     0.0000",
        "     H2S     0.0000"}},
      {{0.05, 0.002, 12.5, 0.3, -1.25},
       {"     COS     0.0500", "     CS2     0.0020", "      H2    12.5000", "      CO     0.3000",
        "     H2S    -1.2500"}},
      {{0, 0, 10.0, 0, 0},
       {"     COS     0.0000", "     CS2     0.0000", "      H2    10.0000", "      CO     0.0000",
        "     H2S     0.0000"}},
  };
  for (const Case& c : cases) {
    for (int slot = 1; slot <= 5; ++slot) problem_.Restrictions[slot] = c.restrictions[slot - 1];
    const ProblemState before = problem_;
    Run();
    const std::vector<std::string> lines = ReportLines(frontEnd_.report);
    ASSERT_EQ(lines.size(), 83u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[12 + i], c.lines[i]);
    EXPECT_EQ(problem_.Feed, before.Feed);
    EXPECT_EQ(problem_.Restrictions, before.Restrictions);
  }
}

TEST_F(RunTest, RestrictedSpeciesKeepTheirAmountsAtTheSpecifiedConditions) {
  problem_.Restrictions[3] = 10.0;  // H2
  problem_.Restrictions[1] = 0.5;   // COS
  const RunResults results = Run();
  ASSERT_EQ(results.FinalStatus, SolveStatus::Solved);
  EXPECT_NEAR(problem_.FinalComposition[sp::H2], 10.0, 1e-6);
  EXPECT_NEAR(problem_.FinalComposition[sp::COS], 0.5, 1e-6);
  // The minimum search ignores the restrictions: the same minimum as without them.
  ProblemState plain;
  plain.SetDefaults();
  RecordingFrontEnd frontEnd;
  CalculationRun(plain, options_).Execute(InputsFromFields(plain, "1", "1000"), frontEnd);
  EXPECT_EQ(problem_.MinimumTemperature, plain.MinimumTemperature);
  EXPECT_EQ(problem_.MinimumComposition, plain.MinimumComposition);
}

TEST_F(RunTest, AFeedWithSulfurVapourShowsItsDewPoint) {
  problem_.Feed[sp::S2] = 50.0;
  const RunResults results = Run();
  double ratio = 0.0;
  const double expectedK = SulfurDewPoint(problem_.Feed, ratio, 1.0);
  EXPECT_GT(expectedK, 0.0);
  EXPECT_EQ(results.DewPointFeedK, expectedK);
  EXPECT_EQ(ReportLines(frontEnd_.report)[6],
            " T rocio al inicio  = " + FormatFixed(ToCelsius(expectedK), 8, 2) + " C");
}

// The oxygen-blown furnace's gas (H2S 90, CO2 5, H2O 5, O2 45 at 1350 C and 1.6 atm, some 32 mol
// S2 in 145) has a dew point the secant from 450 and 500 K misses; the report shows the one the
// vapour-pressure relation gives, checked here with the relation written out.
TEST_F(RunTest, TheOxygenBlownFurnacesGasShowsItsDewPoint) {
  problem_.Feed = Composition{};
  problem_.Feed[sp::H2S] = 90.0;
  problem_.Feed[sp::CO2] = 5.0;
  problem_.Feed[sp::H2O] = 5.0;
  problem_.Feed[sp::O2] = 45.0;
  const RunResults results = Run("     1.6000", "  1350.0000");
  ASSERT_EQ(results.FinalStatus, SolveStatus::Solved);
  const Composition& gas = problem_.FinalComposition;
  double vapour = 0.0, total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    total += gas[s];
    if (s == sp::S2 || s == sp::S6 || s == sp::S8) vapour += gas[s];
  }
  ASSERT_GT(vapour, 25.0);
  const double t = results.DewPointFinalK;
  EXPECT_EQ(results.DewPointFinalState, FigureState::Found);
  EXPECT_GT(t, 600.0);
  EXPECT_LT(t, 700.0);
  const double pressure = std::exp(-1.61732 + 0.00542412 * t + 1439.83 / t - 2208580.0 / (t * t));
  EXPECT_NEAR(pressure / (1.6 * vapour / total), 1.0, 1e-9);
  EXPECT_EQ(ReportLines(frontEnd_.report)[8],
            " T rocio al final   = " + FormatFixed(ToCelsius(t), 8, 2) + " C");
}

// The numbers of a report line, in order, as written.
std::vector<std::string> NumbersOf(const std::string& line) {
  std::vector<std::string> numbers;
  std::string number;
  for (char c : line + ' ') {
    if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && number.empty())) {
      number += c;
    } else {
      if (number.find_first_of("0123456789") != std::string::npos) numbers.push_back(number);
      number.clear();
    }
  }
  return numbers;
}

// The English report is a translation: the same 83 lines (Windows-1252, CR LF) and numbers in the
// same columns as the Spanish one, the fixed words in English. The Spanish report is
// untouched by the English one written before it.
TEST_F(RunTest, EnglishReportIsTheSpanishOneTranslated) {
  options_.ReportLanguage = Language::English;
  Run();
  const std::string english = frontEnd_.report;
  EXPECT_EQ(english, Golden("default-report-en.txt"))
      << "the report differs from tests/data/default-report-en.txt";
  options_.ReportLanguage = Language::Spanish;
  Run();
  EXPECT_EQ(frontEnd_.report, Golden()) << "the report differs from tests/data/default-report.txt";

  const std::vector<std::string> en = ReportLines(english);
  const std::vector<std::string> es = ReportLines(frontEnd_.report);
  ASSERT_EQ(en.size(), 83u);
  ASSERT_EQ(es.size(), 83u);
  int translated = 0;
  for (std::size_t i = 0; i < en.size(); ++i) {
    EXPECT_EQ(NumbersOf(en[i]), NumbersOf(es[i])) << "line " << i + 1;
    // Figures in the same columns: the labels are as wide in both (Windows-1252, one byte a
    // letter).
    if (!NumbersOf(es[i]).empty() && es[i].size() > 22) {
      EXPECT_EQ(en[i].substr(22), es[i].substr(22)) << "line " << i + 1;
    }
    translated += en[i] != es[i];
    for (const char c : en[i]) EXPECT_GT(static_cast<unsigned char>(c), 31) << "line " << i + 1;
  }
  // Titles, five temperature labels, two headings and the table's title.
  EXPECT_EQ(translated, 2 + 5 + 2 + 2);
  EXPECT_EQ(en[4], " T at minimum       =   538.16 C");
  EXPECT_EQ(en[49], "        T(C)      P(atm)      Conv(%)");
}

// Where a figure has no value its line says why in words: a gas without sulfur vapour (an
// oxygen-rich furnace burns all of it to SO2), a gas the run has none of.
TEST_F(RunTest, FiguresWithoutAValueAreShownInWords) {
  EXPECT_EQ(FigureWords(FigureState::NotFound), "no hallada");
  EXPECT_EQ(FigureWords(FigureState::NoSulfurVapour), "sin vapor de azufre");
  EXPECT_EQ(FigureWords(FigureState::NoMinimum), "sin m\xC3\xADnimo");
  EXPECT_EQ(FigureWords(FigureState::NotFound, Language::English), "not found");
  EXPECT_EQ(FigureWords(FigureState::NoSulfurVapour, Language::English), "no sulfur vapour");
  EXPECT_EQ(FigureWords(FigureState::NoMinimum, Language::English), "no minimum");
  problem_.Feed = Composition{};
  problem_.Feed[sp::H2S] = 10.0;
  problem_.Feed[sp::O2] = 40.0;
  problem_.Feed[sp::N2] = 150.0;
  const RunResults results = Run("     1.0000", "  1200.0000");
  ASSERT_EQ(results.FinalStatus, SolveStatus::Solved);
  EXPECT_EQ(results.DewPointFinalState, FigureState::NoSulfurVapour);
  EXPECT_EQ(results.DewPointFeedState, FigureState::NoSulfurVapour);
  const std::vector<std::string> lines = ReportLines(frontEnd_.report);
  ASSERT_EQ(lines.size(), 83u);
  // The feed's line keeps the 0.00 C the default problem's report has always shown.
  EXPECT_EQ(lines[6], " T rocio al inicio  =     0.00 C");
  EXPECT_EQ(lines[8], " T rocio al final   = sin vapor de azufre");
  options_.ReportLanguage = Language::English;
  Run("     1.0000", "  1200.0000");
  EXPECT_EQ(ReportLines(frontEnd_.report)[8], " T dew at end       = no sulfur vapour");
}

TEST_F(RunTest, ASearchThatDoesNotConvergeShowsItsFailureNotAnEarlierMinimum) {
  Run();
  ASSERT_GT(problem_.MinimumTemperature, 0.0);

  // At 100 atm the default feed's secant search runs its 99 steps without converging.
  const RunResults results = Run("   100.0000", "  1000.0000");
  EXPECT_EQ(results.MinimumSearchStatus, SolveStatus::Failed);
  EXPECT_FALSE(results.MinimumTemperatureK.has_value());
  EXPECT_EQ(results.SolveCount, 2 * 101 + 1 + 33);
  EXPECT_EQ(problem_.MinimumTemperature, 0.0);
  EXPECT_EQ(ReportLines(frontEnd_.report)[4], " T en m\xEDnimo        = no hallada");
  EXPECT_NE(frontEnd_.messagesAtClose.find("No de ha calculado la temperatura m\xEDnima."),
            std::string::npos);

  // A problem that never converged shows 0 K as well.
  problem_.MinimumTemperature = 0.0;
  Run("   100.0000", "  1000.0000");
  EXPECT_EQ(ReportLines(frontEnd_.report)[4], " T en m\xEDnimo        = no hallada");

  // The next run whose search converges shows its own minimum again.
  Run();
  EXPECT_EQ(ReportLines(frontEnd_.report)[4], ReportLines(Golden())[4]);
}

// ---- Failures ----

TEST_F(RunTest, AMissingDataBankStopsTheRunBeforeAnyFileIsCreated) {
  options_.BankPath = "no-such-bank.ban";
  const ProblemState before = problem_;
  try {
    Run();
    ADD_FAILURE() << "no IoError";
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-bank.ban"), std::string::npos);
  }
  EXPECT_TRUE(FilesLeft().empty());
  EXPECT_TRUE(frontEnd_.events.empty());
  EXPECT_EQ(problem_.SpecifiedPressure, before.SpecifiedPressure);
  EXPECT_EQ(problem_.SpecifiedTemperature, before.SpecifiedTemperature);
}

TEST_F(RunTest, ARelativeBankPathIsTakenFromTheWorkingDirectory) {
  std::filesystem::copy_file(TAV_BANK_FILE, workDir_ / "banco.ban");
  options_.BankPath = "banco.ban";
  Run();
  EXPECT_EQ(frontEnd_.report, Golden());
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{"banco.ban"});
}

TEST_F(RunTest, AFailedRunLeavesItsFilesAndTheNextRunSucceeds) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&, ProblemState&)> breakIt;
    std::function<void(const std::filesystem::path&, ProblemState&)> mendIt;
    std::vector<std::string> left;  // files the failed run leaves, sorted
    bool numeric;
  };
  using Dir = const std::filesystem::path&;
  const Case cases[] = {
      {"report cannot be created",
       [](Dir dir, ProblemState&) { std::filesystem::create_directory(dir / "salida.txt"); },
       [](Dir dir, ProblemState&) { std::filesystem::remove(dir / "salida.txt"); },
       {"mensajes.men", "salida.txt", "visor.vis"},
       false},
      {"message log cannot be created",
       [](Dir dir, ProblemState&) { std::filesystem::create_directory(dir / "mensajes.men"); },
       [](Dir dir, ProblemState&) { std::filesystem::remove(dir / "mensajes.men"); },
       {"mensajes.men", "visor.vis"},
       false},
      {"feed of sulfur vapour only",
       [](Dir, ProblemState& problem) {
         problem.Feed = Composition{};
         problem.Feed[sp::S2] = 10.0;
       },
       [](Dir, ProblemState& problem) { problem.Feed = DefaultFeed(); },
       {"mensajes.men", "visor.vis"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt(workDir_, problem_);
    bool failed = false;
    try {
      Run();
    } catch (const IoError& error) {
      failed = !c.numeric;
      EXPECT_NE(std::string(error.what()).find(workDir_.string()), std::string::npos);
    } catch (const NumericFailure& failure) {
      failed = c.numeric;
      EXPECT_NE(std::string(failure.what()).find("dew point of the feed"), std::string::npos);
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(frontEnd_.events.empty()) << "the front end keeps its earlier report";
    std::vector<std::string> left = FilesLeft();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);

    c.mendIt(workDir_, problem_);
    Run();
    EXPECT_EQ(frontEnd_.report, Golden());
    EXPECT_TRUE(FilesLeft().empty());
  }
}

// Feeds a Claus engineer tries first: every solve of the run answers and the report is whole.
// Feeds with no answer: each failed solve is a failure of its own step (status -1), and the
// report is still written.
TEST_F(RunTest, EveryFeedGivesTheWholeReport) {
  auto feed = [](std::initializer_list<std::pair<int, double>> amounts) {
    Composition c{};
    for (const auto& [species, amount] : amounts) c[species] = amount;
    return c;
  };
  Composition shortOfOxygen = DefaultFeed();
  shortOfOxygen[15] = 100.0;  // CH4 needs 200 mol O2
  struct Case {
    const char* Name;
    Composition Feed;
    const char* Pressure;
    const char* Temperature;
    bool Answers;
  };
  const Case cases[] = {
      {"acid gas with air, no carbon", feed({{sp::H2S, 100}, {sp::O2, 50}, {sp::N2, 188}}),
       "     1.0000", "  1100.0000", true},
      {"oxygen-blown, no nitrogen", feed({{sp::H2S, 90}, {sp::CO2, 5}, {sp::H2O, 5}, {sp::O2, 45}}),
       "     1.6000", "  1100.0000", true},
      {"too much air", feed({{sp::H2S, 100}, {sp::CO2, 5}, {sp::O2, 75}, {sp::N2, 282}}),
       "     1.0000", "  1100.0000", true},
      {"oxygen short of the hydrocarbons", shortOfOxygen, "     1.0000", "  1000.0000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    problem_.Feed = c.Feed;
    const RunResults results = Run(c.Pressure, c.Temperature);
    ASSERT_EQ(ReportLines(frontEnd_.report).size(), 83u);
    EXPECT_TRUE(FilesLeft().empty());
    const SolveStatus expected = c.Answers ? SolveStatus::Solved : SolveStatus::Failed;
    EXPECT_EQ(results.FinalStatus, expected);
    EXPECT_EQ(results.MinimumSearchStatus, expected);
    for (const ConversionRow& row : results.ConversionTable) {
      EXPECT_EQ(row.Status, expected) << row.TemperatureC;
      EXPECT_TRUE(std::isfinite(row.ConversionPercent));
    }
    if (c.Answers) {
      EXPECT_EQ(frontEnd_.events.front(), "report");
      // The solve at the specified conditions holds the elements of the feed.
      const auto in = ElementTotals(c.Feed);
      const auto out = ElementTotals(problem_.FinalComposition);
      for (std::size_t e = 0; e < 5; ++e) EXPECT_NEAR(out[e], in[e], 1e-9 * (in[e] + 1));
    } else {
      EXPECT_EQ(frontEnd_.events.front(),
                "failure: No se resolvió la minimización de la energía libre de Gibbs.");
      EXPECT_NE(frontEnd_.messagesAtClose.find("El ox\xEDgeno es insuficiente"), std::string::npos);
    }
  }
}

// Furnace feeds at random: a run either completes with a full report and leaves no file, or stops
// on a numeric failure that names its step; it never changes the feed or the restrictions, and
// the run after a failure works.
TEST_F(RunTest, RandomFeedsGiveAFullReportOrANamedFailure) {
  constexpr unsigned kRandomStart = 7031u;
  std::mt19937 random(kRandomStart);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int completed = 0;
  for (int trial = 0; trial < 12; ++trial) {
    Composition feed{};
    feed[sp::H2S] = 20.0 + 300.0 * unit(random);
    feed[sp::O2] = feed[sp::H2S] * (0.2 + 0.5 * unit(random));
    feed[sp::N2] = feed[sp::O2] * 3.76 * unit(random) + 1.0;
    feed[sp::CO2] = 1.0 + 20.0 * unit(random);
    for (int s : {sp::SO2, sp::H2O, sp::CO, sp::NH3, sp::H2, sp::S2, 15, 19})
      if (unit(random) < 0.5) feed[s] = 10.0 * unit(random);
    problem_.Feed = feed;
    problem_.Restrictions = RestrictionAmounts{};
    if (unit(random) < 0.3) problem_.Restrictions[3] = 1.0 + 5.0 * unit(random);
    const ProblemState before = problem_;
    const std::string pressure = FormatFixed(0.5 + 2.0 * unit(random), 11, 4);
    const std::string temperature = FormatFixed(700.0 + 900.0 * unit(random), 11, 4);
    SCOPED_TRACE("trial " + std::to_string(trial) + " P " + pressure + " T " + temperature);
    try {
      const RunResults results = Run(pressure, temperature);
      ++completed;
      EXPECT_EQ(ReportLines(frontEnd_.report).size(), 83u);
      EXPECT_TRUE(FilesLeft().empty());
      for (const ConversionRow& row : results.ConversionTable)
        EXPECT_TRUE(std::isfinite(row.ConversionPercent));
    } catch (const NumericFailure& failure) {
      EXPECT_TRUE(frontEnd_.events.empty() || frontEnd_.events.front().rfind("failure: ", 0) == 0);
      EXPECT_NE(std::string(failure.what()).find(": "), std::string::npos);
    }
    EXPECT_EQ(problem_.Feed, before.Feed);
    EXPECT_EQ(problem_.Restrictions, before.Restrictions);
  }
  EXPECT_GT(completed, 6);
  problem_.SetDefaults();
  Run();
  EXPECT_EQ(frontEnd_.report, Golden());
  EXPECT_TRUE(FilesLeft().empty());
}

// ---- The run's files are its own ----

// A symbolic or hard link at each of the run's three names: the run writes a new file of its own
// there, the target keeps its bytes, and the end of the run leaves the target alone.
TEST_F(RunTest, LinksAtTheRunsFileNamesAreReplacedAndTheirTargetsKeepTheirBytes) {
  namespace fs = std::filesystem;
  const fs::path target = workDir_ / "user-notes.txt";
  for (const char* name : {"visor.vis", "mensajes.men", "salida.txt"}) {
    for (const bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(name) + (symbolic ? " symbolic" : " hard"));
      { std::ofstream(target, std::ios::binary | std::ios::trunc) << "notes of the user\n"; }
      if (symbolic)
        fs::create_symlink(target, workDir_ / name);
      else
        fs::create_hard_link(target, workDir_ / name);
      Run();
      EXPECT_EQ(frontEnd_.report, Golden());
      EXPECT_EQ(RecordingFrontEnd::ReadFile(target), "notes of the user\n");
      std::vector<std::string> left = FilesLeft();
      EXPECT_EQ(left, std::vector<std::string>{"user-notes.txt"}) << "the link was replaced";
    }
  }
}

// While another run holds the working folder, a run waits for it and then is refused: no file of
// the other run is touched and none is created.
TEST_F(RunTest, ARunInAFolderAnotherRunHoldsIsRefusedAndTouchesNothing) {
  namespace fs = std::filesystem;
  for (const char* name : {"visor.vis", "mensajes.men", "salida.txt"})
    std::ofstream(workDir_ / name) << "the other run's " << name;
  const std::vector<std::string> before = FilesLeft();
  {
    const FolderLock other(workDir_, std::chrono::milliseconds(0));
    options_.FolderWait = std::chrono::milliseconds(100);
    try {
      Run();
      ADD_FAILURE() << "no IoError";
    } catch (const IoError& error) {
      EXPECT_EQ(std::string(error.what()),
                workDir_.string() +
                    ": another calculation is running in this working folder; try again when it "
                    "has ended");
    }
    EXPECT_TRUE(frontEnd_.events.empty());
    EXPECT_EQ(FilesLeft(), before);
    EXPECT_EQ(RecordingFrontEnd::ReadFile(workDir_ / "salida.txt"), "the other run's salida.txt");
  }
  Run();  // the folder is free again
  EXPECT_EQ(frontEnd_.report, Golden());
}

// A data bank that is a FIFO is refused at once (a blocking read would hang this test until the
// ctest time limit ends it) and no file of the run is created.
TEST_F(RunTest, AFifoDataBankIsRefusedBeforeAnyFileIsCreated) {
  const std::filesystem::path fifo = workDir_ / "banco.ban";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  options_.BankPath = "banco.ban";
  try {
    Run();
    ADD_FAILURE() << "no IoError";
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what())
                  .find(fifo.string() + ": cannot open the data bank: it is a named pipe (FIFO)"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{"banco.ban"});
}

}  // namespace
}  // namespace tav::testing
