/*
 * Implements the report, solve and sweep commands. Each one reads a case from its file or from
 * given text, checks the values the command line adds, and chooses a data bank. It then runs its
 * calculation and writes either text or CSV, or a JSON document through WriteJson. Report drives a
 * full CalculationRun inside a WorkFolder, and a CliFrontEnd captures the report bytes and the
 * trace files. Solve makes one EquilibriumSolver call, and sweep calls SweepEquilibrium over a
 * temperature grid and a list of pressures. Notes about values the case file left to their
 * defaults go to the error stream after the output.
 */
#include "app/cli/commands.hpp"
#include "app/cli/command_line.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"
#include "model/text_encoding.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "run/calculation_run.hpp"
#include "run/case_file.hpp"
#include "run/headline.hpp"
#include "run/report_writer.hpp"
#include "run/results_csv.hpp"
#include "run/sweep.hpp"
#include "run/voice.hpp"

namespace fs = std::filesystem;

namespace tav::cli {
namespace {

using Json = nlohmann::ordered_json;  // keys in the documented order

// Every digit a double needs to come back unchanged.
std::string FieldText(double value) {
  // %.17g gives enough significant digits for any double to read back to the same value, and 40
  // bytes is more than its longest text, such as a negative number with a three-digit exponent.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Ten significant digits for people to read: 1.0/3 prints as 0.3333333333, while FieldText would
// give 0.33333333333333331.
std::string Readable(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

// A kept trace, as a new file of its own: an earlier entry of that name is replaced, never
// written through.
void WriteText(const fs::path& path, const std::string& text) {
  const NewFile file = CreateNewFile(path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.Stream) == text.size();
  // errno is saved straight after fwrite because fclose may overwrite it. When the write itself
  // succeeded and only the close failed, the close's errno is reported instead.
  const int cause = errno;
  if (std::fclose(file.Stream) != 0 || !written)
    throw IoError(path.string() + ": cannot write: " + SystemCause(written ? errno : cause));
}

// The folder a report runs in: the one given, or a private one made for this run.
class WorkFolder {
 public:
  // A given folder is created with its parents when missing. With no folder given, a fresh one is
  // made under the system's temporary folder, marked private, and removed again on destruction
  // unless kept.
  explicit WorkFolder(const std::optional<fs::path>& given) {
    if (given) {
      path_ = *given;
      std::error_code error;
      fs::create_directories(path_, error);
      if (error)
        throw IoError(path_.string() + ": cannot create the working folder: " + error.message());
      // The separate is_directory check makes sure the path names a folder before the run puts
      // files in it. Its error, when set, is reported in place of "not a folder".
      if (!fs::is_directory(path_, error))
        throw IoError(path_.string() + ": the working folder is " +
                      (error ? "unusable: " + error.message() : std::string("not a folder")));
      return;
    }
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) throw IoError("no folder for temporary files: " + error.message());
    // mkdtemp replaces the six trailing X characters in place, which is why the buffer comes from
    // data() and the changed name is what path_ keeps.
    std::string name = (base / "tavirelo-XXXXXX").string();
    // errno is cleared first so that the message carries mkdtemp's own cause.
    errno = 0;
    if (::mkdtemp(name.data()) == nullptr)
      throw IoError(base.string() +
                    ": cannot create a private working folder: " + SystemCause(errno));
    path_ = name;
    private_ = true;
  }
  // Only a private folder that was not kept is removed, and a given folder is never touched.
  // Removal errors are ignored because a destructor must not throw.
  ~WorkFolder() {
    if (private_ && !keep_) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const fs::path& Path() const { return path_; }
  bool IsPrivate() const { return private_; }
  // A private folder that holds files is kept; returns whether it is.
  bool KeepIfNotEmpty() {
    std::error_code error;
    // An error from is_empty counts as not empty-and-readable, so the folder is not kept and will
    // be removed.
    keep_ = private_ && !fs::is_empty(path_, error) && !error;
    return keep_;
  }

 private:
  fs::path path_;
  bool private_ = false;
  bool keep_ = false;
};

// The front end a CalculationRun reports to. Solve failures go to the error stream in the
// request's voice, the report bytes are held for after Execute, and the traces are copied when
// asked for. It holds the request by reference, so the request must outlive it.
class CliFrontEnd final : public RunFrontEnd {
 public:
  CliFrontEnd(std::ostream& err, const ReportRequest& request, fs::path workDir)
      : err_(err), request_(request), workDir_(std::move(workDir)) {}

  void ShowSolveFailure(std::string_view message) override {
    err_ << "tavirelo-cli: " << Say(message, request_.Voice) << '\n';
  }
  void ShowReport(std::string_view bytes) override { report_ = bytes; }
  void TraceFilesClosed(const fs::path& viewerLog, const fs::path& messageLog) override {
    if (!request_.KeepTraces) return;
    // The trace logs are turned from Windows-1252 lines into UTF-8 and written under fixed names
    // in the work folder.
    WriteText(workDir_ / "visor.txt", Windows1252LinesToUtf8(ReadFileBytes(viewerLog)));
    WriteText(workDir_ / "mensajes.txt", Windows1252LinesToUtf8(ReadFileBytes(messageLog)));
  }
  const std::string& Report() const { return report_; }

 private:
  std::ostream& err_;
  const ReportRequest& request_;
  fs::path workDir_;
  std::string report_;
};

// Species are numbered from 1 through kSpeciesCount. A NaN amount becomes null because JSON has no
// NaN.
Json Amounts(const Composition& composition) {
  Json amounts = Json::object();
  for (int s = 1; s <= kSpeciesCount; ++s) {
    const std::string name(SpeciesNames[s]);
    if (std::isnan(composition[s]))
      amounts[name] = nullptr;
    else
      amounts[name] = composition[s];
  }
  return amounts;
}

Json Restrictions(const RestrictionAmounts& restrictions) {
  Json amounts = Json::object();
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    amounts[std::string(SpeciesNames[RestrictedSpecies[slot]])] = restrictions[slot];
  return amounts;
}

Json Optional(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Mole percent by species name; water left out of the dry basis.
Json Percent(const std::optional<SpeciesPercent>& percent, bool dry) {
  if (!percent) return nullptr;
  Json byName = Json::object();
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    if (!(dry && s == sp::H2O)) byName[std::string(SpeciesNames[s])] = (*percent)[s];
  return byName;
}

Json HeadlineJson(const HeadlineFigures& figures) {
  Json headline;
  headline["conversion_specified"] = Optional(figures.ConversionSpecified);
  headline["conversion_minimum"] = Optional(figures.ConversionMinimum);
  headline["h2s_so2_ratio"] = Optional(figures.H2SToSO2Ratio);
  headline["mole_percent_wet"] = Percent(figures.WetPercent, false);
  headline["mole_percent_dry"] = Percent(figures.DryPercent, true);
  return headline;
}

// ordered_json keeps the keys in the order they are assigned here, which is the order the --json
// text prints. Each dew point is null unless its state is Found.
Json ReportJson(const RunResults& results, const ProblemState& problem) {
  Json document;
  document["pressure_atm"] = results.PressureAtm;
  document["specified_temperature_K"] = results.SpecifiedTemperatureK;
  document["minimum_temperature_K"] =
      results.MinimumTemperatureK ? Json(*results.MinimumTemperatureK) : Json(nullptr);
  document["minimum_search_status"] = StatusCode(results.MinimumSearchStatus);
  document["final_status"] = StatusCode(results.FinalStatus);
  const auto dew = [](double kelvin, FigureState state) {
    return state == FigureState::Found ? Json(kelvin) : Json(nullptr);
  };
  document["dew_points_K"] = {
      {"feed", dew(results.DewPointFeedK, results.DewPointFeedState)},
      {"minimum", dew(results.DewPointMinimumK, results.DewPointMinimumState)},
      {"final", dew(results.DewPointFinalK, results.DewPointFinalState)}};
  document["feed"] = Amounts(problem.Feed);
  document["restrictions"] = Restrictions(problem.Restrictions);
  document["minimum_composition"] = Amounts(problem.MinimumComposition);
  document["final_composition"] = Amounts(problem.FinalComposition);
  Json table = Json::array();
  for (const ConversionRow& row : results.ConversionTable)
    table.push_back({{"temperature_C", row.TemperatureC},
                     {"pressure_atm", row.PressureAtm},
                     {"conversion_percent", row.ConversionPercent},
                     {"status", StatusCode(row.Status)}});
  document["conversion_table"] = std::move(table);
  // The headline figures are derived afresh from the results and both compositions rather than
  // read from the run.
  document["headline"] = HeadlineJson(
      ComputeHeadlineFigures(results, problem.MinimumComposition, problem.FinalComposition));
  return document;
}

// The message lines of the error entries (the second line of each, without its indent), in
// `language`.
std::vector<std::string> MessagesOf(const MemorySink& log, Language language) {
  std::vector<std::string> messages;
  const auto& lines = log.Lines();
  for (std::size_t i = 1; i < lines.size(); i += 2) {
    std::string_view line = lines[i];
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    messages.push_back(Say(line, language));
  }
  return messages;
}

// One line on the notes stream for each value the problem file left to its default.
void NoteDefaults(std::ostream& err, const fs::path& problemFile, bool pressure, bool temperature) {
  // The default values are taken from DefaultCase so that the note names the value the run
  // actually used.
  const Case defaults = DefaultCase();
  if (pressure)
    err << "tavirelo-cli: note: " << problemFile.string()
        << " gives no \"pressure_atm\"; the default " << Readable(defaults.PressureAtm)
        << " atm is used\n";
  if (temperature)
    err << "tavirelo-cli: note: " << problemFile.string()
        << " gives no \"temperature_C\"; the default " << Readable(defaults.TemperatureC)
        << " °C is used\n";
}

}  // namespace

// With a tree, the document is moved into it and nothing is printed. Otherwise it is printed with
// a two-space indent and a newline.
void WriteJson(Json&& document, std::ostream& out, Json* tree) {
  if (tree != nullptr)
    *tree = std::move(document);
  else
    out << document.dump(2) << '\n';
}

// Given text is parsed under the file's name so that messages still name it; without text, the
// file is read from disk.
Case ReadProblem(const fs::path& file, const std::optional<std::string>& text,
                 DefaultedValues* defaulted) {
  return text ? ParseCase(*text, file.string(), defaulted) : ReadCaseFile(file, defaulted);
}

fs::path ChooseDataBank(const std::optional<fs::path>& requested, const fs::path& workDir,
                        const fs::path& programDir, const fs::path& installed) {
  // Relative paths of the run are taken from its working directory; the one given on the command
  // line is meant from the current directory.
  if (requested) {
    std::error_code error;
    // fs::absolute anchors the path to the current directory now, so a different working directory
    // for the run does not change which file is meant.
    fs::path full = fs::absolute(*requested, error);
    if (error) throw IoError(requested->string() + ": cannot tell where it is: " + error.message());
    return full;
  }
  try {
    return FindDataBank(DataBankPlaces{workDir, programDir, installed});
  } catch (const DataBankNotFound& failure) {
    // DataBankNotFound is turned into an IoError that tells the user how to name a bank.
    throw IoError(std::string(failure.what()) + " (give one with --bank FILE)");
  }
}

void RunReport(const ReportRequest& request, std::ostream& out, std::ostream& err) {
  DefaultedValues defaulted;
  // Without a problem file, the report runs on the default case.
  const Case read = request.ProblemFile
                        ? ReadProblem(*request.ProblemFile, request.ProblemText, &defaulted)
                        : DefaultCase();
  // RunFeedProblem returns a reason when the feed is unfit, and null otherwise.
  if (const char* why = RunFeedProblem(read.Feed))
    throw BadInput(request.ProblemFile->string() + ": " + why);
  ProblemState problem = ProblemOf(read);

  RunOptions options;
  options.ReportLanguage = request.Voice;
  // The bank is searched for from the given work folder, or from "." when none was given, before
  // any private folder exists.
  options.BankPath = ChooseDataBank(request.BankFile, request.WorkDir.value_or("."),
                                    request.ProgramDir, request.InstalledBank);
  // The folder is declared before the front end and the results so that it outlives both. Its
  // destructor removes a private folder that was not kept.
  WorkFolder folder(request.WorkDir);
  options.WorkDir = folder.Path();

  CliFrontEnd frontEnd(err, request, folder.Path());
  const auto keptNote = [&] { return "the run's files are kept in " + folder.Path().string(); };
  RunResults results;
  try {
    results = CalculationRun(problem, options).Execute(InputsOf(problem), frontEnd);
  } catch (const NumericFailure& failure) {
    // When the failed run left files in its private folder, the folder is kept and the failure
    // gains a note saying where. When the folder is empty, the failure is rethrown unchanged and
    // the folder goes away.
    if (folder.KeepIfNotEmpty()) throw failure.WithNote(keptNote());
    throw;
  } catch (const IoError& failure) {
    // The rebuilt IoError keeps the failure's Spanish text next to the extended English one.
    if (folder.KeepIfNotEmpty())
      throw IoError(std::string(failure.what()) + " (" + keptNote() + ")", failure.Spanish());
    throw;
  }
  // Outside a failure, a private folder is kept only when traces were asked for. Otherwise it is
  // removed at the end of this function, after the output.
  if (request.KeepTraces && folder.KeepIfNotEmpty())
    err << "tavirelo-cli: the trace files are kept in " << folder.Path().string() << '\n';
  switch (request.Format) {
    case ReportFormat::Text:
      // Text converts the report's Windows-1252 lines to UTF-8, while Raw writes the bytes exactly
      // as the run produced them.
      out << Windows1252LinesToUtf8(frontEnd.Report());
      break;
    case ReportFormat::Raw:
      out << frontEnd.Report();
      break;
    case ReportFormat::Json:
      WriteJson(ReportJson(results, problem), out, request.JsonTree);
      break;
  }
  // After the output, so that a run that fails still says so in one line; the JSON holds the
  // values used.
  if (request.ProblemFile && request.Format != ReportFormat::Json)
    NoteDefaults(err, *request.ProblemFile, defaulted.Pressure, defaulted.Temperature);
}

void RunSolve(const SolveRequest& request, std::ostream& out, std::ostream& err) {
  DefaultedValues defaulted;
  const Case problem = ReadProblem(request.ProblemFile, request.ProblemText, &defaulted);
  // A --pressure-atm on the command line overrides the case's pressure; the temperature comes only
  // from the command line.
  const double pressureAtm = request.PressureAtm.value_or(problem.PressureAtm);
  if (PressureProblem(pressureAtm) != nullptr)
    throw BadInput("--pressure-atm must be a number above 0 and at most 1000, not " +
                   FieldText(pressureAtm));
  // Outside the solver's 200-2500 K a temperature is the solver's to refuse, with its status; at
  // or below absolute zero it is no temperature at all.
  if (!std::isfinite(request.TemperatureK) || !(request.TemperatureK > 0.0))
    throw BadInput("--temperature-k must be a finite number above 0, not " +
                   FieldText(request.TemperatureK));

  // The shared pointer keeps the bank alive for the whole solve, even if the shelf reads a newer
  // copy meanwhile.
  const std::shared_ptr<const DataBank> bank =
      OpenDataBank(ChooseDataBank(request.BankFile, ".", request.ProgramDir, request.InstalledBank),
                   request.Banks);
  // The viewer trace is thrown away, while the message trace is kept in memory for MessagesOf.
  NullSink viewer;
  MemorySink messages;
  EquilibriumSolver solver(*bank, TraceFiles{viewer, messages});

  const RestrictionAmounts restrictions =
      request.Unrestricted ? RestrictionAmounts{} : problem.Restrictions;
  SolveResult solve;
  try {
    solve = solver.SolveRestrictedEquilibrium(problem.Feed, restrictions, request.TemperatureK,
                                              pressureAtm);
  } catch (const NumericFailure& failure) {
    // A numeric failure is rethrown with the step it happened in added.
    throw failure.In("equilibrium solve");
  }
  // NaN marks amounts the solve did not write (a temperature it rejected at once).
  Composition result;
  // Filling with NaN first makes any amount the solve left unwritten show as "-" in text and null
  // in JSON.
  result.Fill(std::numeric_limits<double>::quiet_NaN());
  if (solve.Amounts) result = *solve.Amounts;
  const int32_t status = StatusCode(solve.Status);

  if (request.Json) {
    Json document;
    document["status"] = status;
    document["temperature_K"] = request.TemperatureK;
    document["pressure_atm"] = pressureAtm;
    document["amounts"] = Amounts(result);
    document["total_gibbs_kJ"] = solve.TotalGibbs ? Json(*solve.TotalGibbs) : Json(nullptr);
    document["messages"] = MessagesOf(messages, request.Voice);
    WriteJson(std::move(document), out, request.JsonTree);
    return;
  }
  out << "status " << status << (solve.Status == SolveStatus::Solved ? " (solved)" : " (failed)")
      << '\n';
  out << "T = " << Readable(request.TemperatureK) << " K, P = " << Readable(pressureAtm)
      << " atm\n\n";
  // Species names are right-aligned in 8 columns, so the amounts line up.
  for (int s = 1; s <= kSpeciesCount; ++s)
    out << PadLeft(SpeciesNames[s], 8) << "  "
        << (std::isnan(result[s]) ? std::string("-") : Readable(result[s])) << " mol\n";
  out << "\ntotal Gibbs energy: " << (solve.TotalGibbs ? Readable(*solve.TotalGibbs) + " kJ" : "-")
      << '\n';
  for (const std::string& message : MessagesOf(messages, request.Voice))
    out << "message: " << message << '\n';
  // The temperature always comes from the command line; the pressure may be the default.
  NoteDefaults(err, request.ProblemFile, defaulted.Pressure && !request.PressureAtm, false);
}

void RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err) {
  DefaultedValues defaulted;
  const Case problem = ReadProblem(request.ProblemFile, request.ProblemText, &defaulted);
  // TemperatureRangeC turns the from, to and step values into the list of Celsius temperatures the
  // sweep runs on.
  const std::vector<double> temperaturesC =
      TemperatureRangeC(request.FromC, request.ToC, request.StepC);
  std::vector<double> pressuresAtm = request.PressuresAtm;
  // Without --pressure-atm, the sweep runs at the case's single pressure.
  if (pressuresAtm.empty()) pressuresAtm.push_back(problem.PressureAtm);
  for (const double pressureAtm : pressuresAtm)
    if (PressureProblem(pressureAtm) != nullptr)
      throw BadInput("--pressure-atm must be a number above 0 and at most 1000, not " +
                     FieldText(pressureAtm));
  // Written as a negated comparison, the check also rejects NaN. Exactly -273.15 is refused too,
  // since it is not above the bound.
  if (!(request.FromC > -kZeroCelsiusK))
    throw BadInput("--from-c must be above -273.15 (absolute zero), not " +
                   FieldText(request.FromC));
  std::vector<double> temperaturesK;
  temperaturesK.reserve(temperaturesC.size());
  // The solver works in kelvin, while the Celsius list is kept for the output columns.
  for (const double temperatureC : temperaturesC) temperaturesK.push_back(ToKelvin(temperatureC));

  const std::shared_ptr<const DataBank> bank =
      OpenDataBank(ChooseDataBank(request.BankFile, ".", request.ProgramDir, request.InstalledBank),
                   request.Banks);
  // Unlike solve, sweep ignores the case's restrictions unless --restricted is given.
  const RestrictionAmounts restrictions =
      request.Restricted ? problem.Restrictions : RestrictionAmounts{};
  // The temperature column is read as temperaturesC[i % count], so the rows run through every
  // temperature for one pressure before the next. With 3 temperatures and 2 pressures there are 6
  // rows, and row 4 gets the second temperature.
  const std::vector<SweepPoint> points =
      SweepEquilibrium(*bank, problem.Feed, restrictions, temperaturesK, pressuresAtm);

  if (request.Json) {
    Json rows = Json::array();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const SweepPoint& point = points[i];
      Json amounts = Json::object();
      // Only equilibrium species appear, keyed by name, with NaN amounts as null.
      for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
        amounts[std::string(SpeciesNames[s])] =
            std::isnan(point.Amounts[s]) ? Json(nullptr) : Json(point.Amounts[s]);
      rows.push_back(
          {{"temperature_C", temperaturesC[i % temperaturesC.size()]},
           {"temperature_K", point.TemperatureK},
           {"pressure_atm", point.PressureAtm},
           {"status", StatusCode(point.Status)},
           {"conversion", std::isnan(point.Conversion) ? Json(nullptr) : Json(point.Conversion)},
           {"amounts", std::move(amounts)}});
    }
    WriteJson(std::move(rows), out, request.JsonTree);
  } else {
    // The CSV header lists the same species in the same order that each row's amounts follow.
    out << "temperature_C,temperature_K,pressure_atm,status,conversion";
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) out << ',' << SpeciesNames[s];
    out << '\n';
    // One string is reused for every row so that its storage is allocated once rather than per
    // row.
    std::string line;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const SweepPoint& point = points[i];
      line = CsvNumber(temperaturesC[i % temperaturesC.size()]) + ',' +
             CsvNumber(point.TemperatureK) + ',' + CsvNumber(point.PressureAtm) + ',' +
             std::to_string(StatusCode(point.Status)) + ',' + CsvNumber(point.Conversion);
      for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) line += ',' + CsvNumber(point.Amounts[s]);
      out << line << '\n';
    }
  }
  // The temperatures always come from the command line; the pressure may be the default.
  NoteDefaults(err, request.ProblemFile, defaulted.Pressure && request.PressuresAtm.empty(), false);
}

}  // namespace tav::cli
