#pragma once
// Equilibrium over a range of temperatures and pressures: the curves of the conversion chart and
// the rows of the command line's sweep.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "model/catalogue.hpp"
#include "model/data_bank.hpp"

namespace tav {

// Most points one sweep computes (temperatures times pressures).
inline constexpr std::size_t kMaxSweepPoints = 100000;
// Points of a sweep solved one after another, each from the nearest answer before it; a block
// starts cold.
inline constexpr std::size_t kSweepBlock = 16;

struct SweepPoint {
  double TemperatureK = 0.0;
  double PressureAtm = 0.0;
  SolveStatus Status = SolveStatus::Failed;  // Failed: a gap in a chart
  // Share of the sulfur present as S2, S6 and S8 (a fraction). NaN when the solve failed or the
  // gas holds no sulfur.
  double Conversion = 0.0;
  // Equilibrium amounts of species 1..14 (mol). NaN where the solve wrote none; a failed solve
  // may still leave the feed or the burnt feed here, as it does for the calculation run.
  Array1<double, kEquilibriumSpeciesCount> Amounts{};
};

// Solves the equilibrium of `feed` with `restrictions` (all 0: unrestricted) at every temperature
// for each pressure in turn: the points of pressuresAtm[0] first, in the order of temperaturesK.
// A solve that fails, or stops on a numeric failure, gives a point with status -1 and the sweep
// goes on. Raises BadInput for more than kMaxSweepPoints points.
// The points are solved in blocks of kSweepBlock on `threads` workers (0: one per core), each
// worker with its own solver; the results are the same bits whatever the number of threads.
std::vector<SweepPoint> SweepEquilibrium(const DataBank& bank, const Composition& feed,
                                         const RestrictionAmounts& restrictions,
                                         std::span<const double> temperaturesK,
                                         std::span<const double> pressuresAtm,
                                         unsigned threads = 0);

// Workers for `blocks` blocks on `threads` threads (0: one per core): never more than the blocks.
unsigned WorkerCount(unsigned threads, std::size_t blocks);
// Calls body(block, worker) for every block in [0, blocks), each once, on WorkerCount workers
// (worker 0 is the calling thread); blocks are handed out in order as workers come free. A
// failure in a body stops the handing out and is raised again once all workers have stopped.
void ForEachBlock(std::size_t blocks, unsigned threads,
                  const std::function<void(std::size_t block, unsigned worker)>& body);

// fromC, fromC + stepC, ... up to toC (included when the steps reach it within rounding). Raises
// BadInput, naming the fault, for a value that is not finite, a step not above 0, fromC above toC
// or more than kMaxSweepPoints temperatures.
std::vector<double> TemperatureRangeC(double fromC, double toC, double stepC);

// TemperatureRangeC in K.
std::vector<double> TemperatureRangeK(double fromC, double toC, double stepC);

// The chart's range: 25 °C to 1625 °C every 10 °C (161 temperatures, the conversion table's 33
// among them).
std::vector<double> ChartTemperaturesK();

}  // namespace tav
