/*
 * Computes equilibrium over a grid of temperatures and pressures, and builds the temperature lists
 * that sweeps use. SweepEquilibrium lays the points out pressure by pressure and splits them into
 * blocks of kSweepBlock. It gives each worker its own solver, with traces discarded, and lets
 * ForEachBlock hand the blocks out. SolvePoint fills one point in place, turning a numeric failure
 * into a failed point so that the sweep goes on. TemperatureRangeC checks and spaces a range, and
 * TemperatureRangeK and ChartTemperaturesK turn it into kelvin.
 */
#include "run/sweep.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "equilibrium/UEquil.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"
#include "model/trace_log.hpp"
#include "numerics/UNumera.hpp"
#include "run/report_writer.hpp"

namespace tav {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Text(double value) {
  return FormatShortest(value);
}

void SolvePoint(EquilibriumSolver& solver, const Composition& feed,
                const RestrictionAmounts& restrictions, SweepPoint& point) {
  // Conversion and every amount start as NaN, so anything the solve leaves unwritten shows as a
  // gap, never as zeros or as stale values in the point.
  point.Conversion = kNaN;
  Composition result;
  result.Fill(kNaN);
  try {
    const SolveResult solve = solver.SolveRestrictedEquilibrium(
        feed, restrictions, point.TemperatureK, point.PressureAtm);
    point.Status = solve.Status;
    // Amounts are taken only when the solve gives them; otherwise the NaN fill stays.
    if (solve.Amounts) result = *solve.Amounts;
  } catch (const NumericFailure&) {
    // The point keeps the amounts the solve had reached, as a failed solve does.
    point.Status = SolveStatus::Failed;
    if (solver.LastResult().Amounts) result = *solver.LastResult().Amounts;
  }
  // Species run from 1 to kEquilibriumSpeciesCount in both arrays, so the copy starts at index 1.
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) point.Amounts[s] = result[s];
  // Only a solved point gets a conversion: any other status keeps NaN, even when the point holds
  // amounts.
  if (point.Status != SolveStatus::Solved) return;
  try {
    point.Conversion = Conversion(result);
  } catch (const NumericFailure&) {
    // no sulfur in the gas: the conversion has no value
  }
}

}  // namespace

std::vector<SweepPoint> SweepEquilibrium(const DataBank& bank, const Composition& feed,
                                         const RestrictionAmounts& restrictions,
                                         std::span<const double> temperaturesK,
                                         std::span<const double> pressuresAtm, unsigned threads) {
  // The limit is tested by division, so temperatures times pressures is never formed before it is
  // known to fit. With 3 pressures, 100000 / 3 = 33333 temperatures pass (99999 points) and 33334
  // are refused. No pressures or no temperatures give an empty sweep.
  if (pressuresAtm.size() != 0 && temperaturesK.size() > kMaxSweepPoints / pressuresAtm.size())
    throw BadInput("a sweep of " + std::to_string(temperaturesK.size()) + " temperatures at " +
                   std::to_string(pressuresAtm.size()) + " pressures is more than " +
                   std::to_string(kMaxSweepPoints) + " points");
  const std::size_t count = temperaturesK.size() * pressuresAtm.size();
  std::vector<SweepPoint> points(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Temperature varies fastest: with 3 temperatures, point 4 is temperaturesK[1] at
    // pressuresAtm[1].
    points[i].TemperatureK = temperaturesK[i % temperaturesK.size()];
    points[i].PressureAtm = pressuresAtm[i / temperaturesK.size()];
  }
  // Each block of points starts cold and warms each later point from the nearest before it in
  // the block: a point's answer depends on its block alone, not on which thread ran it.
  const std::size_t blocks = (count + kSweepBlock - 1) / kSweepBlock;
  // With 40 points there are 3 blocks (16, 16 and 8 points), and no more workers than blocks are
  // asked for.
  const unsigned workers = WorkerCount(threads, blocks);
  // Both trace outputs of every solver go to sinks that discard them.
  NullSink viewer;
  NullSink messages;
  // There is one solver per worker, picked by the worker number that ForEachBlock passes, so no
  // solver is used by two threads at once.
  std::vector<std::unique_ptr<EquilibriumSolver>> solvers;
  for (unsigned w = 0; w < workers; ++w)
    solvers.push_back(std::make_unique<EquilibriumSolver>(bank, TraceFiles{viewer, messages}));
  ForEachBlock(blocks, workers, [&](std::size_t block, unsigned worker) {
    EquilibriumSolver& solver = *solvers[worker];
    // The scope is made anew for each block, so a warm start never carries from one block into the
    // next, even on the same worker.
    const WarmStartScope warm(solver);
    const std::size_t first = block * kSweepBlock;
    // The last block stops at count: with 40 points it covers points 32 to 39.
    for (std::size_t i = first; i < std::min(count, first + kSweepBlock); ++i)
      SolvePoint(solver, feed, restrictions, points[i]);
  });
  return points;
}

std::vector<double> TemperatureRangeC(double fromC, double toC, double stepC) {
  // These checks come before any arithmetic, so a NaN or infinite bound never reaches the step
  // count.
  if (!std::isfinite(fromC) || !std::isfinite(toC) || !std::isfinite(stepC))
    throw BadInput("the temperature range must be finite numbers, not from " + Text(fromC) +
                   " to " + Text(toC) + " by " + Text(stepC));
  if (stepC <= 0.0) throw BadInput("the temperature step must be above 0, not " + Text(stepC));
  // fromC equal to toC is allowed and gives a single temperature.
  if (fromC > toC)
    throw BadInput("the first temperature (" + Text(fromC) + ") is above the last (" + Text(toC) +
                   ")");
  // Each temperature from its index, so that no rounding collects along the range; a last step
  // that falls short of toC by rounding only still reaches it.
  const double steps = std::floor((toC - fromC) / stepC * (1.0 + 1e-12));
  // The test is written as a negation so that an infinite quotient, as from finite bounds too far
  // apart, is refused too. Fewer than 100000 steps means at most kMaxSweepPoints temperatures, and
  // it keeps the cast below in range.
  if (!(steps < static_cast<double>(kMaxSweepPoints)))
    throw BadInput("the temperature range has more than " + std::to_string(kMaxSweepPoints) +
                   " points (from " + Text(fromC) + " to " + Text(toC) + " by " + Text(stepC) +
                   ")");
  // From 0 to 0.3 by 0.1: the quotient 2.9999999999999996 is lifted past 3 by the factor, so count
  // is 4 and the last value is 0.30000000000000004.
  const auto count = static_cast<std::size_t>(steps) + 1;
  std::vector<double> temperaturesC;
  temperaturesC.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    temperaturesC.push_back(fromC + static_cast<double>(i) * stepC);
  return temperaturesC;
}

std::vector<double> TemperatureRangeK(double fromC, double toC, double stepC) {
  std::vector<double> temperatures = TemperatureRangeC(fromC, toC, stepC);
  // Each value is converted after the range was built and checked in °C.
  for (double& temperature : temperatures) temperature = ToKelvin(temperature);
  return temperatures;
}

std::vector<double> ChartTemperaturesK() {
  // (1625 - 25) / 10 = 160 steps, so 161 temperatures.
  return TemperatureRangeK(25.0, 1625.0, 10.0);
}

}  // namespace tav
