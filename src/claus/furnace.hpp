#pragma once
// The furnace's own temperature and air: the adiabatic temperature of a feed (the temperature at
// which the restricted equilibrium gas holds the enthalpy the feed brings in, less a heat loss)
// and the oxidant that gives a chosen H2S/SO2 ratio in that gas.

#include <cstdint>
#include <string>

#include "equilibrium/solve_status.hpp"
#include "model/catalogue.hpp"

namespace tav {

class EquilibriumSolver;

// The range the adiabatic temperature is looked for in: from the reference of the enthalpies to
// the top of the solver's range.
inline constexpr double kFurnaceLowestK = 298.15;
inline constexpr double kFurnaceHighestK = 2500.0;
// Air is O2 with 3.76 N2; an oxygen-enriched oxidant is given by its O2 mole fraction.
inline constexpr double kAirOxygenFraction = 0.21;
inline constexpr double kAirNitrogenPerOxygen = 3.76;
inline constexpr double kDefaultTargetRatio = 2.0;
// Far beyond any furnace's H2S/SO2 (2 for the Claus reaction); above it the target is a typing
// slip, not a ratio the search could meet.
inline constexpr double kHighestTargetRatio = 1000.0;

struct FurnaceConditions {
  double InletTemperatureK = 298.15;  // feed and oxidant enter at this temperature
  // The oxidant preheated apart: its own inlet temperature (0: the feed's).
  double AirInletTemperatureK = 0.0;
  // Approach to equilibrium, K: the gas leaving at T has the equilibrium composition of T plus it.
  double ApproachK = 0.0;
  // Heat lost, in percent of the heat released: the enthalpy the gas formed would give up on
  // cooling back to the inlet temperature with its composition unchanged.
  double HeatLossPercent = 0.0;
  double PressureAtm = 1.0;
  RestrictionAmounts Restrictions{};  // held in every solve, as in the calculation run
};

struct FurnaceResult {
  SolveStatus Status = SolveStatus::Failed;  // Solved: found; Failed: Message says why
  std::string Message;                       // Spanish, for the user; empty on success
  double AdiabaticTemperatureK = 0.0;
  Composition Feed{};           // what enters: the feed with the oxidant added
  Composition Gas{};            // the restricted equilibrium gas at the adiabatic temperature
  double FeedEnthalpyKJ = 0.0;  // at the inlet temperature
  double GasEnthalpyKJ = 0.0;   // at the adiabatic temperature
  double HeatLossKJ = 0.0;
  double Conversion = 0.0;   // share of the sulfur as S2, S6 and S8
  double H2SSO2Ratio = 0.0;  // +infinity for a gas without SO2
  double OxidantO2Mol = 0.0;
  double OxidantN2Mol = 0.0;
  double OxidantPerMolFeed = 0.0;  // (O2 + N2 added) / feed moles before the oxidant
  int32_t SolveCount = 0;          // equilibrium solves made
};

// N2 brought with each mole of O2 by an oxidant of O2 mole fraction `oxygenFraction`: 3.76 for
// air (0.21), (1 - x) / x above it. Out of 0.21-1 is BadInput.
double OxidantNitrogenPerOxygen(double oxygenFraction);

// Adiabatic temperature of `feed` as it is (its own O2 and N2). A result with Status Failed tells
// why no temperature in 298.15-2500 K balances the enthalpy: the gas does not reach 298.15 K,
// it exceeds 2500 K, or a solve failed (its error entries are in the solver's message log).
// Input out of range (inlet temperature, heat loss, feed) and a data bank without enthalpy data
// raise BadInput; a numeric failure of a solve propagates.
FurnaceResult AdiabaticTemperature(EquilibriumSolver& solver, const Composition& feed,
                                   const FurnaceConditions& conditions);

// The same with `oxidantO2Mol` of O2 added to the feed, with its N2: the H2S/SO2 ratio a given
// amount of oxidant gives.
FurnaceResult FurnaceWithOxidant(EquilibriumSolver& solver, const Composition& feed,
                                 double oxidantO2Mol, double oxygenFraction,
                                 const FurnaceConditions& conditions);

// The O2 of oxidant the search for a ratio looks between: from what the feed's hydrocarbons still
// need (Least) to what burns everything to SO2, CO2, H2O and N2 (Most), starting where all the
// sulfur would be elemental, which is the 2:1 gas (Start).
struct OxidantBracket {
  double LeastO2Mol = 0.0;
  double StartO2Mol = 0.0;
  double MostO2Mol = 0.0;
};
OxidantBracket OxidantSearchBracket(const Composition& feed);

// The oxidant whose addition makes the H2S/SO2 ratio of the gas at its adiabatic temperature
// equal `targetRatio`; with `joining`, the ratio of the gas once that gas (the acid gas that
// bypassed the furnace) has joined it. Status Failed with a message when no amount does (the
// feed's own ratio is already below the target, the gas leaves 298.15-2500 K first, a solve
// failed).
// `startO2Mol` above 0 starts the search there, with short steps, instead of at the 2:1 gas: the
// oxidant found for a nearly equal feed (a recycle loop's pass before).
FurnaceResult AirForRatio(EquilibriumSolver& solver, const Composition& feed, double targetRatio,
                          double oxygenFraction, const FurnaceConditions& conditions,
                          const Composition* joining = nullptr, double startO2Mol = 0.0);

}  // namespace tav
