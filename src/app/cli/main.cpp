// tavirelo-cli: the calculation run, single equilibrium solves, sweeps, the furnace's adiabatic
// temperature and air demand, and the Claus train's sulfur recovery, from scripts.
//
// Exit status: 0 the calculation ran (solver statuses are in the output); 2 bad usage or a bad
// problem file; 3 no readable or sound data bank, a working folder another run holds, or another
// input/output failure; 4 the calculation stopped on a numeric failure, or the train stopped at a
// unit without an answer (its output still shows the stages up to it); 1 only for a fault of the
// program itself. Every error is one line on standard error.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/cli/commands.hpp"
#include "claus/claus_train.hpp"
#include "model/errors.hpp"
#include "run/train_sweep.hpp"

namespace {

// Exit statuses as the footer lists them; kOther, status 1, is kept for exceptions that are none
// of the program's three error types.
constexpr int kBadUsage = 2;
constexpr int kInputOutput = 3;
constexpr int kNumericFailure = 4;
constexpr int kOther = 1;

// Newlines and carriage returns become spaces so each error stays one line on standard error:
// "bad\nfile" prints as "tavirelo-cli: bad file". The status is returned so main can return
// Fail(...) directly.
int Fail(int status, std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "tavirelo-cli: " << message << '\n';
  return status;
}

// The folder of the running program: the data bank is looked for beside it.
std::filesystem::path ProgramDir() {
  std::error_code error;
  // On Linux /proc/self/exe links to the running executable. When it cannot be read, an empty path
  // is returned, and the data bank search then has no program folder to look in.
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

// A number option's text: the whole of it one number ("nan" and "inf" too, refused later with
// their option's own rule). An empty or malformed text is bad usage, never taken as 0.
std::string NumberText(std::string& text) {
  std::string_view digits = text;
  // from_chars does not take a leading '+', so one is dropped first: "+1.5" passes like "1.5".
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed: "1.5x" stops at 'x' and is refused, and "" is refused before
  // from_chars. "nan" and "inf" pass here and are refused later by the option's own rule. An empty
  // return means valid, as CLI11 validators expect.
  if (digits.empty() || end != digits.data() + digits.size() ||
      error == std::errc::invalid_argument)
    return "\"" + text + "\" is not a number";
  // A number too large for a double, such as "1e999", is reported as out of range rather than
  // taken as infinity.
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
    // With no comma left, substr(start, npos) takes the rest of the text, which is the last item.
    std::string piece = text.substr(start, comma == std::string::npos ? comma : comma - start);
    // "170,,150" fails at item 2, and "170," fails at item 2 too, because the empty piece after
    // the comma is an item.
    if (piece.empty()) return "item " + std::to_string(item) + " of \"" + text + "\" is empty";
    if (std::string why = NumberText(piece); !why.empty()) return why;
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

// It runs only on text NumberListText has already passed, so the from_chars result is not checked
// here. The '+' is dropped for the same reason as in NumberText.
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
  // The ratio options take an optional value, so whether they were given at all is read after
  // parsing from these options' count(), not from the optional they fill.
  CLI::Option* Ratio = nullptr;
  CLI::Option* TailRatio = nullptr;
  // List options are read as text and checked whole, then split (see NumberListText).
  std::string CondensersText, ReheatText, ApproachText, SteamText;
  CLI::Option* Steam = nullptr;
  CLI::Option* Condensers = nullptr;
  CLI::Option* Reheat = nullptr;
  CLI::Option* Approach = nullptr;
};

std::string HydrolysisHelp() {
  std::string help =
      "Share of COS and CS2 hydrolysed in the first converter (0), or a catalyst's typical "
      "share:";
  for (const tav::HydrolysisPreset& preset : tav::kHydrolysisPresets)
    help += std::string(" ") + preset.Name + " = " + std::to_string(preset.Fraction).substr(0, 4) +
            " (" + preset.Source + ");";
  // The last preset's trailing ';' becomes the closing full stop.
  help.back() = '.';
  return help;
}

// Adds the train's options to `command`; `options` must outlive the parse (it holds the lists'
// text).
void AddTrainOptions(CLI::App* command, tav::cli::TrainRequest& train, TrainOptions& options,
                     const CLI::Validator& number, const CLI::Validator& numberList) {
  command->add_option("--problem", train.ProblemFile, "Problem file (JSON)")->required();
  // CLI11 refuses any converter count outside 1 to 3 at parse time, as bad usage.
  command->add_option("--converters", train.Converters, "Catalytic converters, 1 to 3 (2)")
      ->check(CLI::Range(1, 3));
  command->add_option("--boiler-c", train.BoilerC, "Waste-heat boiler outlet in C (315)")
      ->check(number);
  // Lists are bound to text, not to vectors, so that the whole text is checked before
  // ReadTrainLists splits it.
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
  // expected(0, 1) lets the option stand alone, in which case TargetRatio stays unset and the
  // case's ratio applies later.
  options.Ratio = command
                      ->add_option("--air-for-ratio", train.TargetRatio,
                                   "Add the oxidant that makes the H2S/SO2 ratio at the first "
                                   "converter's inlet (the furnace gas, with the bypassed acid gas "
                                   "in split flow) this value; without a value the problem's "
                                   "(train.air_for_ratio, else target_ratio)")
                      ->expected(0, 1)
                      ->check(number);
  // The two ratio targets exclude each other on the command line, since only one of them can set
  // the air.
  options.TailRatio =
      command
          ->add_option("--air-for-tail-ratio", train.TailTargetRatio,
                       "Add the oxidant that makes the tail gas's H2S/SO2 ratio (after the last "
                       "condenser) this value, as the air is set on a tail-gas analyser; without "
                       "a value the problem's (train.air_for_tail_ratio, else target_ratio)")
          ->expected(0, 1)
          ->excludes(options.Ratio)
          ->check(number);
  // An explicit oxidant amount excludes both ratio options, so at most one way of setting the air
  // reaches the run.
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
void ReadTrainLists(const TrainOptions& options, tav::cli::TrainRequest& train) {
  // count() > 0 only when the option was given. An option left out leaves the request's vector
  // empty, so the case's values are not replaced.
  if (options.Condensers->count() > 0) train.CondensersC = NumberList(options.CondensersText);
  if (options.Reheat->count() > 0) train.ReheatC = NumberList(options.ReheatText);
  if (options.Approach->count() > 0) train.ApproachK = NumberList(options.ApproachText);
  if (options.Steam->count() > 0) train.SteamBar = NumberList(options.SteamText);
}

}  // namespace

// main's flow is: build every subcommand's options bound to its request, catch a misspelt first
// word, parse, then run the one subcommand chosen, mapping its exceptions to exit statuses.
int main(int argc, char** argv) {
  using namespace tav::cli;

  CLI::App app{
      "Tavirelo from the command line: the calculation run of a Claus furnace problem, single "
      "restricted equilibrium solves, sweeps over temperature and pressure, the furnace's "
      "adiabatic temperature and air demand, and the Claus train's sulfur recovery."};
  app.footer(
      "Exit status: 0 the calculation ran (solver statuses are in the output), 2 bad usage or a "
      "bad problem file, 3 no readable or sound data bank, a working folder in use by another "
      "run or another input/output failure, 4 the calculation stopped on a numeric failure or the "
      "train stopped at a unit without an answer (the stages up to it are still printed). "
      "Each failure is one line on standard error naming the file and the cause.");
  // Validators named NUMBER and LIST, wrapping the checks above; their names show in the help
  // text.
  const CLI::Validator number(NumberText, "NUMBER");
  const CLI::Validator numberList(NumberListText, "LIST");
  // Exactly one subcommand must be given: none, or two, is a parse error with status 2.
  app.require_subcommand(1);

  ReportRequest report;
  // The program folder is looked up once and copied into every other request.
  report.ProgramDir = ProgramDir();
  report.InstalledBank = TAV_INSTALLED_BANK;
  bool raw = false;
  bool json = false;
  auto* reportCommand = app.add_subcommand(
      "report", "Run the whole calculation and print its report (UTF-8 text by default).");
  reportCommand->add_option("--problem", report.ProblemFile,
                            "Problem file (JSON); the default problem when left out");
  reportCommand->add_option("--bank", report.BankFile,
                            "Data bank; else banco.ban in --workdir (the current directory "
                            "without it), beside the program, then the installed one");
  reportCommand->add_option("--workdir", report.WorkDir,
                            "Where the run writes its files (created when missing); without it a "
                            "private temporary folder, removed at the end");
  // Kept so that --json can exclude it: --raw and --json cannot both be given.
  auto* rawFlag = reportCommand->add_flag("--raw", raw, "The exact bytes of the report file");
  reportCommand->add_flag("--json", json, "The results as JSON")->excludes(rawFlag);
  reportCommand->add_flag(
      "--keep-traces", report.KeepTraces,
      "Keep the trace files as visor.txt and mensajes.txt (UTF-8) in the working "
      "folder (the private one is then kept and named)");

  SolveRequest solve;
  solve.ProgramDir = report.ProgramDir;
  solve.InstalledBank = TAV_INSTALLED_BANK;
  auto* solveCommand =
      app.add_subcommand("solve", "One restricted equilibrium solve of the problem's feed.");
  solveCommand->add_option("--problem", solve.ProblemFile, "Problem file (JSON)")->required();
  // Both --problem and --temperature-k are required, since solve has no default problem and no
  // default temperature.
  solveCommand->add_option("--temperature-k", solve.TemperatureK, "Temperature in K")
      ->required()
      ->check(number);
  solveCommand
      ->add_option("--pressure-atm", solve.PressureAtm,
                   "Pressure in atm; the problem's when left out")
      ->check(number);
  solveCommand->add_flag("--unrestricted", solve.Unrestricted, "Ignore the problem's restrictions");
  solveCommand->add_option("--bank", solve.BankFile,
                           "Data bank; else banco.ban in the current directory, beside the "
                           "program, then the installed one");
  solveCommand->add_flag("--json", solve.Json, "The result as JSON");

  SweepRequest sweep;
  sweep.ProgramDir = report.ProgramDir;
  sweep.InstalledBank = TAV_INSTALLED_BANK;
  auto* sweepCommand = app.add_subcommand(
      "sweep",
      "Equilibrium of the problem's feed over a range of temperatures (and pressures): one line "
      "per point with status, conversion and the 14 amounts (CSV by default).");
  sweepCommand->add_option("--problem", sweep.ProblemFile, "Problem file (JSON)")->required();
  sweepCommand->add_option("--from-c", sweep.FromC, "First temperature in °C")
      ->required()
      ->check(number);
  sweepCommand->add_option("--to-c", sweep.ToC, "Last temperature in °C")
      ->required()
      ->check(number);
  sweepCommand->add_option("--step-c", sweep.StepC, "Temperature step in °C (above 0)")
      ->required()
      ->check(number);
  // take_all keeps every value given over repeated --pressure-atm options, each checked as a
  // number.
  sweepCommand
      ->add_option("--pressure-atm", sweep.PressuresAtm,
                   "Pressure in atm; may be given more than once; the problem's when left out")
      ->take_all()
      ->check(number);
  sweepCommand->add_flag("--restricted", sweep.Restricted,
                         "Hold the problem's restrictions (unrestricted by default)");
  sweepCommand->add_option("--bank", sweep.BankFile,
                           "Data bank; else banco.ban in the current directory, beside the "
                           "program, then the installed one");
  bool sweepCsv = false;
  // sweepCsv only lets --csv and --json exclude each other. Only sweep.Json is passed on to
  // RunSweep.
  auto* csvFlag = sweepCommand->add_flag("--csv", sweepCsv, "CSV with a header line (the default)");
  sweepCommand->add_flag("--json", sweep.Json, "An array of JSON objects")->excludes(csvFlag);
  FurnaceRequest furnace;
  furnace.ProgramDir = report.ProgramDir;
  furnace.InstalledBank = TAV_INSTALLED_BANK;
  auto* furnaceCommand = app.add_subcommand(
      "furnace",
      "Adiabatic temperature of the problem's feed, and the oxidant for an H2S/SO2 ratio.");
  furnaceCommand->add_option("--problem", furnace.ProblemFile, "Problem file (JSON)")->required();
  furnaceCommand
      ->add_option("--inlet-c", furnace.InletC,
                   "Temperature of the feed and oxidant in C; the problem's "
                   "inlet_temperature_C (25) when left out")
      ->check(number);
  furnaceCommand
      ->add_option("--heat-loss-percent", furnace.HeatLossPercent,
                   "Heat lost, percent of the heat released; the problem's (0)")
      ->check(number);
  furnaceCommand
      ->add_option("--oxidant-o2", furnace.OxidantO2Fraction,
                   "O2 mole fraction of the oxidant, 0.21 (air, with 3.76 N2) to 1; the "
                   "problem's oxidant_o2_fraction (0.21)")
      ->check(number);
  // Kept to read its count() after parsing, as the flag form leaves TargetRatio unset.
  auto* ratioOption =
      furnaceCommand
          ->add_option("--air-for-ratio", furnace.TargetRatio,
                       "Add the oxidant that makes the gas's H2S/SO2 ratio this value (above 0, "
                       "at most 1000); without a value the problem's target_ratio (2)")
          ->expected(0, 1)
          ->check(number);
  // An amount of oxidant and a ratio target cannot both be given to furnace.
  furnaceCommand
      ->add_option("--oxidant-mol", furnace.OxidantO2Mol,
                   "Add this many moles of O2 with the oxidant and give the ratio it makes")
      ->excludes(ratioOption)
      ->check(number);

  const std::string flowUnitHelp =
      "Unit of the case's feed amounts: mol (a batch), kmol/h, mol/s, lbmol/h, Nm3/h (0 C, 1 atm), "
      "Sm3/h (15 C, 1 atm), MMSCFD (60 F, 14.696 psia) or kg/h; the case's flow_unit, else "
      "kmol/h";
  const std::string feedTotalHelp =
      "Total feed in the flow unit: the feed's amounts are then proportions of it (by mole)";
  furnaceCommand->add_option("--flow-unit", furnace.FlowUnit, flowUnitHelp);
  furnaceCommand->add_option("--feed-total", furnace.FeedTotal, feedTotalHelp)->check(number);
  furnaceCommand->add_option("--bank", furnace.BankFile,
                             "Data bank; else banco.ban in the current directory, beside the "
                             "program, then the installed one");
  furnaceCommand->add_flag("--json", furnace.Json, "The result as JSON");

  TrainRequest train;
  train.ProgramDir = report.ProgramDir;
  train.InstalledBank = TAV_INSTALLED_BANK;
  auto* trainCommand = app.add_subcommand(
      "train",
      "The Claus train: furnace, waste-heat boiler, condensers and catalytic converters, with the "
      "sulfur recovered at each condenser and overall.");
  // Each train-running subcommand has its own TrainOptions, since they hold that subcommand's list
  // text and option pointers. All of them must live until ReadTrainLists has run.
  TrainOptions trainOptions;
  AddTrainOptions(trainCommand, train, trainOptions, number, numberList);
  trainCommand->add_flag("--json", train.Json, "The result as JSON");

  UnitRequest unit;
  unit.Train.ProgramDir = report.ProgramDir;
  unit.Train.InstalledBank = TAV_INSTALLED_BANK;
  auto* unitCommand = app.add_subcommand(
      "unit",
      "The closed sulfur recovery unit: the Claus train, then the tail-gas unit (hydrogenation "
      "reactor at equilibrium with outside H2 as needed, quench with the sour water leaving and "
      "the gases dissolved in it neglected, amine absorber of specified performance: it leaves "
      "the H2S given and takes the CO2 share given, nothing else), and the absorbed acid gas, "
      "saturated with water at the reflux drum, recycled to the furnace until the loop closes.");
  TrainOptions unitOptions;
  AddTrainOptions(unitCommand, unit.Train, unitOptions, number, numberList);
  unitCommand->add_flag("--json", unit.Train.Json, "The result as JSON");
  // withTgtu is only there to exclude --no-tgtu. Only withoutTgtu decides TailGasUnit below.
  bool withTgtu = false, withoutTgtu = false;
  auto* tgtuFlag =
      unitCommand->add_flag("--tgtu", withTgtu, "With the tail-gas unit (the default)");
  unitCommand->add_flag("--no-tgtu", withoutTgtu, "The train alone, without the tail-gas unit")
      ->excludes(tgtuFlag);
  unitCommand
      ->add_option("--h2s-slip-ppmv", unit.H2SSlipPpmv,
                   "H2S left in the treated gas, ppmv wet (10)")
      ->check(number);
  unitCommand
      ->add_option("--co2-absorbed-percent", unit.CO2AbsorbedPercent,
                   "Share of the CO2 the amine absorbs, percent (15)")
      ->check(number);
  unitCommand
      ->add_option("--hydrogenation-c", unit.HydrogenationC,
                   "Hydrogenation reactor inlet in C (280)")
      ->check(number);
  unitCommand
      ->add_option("--h2-least-percent", unit.LeastH2Percent,
                   "H2 kept at the hydrogenation outlet, percent of the dry gas; outside "
                   "H2 is added to keep it (1.5)")
      ->check(number);
  unitCommand->add_option("--quench-c", unit.QuenchC, "Quench outlet in C (40)")->check(number);
  unitCommand->add_option("--reflux-drum-c", unit.RefluxDrumC, "Regenerator reflux drum in C (50)")
      ->check(number);
  unitCommand
      ->add_option("--reflux-drum-bar", unit.RefluxDrumBar,
                   "Regenerator reflux drum pressure in bar a (1.9)")
      ->check(number);

  TrainSweepRequest trainSweep;
  trainSweep.Train.ProgramDir = report.ProgramDir;
  trainSweep.Train.InstalledBank = TAV_INSTALLED_BANK;
  auto* trainSweepCommand = app.add_subcommand(
      "train-sweep",
      "What if: one setting of the Claus train over a range, a whole train per value; one row per "
      "value with the recovery, the tail gas's H2S/SO2, the furnace temperature (CSV by default).");
  TrainOptions trainSweepOptions;
  AddTrainOptions(trainSweepCommand, trainSweep.Train, trainSweepOptions, number, numberList);
  std::string settingHelp = "The setting to vary:";
  // The help text names every setting that TrainSweepSettingNames returns.
  for (const std::string& name : tav::TrainSweepSettingNames()) settingHelp += " " + name;
  trainSweepCommand->add_option("--setting", trainSweep.Setting, settingHelp)->required();
  trainSweepCommand->add_option("--from", trainSweep.From, "First value")
      ->required()
      ->check(number);
  trainSweepCommand->add_option("--to", trainSweep.To, "Last value")->required()->check(number);
  trainSweepCommand->add_option("--step", trainSweep.Step, "Step (above 0)")
      ->required()
      ->check(number);
  trainSweepCommand->add_flag("--json", trainSweep.Train.Json, "An array of JSON objects");

  // A first word that is neither an option nor a subcommand is a misspelt subcommand, not a
  // missing one.
  if (argc > 1 && argv[1][0] != '-') {
    // Checked before parsing so a misspelt word is reported as an unknown subcommand, with the
    // valid names, rather than as a missing one. An options-first command line is left to the
    // parser.
    std::string names;
    bool known = false;
    // The lambda accepts every subcommand, so every name added above is listed. For example,
    // "trian" gets "unknown subcommand "trian" (expected one of report, …)".
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
      known = known || command->get_name() == argv[1];
      names += (names.empty() ? "" : ", ") + command->get_name();
    }
    if (!known)
      return Fail(kBadUsage, "unknown subcommand \"" + std::string(argv[1]) +
                                 "\" (expected one of " + names + "; see tavirelo-cli --help)");
  }
  try {
    // A parse error is mapped to status 2 before any calculation or file access starts.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help and returns its 0 status.
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    return Fail(kBadUsage, std::string(error.what()) + " (see tavirelo-cli --help)");
  }

  try {
    // Exactly one subcommand was parsed, so exactly one branch runs. The last branch is sweep,
    // since every other subcommand is tested before it.
    if (*reportCommand) {
      // Raw is tested first, but --raw and --json exclude each other, so the order settles nothing
      // in practice.
      report.Format = raw ? ReportFormat::Raw : json ? ReportFormat::Json : ReportFormat::Text;
      RunReport(report, std::cout, std::cerr);
    } else if (*furnaceCommand) {
      // True even for a bare --air-for-ratio, whose value then comes from the problem.
      furnace.AirForRatio = ratioOption->count() > 0;
      RunFurnace(furnace, std::cout, std::cerr);
    } else if (*trainCommand) {
      train.AirForRatio = trainOptions.Ratio->count() > 0;
      train.AirForTailRatio = trainOptions.TailRatio->count() > 0;
      ReadTrainLists(trainOptions, train);
      // The stages computed are already on standard output. Flushing it before the error line
      // keeps them whole ahead of the exit with status 4.
      if (const std::string stopped = RunTrain(train, std::cout, std::cerr); !stopped.empty()) {
        std::cout.flush();
        return Fail(kNumericFailure, "the train stopped: " + stopped);
      }
    } else if (*trainSweepCommand) {
      trainSweep.Train.AirForRatio = trainSweepOptions.Ratio->count() > 0;
      trainSweep.Train.AirForTailRatio = trainSweepOptions.TailRatio->count() > 0;
      ReadTrainLists(trainSweepOptions, trainSweep.Train);
      RunTrainSweep(trainSweep, std::cout, std::cerr);
    } else if (*unitCommand) {
      unit.Train.AirForRatio = unitOptions.Ratio->count() > 0;
      unit.Train.AirForTailRatio = unitOptions.TailRatio->count() > 0;
      ReadTrainLists(unitOptions, unit.Train);
      // The tail-gas unit is on unless --no-tgtu was given.
      unit.TailGasUnit = !withoutTgtu;
      RunUnit(unit, std::cout, std::cerr);
    } else if (*solveCommand) {
      RunSolve(solve, std::cout, std::cerr);
    } else {
      RunSweep(sweep, std::cout, std::cerr);
    }
    // Standard output is flushed and its state tested here, so a write that failed anywhere in the
    // run ends with status 3 rather than 0.
    std::cout.flush();
    if (!std::cout) return Fail(kInputOutput, "standard output: write failed");
  } catch (const tav::BadInput& error) {
    return Fail(kBadUsage, error.what());
  } catch (const tav::IoError& error) {
    return Fail(kInputOutput, error.what());
  } catch (const tav::NumericFailure& error) {
    return Fail(kNumericFailure, std::string("the calculation stopped: ") + error.what());
  } catch (const std::exception& error) {
    return Fail(kOther, error.what());
  }
  // Status 0 means the command ran. Solver statuses such as not found are reported in the output,
  // not through the exit status.
  return 0;
}
