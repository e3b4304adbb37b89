#include <benchmark/benchmark.h>

#include <cmath>

#include "model/trace_log.hpp"
#include "numerics/UNumera.hpp"

namespace tav {
namespace {

// A well-conditioned system: a dominant diagonal placed off the main one, so that complete
// pivoting exchanges columns at every step, as it does in the Newton passes.
SystemMatrix WellConditioned(int n) {
  SystemMatrix m;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) m[i][j] = std::sin(3.0 * i + 7.0 * j);
    m[i][n + 1 - i] += 10.0 + i;
    m[i][n + 1] = i;
  }
  return m;
}

void BM_SolveLinearSystem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const SystemMatrix matrix = WellConditioned(n);
  SolutionVector solution;
  LinearStatus status = LinearStatus::Solved;
  for (auto _ : state) {
    status = SolveLinearSystem(n, matrix, solution);
    benchmark::DoNotOptimize(solution);
  }
  if (status != LinearStatus::Solved) state.SkipWithError("the benchmark system did not solve");
}
BENCHMARK(BM_SolveLinearSystem)->Arg(5)->Arg(10);

// The data-bank table: 24 temperatures from 200 K to 2500 K in geometric steps.
void BM_LagrangeInterpolate(benchmark::State& state) {
  const double t[] = {200, 223, 249, 278,  310,  346,  387,  431,  481,  537,  600,  669,
                      747, 834, 930, 1038, 1159, 1294, 1444, 1611, 1798, 2007, 2240, 2500};
  PointTable table;
  for (int i = 1; i <= 24; ++i) {
    table.X[i] = t[i - 1];
    table.Y[i] = -100.0 + 0.05 * t[i - 1] - 1e-5 * t[i - 1] * t[i - 1];
  }
  double x0 = 250.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LagrangeInterpolate(24, table, x0));
    x0 = x0 > 2400.0 ? 250.0 : x0 + 37.3;  // over the whole table
  }
}
BENCHMARK(BM_LagrangeInterpolate);

void BM_SignedPower(benchmark::State& state) {
  double base = -3.7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SignedPower(base, 1.0 / 3.0));
    base = base < 5.0 ? base + 0.37 : -3.7;
  }
}
BENCHMARK(BM_SignedPower);

}  // namespace
}  // namespace tav
