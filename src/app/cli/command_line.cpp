// The command line of tavirelo-cli as a function: the program, its `batch` command and the Python
// module all run commands through RunCommandLine, so that every option a command takes is at once
// a batch option and a keyword of the module.
//
// Exit status: 0 the calculation ran (solver statuses are in the output); 2 bad usage or a bad
// problem file; 3 no readable or sound data bank, a working folder another run holds, or another
// input/output failure; 4 the calculation stopped on a numeric failure, or the train stopped at a
// unit without an answer (its output still shows the stages up to it); 1 only for a fault of the
// program itself. Every error is one line on standard error.

#include "app/cli/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/cli/commands.hpp"
#include "claus/claus_train.hpp"
#include "model/errors.hpp"
#include "run/case_file.hpp"
#include "run/train_sweep.hpp"
#include "run/voice.hpp"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

// A message on one line, whatever the failure's text holds.
std::string OneLine(std::string message) {
  // The length stays the same; each line end becomes one space.
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  return message;
}

// A case given on standard input, refused unread beyond the size no real case comes near.
std::string ReadProblemText(std::istream& in, const std::string& name) {
  std::string text;
  char buffer[4096];
  // A short last read sets failbit but gcount still holds what was read, so that chunk is
  // appended. The loop ends on the first read that yields nothing.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so at most one 4096-byte chunk beyond the limit is held before the
    // refusal.
    if (text.size() > kLargestCaseFile)
      throw BadInput(name + ": larger than " + std::to_string(kLargestCaseFile) +
                     " bytes, far beyond any case");
  }
  // End of input also sets failbit, so only badbit marks a read error.
  if (in.bad()) throw IoError(name + ": cannot read");
  return text;
}

// A number option's text: the whole of it one number ("nan" and "inf" too, refused later with
// their option's own rule). An empty or malformed text is bad usage, never taken as 0.
std::string NumberText(std::string& text) {
  std::string_view digits = text;
  // from_chars takes no leading '+', so one is dropped here: "+5" passes, "++5" does not.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A partial parse such as "12abc" stops before the end and is refused, as is empty text. An
  // empty return string is the validator's way of accepting.
  if (digits.empty() || end != digits.data() + digits.size() ||
      error == std::errc::invalid_argument)
    return "\"" + text + "\" is not a number";
  // For example "1e999" parses fully but does not fit a double.
  if (error == std::errc::result_out_of_range) return "\"" + text + "\" is out of range";
  return {};
}

