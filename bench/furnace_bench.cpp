// Cost of the furnace calculations on the default feed: one adiabatic temperature (aim: under
// 5 ms) and one air demand for the 2:1 ratio (aim: under 50 ms).

#include <benchmark/benchmark.h>

#include "equilibrium/UEquil.hpp"
#include "claus/claus_train.hpp"
#include "model/problem_state.hpp"
#include "model/trace_log.hpp"
#include "shipped_bank.hpp"

namespace {

using namespace tav;

// Returns the bank that bench::ShippedBank loads once per program, so no iteration pays for
// reading the bank file.
const DataBank& Bank() {
  return bench::ShippedBank();
}

// Times one adiabatic-temperature calculation of the default feed under default furnace
// conditions, reusing one solver whose traces go to null sinks.
void BM_AdiabaticTemperature(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  const Composition feed = DefaultFeed();
  const FurnaceConditions conditions;
  int32_t solves = 0;
  for (auto _ : state) {
    const FurnaceResult r = AdiabaticTemperature(solver, feed, conditions);
    if (r.Status != SolveStatus::Solved) state.SkipWithError("no adiabatic temperature");
    // Overwritten on every iteration, so the counter below reports the solve count of the last run
    // only.
    solves = r.SolveCount;
    benchmark::DoNotOptimize(r.AdiabaticTemperatureK);
  }
  state.counters["solves"] = solves;
}
BENCHMARK(BM_AdiabaticTemperature)->Unit(benchmark::kMillisecond);

// Times the search for the oxidant amount that meets the default target ratio, with air's oxygen
// fraction as the oxidant, from the same feed and conditions.
void BM_AirForRatio(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  const Composition feed = DefaultFeed();
  const FurnaceConditions conditions;
  int32_t solves = 0;
  for (auto _ : state) {
    const FurnaceResult r =
        AirForRatio(solver, feed, kDefaultTargetRatio, kAirOxygenFraction, conditions);
    if (r.Status != SolveStatus::Solved) state.SkipWithError("no air demand");
    solves = r.SolveCount;
    benchmark::DoNotOptimize(r.OxidantO2Mol);
  }
  // Same as above: the solves of the last iteration.
  state.counters["solves"] = solves;
}
BENCHMARK(BM_AirForRatio)->Unit(benchmark::kMillisecond);

}  // namespace
