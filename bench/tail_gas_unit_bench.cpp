// Cost of one closed sulfur recovery unit: the two-converter train with the air for a 2:1 ratio,
// the tail-gas unit after it and the recycle to the furnace solved to 1e-10, for the rich acid
// gas (H2S 90, CO2 5, H2O 5) (aim: 20 ms of CPU).

#include <benchmark/benchmark.h>

#include "claus/tail_gas_unit.hpp"
#include "shipped_bank.hpp"

namespace {

using namespace tav;

void BM_ClosedSulfurRecoveryUnit(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(bench::ShippedBank(), TraceFiles{viewer, messages});
  TrainConditions train;
  train.Air = FurnaceAir::ForRatio;
  Composition feed{};
  feed[sp::H2S] = 90.0;
  feed[sp::CO2] = 5.0;
  feed[sp::H2O] = 5.0;
  SulfurRecoveryUnitResult r;
  for (auto _ : state) {
    r = SulfurRecoveryUnit(solver, feed, train, TailGasConditions{});
    if (r.Status != SolveStatus::Solved) state.SkipWithError("no unit");
    benchmark::DoNotOptimize(r.Recovery);
  }
  state.counters["passes"] = r.LoopIterations;
  state.counters["solves"] = r.SolveCount;
}
BENCHMARK(BM_ClosedSulfurRecoveryUnit)->Unit(benchmark::kMillisecond);

// The tail-gas unit alone on the train's tail gas.
void BM_TailGasTreating(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(bench::ShippedBank(), TraceFiles{viewer, messages});
  TrainConditions train;
  train.Air = FurnaceAir::ForRatio;
  Composition feed{};
  feed[sp::H2S] = 90.0;
  feed[sp::CO2] = 5.0;
  feed[sp::H2O] = 5.0;
  const TrainResult t = ClausTrain(solver, feed, train);
  const ProcessGas tail{t.TailGas, t.TailGasTemperatureK, 1.0};
  for (auto _ : state) {
    const TailGasResult r = TailGasTreating(solver, tail, TailGasConditions{});
    if (r.Status != SolveStatus::Solved) state.SkipWithError("no tail-gas unit");
    benchmark::DoNotOptimize(r.AcidGas.Amounts[sp::H2S]);
  }
}
BENCHMARK(BM_TailGasTreating)->Unit(benchmark::kMillisecond);

}  // namespace