// A list option's text: numbers separated by commas, none of them empty ("170,,150" would
// otherwise lose its second item and shift the rest). The option is given once: a second one
// would add to the list rather than replace it.
std::string NumberListText(std::string& text) {
  std::size_t start = 0;
  for (int item = 1;; ++item) {
    const std::size_t comma = text.find(',', start);
    // For the last piece, the npos length takes the rest of the text. In "170,,150" the piece
    // after the first comma is empty, which refuses item 2.
    std::string piece = text.substr(start, comma == std::string::npos ? comma : comma - start);
    if (piece.empty()) return "item " + std::to_string(item) + " of \"" + text + "\" is empty";
    if (std::string why = NumberText(piece); !why.empty()) return why;
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

// Only called on text NumberListText has accepted, so each piece parses whole and the from_chars
// result needs no check.
std::vector<double> NumberList(const std::string& text) {
  std::vector<double> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    std::string_view piece(text.data() + start,
                           (comma == std::string::npos ? text.size() : comma) - start);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    double value = 0.0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    values.push_back(value);
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}

// The options of a train's settings, shared by the commands that run trains.
struct TrainOptions {
  // Kept so that Run can ask, through count(), whether the option was given in this parse.
  CLI::Option* Ratio = nullptr;
  CLI::Option* TailRatio = nullptr;
  // List options are read as text and checked whole, then split (see NumberListText).
  std::string CondensersText, ReheatText, ApproachText, SteamText;
  CLI::Option* Steam = nullptr;
  CLI::Option* Condensers = nullptr;
  CLI::Option* Reheat = nullptr;
  CLI::Option* Approach = nullptr;
};

// std::to_string writes six decimals and four characters are kept, so 0.5 shows as "0.50". The
// final ';' becomes the full stop; with no presets the ':' would.
std::string HydrolysisHelp() {
  std::string help =
      "Share of COS and CS2 hydrolysed in the first converter (0), or a catalyst's typical "
      "share:";
  for (const HydrolysisPreset& preset : kHydrolysisPresets)
    help += std::string(" ") + preset.Name + " = " + std::to_string(preset.Fraction).substr(0, 4) +
            " (" + preset.Source + ");";
  help.back() = '.';
  return help;
}

// Adds the train's options to `command`; `options` must outlive the parse (it holds the lists'
// text).
void AddTrainOptions(CLI::App* command, TrainRequest& train, TrainOptions& options,
                     const CLI::Validator& number, const CLI::Validator& numberList) {
  command
      ->add_option("--problem", train.ProblemFile,
                   "Problem file (JSON); - reads it from standard input")
      ->required();
  command->add_option("--converters", train.Converters, "Catalytic converters, 1 to 3 (2)")
      ->check(CLI::Range(1, 3));
  command->add_option("--boiler-c", train.BoilerC, "Waste-heat boiler outlet in C (315)")
      ->check(number);
  options.Condensers = command
                           ->add_option("--condensers-c", options.CondensersText,
                                        "Condenser temperatures in C in train order "
                                        "(170,160,150,130)")
                           ->check(numberList);
  options.Reheat = command
                       ->add_option("--reheat-c", options.ReheatText,
                                    "Converter inlet temperatures in C in train order "
                                    "(232,210,199)")
                       ->check(numberList);
  command->add_option("--hydrolysis", train.Hydrolysis, HydrolysisHelp());
  command
      ->add_option("--oxidant-o2", train.OxidantO2Fraction,
                   "O2 mole fraction of the oxidant, 0.21 (air) to 1; the problem's "
                   "oxidant_o2_fraction (0.21)")
      ->check(number);
  // expected(0, 1) lets the option stand alone. Whether it was given is read from its count, so a
  // bare --air-for-ratio asks for the problem's ratio while TargetRatio keeps its default.
  options.Ratio = command
                      ->add_option("--air-for-ratio", train.TargetRatio,
                                   "Add the oxidant that makes the H2S/SO2 ratio at the first "
                                   "converter's inlet (the furnace gas, with the bypassed acid gas "
                                   "in split flow) this value; without a value the problem's "
                                   "(train.air_for_ratio, else target_ratio)")
                      ->expected(0, 1)
                      ->check(number);
  // Only one way of setting the oxidant is allowed: the two ratio targets exclude each other, and
  // --oxidant-mol excludes both.
  options.TailRatio =
      command
          ->add_option("--air-for-tail-ratio", train.TailTargetRatio,
                       "Add the oxidant that makes the tail gas's H2S/SO2 ratio (after the last "
                       "condenser) this value, as the air is set on a tail-gas analyser; without "
                       "a value the problem's (train.air_for_tail_ratio, else target_ratio)")
          ->expected(0, 1)
          ->excludes(options.Ratio)
          ->check(number);
  command
      ->add_option("--oxidant-mol", train.OxidantO2Mol,
                   "Add this many moles of O2 with the oxidant")
      ->excludes(options.Ratio)
      ->excludes(options.TailRatio)
      ->check(number);
  command
      ->add_option("--furnace-c", train.FurnaceC,
                   "Furnace at this temperature in C instead of adiabatic")
      ->check(number);
  command
      ->add_option("--furnace-fraction", train.FurnaceFraction,
                   "Split flow: share of the acid gas fed to the furnace with all the oxidant, "
                   "1/3 to 1 (1); the rest joins the gas before the first converter's reheater")
      ->check(number);
  command
      ->add_option("--acid-gas-inlet-c", train.AcidGasInletC,
                   "Acid gas preheated to this temperature in C; the problem's "
                   "inlet_temperature_C (25)")
      ->check(number);
  command
      ->add_option("--air-inlet-c", train.AirInletC,
                   "Air (oxidant) preheated to this temperature in C; the acid gas's")
      ->check(number);
  options.Approach =
      command
          ->add_option("--approach-k", options.ApproachText,
                       "Approach to equilibrium of the converters in K: one for every converter or "
                       "one each in train order (0: equilibrium at the outlet temperature)")
          ->check(numberList);
  command
      ->add_option("--furnace-approach-k", train.FurnaceApproachK,
                   "Approach to equilibrium of the furnace in K (0)")
      ->check(number);
  command
      ->add_option("--stable-flame-c", train.StableFlameC,
                   "A furnace below this temperature in C is warned of (925)")
      ->check(number);
  command
      ->add_option("--ammonia-destruction-c", train.AmmoniaDestructionC,
                   "A furnace burning NH3 below this temperature in C is warned of (1250)")
      ->check(number);
  command
      ->add_option("--ammonia-slip-ppmv", train.AmmoniaSlipPpmv,
                   "More NH3 than this in the furnace gas (ppmv, wet) is warned of (50)")
      ->check(number);
  command
      ->add_option("--dew-point-margin-k", train.DewPointMarginK,
                   "A converter outlet nearer than this in K to its sulfur dew point is warned "
                   "of (0: only below it)")
      ->check(number);
  command
      ->add_option("--tail-ratio-tolerance", train.TailRatioTolerance,
                   "A tail gas whose H2S/SO2 is further than this share from the target is "
                   "warned of (0.25)")
      ->check(number);
  command->add_option(
      "--flow-unit", train.FlowUnit,
      "Unit of the case's feed amounts: mol (a batch), kmol/h, mol/s, lbmol/h, "
      "Nm3/h (0 C, 1 atm), Sm3/h (15 C, 1 atm), MMSCFD (60 F, 14.696 psia) or kg/h; "
      "the case's flow_unit, else kmol/h");
  command
      ->add_option("--feed-total", train.FeedTotal,
                   "Total feed in the flow unit: the feed's amounts are then proportions of it "
                   "(by mole)")
      ->check(number);
  options.Steam = command
                      ->add_option("--steam-bar", options.SteamText,
                                   "Steam pressures in bar a of the waste-heat boiler and of the "
                                   "condensers (41,4.5); saturated steam from the feedwater")
                      ->check(numberList);
  command->add_option("--feedwater-c", train.FeedwaterC, "Boiler feedwater in C (120)")
      ->check(number);
  command
      ->add_option("--incinerator-c", train.IncineratorC,
                   "Flue gas temperature of the incinerator in C (650)")
      ->check(number);
  command
      ->add_option("--stack-o2-percent", train.StackO2Percent,
                   "O2 left in the flue gas, percent by volume, wet (2)")
      ->check(number);
  command->add_option("--bank", train.BankFile,
                      "Data bank; else banco.ban in the current directory, beside the "
                      "program, then the installed one");
}

// The lists given, split once their text has been checked whole.
void ReadTrainLists(const TrainOptions& options, TrainRequest& train) {
  // A list left out keeps the request's default. Text from an earlier parse on a shelved parser is
  // never split, because the count is of this parse only.
  if (options.Condensers->count() > 0) train.CondensersC = NumberList(options.CondensersText);
  if (options.Reheat->count() > 0) train.ReheatC = NumberList(options.ReheatText);
  if (options.Approach->count() > 0) train.ApproachK = NumberList(options.ApproachText);
  if (options.Steam->count() > 0) train.SteamBar = NumberList(options.SteamText);
}

// The command the arguments chose, among those built.
bool Chosen(const CLI::App* command) {
  // A command's pointer stays null when the parser was built for another command; parsed() is then
  // not asked.
  return command != nullptr && command->parsed();
}

}  // namespace

// The command line's parser: the options built once, then run on one argument list after another
// (see ParserShelf). One call at a time.
class CommandParser {
 public:
  // The options of the command `first` names, or of every command when it names none.
  explicit CommandParser(std::string_view first);
  // As RunCommandLine.
  RunOutcome Run(const std::vector<std::string>& args, const CommandStreams& io,
                 const ProgramPlaces& places, const std::string& problemName);
  // Built for one command only.
  bool Named() const { return named_; }

 private:
  // Every value the options write, set back to these before each parse.
  struct Values {
    // Every member starts at these defaults again in each Run, when the whole object is
    // reassigned.
    std::string LanguageCode = "en";
    ReportRequest Report;
    bool Raw = false;
    bool Json = false;
    SolveRequest Solve;
    SweepRequest Sweep;
    bool SweepCsv = false;
    FurnaceRequest Furnace;
    TrainRequest Train;
    UnitRequest Unit;
    bool WithTgtu = false;
    bool WithoutTgtu = false;
    TrainSweepRequest TrainSweep;
    unsigned Jobs = 0;
    std::optional<fs::path> BatchBank;
  };
  // Apart, at a fixed address: the options hold references into it.
  std::unique_ptr<Values> values_;
  CLI::App app_;
  bool named_ = false;
  // Each subcommand pointer stays null unless that command's options were built.
  CLI::App* reportCommand_ = nullptr;
  CLI::App* solveCommand_ = nullptr;
  CLI::App* sweepCommand_ = nullptr;
  CLI::App* furnaceCommand_ = nullptr;
  CLI::Option* ratioOption_ = nullptr;
  CLI::App* trainCommand_ = nullptr;
  CLI::App* unitCommand_ = nullptr;
  CLI::App* trainSweepCommand_ = nullptr;
  CLI::App* batchCommand_ = nullptr;
  // Their list texts outlive a parse too, but are read only when the parse counted their option.
  TrainOptions trainOptions_, unitOptions_, trainSweepOptions_;
};

// Builds the option tree once, with every option writing into *values_. Run resets those values,
// parses and dispatches on whichever subcommand pointer was parsed.
CommandParser::CommandParser(std::string_view first) : values_(std::make_unique<Values>()) {
  CLI::App& app = app_;
  app.description(
      "Tavirelo from the command line: the calculation run of a Claus furnace problem, single "
      "restricted equilibrium solves, sweeps over temperature and pressure, the furnace's "
      "adiabatic temperature and air demand, and the Claus train's sulfur recovery.");
  app.footer(
      "Exit status: 0 the calculation ran (solver statuses are in the output), 2 bad usage or a "
      "bad problem file, 3 no readable or sound data bank, a working folder in use by another "
      "run or another input/output failure, 4 the calculation stopped on a numeric failure or the "
      "train stopped at a unit without an answer (the stages up to it are still printed). "
      "Each failure is one line on standard error naming the file and the cause.");
  // Each validator returns an empty string to accept, or the message CLI11 shows on refusal.
  const CLI::Validator number(NumberText, "NUMBER");
  const CLI::Validator numberList(NumberListText, "LIST");
  // Exactly one subcommand must be given; with none, parsing fails and Run reports bad usage.
  app.require_subcommand(1);
  // A line of a batch or a call of the Python module names its command first: only that command's
  // options are built, as building every command's took a sixth of a short train's time. A first
  // word that names no command (help, a misspelling, an option first) builds them all.
  constexpr std::string_view kCommands[] = {"report", "solve", "sweep",       "furnace",
                                            "train",  "unit",  "train-sweep", "batch"};
  // With "train" first, only train's options are built and named_ is true. With "--lang" first,
  // every command is built and the parser is not kept on a shelf.
  named_ = std::find(std::begin(kCommands), std::end(kCommands), first) != std::end(kCommands);
  const auto wanted = [&](std::string_view command) { return !named_ || first == command; };
  Values& v = *values_;
  // The program speaks English; --lang es gives the Spanish of the core and of its report.
  app.add_option("--lang", v.LanguageCode,
                 "Language of the report, messages and unit names: en (English) or es (Spanish); "
                 "JSON keys are the same in both (en)")
      ->check(CLI::IsMember({"en", "es"}));

  ReportRequest& report = v.Report;
  if (wanted("report")) {
    reportCommand_ = app.add_subcommand(
        "report", "Run the whole calculation and print its report (UTF-8 text by default).");
    reportCommand_->add_option(
        "--problem", report.ProblemFile,
        "Problem file (JSON), - reads it from standard input; the default problem "
        "when left out");
    reportCommand_->add_option("--bank", report.BankFile,
                               "Data bank; else banco.ban in --workdir (the current directory "
                               "without it), beside the program, then the installed one");
    reportCommand_->add_option(
        "--workdir", report.WorkDir,
        "Where the run writes its files (created when missing); without it a "
        "private temporary folder, removed at the end");
    // --raw and --json exclude each other; giving neither means text.
    auto* rawFlag = reportCommand_->add_flag("--raw", v.Raw, "The exact bytes of the report file");
    reportCommand_->add_flag("--json", v.Json, "The results as JSON")->excludes(rawFlag);
    reportCommand_->add_flag(
        "--keep-traces", report.KeepTraces,
        "Keep the trace files as visor.txt and mensajes.txt (UTF-8) in the working "
        "folder (the private one is then kept and named)");
  }

  SolveRequest& solve = v.Solve;
  if (wanted("solve")) {
    solveCommand_ =
        app.add_subcommand("solve", "One restricted equilibrium solve of the problem's feed.");
    solveCommand_
        ->add_option("--problem", solve.ProblemFile,
                     "Problem file (JSON); - reads it from standard input")
        ->required();
    solveCommand_->add_option("--temperature-k", solve.TemperatureK, "Temperature in K")
        ->required()
        ->check(number);
    solveCommand_
        ->add_option("--pressure-atm", solve.PressureAtm,
                     "Pressure in atm; the problem's when left out")
        ->check(number);
    solveCommand_->add_flag("--unrestricted", solve.Unrestricted,
                            "Ignore the problem's restrictions");
    solveCommand_->add_option("--bank", solve.BankFile,
                              "Data bank; else banco.ban in the current directory, beside the "
                              "program, then the installed one");
    solveCommand_->add_flag("--json", solve.Json, "The result as JSON");
  }

  SweepRequest& sweep = v.Sweep;
  if (wanted("sweep")) {
    sweepCommand_ = app.add_subcommand(
        "sweep",
        "Equilibrium of the problem's feed over a range of temperatures (and pressures): one line "
        "per point with status, conversion and the 14 amounts (CSV by default).");
    sweepCommand_
        ->add_option("--problem", sweep.ProblemFile,
                     "Problem file (JSON); - reads it from standard input")
        ->required();
    sweepCommand_->add_option("--from-c", sweep.FromC, "First temperature in °C")
        ->required()
        ->check(number);
    sweepCommand_->add_option("--to-c", sweep.ToC, "Last temperature in °C")
        ->required()
        ->check(number);
    sweepCommand_->add_option("--step-c", sweep.StepC, "Temperature step in °C (above 0)")
        ->required()
        ->check(number);
    // take_all and the ',' delimiter gather every value, so "--pressure-atm 1,2" and two separate
    // options both give two pressures. The number check applies to each item.
    sweepCommand_
        ->add_option("--pressure-atm", sweep.PressuresAtm,
                     "Pressure in atm; may be given more than once, or as a list (1,2); the "
                     "problem's when left out")
        ->take_all()
        ->delimiter(',')
        ->check(number);
    sweepCommand_->add_flag("--restricted", sweep.Restricted,
                            "Hold the problem's restrictions (unrestricted by default)");
    sweepCommand_->add_option("--bank", sweep.BankFile,
                              "Data bank; else banco.ban in the current directory, beside the "
                              "program, then the installed one");
    auto* csvFlag =
        sweepCommand_->add_flag("--csv", v.SweepCsv, "CSV with a header line (the default)");
    sweepCommand_->add_flag("--json", sweep.Json, "An array of JSON objects")->excludes(csvFlag);
  }
  FurnaceRequest& furnace = v.Furnace;
  if (wanted("furnace")) {
    furnaceCommand_ = app.add_subcommand(
        "furnace",
        "Adiabatic temperature of the problem's feed, and the oxidant for an H2S/SO2 ratio.");
    furnaceCommand_
        ->add_option("--problem", furnace.ProblemFile,
                     "Problem file (JSON); - reads it from standard input")
        ->required();
    furnaceCommand_
        ->add_option("--inlet-c", furnace.InletC,
                     "Temperature of the feed and oxidant in C; the problem's "
                     "inlet_temperature_C (25) when left out")
        ->check(number);
    furnaceCommand_
        ->add_option("--heat-loss-percent", furnace.HeatLossPercent,
                     "Heat lost, percent of the heat released; the problem's (0)")
        ->check(number);
    furnaceCommand_
        ->add_option("--oxidant-o2", furnace.OxidantO2Fraction,
                     "O2 mole fraction of the oxidant, 0.21 (air, with 3.76 N2) to 1; the "
                     "problem's oxidant_o2_fraction (0.21)")
        ->check(number);
    ratioOption_ =
        furnaceCommand_
            ->add_option("--air-for-ratio", furnace.TargetRatio,
                         "Add the oxidant that makes the gas's H2S/SO2 ratio this value (above 0, "
                         "at most 1000); without a value the problem's target_ratio (2)")
            ->expected(0, 1)
            ->check(number);
    furnaceCommand_
        ->add_option("--oxidant-mol", furnace.OxidantO2Mol,
                     "Add this many moles of O2 with the oxidant and give the ratio it makes")
        ->excludes(ratioOption_)
        ->check(number);

    const std::string flowUnitHelp =
        "Unit of the case's feed amounts: mol (a batch), kmol/h, mol/s, lbmol/h, Nm3/h (0 C, 1 "
        "atm), "
        "Sm3/h (15 C, 1 atm), MMSCFD (60 F, 14.696 psia) or kg/h; the case's flow_unit, else "
        "kmol/h";
    const std::string feedTotalHelp =
        "Total feed in the flow unit: the feed's amounts are then proportions of it (by mole)";
    furnaceCommand_->add_option("--flow-unit", furnace.FlowUnit, flowUnitHelp);
    furnaceCommand_->add_option("--feed-total", furnace.FeedTotal, feedTotalHelp)->check(number);
    furnaceCommand_->add_option("--bank", furnace.BankFile,
                                "Data bank; else banco.ban in the current directory, beside the "
                                "program, then the installed one");
    furnaceCommand_->add_flag("--json", furnace.Json, "The result as JSON");
  }

  TrainRequest& train = v.Train;
  if (wanted("train")) {
    trainCommand_ =
        app.add_subcommand("train",
                           "The Claus train: furnace, waste-heat boiler, condensers and "
                           "catalytic converters, with the "
                           "sulfur recovered at each condenser and overall.");
    AddTrainOptions(trainCommand_, train, trainOptions_, number, numberList);
    trainCommand_->add_flag("--json", train.Json, "The result as JSON");
  }

  UnitRequest& unit = v.Unit;
  if (wanted("unit")) {
    unitCommand_ = app.add_subcommand(
        "unit",
        "The closed sulfur recovery unit: the Claus train, then the tail-gas unit (hydrogenation "
        "reactor at equilibrium with outside H2 as needed, quench with the sour water leaving and "
        "the gases dissolved in it neglected, amine absorber of specified performance: it leaves "
        "the H2S given and takes the CO2 share given, nothing else), and the absorbed acid gas, "
        "saturated with water at the reflux drum, recycled to the furnace until the loop closes.");
    AddTrainOptions(unitCommand_, unit.Train, unitOptions_, number, numberList);
    unitCommand_->add_flag("--json", unit.Train.Json, "The result as JSON");
    auto* tgtuFlag =
        unitCommand_->add_flag("--tgtu", v.WithTgtu, "With the tail-gas unit (the default)");
    // --tgtu exists only for this exclusion; Run reads only WithoutTgtu.
    unitCommand_->add_flag("--no-tgtu", v.WithoutTgtu, "The train alone, without the tail-gas unit")
        ->excludes(tgtuFlag);
    unitCommand_
        ->add_option("--h2s-slip-ppmv", unit.H2SSlipPpmv,
                     "H2S left in the treated gas, ppmv wet (10)")
        ->check(number);
    unitCommand_
        ->add_option("--co2-absorbed-percent", unit.CO2AbsorbedPercent,
                     "Share of the CO2 the amine absorbs, percent (15)")
        ->check(number);
    unitCommand_
        ->add_option("--hydrogenation-c", unit.HydrogenationC,
                     "Hydrogenation reactor inlet in C (280)")
        ->check(number);
    // Both spellings name the same option.
    unitCommand_
        ->add_option("--h2-min-percent,--h2-least-percent", unit.LeastH2Percent,
                     "H2 kept at the hydrogenation outlet, percent of the dry gas; outside "
                     "H2 is added to keep it (1.5)")
        ->check(number);
    unitCommand_->add_option("--quench-c", unit.QuenchC, "Quench outlet in C (40)")->check(number);
    unitCommand_
        ->add_option("--reflux-drum-c", unit.RefluxDrumC, "Regenerator reflux drum in C (50)")
        ->check(number);
    unitCommand_
        ->add_option("--reflux-drum-bar", unit.RefluxDrumBar,
                     "Regenerator reflux drum pressure in bar a (1.9)")
        ->check(number);
  }

  TrainSweepRequest& trainSweep = v.TrainSweep;
  if (wanted("train-sweep")) {
    trainSweepCommand_ = app.add_subcommand("train-sweep",
                                            "What if: one setting of the Claus train over a range, "
                                            "a whole train per value; one row per "
                                            "value with the recovery, the tail gas's H2S/SO2, the "
                                            "furnace temperature (CSV by default).");
    AddTrainOptions(trainSweepCommand_, trainSweep.Train, trainSweepOptions_, number, numberList);
    std::string settingHelp = "The setting to vary:";
    for (const std::string& name : TrainSweepSettingNames()) settingHelp += " " + name;
    trainSweepCommand_->add_option("--setting", trainSweep.Setting, settingHelp)->required();
    trainSweepCommand_->add_option("--from", trainSweep.From, "First value")
        ->required()
        ->check(number);
    trainSweepCommand_->add_option("--to", trainSweep.To, "Last value")->required()->check(number);
    trainSweepCommand_->add_option("--step", trainSweep.Step, "Step (above 0)")
        ->required()
        ->check(number);
    trainSweepCommand_->add_flag("--json", trainSweep.Train.Json, "An array of JSON objects");
  }

  if (wanted("batch")) {
    batchCommand_ = app.add_subcommand(
        "batch",
        "Many calculations, one a line of standard input, each a JSON object {\"id\": ..., "
        "\"command\": \"train\", \"case\": {...}, \"options\": {\"air_for_ratio\": 2, ...}} "
        "(options named as the command's, without the dashes, - as _). One JSON line out for each, "
        "in input order: {\"id\": ..., \"exit\": 0, \"result\": {...}} (what the command's --json "
        "gives) or {\"id\": ..., \"exit\": 2, \"error\": \"...\"}; a train that stopped gives "
        "both its result and its error, with exit 4. Exits with 0 when every line gave 0, else 2.");
    // 0 never passes this range, so it stays the "not given" default, which RunBatch turns into
    // the core count.
    batchCommand_->add_option("--jobs", v.Jobs, "Calculations at once (the cores when left out)")
        ->check(CLI::Range(1u, 1024u));
    batchCommand_->add_option("--bank", v.BatchBank,
                              "Data bank; else banco.ban in the current directory, beside the "
                              "program, then the installed one");
  }

  // --lang may follow the subcommand too.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
    command->fallthrough();
}

// Resets the values, fills in the caller's places, screens the first word, parses, then runs the
// one parsed command. BadInput from the core is rethrown in the chosen language.
RunOutcome CommandParser::Run(const std::vector<std::string>& args, const CommandStreams& io,
                              const ProgramPlaces& places, const std::string& problemName) {
  CLI::App& app = app_;
  // What an earlier parse left goes: every value starts from its default.
  Values& v = *values_;
  // Assigning in place keeps the object's address, so the references the options hold stay valid.
  // A new Values object would leave them dangling.
  v = Values{};
  ReportRequest& report = v.Report;
  SolveRequest& solve = v.Solve;
  SweepRequest& sweep = v.Sweep;
  FurnaceRequest& furnace = v.Furnace;
  TrainRequest& train = v.Train;
  UnitRequest& unit = v.Unit;
  TrainSweepRequest& trainSweep = v.TrainSweep;
  // These come from the caller, not from options, and are set on every request whether or not its
  // command runs.
  report.ProgramDir = solve.ProgramDir = sweep.ProgramDir = furnace.ProgramDir = train.ProgramDir =
      unit.Train.ProgramDir = trainSweep.Train.ProgramDir = places.ProgramDir;
  report.InstalledBank = solve.InstalledBank = sweep.InstalledBank = furnace.InstalledBank =
      train.InstalledBank = unit.Train.InstalledBank = trainSweep.Train.InstalledBank =
          places.InstalledBank;
  solve.Banks = sweep.Banks = furnace.Banks = train.Banks = unit.Train.Banks =
      trainSweep.Train.Banks = places.Banks;

  // A first word that is neither an option nor a subcommand is a misspelt subcommand, not a
  // missing one.
  if (!args.empty() && !args.front().empty() && args.front()[0] != '-') {
    // An unknown first word always meets a parser built for every command, so this list names them
    // all.
    std::string names;
    bool known = false;
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
      known = known || command->get_name() == args.front();
      names += (names.empty() ? "" : ", ") + command->get_name();
    }
    if (!known)
      throw BadInput("unknown subcommand \"" + args.front() + "\" (expected one of " + names +
                     "; see tavirelo-cli --help)");
  }
  // CLI11's vector overload of parse takes the arguments in reverse order.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // CLI11 signals --help as a ParseError with exit code 0. app.exit prints the help to standard
    // output, and an empty outcome means status 0.
    if (error.get_exit_code() == 0) {  // --help
      app.exit(error, io.Out, io.Err);
      return {};
    }
    // Every other parse error, such as a missing required option or a failed check, is bad usage.
    throw BadInput(std::string(error.what()) + " (see tavirelo-cli --help)");
  }

  // A problem given as "-" is read from standard input and named `problemName` in messages.
  const auto takeInput = [&](fs::path& file, std::optional<std::string>& text) {
    if (file != "-") return;
    text = ReadProblemText(io.In, problemName);
    file = problemName;
  };
  // IsMember admits only "en" and "es", so anything not "es" is English.
  const Language voice = v.LanguageCode == "es" ? Language::Spanish : Language::English;
  report.Voice = solve.Voice = furnace.Voice = train.Voice = unit.Train.Voice =
      trainSweep.Train.Voice = voice;
  report.JsonTree = solve.JsonTree = sweep.JsonTree = furnace.JsonTree = train.JsonTree =
      unit.Train.JsonTree = trainSweep.Train.JsonTree = io.Document;
  // The core's refusals of an input, in the program's language.
  try {
    // require_subcommand(1) makes exactly one of these chosen, so the order of the tests does not
    // matter.
    if (Chosen(reportCommand_)) {
      // The report's problem is optional; when it is absent, nothing is read from standard input.
      if (report.ProblemFile) takeInput(*report.ProblemFile, report.ProblemText);
      report.Format = v.Raw ? ReportFormat::Raw : v.Json ? ReportFormat::Json : ReportFormat::Text;
      RunReport(report, io.Out, io.Err);
    } else if (Chosen(furnaceCommand_)) {
      takeInput(furnace.ProblemFile, furnace.ProblemText);
      // As with the train's ratio options, the option's presence and not its value asks for the
      // ratio.
      furnace.AirForRatio = ratioOption_->count() > 0;
      RunFurnace(furnace, io.Out, io.Err);
    } else if (Chosen(trainCommand_)) {
      takeInput(train.ProblemFile, train.ProblemText);
      train.AirForRatio = trainOptions_.Ratio->count() > 0;
      train.AirForTailRatio = trainOptions_.TailRatio->count() > 0;
      ReadTrainLists(trainOptions_, train);
      // A stopped train has already printed its stages. Its reason comes back as status 4 with a
      // message rather than an exception, so a batch line keeps its result document.
      if (const std::string stopped = RunTrain(train, io.Out, io.Err); !stopped.empty())
        return {kNumericFailure, OneLine("the train stopped: " + stopped)};
    } else if (Chosen(trainSweepCommand_)) {
      takeInput(trainSweep.Train.ProblemFile, trainSweep.Train.ProblemText);
      trainSweep.Train.AirForRatio = trainSweepOptions_.Ratio->count() > 0;
      trainSweep.Train.AirForTailRatio = trainSweepOptions_.TailRatio->count() > 0;
      ReadTrainLists(trainSweepOptions_, trainSweep.Train);
      RunTrainSweep(trainSweep, io.Out, io.Err);
    } else if (Chosen(unitCommand_)) {
      takeInput(unit.Train.ProblemFile, unit.Train.ProblemText);
      unit.Train.AirForRatio = unitOptions_.Ratio->count() > 0;
      unit.Train.AirForTailRatio = unitOptions_.TailRatio->count() > 0;
      ReadTrainLists(unitOptions_, unit.Train);
      // The tail-gas unit runs unless --no-tgtu is given.
      unit.TailGasUnit = !v.WithoutTgtu;
      RunUnit(unit, io.Out, io.Err);
    } else if (Chosen(solveCommand_)) {
      takeInput(solve.ProblemFile, solve.ProblemText);
      RunSolve(solve, io.Out, io.Err);
    } else if (Chosen(sweepCommand_)) {
      takeInput(sweep.ProblemFile, sweep.ProblemText);
      RunSweep(sweep, io.Out, io.Err);
    } else if (Chosen(batchCommand_)) {
      // One bank is chosen for the whole batch: the --bank given, else banco.ban in the current
      // directory, beside the program, then the installed one. Every line's RunLine receives it.
      const fs::path bank =
          ChooseDataBank(v.BatchBank, ".", places.ProgramDir, places.InstalledBank);
      return {RunBatch(io, v.Jobs, bank, places, voice), {}};
    }
  } catch (const BadInput& refused) {
    // Only BadInput is translated by Say; other exceptions reach DescribeFailure unchanged.
    throw BadInput(Say(refused.what(), voice));
  }
  return {};
}

