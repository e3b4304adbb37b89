// The command line as a function: options given as JSON, and batch's JSON Lines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "model/errors.hpp"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Places that point at a folder that does not exist, so no bank can be found beside the program or
// in an installation; every call that needs a bank names one with --bank or passes a bank path
// itself.
const ProgramPlaces kNowhere{"/nonexistent", "/nonexistent/banco.ban"};

// The outcome of one in-process run; Status stays -1 only if Execute never returns a value.
struct Ran {
  int Status = -1;
  std::string Out, Err;
};

// Runs the command line as a function: `input` becomes standard input, and both outputs are caught
// in strings, so the tests need no child process and no files.
Ran RunProgram(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  Ran ran;
  ran.Status = Execute(args, CommandStreams{in, out, err}, kNowhere);
  ran.Out = out.str();
  ran.Err = err.str();
  return ran;
}

// Splits on line feeds with getline, so text that ends in a line feed gives no empty last line,
// while an empty line inside the text does give an empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A case that gives only its feed, so every other setting comes from the defaults.
const char* const kCase = R"({"feed": {"H2S": 60, "CO2": 5, "H2O": 5, "N2": 1}})";

// Cases of different lengths of work, bad lines among them, so that workers finish out of order.
std::string MixedBatch() {
  // Twelve train lines, id i with H2S 30 + 5i and 1 + i % 3 converters; for example i = 11 gives
  // H2S 85 and 3 converters. Four bad or odd lines are put after ids 3, 5, 7 and 9, plus one blank
  // line.
  std::string input;
  for (int i = 0; i < 12; ++i) {
    const double h2s = 30.0 + 5.0 * i;
    input += R"({"id": )" + std::to_string(i) +
             R"(, "command": "train", "case": {"feed": {"H2S": )" + std::to_string(h2s) +
             R"(, "CO2": 4, "H2O": 6}}, "options": {"air_for_ratio": 2.0, )" + R"("converters": )" +
             std::to_string(1 + i % 3) + "}}\n";
    // These become the fifth and sixth input lines; the fifth is the one the error message names,
    // and the blank sixth gives no output line at all.
    if (i == 3) input += "not json\n\n";
    if (i == 5)
      input += R"({"id": "neg", "command": "furnace", "case": {"feed": {"H2S": -1}}})"
               "\n";
    if (i == 7)
      input += R"({"id": [7], "command": "solve", "case": )" + std::string(kCase) +
               R"(, "options": {"temperature_k": 1300, "unrestricted": true}})"
               "\n";
    if (i == 9)
      input += R"({"id": 9.5, "command": "train", "case": )" + std::string(kCase) +
               R"(, "options": {"no_such_option": 1}})"
               "\n";
  }
  return input;
}

