#pragma once
// The working record of one equilibrium solve. Every array has a fixed capacity; a solve
// allocates nothing.

#include <cstdint>

#include "model/one_based.hpp"

namespace tav {

inline constexpr int kMaxRows = 10;  // at most 5 element rows and 5 restriction rows

struct RestrictionEntry {
  int32_t Species = 0;  // species index
  double Amount = 0.0;  // moles; 0 ends the list
};

struct EquilibriumState {
  // Problem description and counts.
  double Temperature = 0.0;  // K
  double Pressure = 0.0;     // atm
  int32_t ConstraintCount = 0;
  int32_t ElementCount = 0;
  int32_t SpeciesCount = 0;
  Array1<int32_t, 14> SystemSpecies{};    // by position
  Array1<int32_t, 14> ReducedPosition{};  // by species: [4]=5, [6]=6, [7]=7, [12]=8
  bool ReducedSystem = false;
  Array1<RestrictionEntry, 6> RestrictionList{};
  int32_t SolveStatus = 0;

  // Amounts and fractions.
  Array1<double, 14> InputAmounts{};      // by species
  Array1<double, 14> InitialAmounts{};    // by species
  Array1<double, 14> InitialFractions{};  // by species
  Array1<double, 14> MoleFractions{};  // by position (by species after the reduced rearrangement)
  double InertAmount = 0.0;
  double InertFraction = 0.0;
  double TotalMoles = 0.0;
  Array1<double, 14> FinalAmounts{};  // by species

  // Thermodynamic factors.
  Array1<double, 14> StandardGibbs{};  // kJ/mol by species; 12..14 stay 0
  Array1<double, 14> Sigma{};          // by position

  // Constraint system.
  Matrix1<int32_t, kMaxRows, 14> ExtendedMatrix{};
  Array1<double, kMaxRows> ElementTotals{};
  Array1<double, kMaxRows> RowRatios{};
  Array1<double, kMaxRows> RowTargets{};
  Matrix1<double, kMaxRows, 14> ConstraintMatrix{};
  Matrix1<double, kMaxRows, 14> ExponentMatrix{};

  // Multipliers and Newton work.
  Array1<double, kMaxRows> Multipliers{};
  Array1<double, kMaxRows> ElementPotentials{};
  Array1<int32_t, kMaxRows> BasisSpecies{};
  Array1<double, kMaxRows> BasisLogRatios{};
  Array1<double, kMaxRows> Residuals{};
  Matrix1<double, kMaxRows, 11> AugmentedMatrix{};
  Array1<double, kMaxRows> LinearSolution{};
  int32_t LinearStatus = 0;
};

}  // namespace tav