// Builds a parser for this call alone, from the first word; ParserShelf::Run reuses parsers
// instead.
RunOutcome RunCommandLine(const std::vector<std::string>& args, const CommandStreams& io,
                          const ProgramPlaces& places, const std::string& problemName) {
  return CommandParser(args.empty() ? std::string_view() : std::string_view(args.front()))
      .Run(args, io, places, problemName);
}

// Defined here, where CommandParser is a complete type, as creating and destroying the kept
// parsers requires.
ParserShelf::ParserShelf() = default;
ParserShelf::~ParserShelf() = default;

// Takes an idle parser built for the same first word, or builds one. A taken parser leaves the
// shelf, so two threads running the same command never share one, which keeps the
// one-call-at-a-time rule.
RunOutcome ParserShelf::Run(const std::vector<std::string>& args, const CommandStreams& io,
                            const ProgramPlaces& places, const std::string& problemName) {
  const std::string command = args.empty() ? std::string() : args.front();
  std::unique_ptr<CommandParser> parser;
  {
    const std::lock_guard lock(mutex_);
    // The shelf can hold several parsers per command, up to the number of calls that ran at once.
    const auto kept = std::find_if(idle_.begin(), idle_.end(),
                                   [&](const Kept& idle) { return idle.Command == command; });
    if (kept != idle_.end()) {
      parser = std::move(kept->Parser);
      idle_.erase(kept);
    }
  }
  // Built outside the lock, so other threads can take and return parsers meanwhile.
  if (!parser) parser = std::make_unique<CommandParser>(command);
  // Back on the shelf however the call ends: the next parse starts from a clean slate. A parser of
  // every command (a first word that names none) is not worth keeping.
  struct PutBack {
    ParserShelf& Shelf;
    const std::string& Command;
    std::unique_ptr<CommandParser>& Parser;
    // Runs on return and on an exception alike; the values a failed parse leaves are cleared by
    // the reset at the start of the next Run.
    ~PutBack() {
      if (!Parser->Named()) return;
      const std::lock_guard lock(Shelf.mutex_);
      Shelf.idle_.push_back(Kept{Command, std::move(Parser)});
    }
  } putBack{*this, command, parser};
  return parser->Run(args, io, places, problemName);
}

