// The conversion chart's computation: 161 equilibrium solves (25 to 1625 °C every 10 °C) of the
// default feed, unrestricted, at 1 atm. The window waits for it after each run.

#include <benchmark/benchmark.h>

#include <vector>

#include "model/data_bank.hpp"
#include "model/problem_state.hpp"
#include "run/sweep.hpp"

namespace {

using namespace tav;

void BM_ChartSweep(benchmark::State& state) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  const Composition feed = DefaultFeed();
  const std::vector<double> temperaturesK = ChartTemperaturesK();
  const std::vector<double> pressuresAtm{1.0};
  std::size_t solved = 0;
  for (auto _ : state) {
    const std::vector<SweepPoint> points =
        SweepEquilibrium(bank, feed, {}, temperaturesK, pressuresAtm);
    solved = 0;
    for (const SweepPoint& point : points) solved += point.Status == SolveStatus::Solved ? 1 : 0;
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["points"] = static_cast<double>(temperaturesK.size());
  state.counters["solved"] = static_cast<double>(solved);
  state.counters["per_point_us"] = benchmark::Counter(
      static_cast<double>(temperaturesK.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChartSweep)->Unit(benchmark::kMillisecond);

}  // namespace
