// Cost of the second method per solve (with and without the damped iteration that failed before
// it), next to a solve the damped iteration answers, and the allocations the second method makes.

#include <benchmark/benchmark.h>

#include "counting_allocator.hpp"
#include "equilibrium/UEquil.hpp"
#include "shipped_bank.hpp"

namespace {

using namespace tav;

const DataBank& Bank() {
  return bench::ShippedBank();
}

struct FeedCase {
  const char* Name;
  Composition Feed;
  double TemperatureK;
};

FeedCase Case(int index) {
  Composition feed{};
  switch (index) {
    case 0:  // too much air: the damped iteration fails, the second method answers
      feed[sp::H2S] = 100;
      feed[sp::CO2] = 5;
      feed[sp::O2] = 75;
      feed[sp::N2] = 282;
      return {"too much air, 1100 C", feed, 1373.15};
    case 1:  // the same, cold
      feed[sp::H2S] = 100;
      feed[sp::CO2] = 5;
      feed[sp::O2] = 75;
      feed[sp::N2] = 282;
      return {"too much air, 350 C", feed, 623.15};
    default:  // acid gas with air and no carbon: the damped iteration answers without the C row
      feed[sp::H2S] = 100;
      feed[sp::O2] = 50;
      feed[sp::N2] = 188;
      return {"air without carbon, 1100 C", feed, 1373.15};
  }
}

// A whole solve, traces to a null sink.
void BM_SolveNeedingTheSecondMethod(benchmark::State& st) {
  const FeedCase c = Case(static_cast<int>(st.range(0)));
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), {viewer, messages});
  SolveResult result;
  for (auto _ : st) {
    result = solver.SolveRestrictedEquilibrium(c.Feed, {}, c.TemperatureK, 1.0);
    benchmark::DoNotOptimize(result);
  }
  if (result.Status != SolveStatus::Solved) st.SkipWithError("not solved");
  st.SetLabel(c.Name);
  st.counters["second_method_iterations"] = result.SecondMethodIterations;
  st.counters["damped_passes"] = result.NewtonPasses;
}
BENCHMARK(BM_SolveNeedingTheSecondMethod)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The second method alone, on the working record a failed damped iteration left.
void BM_SecondMethodAlone(benchmark::State& st) {
  const FeedCase c = Case(static_cast<int>(st.range(0)));
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), {viewer, messages});
  solver.SolveRestrictedEquilibrium(c.Feed, {}, c.TemperatureK, 1.0);
  Composition burnt = c.Feed;  // no hydrocarbons: the burnt feed is the feed
  bool answered = true;
  const long long before = bench::AllocationCount();
  for (auto _ : st) answered = solver.AnswerBySecondMethod(burnt) && answered;
  const long long allocations = bench::AllocationCount() - before;
  if (!answered) st.SkipWithError("no answer");
  st.SetLabel(c.Name);
  st.counters["iterations"] = solver.SecondMethodIterations();
  st.counters["allocs_per_solve"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SecondMethodAlone)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