// Sorts a failure by its type into a status and a one-line message. The project's error types are
// tried before std::exception, which then catches only the rest.
FailureText DescribeFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const BadInput& error) {
    return {kBadUsage, OneLine(error.what())};
  } catch (const IoError& error) {
    return {kInputOutput, OneLine(error.what())};
  } catch (const NumericFailure& error) {
    return {kNumericFailure, OneLine(std::string("the calculation stopped: ") + error.what())};
  } catch (const std::exception& error) {
    return {kProgramFault, OneLine(error.what())};
  } catch (...) {
    return {kProgramFault, "unknown failure"};
  }
}

// Runs one command line and writes any message, prefixed "tavirelo-cli: ", to the error stream,
// returning the exit status.
int Execute(const std::vector<std::string>& args, const CommandStreams& io,
            const ProgramPlaces& places) {
  try {
    const RunOutcome outcome = RunCommandLine(args, io, places);
    // Output is flushed and checked before the outcome is used, so a failed write, such as a
    // closed pipe, gives the input/output status even after a successful calculation.
    io.Out.flush();
    if (!io.Out) {
      io.Err << "tavirelo-cli: standard output: write failed\n";
      return kInputOutput;
    }
    // A non-empty message here comes from a run that ended without throwing, such as a stopped
    // train, and is printed with its status.
    if (!outcome.Message.empty()) io.Err << "tavirelo-cli: " << outcome.Message << '\n';
    return outcome.Status;
  } catch (...) {
    const FailureText failure = DescribeFailure(std::current_exception());
    io.Err << "tavirelo-cli: " << failure.Message << '\n';
    return failure.Status;
  }
}

}  // namespace tav::cli
