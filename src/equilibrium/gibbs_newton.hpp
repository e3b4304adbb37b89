#pragma once
// The solver's second method: the Gibbs minimum of an ideal gas under its element balances, found
// by Newton's method on the element potentials and the logarithm of the total moles. It is tried
// only when the damped iteration gives no answer.

#include <cstdint>

#include "model/one_based.hpp"

namespace tav {

inline constexpr int kGibbsMaxElements = 5;
inline constexpr int kGibbsMaxSpecies = 14;

// The free species of one solve (those neither held at an amount nor made of an absent element)
// and the element totals they must hold.
struct GibbsProblem {
  int32_t SpeciesCount = 0;
  int32_t ElementCount = 0;
  Matrix1<long double, kGibbsMaxElements, kGibbsMaxSpecies> Atoms{};  // [element][species]
  Array1<long double, kGibbsMaxElements> Totals{};                    // all > 0
  Array1<long double, kGibbsMaxSpecies> LogSigma{};  // -G / RT - ln P of each species
  long double HeldMoles = 0.0L;  // moles of the held species, which count in the total
};

struct GibbsMinimum {
  bool Converged = false;
  int32_t Iterations = 0;
  Array1<long double, kGibbsMaxSpecies> Amounts{};  // moles of each free species
  long double TotalMoles = 0.0L;                    // free and held species together
  long double ElementResidual = 0.0L;               // largest |sum_j a_kj n_j - b_k| / b_k
  long double RelationResidual = 0.0L;  // largest |ln x_j + G_j / RT + ln P - sum_k a_kj pi_k|
};

// Allocation-free; never raises. An empty problem (no element) has no answer.
GibbsMinimum MinimiseGibbs(const GibbsProblem& problem);

// Whether the solver takes `minimum` as its answer: converged, holding every element total to
// 1e-10 of itself and the equilibrium relations to 1e-9 in ln x.
bool AcceptedAsAnswer(const GibbsMinimum& minimum);

}  // namespace tav