TEST(Batch, KeepsInputOrderAndReportsBadLinesInPlaceWhateverTheJobs) {
  const std::string input = MixedBatch();
  // The same input with one, two and four workers; the outputs must match byte for byte, so the
  // order of the result lines cannot depend on which worker ends first.
  const Ran one = RunProgram({"batch", "--jobs", "1", "--bank", TAV_BANK_FILE}, input);
  const Ran two = RunProgram({"batch", "--jobs", "2", "--bank", TAV_BANK_FILE}, input);
  const Ran four = RunProgram({"batch", "--jobs", "4", "--bank", TAV_BANK_FILE}, input);
  EXPECT_EQ(one.Status, 2);  // some lines failed
  EXPECT_EQ(one.Err, "");
  EXPECT_EQ(two.Out, one.Out);
  EXPECT_EQ(four.Out, one.Out);
  EXPECT_EQ(two.Status, one.Status);

  const std::vector<std::string> lines = Lines(one.Out);
  // 12 trains, the line that is not JSON, "neg", [7] and 9.5 give 16 result lines; the blank line
  // adds none.
  ASSERT_EQ(lines.size(), 16u);  // the blank line gives none
  std::vector<Json> got;
  for (const std::string& line : lines) got.push_back(Json::parse(line));
  // In input order: trains 0..3, the line that is not JSON, 4, 5, the bad feed, ...
  const std::vector<Json> ids{0, 1, 2,   3,  nullptr, 4, 5, "neg", 6, 7, Json::array({7}),
                              8, 9, 9.5, 10, 11};
  // An id is echoed with its JSON type kept (number, string, array, null), and a line that cannot
  // be parsed has a null id.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(got[i]["id"], ids[i]) << lines[i];

  // Index 4 is the line that is not JSON; its error counts input lines, the blank one included.
  EXPECT_EQ(got[4]["exit"], 2);
  EXPECT_EQ(got[4]["error"].get<std::string>().rfind("line 5 is not JSON: ", 0), 0u) << lines[4];
  EXPECT_EQ(got[7]["exit"], 2);
  EXPECT_EQ(got[7]["error"], "case: \"feed.H2S\" must not be negative, not -1");
  // Index 13 is id 9.5; its unknown option key is reported in command-line form, with the
  // underscores turned into dashes.
  EXPECT_EQ(got[13]["exit"], 2);
  EXPECT_NE(got[13]["error"].get<std::string>().find("--no-such-option"), std::string::npos);
  // Index 10 is the solve with id [7], whose options reach it as --temperature-k 1300.
  EXPECT_EQ(got[10]["exit"], 0);
  EXPECT_EQ(got[10]["result"]["temperature_K"], 1300.0);
  // Indices 0, 5 and 15 are the trains with ids 0, 4 and 11, spread across the batch, so lines
  // that come after bad lines must still run normally.
  for (const std::size_t i : {0u, 5u, 15u}) {
    EXPECT_EQ(got[i]["exit"], 0) << lines[i];
    EXPECT_EQ(got[i]["result"]["status"], 1) << lines[i];
    EXPECT_GT(got[i]["result"]["recovery"].get<double>(), 0.9) << lines[i];
  }
  EXPECT_EQ(got[15]["result"]["converters"], 3);  // the options reached the command
}

TEST(Batch, AllGoodLinesExitWith0) {
  // The first line gives no id and gets a null one; in the second, "air_for_ratio": true is passed
  // as the flag alone, so the default target ratio is used.
  const Ran ran = RunProgram({"batch", "--bank", TAV_BANK_FILE},
                             std::string(R"({"command": "furnace", "case": )") + kCase + "}\n" +
                                 R"({"id": 2, "command": "furnace", "case": )" + kCase +
                                 R"(, "options": {"air_for_ratio": true}})"
                                 "\n");
  EXPECT_EQ(ran.Status, 0) << ran.Err;
  const std::vector<std::string> lines = Lines(ran.Out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Json::parse(lines[0])["id"], nullptr);
  EXPECT_EQ(Json::parse(lines[1])["result"]["target_ratio"], 2.0);
}

TEST(Batch, LinesThatAreNoCalculationAreRefusedInPlace) {
  struct Row {
    const char* Line;
    const char* Error;
  };
  // Each row is a batch of one line. It is refused in place, with exit 2 in its own result line,
  // and the error contains the fragment shown.
  const Row rows[] = {
      {R"([1, 2])", "line 1 is not a JSON object"},
      {R"({"id": 1})", "line 1 names no \"command\""},
      {R"({"command": "train", "cases": {}})", "line 1: unknown key \"cases\""},
      {R"({"command": "batch"})", "a batch line cannot run another batch"},
      {R"({"command": "train", "case": [1]})", "the case must be a JSON object, not [1]"},
      {R"({"command": "train", "case": {"feed": {"H2S": 1}}, "options": {"bank": "x"}})",
       "--bank is given by the call itself, not as an option"},
      {R"({"command": "train", "case": {"feed": {"H2S": 1}}, "options": {"converters": 9}})",
       "--converters"},
      {R"({"command": "train", "case": {"feed": {"H2S": 1}}, "options": {"boiler_c": [1, [2]]}})",
       "--boiler-c takes a list of numbers, not [1,[2]]"},
  };
  for (const Row& row : rows) {
    const Ran ran = RunProgram({"batch", "--bank", TAV_BANK_FILE}, std::string(row.Line) + "\n");
    EXPECT_EQ(ran.Status, 2) << row.Line;
    const Json got = Json::parse(ran.Out);
    EXPECT_EQ(got["exit"], 2) << row.Line;
    EXPECT_NE(got["error"].get<std::string>().find(row.Error), std::string::npos)
        << row.Line << " gave " << got["error"];
  }
  // A bank that is not there fails every line with the input/output status.
  const Ran noBank = RunProgram({"batch", "--bank", "/nonexistent/banco.ban"},
                                std::string(R"({"command": "train", "case": )") + kCase + "}\n");
  // Exit 3 is the input/output status, the same status a missing bank gives when the program runs
  // on its own.
  EXPECT_EQ(Json::parse(noBank.Out)["exit"], 3);
}

