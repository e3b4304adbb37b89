#pragma once
// The parts of the train run around its units: the oxidant for a tail-gas ratio (a search over
// whole trains) and the warnings read off a train's result.

#include "claus/claus_train.hpp"

namespace tav {

// One train with the oxidant its conditions fix.
using TrainRunner = TrainResult (*)(EquilibriumSolver&, const Composition&, const TrainConditions&);

// The train whose tail gas (after the last condenser) has H2S/SO2 equal to the conditions'
// TargetRatio: a bracketed search in the oxidant's O2, each point a whole train run by `run`,
// from the oxidant that gives the ratio at the first converter's inlet. Status Failed with a
// message when no oxidant in range gives it.
TrainResult AirForTailRatio(EquilibriumSolver& solver, const Composition& feed,
                            const TrainConditions& conditions, TrainRunner run);

// The warnings an operator heeds, added to the stages they concern and to the train's list.
void AddTrainWarnings(TrainResult& result, const Composition& feed,
                      const TrainConditions& conditions);

}  // namespace tav
