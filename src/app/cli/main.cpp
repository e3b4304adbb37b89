// tavirelo-cli: the calculation run, single equilibrium solves, sweeps, the furnace's adiabatic
// temperature and air demand, and the Claus train's sulfur recovery, from scripts.
//
// Exit status: 0 the calculation ran (solver statuses are in the output); 2 bad usage or a bad
// problem file; 3 no readable or sound data bank, a working folder another run holds, or another
// input/output failure; 4 the calculation stopped on a numeric failure; 1 only for a fault of the
// program itself. Every error is one line on standard error.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/cli/commands.hpp"
#include "model/errors.hpp"

namespace {

constexpr int kBadUsage = 2;
constexpr int kInputOutput = 3;
constexpr int kNumericFailure = 4;
constexpr int kOther = 1;

int Fail(int status, std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "tavirelo-cli: " << message << '\n';
  return status;
}

// The folder of the running program: the data bank is looked for beside it.
std::filesystem::path ProgramDir() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

// A number option's text: the whole of it one number ("nan" and "inf" too, refused later with
// their option's own rule). An empty or malformed text is bad usage, never taken as 0.
std::string NumberText(std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || end != digits.data() + digits.size() ||
      error == std::errc::invalid_argument)
    return "\"" + text + "\" is not a number";
  if (error == std::errc::result_out_of_range) return "\"" + text + "\" is out of range";
  return {};
}

