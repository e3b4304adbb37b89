// Cost of one Claus train of two converters for a rich acid gas (H2S 90, CO2 5, H2O 5) with the
// air for a 2:1 ratio, from the furnace to the tail gas, its duties, steam and stack (aim: under
// 50 ms), and the incinerator on its own.

#include <benchmark/benchmark.h>

#include "claus/claus_train.hpp"
#include "shipped_bank.hpp"

namespace {

using namespace tav;

const DataBank& Bank() {
  return bench::ShippedBank();
}

Composition RichAcidGas() {
  Composition feed{};
  feed[sp::H2S] = 90.0;
  feed[sp::CO2] = 5.0;
  feed[sp::H2O] = 5.0;
  return feed;
}

void BM_TwoConverterTrain(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  TrainConditions settings;
  settings.Air = FurnaceAir::ForRatio;
  int32_t solves = 0;
  for (auto _ : state) {
    const TrainResult r = ClausTrain(solver, RichAcidGas(), settings);
    if (r.Status != SolveStatus::Solved || r.Stack.Status != SolveStatus::Solved)
      state.SkipWithError("no train");
    solves = r.SolveCount;
    benchmark::DoNotOptimize(r.Recovery);
  }
  state.counters["solves"] = solves;
}
BENCHMARK(BM_TwoConverterTrain)->Unit(benchmark::kMillisecond);

// The incinerator after that train: two linear balances.
void BM_Incinerator(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  TrainConditions settings;
  settings.Air = FurnaceAir::ForRatio;
  const TrainResult r = ClausTrain(solver, RichAcidGas(), settings);
  const ProcessGas tail{r.TailGas, r.TailGasTemperatureK, 1.0};
  for (auto _ : state) {
    const IncineratorResult stack = Incinerator(Bank(), tail, IncineratorConditions{});
    benchmark::DoNotOptimize(stack.SO2PpmvDry);
  }
}
BENCHMARK(BM_Incinerator)->Unit(benchmark::kMicrosecond);

// The units after the furnace only: the same train with the oxidant already known.
void BM_TwoConverterTrainGivenAir(benchmark::State& state) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), TraceFiles{viewer, messages});
  TrainConditions settings;
  settings.Air = FurnaceAir::ForRatio;
  settings.OxidantO2Mol = ClausTrain(solver, RichAcidGas(), settings).Furnace.OxidantO2Mol;
  settings.Air = FurnaceAir::GivenOxidant;
  int32_t solves = 0;
  for (auto _ : state) {
    const TrainResult r = ClausTrain(solver, RichAcidGas(), settings);
    if (r.Status != SolveStatus::Solved) state.SkipWithError("no train");
    solves = r.SolveCount;
    benchmark::DoNotOptimize(r.Recovery);
  }
  state.counters["solves"] = solves;
}
BENCHMARK(BM_TwoConverterTrainGivenAir)->Unit(benchmark::kMillisecond);

}  // namespace
