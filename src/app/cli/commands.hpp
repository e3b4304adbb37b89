#pragma once
// The commands of tavirelo-cli. Each writes its result to `out` and its notes to `err`, and
// raises BadInput, IoError or NumericFailure for main's one handler.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/language.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/train_settings.hpp"

namespace tav::cli {

class BankShelf;

enum class ReportFormat { Text, Raw, Json };

struct ReportRequest {
  std::optional<std::filesystem::path> ProblemFile;  // the default problem when absent
  std::optional<std::string> ProblemText;  // the case itself (ProblemFile then only names it)
  std::optional<std::filesystem::path> BankFile;
  // Where the run writes its files; absent, a private temporary folder made for this run and
  // removed at its end (kept, and named in the message, when a failure leaves files in it).
  std::optional<std::filesystem::path> WorkDir;
  ReportFormat Format = ReportFormat::Text;
  // With JSON: the document is handed over here as a tree instead of printed (see WriteJson).
  nlohmann::ordered_json* JsonTree = nullptr;
  bool KeepTraces = false;
  Language Voice = Language::English;   // the report's and the messages' language
  std::filesystem::path ProgramDir;     // the folder of the running program
  std::filesystem::path InstalledBank;  // the data bank installed with the program
};

struct SolveRequest {
  std::filesystem::path ProblemFile;
  std::optional<std::string> ProblemText;  // the case itself (ProblemFile then only names it)
  double TemperatureK = 0.0;
  std::optional<double> PressureAtm;  // the problem's pressure when absent
  bool Unrestricted = false;
  std::optional<std::filesystem::path> BankFile;
  bool Json = false;
  // With JSON: the document is handed over here as a tree instead of printed (see WriteJson).
  nlohmann::ordered_json* JsonTree = nullptr;
  Language Voice = Language::English;  // the solver's messages' language
  std::filesystem::path ProgramDir;
  std::filesystem::path InstalledBank;
  BankShelf* Banks = nullptr;  // banks already read (see BankShelf)
};

struct SweepRequest {
  std::filesystem::path ProblemFile;
  std::optional<std::string> ProblemText;  // the case itself (ProblemFile then only names it)
  double FromC = 0.0;
  double ToC = 0.0;
  double StepC = 0.0;
  std::vector<double> PressuresAtm;  // the problem's pressure when empty
  bool Restricted = false;           // with the problem's restrictions
  std::optional<std::filesystem::path> BankFile;
  bool Json = false;
  // With JSON: the document is handed over here as a tree instead of printed (see WriteJson).
  nlohmann::ordered_json* JsonTree = nullptr;
  std::filesystem::path ProgramDir;
  std::filesystem::path InstalledBank;
  BankShelf* Banks = nullptr;  // banks already read (see BankShelf)
};

// The furnace calculation: the adiabatic temperature of the feed as it is, with a given amount of
// oxidant added, or with the oxidant that gives an H2S/SO2 ratio. Unset values come from the
// problem file (or its defaults).
struct FurnaceRequest {
  std::filesystem::path ProblemFile;
  std::optional<std::string> ProblemText;  // the case itself (ProblemFile then only names it)
  std::optional<double> InletC;
  std::optional<double> HeatLossPercent;
  std::optional<double> OxidantO2Fraction;
  bool AirForRatio = false;
  std::optional<double> TargetRatio;    // with AirForRatio: the problem's when absent
  std::optional<double> OxidantO2Mol;   // O2 added with the oxidant (not with AirForRatio)
  std::optional<std::string> FlowUnit;  // over the case's flow_unit
  std::optional<double> FeedTotal;      // over the case's feed_total
  std::optional<std::filesystem::path> BankFile;
  bool Json = false;
  // With JSON: the document is handed over here as a tree instead of printed (see WriteJson).
  nlohmann::ordered_json* JsonTree = nullptr;
  Language Voice = Language::English;  // the messages' language
  std::filesystem::path ProgramDir;
  std::filesystem::path InstalledBank;
  BankShelf* Banks = nullptr;  // banks already read (see BankShelf)
};

// The Claus train after the furnace. Unset values come from the case's "train" object and its
// furnace settings, else the defaults; temperatures given in train order replace the case's from
// the first unit on.
struct TrainRequest {
  std::filesystem::path ProblemFile;
  std::optional<std::string> ProblemText;  // the case itself (ProblemFile then only names it)
  std::optional<int> Converters;
  std::optional<double> BoilerC;
  std::vector<double> CondensersC;
  std::vector<double> ReheatC;
  std::optional<std::string> Hydrolysis;  // a share, or a catalyst's preset ("alumina", "titania")
  std::optional<double> OxidantO2Fraction;
  bool AirForRatio = false;
  std::optional<double> TargetRatio;  // with AirForRatio: the case's when absent
  bool AirForTailRatio = false;
  std::optional<double> TailTargetRatio;  // with AirForTailRatio: the case's when absent
  std::optional<double> OxidantO2Mol;     // O2 added with the oxidant (not with AirForRatio)
  std::optional<double> FurnaceC;         // the furnace at this temperature instead of adiabatic
  std::optional<double> FurnaceFraction;
  std::optional<double> AcidGasInletC;
  std::optional<double> AirInletC;
  std::vector<double> ApproachK;  // one for every converter, or one each in train order
  std::optional<double> FurnaceApproachK;
  std::optional<double> StableFlameC;
  std::optional<double> AmmoniaDestructionC;
  std::optional<double> AmmoniaSlipPpmv;
  std::optional<double> DewPointMarginK;
  std::optional<double> TailRatioTolerance;
  std::optional<std::string> FlowUnit;
  std::optional<double> FeedTotal;
  std::vector<double> SteamBar;  // boiler, condensers
  std::optional<double> FeedwaterC;
  std::optional<double> IncineratorC;
  std::optional<double> StackO2Percent;
  std::optional<std::filesystem::path> BankFile;
  bool Json = false;
  // With JSON: the document is handed over here as a tree instead of printed (see WriteJson).
  nlohmann::ordered_json* JsonTree = nullptr;
  Language Voice = Language::English;  // the messages' and the units' names' language
  std::filesystem::path ProgramDir;
  std::filesystem::path InstalledBank;
  BankShelf* Banks = nullptr;  // banks already read (see BankShelf)
};

// One setting of the train swept over a range: the train's options fix the others.
struct TrainSweepRequest {
  TrainRequest Train;  // Train.Json: JSON instead of CSV
  std::string Setting;
  double From = 0.0;
  double To = 0.0;
  double Step = 0.0;
};

// The case's train settings with a train request's options over them; BadInput naming the option
// or the case key at fault.
TrainSettings SettingsFor(const TrainRequest& request, TrainSettings settings,
                          const FurnaceSettings& furnace);

// How the train's air is set, as a JSON key and in words; the train's warnings as JSON objects
// {code, unit, number, message} (unit and number null for the train as a whole).
std::string AirControlKey(FurnaceAir air);
std::string AirControlText(const TrainConditions& conditions);
nlohmann::ordered_json WarningsJson(const TrainResult& result);

// The case's flow settings with the command's --flow-unit and --feed-total over them; BadInput
// for a unit not known or a total not above 0.
FlowSettings FlowsFor(const Case& problem, const std::string& source,
                      const std::optional<std::string>& unit, const std::optional<double>& total);

// A command's --json document: printed on `out` as the program prints it or, for a caller that
// takes the tree itself (batch, the Python module), moved into `tree` unprinted, which spares the
// text and its parse back.
void WriteJson(nlohmann::ordered_json&& document, std::ostream& out, nlohmann::ordered_json* tree);

void RunReport(const ReportRequest& request, std::ostream& out, std::ostream& err);
void RunFurnace(const FurnaceRequest& request, std::ostream& out, std::ostream& err);
void RunSolve(const SolveRequest& request, std::ostream& out, std::ostream& err);
void RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err);
// Returns the message of a train that stopped at a unit without an answer (empty when it ran to
// the end), after writing what it computed.
std::string RunTrain(const TrainRequest& request, std::ostream& out, std::ostream& err);
void RunTrainSweep(const TrainSweepRequest& request, std::ostream& out, std::ostream& err);

