#pragma once
// The fixed catalogue of the 24 species, the composition vector and the five restriction slots.

#include <cstdint>
#include <string_view>

#include "model/one_based.hpp"

namespace tav {

inline constexpr int kSpeciesCount = 24;
inline constexpr int kEquilibriumSpeciesCount = 14;  // species 1..14 take part in the equilibrium
inline constexpr int kFirstHydrocarbon = 15;         // species 15..24 are burnt beforehand
inline constexpr int kRestrictionCount = 5;

// Amounts in moles indexed by species 1..24.
using Composition = Array1<double, kSpeciesCount>;
// Amounts imposed on RestrictedSpecies[1..5]; exactly 0 means the slot is inactive.
using RestrictionAmounts = Array1<double, kRestrictionCount>;

inline constexpr Array1<std::string_view, kSpeciesCount> SpeciesNames{
    {{"H2S",  "SO2",  "H2O",  "CO",   "CO2",    "COS",    "CS2",    "S2",
      "S6",   "S8",   "NH3",  "H2",   "N2",     "O2",     "CH4",    "C2H4",
      "C2H6", "C3H6", "C3H8", "C4H8", "iC4H10", "nC4H10", "iC5H12", "nC5H12"}}};

// Slot i fixes species RestrictedSpecies[i]: COS, CS2, H2, CO, H2S.
inline constexpr Array1<int32_t, kRestrictionCount> RestrictedSpecies{{{6, 7, 12, 4, 1}}};

// Stands for an empty numeric field; an ordinary finite number to every calculation.
inline constexpr double EmptyValue = 670106160.0;

// Species indices by name, for readability of the algorithms.
namespace sp {
inline constexpr int H2S = 1, SO2 = 2, H2O = 3, CO = 4, CO2 = 5, COS = 6, CS2 = 7, S2 = 8, S6 = 9,
                     S8 = 10, NH3 = 11, H2 = 12, N2 = 13, O2 = 14;
}

}  // namespace tav