// A train that stops at a unit (no oxidant: no furnace answer) gives its result and its message in
// its line, with the program's status 4; the lines after it run.
TEST(Batch, ATrainThatStopsGivesItsResultAndItsMessage) {
  // A rich acid gas with no oxidant given; air_for_ratio is not set, so the furnace has no answer.
  const std::string stops =
      R"({"id": "a", "command": "train", "case": {"feed": {"H2S": 90, "CO2": 5, "H2O": 5}}})";
  const std::string runs = std::string(R"({"id": "b", "command": "train", "case": )") + kCase +
                           R"(, "options": {"air_for_ratio": 2}})";
  const Ran ran = RunProgram({"batch", "--bank", TAV_BANK_FILE}, stops + "\n" + runs + "\n");
  // The batch as a whole ends with status 2 even though the stopped line's own exit is 4.
  EXPECT_EQ(ran.Status, 2);
  const std::vector<std::string> lines = Lines(ran.Out);
  ASSERT_EQ(lines.size(), 2u) << ran.Out;
  const Json stopped = Json::parse(lines[0]);
  EXPECT_EQ(stopped["exit"], 4);
  EXPECT_EQ(stopped["error"].get<std::string>().rfind("the train stopped: ", 0), 0u) << lines[0];
  // The stopped result still carries the feed's sulfur: 90 mol of H2S gives 90 mol of S.
  EXPECT_EQ(stopped["result"]["feed_sulfur_mol"], 90.0);
  EXPECT_EQ(stopped["result"]["status"], -1);
  const Json ranLine = Json::parse(lines[1]);
  EXPECT_EQ(ranLine["exit"], 0);
  EXPECT_EQ(ranLine["result"]["status"], 1);
}

// The lines speak the program's language: English, the batch's --lang es, or a line's own "lang".
TEST(Batch, LinesSpeakTheBatchsLanguage) {
  const std::string stops =
      R"({"command": "train", "case": {"feed": {"H2S": 90, "CO2": 5, "H2O": 5}}})";
  const std::string stopsInSpanish =
      R"({"command": "train", "case": {"feed": {"H2S": 90, "CO2": 5, "H2O": 5}},)"
      R"( "options": {"lang": "es"}})";
  // Only the start of each message is checked, since the rest depends on the unit that stopped.
  const std::string english = "the train stopped: The gas does not reach 298.15 K";
  const std::string spanish = "the train stopped: El gas no alcanza 298.15 K";
  // Runs a one-line batch with the given arguments and returns that line's error text.
  const auto error = [](const std::vector<std::string>& args, const std::string& line) {
    return Json::parse(RunProgram(args, line + "\n").Out)["error"].get<std::string>();
  };
  EXPECT_EQ(error({"batch", "--bank", TAV_BANK_FILE}, stops).rfind(english, 0), 0u);
  // --lang es placed before the batch command carries into every line it runs.
  EXPECT_EQ(error({"--lang", "es", "batch", "--bank", TAV_BANK_FILE}, stops).rfind(spanish, 0), 0u);
  // A line's own "lang" option switches that line to Spanish without --lang on the batch.
  EXPECT_EQ(error({"batch", "--bank", TAV_BANK_FILE}, stopsInSpanish).rfind(spanish, 0), 0u);
}