// The train's options, on the train command and on the unit command; returns --air-for-ratio.
CLI::Option* AddTrainOptions(CLI::App* command, tav::cli::TrainRequest& train) {
  command->add_option("--problem", train.ProblemFile, "Problem file (JSON)")->required();
  command->add_option("--converters", train.Converters, "Catalytic converters, 1 to 3 (2)")
      ->check(CLI::Range(1, 3));
  command->add_option("--boiler-c", train.BoilerC, "Waste-heat boiler outlet in C (315)");
  command
      ->add_option("--condensers-c", train.CondensersC,
                   "Condenser temperatures in C in train order (170,160,150,130)")
      ->delimiter(',');
  command
      ->add_option("--reheat-c", train.ReheatC,
                   "Converter inlet temperatures in C in train order (232,210,199)")
      ->delimiter(',');
  command->add_option("--hydrolysis", train.Hydrolysis,
                      "Share of COS and CS2 hydrolysed in the first converter (0)");
  command->add_option("--oxidant-o2", train.OxidantO2Fraction,
                      "O2 mole fraction of the oxidant, 0.21 (air) to 1; the problem's "
                      "oxidant_o2_fraction (0.21)");
  auto* ratio =
      command
          ->add_option("--air-for-ratio", train.TargetRatio,
                       "Add the oxidant that makes the furnace gas's H2S/SO2 ratio this value; "
                       "without a value the problem's (train.air_for_ratio, else target_ratio)")
          ->expected(0, 1);
  command
      ->add_option("--oxidant-mol", train.OxidantO2Mol,
                   "Add this many moles of O2 with the oxidant")
      ->excludes(ratio);
  command->add_option("--furnace-c", train.FurnaceC,
                      "Furnace at this temperature in C instead of adiabatic");
  command->add_option("--bank", train.BankFile,
                      "Data bank; else banco.ban in the current directory, beside the "
                      "program, then the installed one");
  command->add_flag("--json", train.Json, "The result as JSON");
  return ratio;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav::cli;

  CLI::App app{
      "Tavirelo from the command line: the calculation run of a Claus furnace problem, single "
      "restricted equilibrium solves, sweeps over temperature and pressure, the furnace's "
      "adiabatic temperature and air demand, and the Claus train's sulfur recovery."};
  app.footer(
      "Exit status: 0 the calculation ran (solver statuses are in the output), 2 bad usage or a "
      "bad problem file, 3 no readable or sound data bank, a working folder in use by another "
      "run or another input/output failure, 4 the calculation stopped on a numeric failure. "
      "Each failure is one line on standard error naming the file and the cause.");
  const CLI::Validator number(NumberText, "NUMBER");
  app.require_subcommand(1);

  ReportRequest report;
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
  sweepCommand->add_option("--from-c", sweep.FromC, "First temperature in °C")->required();
  sweepCommand->add_option("--to-c", sweep.ToC, "Last temperature in °C")->required();
  sweepCommand->add_option("--step-c", sweep.StepC, "Temperature step in °C (above 0)")->required();
  sweepCommand
      ->add_option("--pressure-atm", sweep.PressuresAtm,
                   "Pressure in atm; may be given more than once; the problem's when left out")
      ->take_all();
  sweepCommand->add_flag("--restricted", sweep.Restricted,
                         "Hold the problem's restrictions (unrestricted by default)");
  sweepCommand->add_option("--bank", sweep.BankFile,
                           "Data bank; else banco.ban in the current directory, beside the "
                           "program, then the installed one");
  bool sweepCsv = false;
  auto* csvFlag = sweepCommand->add_flag("--csv", sweepCsv, "CSV with a header line (the default)");
  sweepCommand->add_flag("--json", sweep.Json, "An array of JSON objects")->excludes(csvFlag);
  FurnaceRequest furnace;
  furnace.ProgramDir = report.ProgramDir;
  furnace.InstalledBank = TAV_INSTALLED_BANK;
  auto* furnaceCommand = app.add_subcommand(
      "furnace",
      "Adiabatic temperature of the problem's feed, and the oxidant for an H2S/SO2 ratio.");
  furnaceCommand->add_option("--problem", furnace.ProblemFile, "Problem file (JSON)")->required();
  furnaceCommand->add_option("--inlet-c", furnace.InletC,
                             "Temperature of the feed and oxidant in C; the problem's "
                             "inlet_temperature_C (25) when left out");
  furnaceCommand->add_option("--heat-loss-percent", furnace.HeatLossPercent,
                             "Heat lost, percent of the heat released; the problem's (0)");
  furnaceCommand->add_option("--oxidant-o2", furnace.OxidantO2Fraction,
                             "O2 mole fraction of the oxidant, 0.21 (air, with 3.76 N2) to 1; the "
                             "problem's oxidant_o2_fraction (0.21)");
  auto* ratioOption =
      furnaceCommand
          ->add_option("--air-for-ratio", furnace.TargetRatio,
                       "Add the oxidant that makes the gas's H2S/SO2 ratio this value; without "
                       "a value the problem's target_ratio (2)")
          ->expected(0, 1);
  furnaceCommand
      ->add_option("--oxidant-mol", furnace.OxidantO2Mol,
                   "Add this many moles of O2 with the oxidant and give the ratio it makes")
      ->excludes(ratioOption);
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
  auto* trainRatio = AddTrainOptions(trainCommand, train);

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
  auto* unitRatio = AddTrainOptions(unitCommand, unit.Train);
  bool withTgtu = false, withoutTgtu = false;
  auto* tgtuFlag =
      unitCommand->add_flag("--tgtu", withTgtu, "With the tail-gas unit (the default)");
  unitCommand->add_flag("--no-tgtu", withoutTgtu, "The train alone, without the tail-gas unit")
      ->excludes(tgtuFlag);
  unitCommand->add_option("--h2s-slip-ppmv", unit.H2SSlipPpmv,
                          "H2S left in the treated gas, ppmv wet (10)");
  unitCommand->add_option("--co2-absorbed-percent", unit.CO2AbsorbedPercent,
                          "Share of the CO2 the amine absorbs, percent (15)");
  unitCommand->add_option("--hydrogenation-c", unit.HydrogenationC,
                          "Hydrogenation reactor inlet in C (280)");
  unitCommand->add_option("--h2-least-percent", unit.LeastH2Percent,
                          "H2 kept at the hydrogenation outlet, percent of the dry gas; outside "
                          "H2 is added to keep it (1.5)");
  unitCommand->add_option("--quench-c", unit.QuenchC, "Quench outlet in C (40)");
  unitCommand->add_option("--reflux-drum-c", unit.RefluxDrumC, "Regenerator reflux drum in C (50)");
  unitCommand->add_option("--reflux-drum-bar", unit.RefluxDrumBar,
                          "Regenerator reflux drum pressure in bar a (1.9)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    return Fail(kBadUsage, std::string(error.what()) + " (see tavirelo-cli --help)");
  }

  try {
    if (*reportCommand) {
      report.Format = raw ? ReportFormat::Raw : json ? ReportFormat::Json : ReportFormat::Text;
      RunReport(report, std::cout, std::cerr);
    } else if (*furnaceCommand) {
      furnace.AirForRatio = ratioOption->count() > 0;
      RunFurnace(furnace, std::cout, std::cerr);
    } else if (*trainCommand) {
      train.AirForRatio = trainRatio->count() > 0;
      RunTrain(train, std::cout, std::cerr);
    } else if (*unitCommand) {
      unit.Train.AirForRatio = unitRatio->count() > 0;
      unit.TailGasUnit = !withoutTgtu;
      RunUnit(unit, std::cout, std::cerr);
    } else if (*solveCommand) {
      RunSolve(solve, std::cout, std::cerr);
    } else {
      RunSweep(sweep, std::cout, std::cerr);
    }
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
  return 0;
}
