// Cost of one restricted equilibrium solve and of one Newton pass, with the trace files written
// to real files and to a null sink, and the allocations a solve makes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "counting_allocator.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/problem_state.hpp"
#include "shipped_bank.hpp"

namespace {

using namespace tav;

const DataBank& Bank() {
  return bench::ShippedBank();
}

struct Case {
  double TemperatureK;
  RestrictionAmounts Restrictions;
};

Case CaseOf(int id) {
  switch (id) {
    case 0:
      return {1273.15, {}};
    case 1:
      return {600.0, {}};
    default: {
      RestrictionAmounts r{};
      r[1] = 0.5;   // COS
      r[3] = 10.0;  // H2
      return {1273.15, r};
    }
  }
}

const char* NameOf(int id) {
  return id == 0 ? "1273.15K" : id == 1 ? "600K" : "1273.15K_two_restrictions";
}

// One solve per iteration; traces to a null sink (files = false) or to two real files.
void BM_Solve(benchmark::State& st) {
  const Case c = CaseOf(static_cast<int>(st.range(0)));
  const bool files = st.range(1) != 0;
  st.SetLabel(std::string(NameOf(static_cast<int>(st.range(0)))) +
              (files ? " files" : " null sink"));
  NullSink nullViewer, nullMessages;
  const auto dir = std::filesystem::temp_directory_path() / "tavirelo-equilibrium-bench";
  std::filesystem::create_directories(dir);
  std::unique_ptr<TextFile> viewerFile, messageFile;
  if (files) {
    viewerFile = std::make_unique<TextFile>(dir / "visor.vis");
    messageFile = std::make_unique<TextFile>(dir / "mensajes.men");
  }
  LineSink& viewer = files ? static_cast<LineSink&>(*viewerFile) : nullViewer;
  LineSink& messages = files ? static_cast<LineSink&>(*messageFile) : nullMessages;
  EquilibriumSolver solver(Bank(), {viewer, messages});
  const Composition feed = DefaultFeed();
  SolveResult result;
  long long allocations = 0;
  for (auto _ : st) {
    const long long before = bench::AllocationCount();
    result = solver.SolveRestrictedEquilibrium(feed, c.Restrictions, c.TemperatureK, 1.0);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(result);
  }
  if (result.Status != SolveStatus::Solved) st.SkipWithError("solve failed");
  st.counters["passes"] = result.NewtonPasses;
  st.counters["allocs_per_solve"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (files) {
    viewerFile->Close();
    messageFile->Close();
    std::filesystem::remove_all(dir);
  }
}
BENCHMARK(BM_Solve)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The Newton passes alone: the iteration rerun from the same start point (full system, 5 rows,
// 14 species).
void BM_NewtonPasses(benchmark::State& st) {
  const Case c = CaseOf(static_cast<int>(st.range(0)));
  st.SetLabel(NameOf(static_cast<int>(st.range(0))));
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), {viewer, messages});
  solver.SolveRestrictedEquilibrium(DefaultFeed(), c.Restrictions, c.TemperatureK, 1.0);
  // Rebuild the start point of that solve.
  EquilibriumState& s = solver.State();
  s.SolveStatus = 1;
  s.SpeciesCount = 14;
  s.ConstraintCount = 5;
  for (int j = 1; j <= 14; ++j) s.SystemSpecies[j] = j;
  for (int i = 1; i <= 14; ++i) {
    const double amount = DefaultFeed()[i];
    s.InputAmounts[i] = amount < 1e-8 ? 0.0 : amount;
  }
  solver.ComputeStandardGibbs();
  solver.InitializeMultipliers();
  const EquilibriumState start = s;
  long long passes = 0;
  long long allocations = 0;
  for (auto _ : st) {
    s = start;
    const long long before = bench::AllocationCount();
    solver.IterateElementPotentials();
    allocations += bench::AllocationCount() - before;
    passes += solver.PassCount();
  }
  if (s.SolveStatus != 1) st.SkipWithError("iteration failed");
  st.counters["passes"] = solver.PassCount();
  st.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // Seconds per pass (shown as e.g. 4.3u).
  st.counters["time_per_pass"] = benchmark::Counter(
      static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NewtonPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A warm solve: the solve at 1273.15 K started from the answer 10 K below, as a sweep or a search
// starts each point from its neighbour. Only the warm solve is timed (manual time); each
// iteration opens its own scope so that the neighbour is the only stored answer.
void BM_WarmSolve(benchmark::State& st) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), {viewer, messages});
  const Composition feed = DefaultFeed();
  SolveResult result;
  for (auto _ : st) {
    const WarmStartScope scope(solver);
    solver.SolveRestrictedEquilibrium(feed, {}, 1263.15, 1.0);
    const auto start = std::chrono::steady_clock::now();
    result = solver.SolveRestrictedEquilibrium(feed, {}, 1273.15, 1.0);
    const auto stop = std::chrono::steady_clock::now();
    st.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    benchmark::DoNotOptimize(result);
  }
  if (result.Status != SolveStatus::Solved || !result.WarmStart) st.SkipWithError("no warm answer");
  st.counters["passes"] = result.NewtonPasses;
}
BENCHMARK(BM_WarmSolve)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Warm solves along a sweep: 1273.15 K to 1473.15 K in steps of 10 K, each started from the
// point before, the first from a cold solve 10 K below (not timed). Time per warm solve.
void BM_WarmSweep(benchmark::State& st) {
  NullSink viewer, messages;
  EquilibriumSolver solver(Bank(), {viewer, messages});
  const Composition feed = DefaultFeed();
  constexpr int kPoints = 20;
  int warm = 0;
  long long passes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    const WarmStartScope scope(solver);
    solver.SolveRestrictedEquilibrium(feed, {}, 1263.15, 1.0);
    st.ResumeTiming();
    for (int i = 0; i < kPoints; ++i) {
      const SolveResult& r = solver.SolveRestrictedEquilibrium(feed, {}, 1273.15 + 10.0 * i, 1.0);
      warm += r.WarmStart ? 1 : 0;
      passes += r.NewtonPasses;
      benchmark::DoNotOptimize(r);
    }
  }
  if (warm != kPoints * static_cast<int>(st.iterations())) st.SkipWithError("a cold solve");
  st.counters["passes"] = benchmark::Counter(static_cast<double>(passes) /
                                             static_cast<double>(kPoints * st.iterations()));
  st.counters["per_solve"] =
      benchmark::Counter(static_cast<double>(kPoints * st.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WarmSweep)->Unit(benchmark::kMicrosecond);

// What sets the floor of a pass: a pass takes 28 extended-precision exponentials (14 mole
// fractions, 14 in the residuals).
void BM_ExtendedExp(benchmark::State& st) {
  long double x = 0.5L;
  for (auto _ : st) {
    benchmark::DoNotOptimize(x);
    long double r = std::exp(x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ExtendedExp);

// The solver's own: the checked Exp of the passes.
void BM_OwnExtendedExp(benchmark::State& st) {
  long double x = 0.5L;
  for (auto _ : st) {
    benchmark::DoNotOptimize(x);
    long double r = Exp(XReal(x)).value();
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_OwnExtendedExp);

void BM_DoubleExp(benchmark::State& st) {
  double x = 0.5;
  for (auto _ : st) {
    benchmark::DoNotOptimize(x);
    double r = std::exp(x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DoubleExp);

}  // namespace
