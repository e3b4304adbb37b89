// The whole calculation run of the default problem, and the same sequence of equilibrium solves
// without the run around them (no data bank load, no files, no report), to see what the run
// itself costs; and the whole command-line process of a report.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "model/data_bank.hpp"
#include "run/calculation_run.hpp"
#include "run/report_writer.hpp"

namespace {

using namespace tav;

class QuietFrontEnd final : public RunFrontEnd {
 public:
  void ShowSolveFailure(std::string_view) override {}
  void ShowReport(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

void RunDefaultProblem(benchmark::State& state, bool tracesInMemory) {
  const std::filesystem::path workDir =
      std::filesystem::temp_directory_path() / "tavirelo-run-bench";
  std::filesystem::create_directories(workDir);
  RunOptions options;
  options.WorkDir = workDir;
  options.BankPath = TAV_BANK_FILE;
  options.TracesInMemory = tracesInMemory;
  ProblemState problem;
  problem.SetDefaults();
  QuietFrontEnd frontEnd;
  int32_t solves = 0;
  for (auto _ : state) {
    CalculationRun run(problem, options);
    solves = run.Execute(InputsOf(problem), frontEnd).SolveCount;
  }
  state.counters["solves"] = solves;
  state.counters["per_solve_us"] =
      benchmark::Counter(static_cast<double>(solves) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(workDir);
}

void BM_RunWithFiles(benchmark::State& state) {
  RunDefaultProblem(state, false);
}
void BM_RunTracesInMemory(benchmark::State& state) {
  RunDefaultProblem(state, true);
}

// The solves of one run in the run's order: the minimum search, the solve at the specified
// conditions and the 33 table conversions, with traces discarded.
void BM_SolvesAlone(benchmark::State& state) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  NullSink viewer;
  NullSink messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  const Composition feed = DefaultFeed();
  const RestrictionAmounts restrictions{};
  int32_t solves = 0;
  for (auto _ : state) {
    const MinimumSearchResult minimum = FindMinimumConversionTemperature(solver, feed, 1.0);
    solves = minimum.Solves;
    const SolveResult final = solver.SolveRestrictedEquilibrium(feed, restrictions, 1273.15, 1.0);
    ++solves;
    double temperatureK = 298.15;
    for (int row = 0; row < kConversionRows; ++row, temperatureK += 50.0) {
      benchmark::DoNotOptimize(SulfurConversion(solver, feed, restrictions, temperatureK, 1.0));
      ++solves;
    }
    benchmark::DoNotOptimize(minimum);
    benchmark::DoNotOptimize(final);
  }
  state.counters["solves"] = solves;
}

// What the run does besides solving, one piece at a time: loading the data bank, and writing,
// reading back and removing the files with the lines a default run writes to them.
void BM_LoadDataBank(benchmark::State& state) {
  DataBank bank;
  for (auto _ : state) {
    LoadDataBank(bank, TAV_BANK_FILE);
    benchmark::DoNotOptimize(bank);
  }
}

void BM_RunFilesAlone(benchmark::State& state) {
  const std::filesystem::path workDir =
      std::filesystem::temp_directory_path() / "tavirelo-files-bench";
  std::filesystem::create_directories(workDir);
  RunOptions options;
  options.WorkDir = workDir;
  options.BankPath = TAV_BANK_FILE;
  options.TracesInMemory = true;
  ProblemState problem;
  problem.SetDefaults();
  QuietFrontEnd frontEnd;
  CalculationRun run(problem, options);
  run.Execute(InputsOf(problem), frontEnd);
  const std::vector<std::string> viewerLines = run.ViewerLines().Lines();
  std::vector<std::string> reportLines(kReportLines, std::string(36, ' '));

  for (auto _ : state) {
    TextFile viewer(workDir / "visor.vis");
    TextFile messages(workDir / "mensajes.men");
    {
      TextFile report(workDir / "salida.txt");
      for (const std::string& line : reportLines) report.WriteLine(line);
      report.Close();
    }
    std::ifstream in(workDir / "salida.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
    for (const std::string& line : viewerLines) viewer.WriteLine(line);
    viewer.Close();
    messages.Close();
    for (const char* name : {"salida.txt", "visor.vis", "mensajes.men"})
      std::filesystem::remove(workDir / name);
  }
  state.counters["trace_lines"] = static_cast<double>(viewerLines.size());
  std::filesystem::remove_all(workDir);
}

#ifdef TAV_CLI
// The whole `tavirelo-cli report` process of the default problem, as a script starts it: start-up,
// loading, the run, the report on standard output, exit.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](timeval t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ReportProcess(benchmark::State& state) {
  const std::filesystem::path workDir =
      std::filesystem::temp_directory_path() / "tavirelo-process-bench";
  std::filesystem::create_directories(workDir);
  const std::string work = workDir.string();
  const char* argv[] = {TAV_CLI,     "report",     "--bank", TAV_BANK_FILE,
                        "--workdir", work.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const double cpuBefore = ChildrenCpuSeconds();
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, TAV_CLI, &actions, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  // On a shared machine the processor time of the processes says more than the wall clock.
  state.counters["process_cpu_ms"] = benchmark::Counter(
      1000.0 * (ChildrenCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations()));
  std::filesystem::remove_all(workDir);
}
#endif

double Smallest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_RunWithFiles)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Smallest);
BENCHMARK(BM_RunTracesInMemory)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Smallest);
BENCHMARK(BM_SolvesAlone)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Smallest);
BENCHMARK(BM_LoadDataBank)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Smallest);
BENCHMARK(BM_RunFilesAlone)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Smallest);
#ifdef TAV_CLI
// Real time: the work is done in the child process.
BENCHMARK(BM_ReportProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Smallest);
#endif

}  // namespace
