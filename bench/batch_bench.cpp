// Many trains at once: tavirelo-cli batch over 1000 lines with one and with two jobs (cases per
// second; aim: two jobs at least 1.8 times one on two free cores), and the cost a call through the
// command line's entry point (the path of batch and the Python module) adds to the train itself
// (aim: at most 5 %).

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/train_output.hpp"
#include "claus/claus_train.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "shipped_bank.hpp"

namespace {

using namespace tav;
using Json = nlohmann::ordered_json;

const char* const kCase = R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5}})";
const cli::ProgramPlaces kPlaces{"/nonexistent", "/nonexistent/banco.ban"};

// The train alone, the bank loaded once, on the feed and conditions the train command makes of the
// case and options of the entry point's benchmark below (the same work, stack included).
void BM_TrainInTheCore(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(bench::ShippedBank(), TraceFiles{viewer, messages});
  const Case problem = ParseCase(kCase, "case");
  cli::TrainRequest request;
  request.AirForRatio = true;
  request.TargetRatio = 2.0;
  const TrainConditions conditions = cli::TrainConditionsFor(request, problem);
  const Composition feed = CoreFeed(problem, FlowSettingsOf(problem, "case"));
  for (auto _ : state) benchmark::DoNotOptimize(ClausTrain(solver, feed, conditions));
}
BENCHMARK(BM_TrainInTheCore)->Unit(benchmark::kMillisecond);

// The same train through the entry point: options parsed, case read and checked, bank read from
// its file, JSON written.
void BM_TrainThroughTheEntryPoint(benchmark::State& state) {
  const Json problem = Json::parse(kCase);
  const Json options = Json::parse(R"({"air_for_ratio": 2.0})");
  for (auto _ : state)
    benchmark::DoNotOptimize(
        cli::RunCommandJson("train", problem, options, TAV_BANK_FILE, kPlaces).Document);
}
BENCHMARK(BM_TrainThroughTheEntryPoint)->Unit(benchmark::kMillisecond);

// The same with the bank read once and shared and the parser kept, as batch and the Python module
// call it.
void BM_TrainThroughTheEntryPointSharedBank(benchmark::State& state) {
  const Json problem = Json::parse(kCase);
  const Json options = Json::parse(R"({"air_for_ratio": 2.0})");
  cli::BankShelf shelf;
  cli::ParserShelf parsers;
  const cli::ProgramPlaces places{kPlaces.ProgramDir, kPlaces.InstalledBank, &shelf, &parsers};
  for (auto _ : state)
    benchmark::DoNotOptimize(
        cli::RunCommandJson("train", problem, options, TAV_BANK_FILE, places).Document);
}
BENCHMARK(BM_TrainThroughTheEntryPointSharedBank)->Unit(benchmark::kMillisecond);

void BM_BatchOf1000Trains(benchmark::State& state) {
  std::string lines;
  for (int i = 0; i < 1000; ++i)
    lines += R"({"id": )" + std::to_string(i) + R"(, "command": "train", "case": )" + kCase +
             R"(, "options": {"air_for_ratio": 2}})"
             "\n";
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state) {
    std::istringstream in(lines);
    std::ostringstream out, err;
    cli::RunCommandLine({"batch", "--jobs", jobs, "--bank", TAV_BANK_FILE},
                        cli::CommandStreams{in, out, err}, kPlaces);
    benchmark::DoNotOptimize(out.str());
  }
  state.counters["cases/s"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchOf1000Trains)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