TEST(OptionArguments, TurnKeywordsIntoTheCommandLinesOptions) {
  struct Row {
    const char* Options;
    std::vector<std::string> Args;
  };
  // Each option key becomes a dashed option. true gives the bare flag, while false and null give
  // nothing. A list becomes one comma-joined argument, and numbers are written in their shortest
  // form that reads back the same (2.0 becomes "2", and -5e-324 stays exact). A null document
  // gives no arguments.
  const Row rows[] = {
      {R"({"air_for_ratio": 2.0})", {"--air-for-ratio", "2"}},
      {R"({"air_for_ratio": true, "unrestricted": false, "furnace_c": null})", {"--air-for-ratio"}},
      {R"({"condensers_c": [170, 160.5], "converters": 3})",
       {"--condensers-c", "170,160.5", "--converters", "3"}},
      {R"({"hydrolysis": 0.1, "inlet_c": -5e-324})",
       {"--hydrolysis", "0.1", "--inlet-c", "-5e-324"}},
      {R"({"workdir": "some folder"})", {"--workdir", "some folder"}},
      {"null", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(OptionArguments(Json::parse(row.Options)), row.Args);
  // Each of these shapes is refused with BadInput: a document that is not an object, a key with a
  // capital letter, a key already in option form, the "json" and "problem" keys, an object value,
  // an empty list, and a list item that holds a comma.
  for (const char* bad :
       {R"([1])", R"({"Air": 1})", R"({"--x": 1})", R"({"json": true})", R"({"a": {"b": 1}})",
        R"({"a": []})", R"({"a": ["1,2"]})", R"({"problem": "f"})"})
    EXPECT_THROW(OptionArguments(Json::parse(bad)), BadInput) << bad;
}

// The result of a call is, number for number, what the program prints for the same case file.
TEST(RunCommandJson, GivesWhatTheProgramsJsonGives) {
  // The folder name carries the process id, so test processes running side by side do not share
  // it.
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("tavirelo-json-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "case.json") << kCase;
  struct Row {
    const char* Command;
    const char* Options;
    const char* Args;
  };
  // Each row holds a command, its options as JSON, and the same options written as command-line
  // arguments; both forms must give the same document.
  const Row rows[] = {
      {"train", R"({"air_for_ratio": 2.0, "condensers_c": [165, 155]})",
       "--air-for-ratio 2 --condensers-c 165,155"},
      {"furnace", R"({"oxidant_mol": 20.5, "heat_loss_percent": 3})",
       "--oxidant-mol 20.5 --heat-loss-percent 3"},
      {"solve", R"({"temperature_k": 1100.5})", "--temperature-k 1100.5"},
      {"sweep", R"({"from_c": 900, "to_c": 1000, "step_c": 50, "pressure_atm": [1, 2]})",
       "--from-c 900 --to-c 1000 --step-c 50 --pressure-atm 1 --pressure-atm 2"},
      {"report", R"({})", ""},
      {"train-sweep", R"({"setting": "boiler_C", "from": 300, "to": 320, "step": 10})",
       "--setting boiler_C --from 300 --to 320 --step 10"},
      {"unit", R"({"air_for_tail_ratio": 2, "h2s_slip_ppmv": 20})",
       "--air-for-tail-ratio 2 --h2s-slip-ppmv 20"},
  };
  BankShelf shelf;
  // The same places as kNowhere, with a bank shelf added, so repeated calls can share one reading
  // of the bank.
  const ProgramPlaces shelved{kNowhere.ProgramDir, kNowhere.InstalledBank, &shelf};
  // The document handed over as a tree prints as the program's text, byte for byte.
  const auto asText = [](const JsonOutcome& outcome) { return outcome.Document.dump(2) + '\n'; };
  for (const Row& row : rows) {
    // A shell command that runs the real program on the case file and redirects its standard
    // output into out.json.
    const std::string command = std::string(TAV_CLI) + " " + row.Command + " --problem " +
                                (dir / "case.json").string() + " --bank " + TAV_BANK_FILE + " " +
                                row.Args + " --json > " + (dir / "out.json").string();
    // std::system returns 0 here only when the program exits with status 0.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream printed(dir / "out.json");
    const std::string expected{std::istreambuf_iterator<char>(printed), {}};
    const JsonOutcome got = RunCommandJson(row.Command, Json::parse(kCase),
                                           Json::parse(row.Options), TAV_BANK_FILE, kNowhere);
    EXPECT_EQ(asText(got), expected) << row.Command;
    EXPECT_EQ(got.Outcome.Status, 0) << row.Command;
    // A command is also named as the module's function is (train_sweep).
    std::string keyword = row.Command;
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    EXPECT_EQ(asText(RunCommandJson(keyword, Json::parse(kCase), Json::parse(row.Options),
                                    TAV_BANK_FILE, kNowhere)),
              expected)
        << keyword;
    // The same from a shelved bank, the first call reading it and the second sharing that copy.
    for (int call = 1; call <= 2; ++call)
      EXPECT_EQ(asText(RunCommandJson(row.Command, Json::parse(kCase), Json::parse(row.Options),
                                      TAV_BANK_FILE, shelved)),
                expected)
          << row.Command << " from the shelf, call " << call;
  }
  fs::remove_all(dir);

  // Bad input raises the program's message, naming the case.
  try {
    // "XX" is not a known species; the refusal's message starts with "case: ".
    RunCommandJson("train", Json::parse(R"({"feed": {"XX": 1}})"), nullptr, TAV_BANK_FILE,
                   kNowhere);
    ADD_FAILURE() << "no exception";
  } catch (const BadInput& error) {
    EXPECT_EQ(std::string(error.what()).rfind("case: ", 0), 0u) << error.what();
  }
  // A bank file that does not exist raises IoError, and an unknown command name raises BadInput.
  EXPECT_THROW(RunCommandJson("train", Json::parse(kCase), nullptr, "/nonexistent/b.ban", kNowhere),
               IoError);
  EXPECT_THROW(RunCommandJson("fly", Json::parse(kCase), nullptr, TAV_BANK_FILE, kNowhere),
               BadInput);
}

// A command named first has only its own options built; an option first builds every command.
// Both must answer alike: help, refusals, a word that is another command, results, and --lang
// after the command.
TEST(RunCommandLine, ACommandNamedFirstAnswersAsWithEveryCommandBuilt) {
  const std::string bank = TAV_BANK_FILE;
  struct Row {
    const char* Lang;
    std::vector<std::string> Args;
  };
  // Each row is run twice, once with --lang after the arguments and once with it first. The two
  // must agree on status, both outputs and any refusal.
  const std::vector<Row> rows = {
      // Help of commands whose options exclude at most one other each: CLI11 lists a longer
      // exclusion in the order of the options' addresses.
      {"en", {"sweep", "--help"}},
      {"en", {"solve", "--help"}},
      {"es", {"batch", "--help"}},
      {"en", {"train", "report"}},
      {"en", {"train", "--problem", "-", "--no-such-option"}},
      {"en", {"solve", "--problem", "-", "--bank", bank}},
      {"es", {"sweep", "--problem", "-", "--from-c", "900", "--to-c", "1000", "--step-c", "x"}},
      {"en", {"batch", "--jobs", "0"}},
      {"en",
       {"furnace", "--problem", "-", "--bank", bank, "--air-for-ratio", "--oxidant-mol", "3"}},
      {"es", {"train", "--problem", "-", "--bank", bank, "--air-for-ratio", "2", "--json"}},
      {"en", {"solve", "--problem", "-", "--bank", bank, "--temperature-k", "1300", "--json"}},
  };
  // Collects the status, standard output, standard error and a refusal message in one tuple, so a
  // single comparison covers all four.
  const auto run = [](const std::vector<std::string>& args) {
    std::istringstream in(kCase);
    std::ostringstream out, err;
    std::string refused;
    int status = -1;
    try {
      // A refusal escapes as BadInput and leaves status at -1. The tuple then holds its message.
      status = RunCommandLine(args, CommandStreams{in, out, err}, kNowhere).Status;
    } catch (const BadInput& error) {
      refused = error.what();
    }
    return std::tuple{status, out.str(), err.str(), refused};
  };
  for (const Row& row : rows) {
    std::vector<std::string> named = row.Args;
    named.insert(named.end(), {"--lang", row.Lang});
    std::vector<std::string> optionFirst{"--lang", row.Lang};
    optionFirst.insert(optionFirst.end(), row.Args.begin(), row.Args.end());
    const auto answer = run(named);
    EXPECT_EQ(answer, run(optionFirst)) << row.Args[0] << " " << row.Args[1];
    // Each row says something: its output, or why it was refused.
    EXPECT_FALSE(std::get<1>(answer).empty() && std::get<3>(answer).empty()) << row.Args[1];
  }
}

// A parser kept on the shelf answers each call as a parser built for it would: nothing an earlier
// call gave (options, lists, flags, the language, a refusal) reaches a later one.
TEST(ParserShelf, AKeptParserAnswersAsANewOne) {
  struct Call {
    const char* Command;
    const char* Options;
  };
  // Each command's first call sets many options (and Spanish), and its later calls set fewer or
  // invalid ones. Anything a kept parser failed to reset would then show up in those later
  // answers.
  const Call calls[] = {
      {"train",
       R"({"air_for_ratio": 2, "converters": 3, "condensers_c": [165, 155, 150, 140],
           "reheat_c": [240], "flow_unit": "mol", "lang": "es"})"},
      {"train", R"({"air_for_ratio": true})"},
      {"train", R"({"converters": 9})"},
      {"train", R"({"air_for_tail_ratio": 2})"},
      {"train", R"({"oxidant_mol": 20})"},
      {"unit", R"({"air_for_ratio": 2, "no_tgtu": true, "h2s_slip_ppmv": 20})"},
      {"unit", R"({"air_for_ratio": 2})"},
      {"sweep", R"({"from_c": 900, "to_c": 1000, "step_c": 50, "pressure_atm": [1, 2]})"},
      {"sweep", R"({"from_c": 900, "to_c": 1000, "step_c": 50})"},
      {"solve", R"({"temperature_k": 1100, "unrestricted": true})"},
      {"solve", R"({"temperature_k": 1100})"},
      {"solve", R"({"temperature_k": "hot"})"},
  };
  // Turns one call into a single string: the status, the message and the document, or the
  // refusal's text.
  const auto answer = [](const Call& call, const ProgramPlaces& places) {
    try {
      const JsonOutcome outcome = RunCommandJson(call.Command, Json::parse(kCase),
                                                 Json::parse(call.Options), TAV_BANK_FILE, places);
      return std::to_string(outcome.Outcome.Status) + outcome.Outcome.Message +
             outcome.Document.dump(2);
    } catch (const BadInput& refused) {
      return std::string("refused: ") + refused.what();
    }
  };
  ParserShelf parsers;
  const ProgramPlaces shelved{kNowhere.ProgramDir, kNowhere.InstalledBank, nullptr, &parsers};
  // Two rounds, so the first call of the second round comes right after the last call of the first
  // round, on parsers that have already been used.
  for (int round = 1; round <= 2; ++round)
    for (const Call& call : calls)
      EXPECT_EQ(answer(call, shelved), answer(call, kNowhere))
          << call.Command << " " << call.Options << ", round " << round;
}

// The shelf hands out one copy per file while the file stays as it was read, and reads a file
// written since; a file gone is the loader's failure, not a stale copy.
TEST(BankShelf, SharesOneReadingAndReadsAWrittenFileAgain) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("tavirelo-shelf-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path first = dir / "first.ban", second = dir / "second.ban";
  // Two copies of the same bank under different names, so equal contents cannot make them share a
  // reading.
  fs::copy_file(TAV_BANK_FILE, first, fs::copy_options::overwrite_existing);
  fs::copy_file(TAV_BANK_FILE, second, fs::copy_options::overwrite_existing);
  BankShelf shelf;
  // The shelf hands back a shared pointer to a const bank; asking again for an unchanged file must
  // give the same pointer.
  const std::shared_ptr<const DataBank> read = shelf.Bank(first);
  EXPECT_EQ(shelf.Bank(first), read);
  EXPECT_NE(shelf.Bank(second), read);

  // A bank loaded directly, to check a few fields of the shelved reading against it.
  DataBank direct;
  LoadDataBank(direct, TAV_BANK_FILE);
  EXPECT_EQ(read->GasConstant, direct.GasConstant);
  EXPECT_EQ(read->ElementMatrix[5][14], direct.ElementMatrix[5][14]);
  EXPECT_EQ(read->Block3[24], direct.Block3[24]);

  // Written again (a later time): a new reading.
  fs::last_write_time(first, fs::last_write_time(first) + std::chrono::seconds(5));
  const std::shared_ptr<const DataBank> again = shelf.Bank(first);
  EXPECT_NE(again, read);
  // The new reading is then the one that is shared.
  EXPECT_EQ(shelf.Bank(first), again);

  fs::remove(first);
  // Once the file is removed, the shelf does not fall back on its old copy; the load fails with
  // IoError.
  EXPECT_THROW(shelf.Bank(first), IoError);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tav::cli