// The problem of a command: the case text given, else the file.
Case ReadProblem(const std::filesystem::path& file, const std::optional<std::string>& text,
                 DefaultedValues* defaulted = nullptr);

// The data bank: the one asked for; else the first of banco.ban in `workDir` (the working folder
// given on the command line, or the current directory), beside the program and the installed one
// (the places the desktop program looks at too). Raises IoError naming every place looked at when
// there is none.
std::filesystem::path ChooseDataBank(const std::optional<std::filesystem::path>& requested,
                                     const std::filesystem::path& workDir,
                                     const std::filesystem::path& programDir,
                                     const std::filesystem::path& installed);

}  // namespace tav::cli

namespace tav::cli {

// The closed sulfur recovery unit: the train's settings, and the tail-gas unit's over its defaults.
struct UnitRequest {
  TrainRequest Train;
  bool TailGasUnit = true;  // --no-tgtu: the train alone
  std::optional<double> H2SSlipPpmv;
  std::optional<double> CO2AbsorbedPercent;
  std::optional<double> HydrogenationC;
  std::optional<double> LeastH2Percent;
  std::optional<double> QuenchC;
  std::optional<double> RefluxDrumC;
  std::optional<double> RefluxDrumBar;
};

void RunUnit(const UnitRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tav::cli
