#pragma once
// Enthalpies from the data bank: block 3 holds each species' enthalpy of formation at 298.15 K and
// block 2 the five coefficients of its heat capacity, Cp = A + B t + C t^2 + D t^3 + E / t^2 with
// t = T / 1000, all in cal/mol (converted to kJ like the Gibbs energies).

#include "model/catalogue.hpp"
#include "model/data_bank.hpp"

namespace tav {

inline constexpr double kEnthalpyReferenceK = 298.15;

// Whether block 2 holds a heat capacity for the species (not all five coefficients zero). A data
// bank from before the enthalpy fits holds zeros in blocks 2 and 3.
bool HasEnthalpyData(const DataBank& bank, int species);

// H(T) of one mole of species 1..24, kJ/mol: formation enthalpy at 298.15 K plus the integral of
// Cp from 298.15 K to T. The coefficients are fitted over 298.15-2500 K.
double SpeciesEnthalpy(const DataBank& bank, int species, double temperatureK);

// Enthalpy of a composition at T, kJ. A species present whose heat capacity the bank lacks raises
// IoError ("the data bank holds no enthalpy data ..."); a non-finite result raises
// NumericFailure.
double CompositionEnthalpy(const DataBank& bank, const Composition& composition,
                           double temperatureK);

// Enthalpy of a mole of sulfur atoms as condensed sulfur at T, kJ/mol, on the scale of the bank's
// enthalpies (elements at 298.15 K): solid below the melting point (388.36 K), liquid above, from
// the NASA Glenn records S(a), S(b) and S(L).
inline constexpr double kSulfurMeltingK = 388.36;
double CondensedSulfurEnthalpy(double temperatureK);

// Raises the same BadInput unless the bank holds enthalpy data for species 1..last.
void RequireEnthalpyData(const DataBank& bank, int last = kSpeciesCount);

}  // namespace tav
